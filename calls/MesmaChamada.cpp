#include "calls/MesmaChamada.h"
#include "calls/RelogioPabx.h"
#include "core/db/ConsultasPreparadas.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One number holds the other, as dialled or as rewritten for pricing.
bool numerosDaMesmaChamada(const TChamada& a, const TChamada& b)
{
    for (const QString& x : {a.NumeroArmazenado(), a.Numero})
        for (const QString& y : {b.NumeroArmazenado(), b.Numero})
            if (x.contains(y) || y.contains(x))
                return true;
    return false;
}

QDateTime semMilissegundos(const QDateTime& t)
{
    return t.addMSecs(-t.time().msec());
}

} // namespace

bool MesmaChamada(const TChamada& a, const TChamada& b)
{
    if (a.Ramal != b.Ramal || a.Tronco != b.Tronco || a.Tipo != b.Tipo || !numerosDaMesmaChamada(a, b))
        return false;
    const QDateTime ia = a.Inicio();
    const QDateTime ib = b.Inicio();
    if (!ia.isValid() || !ib.isValid())
        return false;
    // Each starts before the other ends (a call of 0 s is a moment).
    constexpr qint64 folga = qint64(ToleranciaMesmaChamada) * 1000;
    return ia.msecsTo(b.Fim()) >= -folga && ib.msecsTo(a.Fim()) >= -folga;
}

TChamada NoRelogioDoPrograma(const TChamada& c, qint64 desvio)
{
    TChamada r = c;
    const QDateTime inicio = TRelogioPabx::NoPrograma(c.Inicio(), desvio);
    r.Data = inicio.date();
    r.Hora = inicio.time();
    return r;
}

qint64 Sobreposicao(const TChamada& a, const TChamada& b)
{
    const QDateTime ia = a.Inicio();
    const QDateTime ib = b.Inicio();
    const QDateTime fa = a.Fim();
    const QDateTime fb = b.Fim();
    return std::max(ia, ib).msecsTo(std::min(fa, fb));
}

std::optional<TChamada> LocalizaMesmaChamada(const TChamada& c, const std::function<bool(const TChamada&)>& Aceita)
{
    const QDateTime inicio = c.Inicio();
    // A logged call that began up to a day before may still overlap.
    TXQuery& q = ConsultaPreparada(QStringLiteral(
        "SELECT * FROM CHAMADAS WHERE RAMAL = :ramal AND DATA >= :de AND DATA <= :ate"
        " AND TRONCO = :tronco AND TIPO = :tipo ORDER BY CODIGO"));
    q.bind(QStringLiteral("ramal"), int(c.Ramal))
        .bind(QStringLiteral("de"), inicio.addDays(-1).date())
        .bind(QStringLiteral("ate"), c.Fim().addSecs(ToleranciaMesmaChamada).date())
        .bind(QStringLiteral("tronco"), int(c.Tronco))
        .bind(QStringLiteral("tipo"), int(c.Tipo));
    std::optional<TChamada> achada;
    qint64 maior = 0;
    for (q.open(); !q.eof(); q.next()) {
        TChamada logada;
        logada.CarregaDaConsulta(q);
        if (!MesmaChamada(logada, c) || (Aceita && !Aceita(logada)))
            continue;
        // The first of equals: the oldest row.
        const qint64 s = Sobreposicao(logada, c);
        if (!achada || s > maior) {
            maior = s;
            achada = std::move(logada);
        }
    }
    q.close();
    return achada;
}

