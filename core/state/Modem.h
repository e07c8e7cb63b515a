#pragma once
#include <QString>
#include <QStringList>

// The stored part of the modem used to reach a remote PBX (subkey "\Modem").
class TModem {
public:
    bool Ativado = false;   // the serial port is a modem that dials Numero
    QString Numero;
    QStringList Comandos;   // lines sent to the modem before dialling
};
