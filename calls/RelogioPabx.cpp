#include "calls/RelogioPabx.h"
#include "core/state/Vek.h"
#include "pbx/DataHora.h"
#include "platform/Clock.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double SegundosDia = 86400.0;
} // namespace

// fdDiferencaRelogio is the program's date and time at the reading less the
// PBX's time of day; less the PBX's date, what the two clocks differ by.
std::optional<TRelogioPabx::Leitura> TRelogioPabx::leitura()
{
    if (!Vek || Vek->Pabx.Programacoes.fdDiferencaRelogio == 0)
        return std::nullopt;
    const auto& p = Vek->Pabx.Programacoes;
    return Leitura{p.fdDiferencaRelogio, p.fdDataPabx, p.fdMomentoRelogio};
}

qint64 TRelogioPabx::desvio(const Leitura& l)
{
    return std::llround((l.Diferenca - l.DataPabx) * SegundosDia);
}

TRelogioPabx& RelogioPabx()
{
    static TRelogioPabx r;
    return r;
}

void TRelogioPabx::Esquece()
{
    vistos_.clear();
    leitura_.reset();
    momento_ = QDateTime();
    momentoAnterior_ = false;
    inicio_ = Clock::now();
    aprendido_.reset();
    deriva_.reset();
    passos_ = 0;
    // The program's clock as it is now: a step from here on is told apart.
    Desvios();
}

void TRelogioPabx::Recorda(const TLembrancaRelogioPabx& Anterior)
{
    Desvios();
    for (qint64 d : Anterior.Desvios)
        if (vistos_.size() < Lembrados && !vistos_.contains(d))
            vistos_.append(d);
    if (!momento_.isValid() && Anterior.Momento.isValid()) {
        momento_ = Anterior.Momento;
        momentoAnterior_ = true;
    }
}

TLembrancaRelogioPabx TRelogioPabx::Lembranca()
{
    // Desvios() first: it takes a new reading's moment.
    return {Desvios(), momento_};
}

QList<qint64> TRelogioPabx::Desvios()
{
    const std::optional<Leitura> l = leitura();
    const qint64 deriva = Clock::now().toMSecsSinceEpoch() - Clock::monotonicMs();
    if (l != leitura_) {
        // A new reading (or setting) of the PBX's clock takes the program's
        // as it is now, and outdates what the calls showed.
        leitura_ = l;
        momento_ = l ? DataHora::ParaDataHora(l->Momento) : QDateTime();
        momentoAnterior_ = false;
        aprendido_.reset();
        passos_ = 0;
        deriva_ = deriva;
    } else if (!deriva_) {
        deriva_ = deriva;
    } else if (std::llabs(deriva - *deriva_) >= PassoMinimoMs) {
        const qint64 passo = std::llround(double(deriva - *deriva_) / 1000.0);
        passos_ += passo;
        // A moment a run before left stays on that run's clock, with its rows.
        if (momento_.isValid() && !momentoAnterior_)
            momento_ = momento_.addSecs(passo);
        if (inicio_.isValid())
            inicio_ = inicio_.addSecs(passo);
        deriva_ = deriva;
    }
    const qint64 atual = aprendido_.value_or(leitura_ ? desvio(*leitura_) : 0) + passos_;
    if (vistos_.isEmpty() || vistos_.first() != atual) {
        vistos_.removeAll(atual);
        vistos_.prepend(atual);
        while (vistos_.size() > Lembrados)
            vistos_.removeLast();
    }
    return vistos_;
}

bool TRelogioPabx::Aprende(qint64 Desvio, const QDateTime& InicioNoPabx, Execucao Linha)
{
    // Steps of the program's clock up to now are in the offset learnt.
    Desvios();
    // By the PBX's clock the ticket may even seem newer than the reading (a
    // clock set back): the call's own start tells when it was timed.
    if (momento_.isValid() && comecouAntes(NoPrograma(InicioNoPabx, Desvio), Linha))
        return false;
    aprendido_ = Desvio;
    passos_ = 0;
    Desvios();
    return true;
}

bool TRelogioPabx::comecouAntes(const QDateTime& Inicio, Execucao Linha) const
{
    if (!momentoAnterior_)
        return Linha == Execucao::Anterior || Inicio < momento_;
    // Times of this run and of the one that left the moment are on clocks
    // that may differ: a call this run followed from its start came after.
    if (Linha == Execucao::Esta && inicio_.isValid() && Inicio >= inicio_)
        return false;
    return Inicio < momento_;
}

bool TRelogioPabx::Confirma(qint64 Desvio, const QDateTime& InicioNoPabx, Execucao Linha)
{
    return Desvios().first() != Desvio && Aprende(Desvio, InicioNoPabx, Linha);
}
