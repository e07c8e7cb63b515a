#pragma once
// A loopback TCP forwarder standing between a client and a server (the
// program and its PostgreSQL server), on a thread of its own, so that the
// client may block on it. Corta is the server gone: every connection through
// it drops and new ones are refused; Religa lets connections through again on
// the same port. Silencia is a server that stops answering (hung, or behind a
// link that dropped without a reset): the connections stay open and new ones
// are taken in, and nothing passes either way, not even a side's close; Fala
// passes what was held and goes on as before.
//
//   EncaminhadorTcp ponte(pg.Servidor, pg.Porta);
//   ASSERT_NE(ponte.Porta(), 0);
//   config.Porta = ponte.Porta();
//   ...
//   ponte.Corta();   // or ponte.Silencia();
//   ...what the client does with the server away...
//   ASSERT_TRUE(ponte.Religa());   // or ponte.Fala();
#include <QHostAddress>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

class EncaminhadorTcp {
public:
    EncaminhadorTcp(const QString& Servidor, quint16 PortaServidor)
        : servidorDestino_(Servidor), destino_(PortaServidor), contexto_(std::make_unique<QObject>())
    {
        contexto_->moveToThread(&thread_);
        thread_.start();
        Religa();
    }
    ~EncaminhadorTcp()
    {
        executa([this] {
            corta();
            delete servidor_;
        });
        thread_.quit();
        thread_.wait();
    }
    EncaminhadorTcp(const EncaminhadorTcp&) = delete;
    EncaminhadorTcp& operator=(const EncaminhadorTcp&) = delete;

    // The port the client connects to; 0 when none could be taken.
    quint16 Porta() const { return porta_; }
    void Corta()
    {
        executa([this] { corta(); });
    }
    // False when the port could not be taken again.
    bool Religa()
    {
        bool ok = false;
        executa([this, &ok] {
            if (!servidor_) {
                servidor_ = new QTcpServer;
                QObject::connect(servidor_, &QTcpServer::newConnection, contexto_.get(), [this] { aceita(); });
            }
            ok = servidor_->isListening() || servidor_->listen(QHostAddress::LocalHost, porta_);
            porta_ = servidor_->serverPort();
        });
        return ok;
    }
    // PrazoMs > 0: Fala by itself once that long passed (a client that
    // waits on the silence for good is let go, and PrazoEsgotado tells).
    void Silencia(int PrazoMs = 0)
    {
        executa([this, PrazoMs] {
            silencio_ = true;
            const int vez = ++vez_;
            if (PrazoMs > 0)
                QTimer::singleShot(PrazoMs, contexto_.get(), [this, vez] {
                    if (silencio_ && vez == vez_) {
                        esgotado_ = true;
                        fala();
                    }
                });
        });
    }
    void Fala()
    {
        executa([this] { fala(); });
    }
    bool PrazoEsgotado() const { return esgotado_; }
    // Connections taken in so far, silent or not.
    int Aceitas() const { return aceitas_; }
    // Bytes passed from the server to the clients so far.
    qint64 BytesAoCliente() const { return aoCliente_; }

private:
    template <class F>
    void executa(F f)
    {
        QMetaObject::invokeMethod(contexto_.get(), std::move(f), Qt::BlockingQueuedConnection);
    }
    void fala()
    {
        silencio_ = false;
        for (const QPointer<QTcpSocket>& c : std::as_const(clientes_))
            if (c)
                for (QTcpSocket* s : c->findChildren<QTcpSocket*>())
                    passa(c, s);
    }
    // Whatever either side sent and the other has not had, and a server's close.
    void passa(QTcpSocket* cliente, QTcpSocket* servidor)
    {
        if (silencio_)
            return;
        if (servidor->state() == QAbstractSocket::ConnectedState)
            servidor->write(cliente->readAll());
        if (servidor->bytesAvailable() > 0)
            aoCliente_ += cliente->write(servidor->readAll());
        if (servidor->property("fechado").toBool())
            cliente->disconnectFromHost();   // after what was written
    }
    void aceita()
    {
        while (QTcpSocket* cliente = servidor_->nextPendingConnection()) {
            ++aceitas_;
            auto* servidor = new QTcpSocket(cliente);
            // Either side's bytes to the other, held until the server's side is connected.
            QObject::connect(cliente, &QTcpSocket::readyRead, servidor, [this, cliente, servidor] { passa(cliente, servidor); });
            QObject::connect(servidor, &QTcpSocket::connected, cliente, [this, cliente, servidor] { passa(cliente, servidor); });
            QObject::connect(servidor, &QTcpSocket::readyRead, cliente, [this, cliente, servidor] { passa(cliente, servidor); });
            // Either side gone: the other goes too (the server's close held while silent).
            QObject::connect(servidor, &QTcpSocket::disconnected, cliente, [this, cliente, servidor] {
                servidor->setProperty("fechado", true);
                passa(cliente, servidor);
            });
            QObject::connect(servidor, &QTcpSocket::errorOccurred, cliente, [this, cliente, servidor] {
                servidor->setProperty("fechado", true);
                passa(cliente, servidor);
            });
            QObject::connect(cliente, &QTcpSocket::disconnected, cliente, [cliente, servidor] {
                servidor->abort();
                cliente->deleteLater();
            });
            clientes_.append(cliente);
            servidor->connectToHost(servidorDestino_, destino_);
        }
    }
    void corta()
    {
        if (servidor_)
            servidor_->close();
        for (const QPointer<QTcpSocket>& c : std::as_const(clientes_))
            if (c) {
                // Both sides reset at once: no orderly goodbye from a server that is gone.
                for (QTcpSocket* s : c->findChildren<QTcpSocket*>())
                    s->abort();
                c->abort();
                c->deleteLater();
            }
        clientes_.clear();
    }

    const QString servidorDestino_;
    const quint16 destino_;
    quint16 porta_ = 0;
    QThread thread_;
    std::unique_ptr<QObject> contexto_;
    QTcpServer* servidor_ = nullptr;
    QList<QPointer<QTcpSocket>> clientes_;
    bool silencio_ = false;   // on the forwarder's thread
    int vez_ = 0;
    std::atomic<bool> esgotado_{false};
    std::atomic<int> aceitas_{0};
    std::atomic<qint64> aoCliente_{0};
};
