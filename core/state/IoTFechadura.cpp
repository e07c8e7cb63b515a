/*
 * Loads and stores the IoT lock-feed settings and its position as loose parameters of the global
 * Vek, and does nothing when Vek is null. Carrega reads each value over the field's current one,
 * so a missing value keeps whatever the field held. Salva writes every value and ends with
 * SalvaPosicoes, which writes only the two position values. SalvaAjustes merges a window's edited
 * copy with the position stored at that moment and then saves the whole.
 */
#include "core/state/IoTFechadura.h"
#include "core/state/Vek.h"

namespace {
// Gives padrao when Vek is null or the value is missing, since LeParametroTexto leaves v untouched
// in both cases.
QString textoParametroIoT(const QString& nome, const QString& padrao)
{
    QString v = padrao;
    if (Vek)
        Vek->LeParametroTexto(nome, v);
    return v;
}
} // namespace

void TConfIoTFechadura::Carrega()
{
    if (!Vek)
        return;
    Servidor = textoParametroIoT(QStringLiteral("IoTServidor"), Servidor);
    Vek->LeParametroBool(QStringLiteral("IoTMonitorarFechadura"), MonitorarFechadura);
    CanalFechadura = textoParametroIoT(QStringLiteral("IoTCanalFechadura"), CanalFechadura);
    ChavePonto = textoParametroIoT(QStringLiteral("IoTChavePonto"), ChavePonto);
    ChaveFechadura = textoParametroIoT(QStringLiteral("IoTChaveFechadura"), ChaveFechadura);
    Vek->LeParametroInteiro(QStringLiteral("IoTValidade"), ValidadeSegundos);
    // The id is kept as text because it is 64-bit while SalvaParametroInteiro takes an int; text
    // that is not a number gives 0.
    UltimaFechadura = textoParametroIoT(QStringLiteral("IoTUltimaFechadura"), QStringLiteral("0")).toLongLong();
    Vek->LeParametroBool(QStringLiteral("IoTFechaduraIniciada"), FechaduraIniciada);
}

void TConfIoTFechadura::Salva() const
{
    if (!Vek)
        return;
    Vek->SalvaParametroTexto(QStringLiteral("IoTServidor"), Servidor);
    // Stored as 1 or 0; LeParametroBool reads any value of 1 or more as true.
    Vek->SalvaParametroInteiro(QStringLiteral("IoTMonitorarFechadura"), MonitorarFechadura ? 1 : 0);
    Vek->SalvaParametroTexto(QStringLiteral("IoTCanalFechadura"), CanalFechadura);
    Vek->SalvaParametroTexto(QStringLiteral("IoTChavePonto"), ChavePonto);
    Vek->SalvaParametroTexto(QStringLiteral("IoTChaveFechadura"), ChaveFechadura);
    Vek->SalvaParametroInteiro(QStringLiteral("IoTValidade"), ValidadeSegundos);
    SalvaPosicoes();
}

void TConfIoTFechadura::SalvaPosicoes() const
{
    if (!Vek)
        return;
    Vek->SalvaParametroTexto(QStringLiteral("IoTUltimaFechadura"), QString::number(UltimaFechadura));
    Vek->SalvaParametroInteiro(QStringLiteral("IoTFechaduraIniciada"), FechaduraIniciada ? 1 : 0);
}

void TConfIoTFechadura::SalvaAjustes(const TConfIoTFechadura& Anterior)
{
    // The position stored now, not the caller's copy: the poller may have
    // moved it while the window was open.
    TConfIoTFechadura guardada;
    guardada.Carrega();
    // Only the two position fields are taken from the stored copy; every other field keeps the
    // caller's edits.
    UltimaFechadura = guardada.UltimaFechadura;
    FechaduraIniciada = guardada.FechaduraIniciada;
    // Ids of another channel say nothing about this one.
    if (CanalFechadura != Anterior.CanalFechadura || Servidor != Anterior.Servidor) {
        // A change of the server alone also resets the position, since the same channel id on
        // another server is another feed.
        UltimaFechadura = 0;
        FechaduraIniciada = false;
    }
    Salva();
}
