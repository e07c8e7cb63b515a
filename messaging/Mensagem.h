#pragma once
#include "core/app/Fonte.h"

#include <QString>
#include <QTime>
#include <QtGlobal>

// One message of a channel: a chat text or a notice of this station.
struct TMensagem {
    QString Endereco;       // address of the station that sent it
    quint16 Tipo = 0;       // the frame's 16-bit value
    bool Sistema = false;   // a notice written by this station
    QString IP;             // at most 15 characters
    QString Canal;          // at most 32
    QString Texto;          // at most 200
    QTime Hora;             // filed at
    TRFonte Fonte;
};
