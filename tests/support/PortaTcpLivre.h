#pragma once
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

// A port free now that the system hands to no connection of its own (it
// lies below its ephemeral ports): another run's connections from loopback
// cannot take it before the program listens on it. 0 when none was found.
inline quint16 PortaTcpLivre()
{
    QFile faixa(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    int efemeras = 32768;
    if (faixa.open(QIODevice::ReadOnly)) {
        const QString primeiraEfemera = QString::fromLatin1(faixa.readAll()).section(QLatin1Char('\t'), 0, 0);
        efemeras = qBound(2048, primeiraEfemera.trimmed().toInt(), 65536);
    }
    const int primeira = efemeras / 2;
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const auto porta = quint16(primeira + QRandomGenerator::global()->bounded(efemeras - primeira));
        QTcpServer s;
        if (s.listen(QHostAddress::LocalHost, porta))
            return porta;
    }
    return 0;
}
