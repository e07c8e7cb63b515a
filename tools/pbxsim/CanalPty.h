#pragma once
#include "SimuladorPabx.h"

#include <QSocketNotifier>
#include <QStringList>
#include <memory>

// The simulated PBX's serial port: the master side of a pseudo-terminal pair.
// Vek opens the other side (Caminho) as its serial port.
class TCanalPty : public TCanalSimulador {
    Q_OBJECT
public:
    // Throws std::runtime_error when no pseudo-terminal can be had.
    explicit TCanalPty(TSimuladorPabx& Simulador, QObject* parent = nullptr);
    ~TCanalPty() override;

    QString Caminho() const { return caminho_; }
    // Plays a modem in front of the PBX: command lines ("AT...\r") are
    // answered "OK", a dial command "CONNECT", and from then on the line
    // carries frames. Linhas keeps the command lines received.
    bool Modem = false;
    bool ModemConectado = false;
    QStringList LinhasModem;
    void Escreve(const QByteArray& Bytes) override;
    // Takes and answers now what the other side has written so far, without
    // waiting for the event loop to report it.
    void LeAgora() { Le(); }
    QString Descricao() const override { return QStringLiteral("PTY ") + caminho_; }
    bool Pronto() const override { return !Modem || ModemConectado; }

private:
    void Le();
    void TrataModem(QByteArrayView Dados);
    void EscrevePendente();

    int mestre_ = -1;
    int escravo_ = -1;   // kept open so that the pair lives while Vek closes and reopens its side
    QString caminho_;
    QByteArray pendente_;
    QByteArray linhaModem_;
    std::unique_ptr<QSocketNotifier> leitura_;
    std::unique_ptr<QSocketNotifier> escrita_;
};
