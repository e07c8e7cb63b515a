#pragma once
#include <QString>
#include <QtGlobal>

// The lock feed of the IoT poller and what both feeds need beside the
// settings of TIoT: the service address, the read keys, how old a lock entry
// may be, and the last entry ids seen, kept in the instance's parameters
// ("IoT..." under "\Parametros") so that an entry is never taken twice, not
// even after a restart. The lock feed stays off until an administrator turns
// it on.
struct TConfIoTFechadura {
    static constexpr int ValidadeMinima = 5;
    static constexpr int ValidadeMaxima = 3600;

    QString Servidor = QStringLiteral("https://api.thingspeak.com");
    bool MonitorarFechadura = false;
    QString CanalFechadura;
    QString ChavePonto;                // read key of the time-clock channel
    QString ChaveFechadura;            // read key of the lock channel
    int ValidadeSegundos = 60;         // how old a lock entry may be
    qint64 UltimoPonto = 0;
    qint64 UltimaFechadura = 0;
    bool FechaduraIniciada = false;    // the lock feed's newest id was taken once

    void Carrega();
    // Everything.
    void Salva() const;
    // Only the ids seen: the poller's part, which never undoes a change of
    // the settings window made meanwhile.
    void SalvaPosicoes() const;
    // Only what the settings window edits. A new lock channel starts over:
    // its first poll takes the newest entry as already seen.
    void SalvaAjustes(const TConfIoTFechadura& Anterior);

    // Empty when the values the window edits are valid; otherwise the problem.
    QString Valida() const;
};
