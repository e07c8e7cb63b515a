#include "core/state/IoTFechadura.h"
#include "core/state/Vek.h"

#include <QUrl>
#include <algorithm>

namespace {
QString textoParametroIoT(const QString& nome, const QString& padrao)
{
    QString v = padrao;
    if (Vek)
        Vek->LeParametroTexto(nome, v);
    return v;
}

bool soDigitos(const QString& t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool chaveValida(const QString& t)
{
    return t.size() <= 64 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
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
    UltimaFechadura = textoParametroIoT(QStringLiteral("IoTUltimaFechadura"), QStringLiteral("0")).toLongLong();
    Vek->LeParametroBool(QStringLiteral("IoTFechaduraIniciada"), FechaduraIniciada);
}

void TConfIoTFechadura::Salva() const
{
    if (!Vek)
        return;
    Vek->SalvaParametroTexto(QStringLiteral("IoTServidor"), Servidor);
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
    UltimaFechadura = guardada.UltimaFechadura;
    FechaduraIniciada = guardada.FechaduraIniciada;
    // Ids of another channel say nothing about this one.
    if (CanalFechadura != Anterior.CanalFechadura || Servidor != Anterior.Servidor) {
        UltimaFechadura = 0;
        FechaduraIniciada = false;
    }
    Salva();
}

QString TConfIoTFechadura::Valida() const
{
    const QUrl url(Servidor, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty())
        return QStringLiteral("O endereço do serviço IoT deve ser um endereço https:// válido.");
    if (MonitorarFechadura && !soDigitos(CanalFechadura))
        return QStringLiteral("Informe o número do canal dos comandos de abertura de fechadura.");
    if (!CanalFechadura.isEmpty() && !soDigitos(CanalFechadura))
        return QStringLiteral("O canal dos comandos de abertura de fechadura deve ser um número.");
    if (!chaveValida(ChaveFechadura) || !chaveValida(ChavePonto))
        return QStringLiteral("As chaves de leitura IoT têm apenas letras e números (até 64).");
    if (ValidadeSegundos < ValidadeMinima || ValidadeSegundos > ValidadeMaxima)
        return QStringLiteral("A validade dos comandos de fechadura deve ficar entre %1 e %2 segundos.")
            .arg(ValidadeMinima)
            .arg(ValidadeMaxima);
    return {};
}
