#pragma once
#include "SimuladorPabx.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

// The simulated PBX (or a station) on a UDP socket. Answers go to whoever
// sent the request; pushed frames to the last sender, or to the peer given.
class TCanalUdp : public TCanalSimulador {
    Q_OBJECT
public:
    // Inicio 0xFA plays the PBX, 0xFB a station. Throws std::runtime_error
    // when the address cannot be bound.
    TCanalUdp(TSimuladorPabx& Simulador, const QHostAddress& Endereco, quint16 Porta, quint8 Inicio = 0xFA,
              QObject* parent = nullptr);

    void DefinePar(const QHostAddress& Endereco, quint16 Porta);
    void Escreve(const QByteArray& Bytes) override;
    QString Descricao() const override;
    bool Pronto() const override { return parPorta_ != 0; }
    quint16 Porta() const { return socket_.localPort(); }

private:
    QUdpSocket socket_;
    QHostAddress par_;
    quint16 parPorta_ = 0;
};

// The simulated PBX as the TCP server of remote access; one connection at a time.
class TCanalTcp : public TCanalSimulador {
    Q_OBJECT
public:
    TCanalTcp(TSimuladorPabx& Simulador, const QHostAddress& Endereco, quint16 Porta, QObject* parent = nullptr);

    void Escreve(const QByteArray& Bytes) override;
    QString Descricao() const override;
    bool Pronto() const override { return cliente_ && cliente_->state() == QAbstractSocket::ConnectedState; }
    quint16 Porta() const { return servidor_.serverPort(); }
    // Closes the connection from the PBX's side.
    void Desconecta();
    bool Conectado() const { return Pronto(); }
    // Stops taking connections (a PBX that is not there).
    void Recusa(bool Recusar);

private:
    QTcpServer servidor_;
    QPointer<QTcpSocket> cliente_;
    QHostAddress endereco_;
    quint16 porta_ = 0;
};
