#pragma once
#include <QString>
#include <QtGlobal>

// The lock feed of the IoT poller and what both feeds need beside the
// settings of TIoT: the service address, the read keys, how old a lock entry
// may be, and the last lock entry id seen, kept in the instance's parameters
// ("IoT..." under "\Parametros") so that a door opens once for an entry, not
// again after a restart. The lock feed stays off until an administrator turns
// it on. The time-clock feed's position is the poller's, in memory only: after
// a start it reads the newest punches again.
struct TConfIoTFechadura {
    QString Servidor = QStringLiteral("https://api.thingspeak.com");
    bool MonitorarFechadura = false;
    QString CanalFechadura;
    QString ChavePonto;                // read key of the time-clock channel
    QString ChaveFechadura;            // read key of the lock channel
    int ValidadeSegundos = 60;         // how old a lock entry may be
    qint64 UltimaFechadura = 0;
    bool FechaduraIniciada = false;    // the lock feed's newest id was taken once

    void Carrega();
    // Everything.
    void Salva() const;
    // Only the lock id seen: the poller's part, which never undoes a change
    // of the settings window made meanwhile.
    void SalvaPosicoes() const;
    // Only what the settings window edits. A new lock channel starts over:
    // its first poll takes the newest entry as already seen.
    void SalvaAjustes(const TConfIoTFechadura& Anterior);
};
