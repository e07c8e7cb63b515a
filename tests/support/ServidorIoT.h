#pragma once
// The IoT data service as the tests play it: HTTPS on a loopback port of its
// own, with the tests' certificate (tests/data/iot), answering each request by
// its path. Confia() makes the process's default TLS settings trust it.
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QStringList>
#include <QTcpSocket>
#include <functional>
#include <optional>

class ServidorIoT : public QObject {
public:
    ServidorIoT()
    {
        QFile c(QStringLiteral(VEK_TEST_DATA "/iot/servidor.crt"));
        QFile k(QStringLiteral(VEK_TEST_DATA "/iot/servidor.key"));
        c.open(QIODevice::ReadOnly);
        k.open(QIODevice::ReadOnly);
        certificado = QSslCertificate(c.readAll());
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(certificado);
        ssl.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa));
        servidor.setSslConfiguration(ssl);
        connect(&servidor, &QSslServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { responde(s); });
        });
        servidor.listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("https://127.0.0.1:%1").arg(servidor.serverPort()); }
    // The process's default TLS settings trust this server from now on.
    void Confia() const
    {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.addCaCertificate(certificado);
        QSslConfiguration::setDefaultConfiguration(c);
    }

    QHash<QString, QByteArray> corpos;   // path -> body
    // When set, answers first: the body for a path with its query, or
    // nothing for 404.
    std::function<std::optional<QByteArray>(const QString& Alvo)> Responde;
    QStringList pedidos;                  // path with query
    QSslCertificate certificado;
    QSslServer servidor;

private:
    void responde(QTcpSocket* s)
    {
        recebido_[s] += s->readAll();
        if (!recebido_[s].contains("\r\n\r\n"))
            return;
        const QList<QByteArray> linha = recebido_[s].split(' ');
        recebido_.remove(s);
        const QString alvo = QString::fromUtf8(linha.value(1));
        pedidos << alvo;
        const QString caminho = alvo.section(u'?', 0, 0);
        std::optional<QByteArray> corpo;
        if (Responde)
            corpo = Responde(alvo);
        else if (corpos.contains(caminho))
            corpo = corpos.value(caminho);
        const QByteArray texto = corpo.value_or(QByteArray("nada"));
        s->write((corpo ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + QByteArray("Content-Length: ")
                 + QByteArray::number(texto.size()) + "\r\nConnection: close\r\n\r\n" + texto);
        s->disconnectFromHost();
    }
    QHash<QTcpSocket*, QByteArray> recebido_;
};
