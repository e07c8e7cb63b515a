#pragma once
#include <QHostAddress>
#include <QString>

// Settings of the IP links that belong to the station messaging settings.
// The messaging feature loads and saves them when it exists; until then the
// link works with these defaults. One instance, reached through ConfigRede().
struct TConfigRede {
    QString IPComputador;                                   // this station's own address (IPLocal)
    QString IPBroadCast = QStringLiteral("255.255.255.255");
    bool ForcarBroadCast = false;
    int PortaUDP = 5378;                                    // station network
    // What the station socket binds: every address, since a socket bound to
    // one hears no broadcast (benchmarks keep it to loopback).
    QHostAddress EscutaUDP = QHostAddress(QHostAddress::AnyIPv4);
    int TimeOutUDP = 1200;                                  // ms, answer time-out of both IP links
    int PausaEnvioUDP = 200;                                // ms after each datagram
};

TConfigRede& ConfigRede();
