#pragma once
// A loopback TCP forwarder standing between a client and a server (the
// program and its PostgreSQL server), on a thread of its own, so that the
// client may block on it. Corta is the server gone: every connection through
// it drops and new ones are refused; Religa lets connections through again on
// the same port.
//
//   EncaminhadorTcp ponte(pg.Servidor, pg.Porta);
//   ASSERT_NE(ponte.Porta(), 0);
//   config.Porta = ponte.Porta();
//   ...
//   ponte.Corta();
//   ...what the client does with the server away...
//   ASSERT_TRUE(ponte.Religa());
#include <QHostAddress>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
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

private:
    template <class F>
    void executa(F f)
    {
        QMetaObject::invokeMethod(contexto_.get(), std::move(f), Qt::BlockingQueuedConnection);
    }
    void aceita()
    {
        while (QTcpSocket* cliente = servidor_->nextPendingConnection()) {
            auto* servidor = new QTcpSocket(cliente);
            // Either side's bytes to the other, held until the server's side is connected.
            QObject::connect(cliente, &QTcpSocket::readyRead, servidor, [cliente, servidor] {
                if (servidor->state() == QAbstractSocket::ConnectedState)
                    servidor->write(cliente->readAll());
            });
            QObject::connect(servidor, &QTcpSocket::connected, cliente, [cliente, servidor] {
                servidor->write(cliente->readAll());
            });
            QObject::connect(servidor, &QTcpSocket::readyRead, cliente, [cliente, servidor] {
                cliente->write(servidor->readAll());
            });
            // Either side gone: the other goes too.
            QObject::connect(servidor, &QTcpSocket::disconnected, cliente, [cliente] { cliente->disconnectFromHost(); });
            QObject::connect(servidor, &QTcpSocket::errorOccurred, cliente, [cliente] { cliente->abort(); });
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
};
