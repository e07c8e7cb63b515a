/*
 * Pairs a call followed live with the PBX's ticket for the same call, and merges the two into one
 * logged row. MesmaChamada and LocalizaMesmaChamada match on extension, trunk, type, number and
 * time overlap when both records are on the program's clock. LocalizaChamadaDeslocada matches on
 * everything but time, and uses the tickets that follow to choose the row and the clock offset.
 * UneChamadas then decides what the kept row takes from the newcomer, and GravaUniaoChamadas
 * writes the row back by CODIGO.
 */
#include "calls/MesmaChamada.h"
#include "calls/RelogioPabx.h"
#include "core/db/ConsultasPreparadas.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

bool NumerosDaMesmaChamada(const TChamada& a, const TChamada& b)
{
    // Both forms of each number are tried against both forms of the other's, four pairs in all;
    // because any string contains the empty one, a number not caught matches anything.
    for (const QString& x : {a.NumeroArmazenado(), a.Numero})
        for (const QString& y : {b.NumeroArmazenado(), b.Numero})
            if (x.contains(y) || y.contains(x))
                return true;
    return false;
}

namespace {

QDateTime semMilissegundos(const QDateTime& t)
{
    // Drops the millisecond part, so two starts compare equal within the same second.
    return t.addMSecs(-t.time().msec());
}

} // namespace

bool MesmaChamada(const TChamada& a, const TChamada& b)
{
    if (a.Ramal != b.Ramal || a.Tronco != b.Tronco || a.Tipo != b.Tipo || !NumerosDaMesmaChamada(a, b))
        return false;
    const QDateTime ia = a.Inicio();
    const QDateTime ib = b.Inicio();
    if (!ia.isValid() || !ib.isValid())
        return false;
    // Each starts before the other ends (a call of 0 s is a moment).
    constexpr qint64 folga = qint64(ToleranciaMesmaChamada) * 1000;
    // This is an interval overlap widened by the tolerance. If a runs from 10:00:00 to 10:01:00
    // and b starts at 10:01:01, ib to a's end is -1000 ms, within -2000, so they match; if b
    // starts at 10:01:03, that gives -3000 and they do not.
    return ia.msecsTo(b.Fim()) >= -folga && ib.msecsTo(a.Fim()) >= -folga;
}

TChamada NoRelogioDoPrograma(const TChamada& c, qint64 desvio)
{
    // Only Data and Hora move; the duration and every other field keep the values of the copy.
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
    // From the later start to the earlier end: calls from 10:00 to 10:05 and from 10:03 to 10:10
    // share 120000 ms.
    return std::max(ia, ib).msecsTo(std::min(fa, fb));
}

std::optional<TChamada> LocalizaMesmaChamada(const TChamada& c, const std::function<bool(const TChamada&)>& Aceita)
{
    const QDateTime inicio = c.Inicio();
    // A logged call that began up to a day before may still overlap.
    TXQuery& q = ConsultaPreparada(QStringLiteral(
        "SELECT * FROM CHAMADAS WHERE RAMAL = :ramal AND DATA >= :de AND DATA <= :ate"
        " AND TRONCO = :tronco AND TIPO = :tipo ORDER BY CODIGO"));
    // DATA holds a day, so this window is coarse, from the day before the start to the day of the
    // end plus the tolerance; MesmaChamada below does the exact test.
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
        // The strict comparison keeps the earliest row, with the lowest CODIGO, among equal
        // overlaps. The starting value of maior does not matter, since the first accepted row is
        // always taken.
        if (!achada || s > maior) {
            maior = s;
            achada = std::move(logada);
        }
    }
    q.close();
    return achada;
}

namespace {

// Live, an unanswered call is logged when the ringing stops, with 0 s; any
// other lasts what the PBX says, within the tolerance.
bool cabeNaLinha(const TChamada& logada, const TChamada& bilhete)
{
    // A 60 s ticket and a 61 s row fit. An unanswered ticket fits only a row of 2 s or less,
    // whatever the ticket's own length.
    return bilhete.Tipo == TipoNaoAtendida ? logada.Duracao <= ToleranciaMesmaChamada
                                           : std::abs(logada.Duracao - bilhete.Duracao) <= ToleranciaMesmaChamada;
}

qint64 desvioAte(const TChamada& logada, const TChamada& bilhete)
{
    // Positive when the row lies later than the ticket: a ticket starting at 10:00:00 and a row
    // starting at 10:00:05 give 5.
    return bilhete.Tipo == TipoNaoAtendida ? bilhete.Fim().secsTo(logada.Fim())
                                           : bilhete.Inicio().secsTo(logada.Inicio());
}

} // namespace

bool AlinhaComALinha(const TChamada& logada, const TChamada& bilhete)
{
    return cabeNaLinha(logada, bilhete) && std::llabs(desvioAte(logada, bilhete)) <= ToleranciaMesmaChamada;
}

qint64 DesvioAteALinha(const TChamada& logada, const TChamada& bilhete)
{
    return desvioAte(logada, bilhete);
}

bool OutraChamadaDentro(const TChamada& logada, const TChamada& bilhete)
{
    constexpr qint64 folga = ToleranciaMesmaChamada;
    // All three must hold; a row that shares either end with the ticket within the tolerance
    // counts as the same call.
    return logada.Duracao > bilhete.Duracao + folga
        && std::llabs(logada.Inicio().secsTo(bilhete.Inicio())) > folga
        && std::llabs(logada.Fim().secsTo(bilhete.Fim())) > folga;
}

