#pragma once
// The station link of a benchmark on loopback only, on a port nobody holds,
// so that benchmarks run side by side with each other and with the program.
#include "core/link/ConfigRede.h"

#include <QHostAddress>
#include <QUdpSocket>

inline void EstacaoNoLoopback()
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    ConfigRede().IPComputador = QStringLiteral("127.0.0.1");
    ConfigRede().EscutaUDP = QHostAddress(QHostAddress::LocalHost);
    ConfigRede().PortaUDP = s.localPort();
}
