#pragma once
#include <QString>
#include <QtGlobal>

// One camera of a CCTV device.
class TCamera {
public:
    bool Ativar = false;      // takes part in the cycling
    QString Nome;
    QString Url;              // snapshot (or stream) address, never with credentials
    bool Gravar = false;
    int Tempo = 0;            // seconds on screen; 0 = the device list's TempoChaveamento
    int Canal = 0;            // position within its device from 0
    quint16 Ramal = 0xFFFF;   // physical extension index tied to it; 0xFFFF none

    static QString NomePadrao(int Numero) { return QStringLiteral("DVR Cam(%1)").arg(Numero); }
};
