#pragma once
#include "Comunicacao.h"

#include <functional>

class QSerialPort;

// Opens Porta to read and write, or raises VekError saying why; a port with
// no name says that none is set and where to choose one.
void AbrePortaSerial(QSerialPort& Porta);

// The PBX on a serial port (directly or through a pair of modems). The port
// and the time-out timer belong to the communication object; the object
// reports the end of each write (AposEnviarBuffer) and runs TrataTimeOut when
// the timer fires.
class TComunicacaoSerial : public TComunicacao {
public:
    TComunicacaoSerial(TControleLink& Controle, QSerialPort& Serial, QTimer& tmTimeOutSerial);

    // Set by the owner: configures the port just before it opens, and learns
    // that it opened.
    std::function<void(QSerialPort&)> AntesAbrir;
    std::function<void(QSerialPort&)> AposAbrir;

    void EnviaDadosPelaPorta(TBuffer& Buffer) override;
    // Opens or closes the port, then the base. A port that does not open
    // raises VekError and leaves the link stopped.
    void Ativar(bool Valor) override;
    void AposAdicionarBuffer(TBuffer& Buffer) override;
    void RegistraLog(const TBuffer* Buffer, quint8 Tipo) override;

    // Set by the owner while it handles the port's report of a finished
    // write: the port writes what was queued meanwhile as soon as the report
    // returns, and must not be pushed from inside it.
    bool NoFimDeEscrita = false;

protected:
    int IntervaloTimeOut() const override;

private:
    QSerialPort& Serial;
};