std::optional<TChamadaDeslocada> LocalizaChamadaDeslocada(const TChamada& b, const std::vector<const TChamada*>& Seguintes,
                                                         qint32 Desde,
                                                         const std::function<bool(const TChamada&)>& Aceita,
                                                         const QList<qint64>& Vistos)
{
    TXQuery& q = ConsultaPreparada(QStringLiteral(
        "SELECT * FROM CHAMADAS WHERE RAMAL = :ramal AND CODIGO >= :desde"
        " AND TRONCO = :tronco AND TIPO = :tipo ORDER BY CODIGO"));
    q.bind(QStringLiteral("ramal"), int(b.Ramal))
        .bind(QStringLiteral("desde"), Desde)
        .bind(QStringLiteral("tronco"), int(b.Tronco))
        .bind(QStringLiteral("tipo"), int(b.Tipo));
    std::vector<TChamada> linhas;   // oldest first
    for (q.open(); !q.eof(); q.next()) {
        TChamada logada;
        logada.CarregaDaConsulta(q);
        // Aceita is called here without an emptiness check, so callers must pass one.
        if (NumerosDaMesmaChamada(logada, b) && Aceita(logada))
            linhas.push_back(std::move(logada));
    }
    q.close();

    // The tickets of this extension's calls to the number after this one,
    // oldest first; a ticket handed out twice counts once.
    std::vector<const TChamada*> seguintes;
    for (const TChamada* s : Seguintes) {
        // Only tickets of the same extension, trunk, type and number can claim these rows.
        if (s->Ramal != b.Ramal || s->Tronco != b.Tronco || s->Tipo != b.Tipo || !NumerosDaMesmaChamada(*s, b))
            continue;
        const auto mesmo = [&](const TChamada* j) { return j->Inicio() == s->Inicio() && j->Duracao == s->Duracao; };
        // A ticket with the same start and length as the one being placed, or as one already kept,
        // is treated as a repeat and skipped.
        if (!mesmo(&b) && std::none_of(seguintes.begin(), seguintes.end(), mesmo))
            seguintes.push_back(s);
    }
    // How many of those tickets find rows after row i at offset d.
    const auto emPasso = [&](size_t i, qint64 d) {
        // Matching is greedy and in order. Each following ticket takes the first fitting row after
        // the row the previous ticket took, starting after row i, so each row is used at most once
        // and never out of order. A ticket that finds no row takes nothing, and the next ticket
        // starts where the last match left off.
        int pares = 0;
        size_t proxima = i + 1;
        for (const TChamada* t : seguintes) {
            for (size_t j = proxima; j < linhas.size(); ++j) {
                if (cabeNaLinha(linhas[j], *t) && std::llabs(desvioAte(linhas[j], *t) - d) <= ToleranciaMesmaChamada) {
                    ++pares;
                    proxima = j + 1;
                    break;
                }
            }
        }
        return pares;
    };
    // How far the offset is from the nearest one seen.
    const auto mudanca = [&](qint64 d) {
        // With no offsets seen, every offset scores the maximum, so a tie keeps the earlier row.
        qint64 menor = std::numeric_limits<qint64>::max();
        for (qint64 v : Vistos)
            menor = std::min(menor, std::llabs(d - v));
        return menor;
    };
    std::optional<size_t> achada;
    qint64 desvio = 0;
    // Starting at -1 lets the first fitting row win even when no following ticket pairs under it.
    int maisPares = -1;
    bool empate = false;
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (!cabeNaLinha(linhas[i], b))
            continue;
        const qint64 d = desvioAte(linhas[i], b);
        const int pares = emPasso(i, d);
        if (pares < maisPares)
            continue;
        // A tie marks the result ambiguous, and it replaces the kept row only when its offset is
        // strictly nearer a seen one; a later row with more pairs clears the mark.
        if (pares == maisPares) {
            empate = true;
            if (mudanca(d) >= mudanca(desvio))
                continue;
        } else {
            empate = false;
        }
        achada = i;
        desvio = d;
        maisPares = pares;
    }
    if (!achada)
        return std::nullopt;
    return TChamadaDeslocada{std::move(linhas[*achada]), desvio, empate};
}

bool UneChamadas(TChamada& g, const TChamada& chegou)
{
    bool mudou = false;
    if (chegou.DoBilhete) {
        // The PBX saw the whole call.
        const QDateTime inicio = semMilissegundos(chegou.Inicio());
        // Start and duration are both taken from the ticket when either of them differs.
        if (semMilissegundos(g.Inicio()) != inicio || g.Duracao != chegou.Duracao) {
            g.Data = inicio.date();
            g.Hora = inicio.time();
            g.Duracao = chegou.Duracao;
            mudou = true;
        }
        const QString guardado = g.NumeroArmazenado();
        const QString doPabx = chegou.NumeroArmazenado();
        // The ticket's number replaces the stored one only when it is longer and contains it, so a
        // live number with fewer digits gets completed but is never swapped for a different one.
        if (doPabx.size() > guardado.size() && doPabx.contains(guardado)) {
            g.Numero = chegou.Numero;
            g.NumeroDiscado = chegou.NumeroDiscado;
            mudou = true;
        }
        // Logical numbers from a ticket only fill blanks, whereas a live call's logical numbers
        // overwrite in the other branch.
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
        // Once a row is cut it stays cut. Changes on this live side never set mudou.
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
    // Hora is written without milliseconds, and the text columns are cut to their sizes. The
    // rating fields are written as g holds them.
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
    // On a failure, guard receives the message and the flag stays false.
    guard(QStringLiteral("Erro ao localizar Chamada.\r\nErro: "), [&] { existe = LocalizaMesmaChamada(c).has_value(); });
    return existe;
}