std::optional<TChamadaDeslocada> LocalizaChamadaDeslocada(const TChamada& b, qint32 Desde,
                                                         const std::function<bool(const TChamada&)>& Aceita)
{
    TXQuery& q = ConsultaPreparada(QStringLiteral(
        "SELECT * FROM CHAMADAS WHERE RAMAL = :ramal AND CODIGO >= :desde"
        " AND TRONCO = :tronco AND TIPO = :tipo ORDER BY CODIGO"));
    q.bind(QStringLiteral("ramal"), int(b.Ramal))
        .bind(QStringLiteral("desde"), Desde)
        .bind(QStringLiteral("tronco"), int(b.Tronco))
        .bind(QStringLiteral("tipo"), int(b.Tipo));
    // Live, an unanswered call is logged when the ringing stops, with 0 s;
    // any other lasts what the PBX says, within the tolerance.
    const auto duracaoDaChamada = [&](const TChamada& logada) {
        return b.Tipo == TipoNaoAtendida ? logada.Duracao <= ToleranciaMesmaChamada
                                         : std::abs(logada.Duracao - b.Duracao) <= ToleranciaMesmaChamada;
    };
    std::optional<TChamada> unica;
    int achadas = 0;
    for (q.open(); !q.eof() && achadas < 2; q.next()) {
        TChamada logada;
        logada.CarregaDaConsulta(q);
        if (numerosDaMesmaChamada(logada, b) && duracaoDaChamada(logada) && Aceita(logada)) {
            ++achadas;
            unica = std::move(logada);
        }
    }
    q.close();
    if (achadas != 1)
        return std::nullopt;
    const qint64 desvio = b.Tipo == TipoNaoAtendida ? b.Fim().secsTo(unica->Fim()) : b.Inicio().secsTo(unica->Inicio());
    return TChamadaDeslocada{std::move(*unica), desvio};
}

bool UneChamadas(TChamada& g, const TChamada& chegou)
{
    bool mudou = false;
    if (chegou.DoBilhete) {
        // The PBX saw the whole call.
        const QDateTime inicio = semMilissegundos(chegou.Inicio());
        if (semMilissegundos(g.Inicio()) != inicio || g.Duracao != chegou.Duracao) {
            g.Data = inicio.date();
            g.Hora = inicio.time();
            g.Duracao = chegou.Duracao;
            mudou = true;
        }
        const QString guardado = g.NumeroArmazenado();
        const QString doPabx = chegou.NumeroArmazenado();
        if (doPabx.size() > guardado.size() && doPabx.contains(guardado)) {
            g.Numero = chegou.Numero;
            g.NumeroDiscado = chegou.NumeroDiscado;
            mudou = true;
        }
        if (g.RamalLog.isEmpty())
            g.RamalLog = chegou.RamalLog;
        if (g.RamalALog.isEmpty())
            g.RamalALog = chegou.RamalALog;
    } else {
        // The live call knows the extension's number in the flexible plan.
        if (!chegou.RamalLog.isEmpty())
            g.RamalLog = chegou.RamalLog;
        if (!chegou.RamalALog.isEmpty())
            g.RamalALog = chegou.RamalALog;
        g.Cortada = g.Cortada || chegou.Cortada;
    }
    return mudou;
}

void GravaUniaoChamadas(const TChamada& g)
{
    TXQuery q(QStringLiteral(
        "UPDATE CHAMADAS SET DATA = :data, HORA = :hora, DURACAO = :duracao, NUMERO = :numero,"
        " RAMAL_LOG = :ramallog, RAMALA_LOG = :ramalalog, TARIFA = :tarifa, CUSTO = :custo,"
        " CATEGORIA = :categoria, OPERADORA = :operadora, DDD = :ddd, SUB_SISTEMA = :subsistema,"
        " DESTINO = :destino WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("data"), g.Data)
        .bind(QStringLiteral("hora"), QTime(g.Hora.hour(), g.Hora.minute(), g.Hora.second()))
        .bind(QStringLiteral("duracao"), g.Duracao)
        .bind(QStringLiteral("numero"), g.NumeroArmazenado())
        .bind(QStringLiteral("ramallog"), g.RamalLog.left(TamanhoRamalLog))
        .bind(QStringLiteral("ramalalog"), g.RamalALog.left(TamanhoRamalLog))
        .bind(QStringLiteral("tarifa"), g.Tarifa)
        .bind(QStringLiteral("custo"), g.Custo)
        .bind(QStringLiteral("categoria"), int(g.Categoria))
        .bind(QStringLiteral("operadora"), int(g.Operadora))
        .bind(QStringLiteral("ddd"), int(g.DDD))
        .bind(QStringLiteral("subsistema"), int(g.SubSistema))
        .bind(QStringLiteral("destino"), g.Destino.left(TamanhoDestino))
        .bind(QStringLiteral("codigo"), g.Codigo);
    q.exec();
}

bool ExisteChamada(const TChamada& c)
{
    bool existe = false;
    guard(QStringLiteral("Erro ao localizar Chamada.\r\nErro: "), [&] { existe = LocalizaMesmaChamada(c).has_value(); });
    return existe;
}
