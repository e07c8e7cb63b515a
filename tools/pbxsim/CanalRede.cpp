/*
 * Puts the simulated PBX on the network: TCanalUdp answers datagrams and remembers the last sender
 * as the peer, and TCanalTcp listens and keeps one client socket at a time. Both pass what they
 * receive to Alimenta and send through Escreve, which drops bytes while there is no peer or
 * connected client.
 */
#include "CanalRede.h"

#include <QNetworkDatagram>
#include <stdexcept>

TCanalUdp::TCanalUdp(TSimuladorPabx& simulador, const QHostAddress& endereco, quint16 porta, quint8 inicio,
                     QObject* parent)
    : TCanalSimulador(simulador, inicio, parent)
{
    // Shared address and reuse let the port be bound again while another socket holds it.
    if (!socket_.bind(endereco, porta, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        throw std::runtime_error("UDP: " + socket_.errorString().toStdString());
    connect(&socket_, &QUdpSocket::readyRead, this, [this] {
        while (socket_.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket_.receiveDatagram();
            // Each datagram makes its sender the peer, so answers and later pushed frames go to
            // the last sender.
            par_ = d.senderAddress();
            parPorta_ = quint16(d.senderPort());
            Alimenta(d.data(), true);
        }
    });
}

void TCanalUdp::DefinePar(const QHostAddress& Endereco, quint16 Porta)
{
    par_ = Endereco;
    parPorta_ = Porta;
}

void TCanalUdp::Escreve(const QByteArray& Bytes)
{
    // Port 0 means no peer yet; bytes written before the first datagram or DefinePar are dropped.
    if (parPorta_ != 0)
        socket_.writeDatagram(Bytes, par_, parPorta_);
}

QString TCanalUdp::Descricao() const
{
    return QStringLiteral("UDP %1:%2").arg(socket_.localAddress().toString()).arg(socket_.localPort());
}

TCanalTcp::TCanalTcp(TSimuladorPabx& simulador, const QHostAddress& endereco, quint16 porta, QObject* parent)
    : TCanalSimulador(simulador, 0xFA, parent), endereco_(endereco), porta_(porta)
{
    if (!servidor_.listen(endereco, porta))
        throw std::runtime_error("TCP: " + servidor_.errorString().toStdString());
    // The port actually taken replaces a 0 request, so Descricao shows it and Recusa(false)
    // listens on the same port again.
    porta_ = servidor_.serverPort();
    connect(&servidor_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = servidor_.nextPendingConnection()) {
            // A newer connection replaces the older, which is deleted later; the guarded pointer
            // would otherwise clear itself then.
            if (cliente_)
                cliente_->deleteLater();
            cliente_ = s;
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { Alimenta(s->readAll(), false); });
            // The socket deletes itself on disconnect, which empties cliente_ and makes Pronto
            // false.
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

void TCanalTcp::Escreve(const QByteArray& Bytes)
{
    // Pronto also covers a client that is gone.
    if (Pronto())
        cliente_->write(Bytes);
}

QString TCanalTcp::Descricao() const
{
    return QStringLiteral("TCP %1:%2").arg(endereco_.toString()).arg(porta_);
}

void TCanalTcp::Desconecta()
{
    if (cliente_)
        cliente_->disconnectFromHost();
}

void TCanalTcp::Recusa(bool Recusar)
{
    if (Recusar) {
        servidor_.close();
    } else if (!servidor_.isListening()) {
        // Listening again at the stored address and port; a port now taken leaves it closed.
        servidor_.listen(endereco_, porta_);
    }
}
