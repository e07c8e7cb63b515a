#pragma once
#include <QString>
#include <QtGlobal>

// Link parameters. The four serial bytes are positions in the lists of the
// settings dialog: speeds custom, 110, 300, 600, 1200, 2400, 4800, 9600, 14400,
// 19200, 38400, 56000, 57600, 115200, 128000, 256000 (6 = 4800); data bits
// 5, 6, 7, 8; stop bits 1, 1.5, 2; parity none, odd, even, mark, space.
struct TRParSerial {
    QString Port = QStringLiteral("COM1");
    quint8 BaudRate = 6;
    quint8 DataBits = 3;
    quint8 StopBits = 0;
    quint8 Parity = 0;
    int TimeOut = 900;          // ms to wait for a frame's answer
    quint32 Tentativas = 7;
    bool AutoReconecta = true;
    bool SincronizarHora = true;
    bool ModoEscuta = false;    // listen only: nothing is sent to the PBX

    bool operator==(const TRParSerial&) const = default;
};
