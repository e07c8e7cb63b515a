/*
 * Keeps the shift configurations in memory. Each one is owned by the vector slot of its number,
 * and slot 0 holds the default that Limpa puts back. CarregaPontoConf fills a fresh instance and
 * only then move-assigns it into the single static one, so a read failure leaves the old shifts in
 * place.
 */
#include "records/timeclock/TurnosPonto.h"
#include "billing/Feriados.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"

TTurnosPonto::TTurnosPonto()
{
    Limpa();
}

const TPontoConf& TTurnosPonto::Turno(int Numero) const
{
    if (Existe(Numero))
        return *turnos_[size_t(Numero)];
    // A missing or out-of-range number falls back to the default in slot 0, which every instance
    // holds from construction.
    return *turnos_[0];
}

bool TTurnosPonto::Existe(int Numero) const
{
    return Numero >= 0 && size_t(Numero) < turnos_.size() && turnos_[size_t(Numero)];
}

void TTurnosPonto::Define(const TPontoConf& Conf)
{
    // A shift number far beyond any real table is data damage, not a shift.
    if (Conf.TURNO < 1 || Conf.TURNO > 100000)
        return;
    // Growing the vector leaves null slots in between. Defining shift 3 on a fresh array gives
    // size 4 with slots 1 and 2 empty, and Existe rejects those.
    if (turnos_.size() <= size_t(Conf.TURNO))
        turnos_.resize(size_t(Conf.TURNO) + 1);
    turnos_[size_t(Conf.TURNO)] = std::make_unique<TPontoConf>(Conf);
}

void TTurnosPonto::Limpa()
{
    turnos_.clear();
    turnos_.push_back(std::make_unique<TPontoConf>(TPontoConf::Padrao()));
}

TTurnosPonto& TurnosDoPonto()
{
    static TTurnosPonto turnos;
    return turnos;
}

void CarregaPontoConf()
{
    if (!VerificaBancoAberto())
        return;
    try {
        TTurnosPonto novos;
        if (TabelaExiste(QStringLiteral("PONTOCONF"))) {
            TXQuery q(QStringLiteral("SELECT * FROM PONTOCONF ORDER BY TURNO"));
            for (q.open(); !q.eof(); q.next())
                novos.Define(LePontoConf(q));
        }
        TurnosDoPonto() = std::move(novos);
    } catch (...) {
        rethrowWith(QStringLiteral("Erro ao calcular total horas dos pontos\r\nErro: "));
    }
}

bool EhFeriado(const QDate& Data)
{
    return ListaFeriados.EhFeriado(Data);
}
