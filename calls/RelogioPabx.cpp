#include "calls/RelogioPabx.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double SegundosDia = 86400.0;

// fdDiferencaRelogio is the program's date and time at the reading less the
// PBX's time of day; less the PBX's date, what the two clocks differ by.
std::optional<std::pair<double, double>> leitura()
{
    if (!Vek || Vek->Pabx.Programacoes.fdDiferencaRelogio == 0)
        return std::nullopt;
    const auto& p = Vek->Pabx.Programacoes;
    return std::make_pair(p.fdDiferencaRelogio, p.fdDataPabx);
}

qint64 desvio(const std::pair<double, double>& l)
{
    return std::llround((l.first - l.second) * SegundosDia);
}
} // namespace

TRelogioPabx& RelogioPabx()
{
    static TRelogioPabx r;
    return r;
}

void TRelogioPabx::Esquece()
{
    vistos_.clear();
    leitura_.reset();
    aprendido_.reset();
    deriva_.reset();
    passos_ = 0;
    // The program's clock as it is now: a step from here on is told apart.
    Desvios();
}

void TRelogioPabx::Recorda(const QList<qint64>& Anteriores)
{
    Desvios();
    for (qint64 d : Anteriores)
        if (vistos_.size() < Lembrados && !vistos_.contains(d))
            vistos_.append(d);
}

QList<qint64> TRelogioPabx::Desvios()
{
    const std::optional<std::pair<double, double>> l = leitura();
    const qint64 deriva = Clock::now().toMSecsSinceEpoch() - Clock::monotonicMs();
    if (l != leitura_) {
        // A new reading (or setting) of the PBX's clock takes the program's
        // as it is now, and outdates what the calls showed.
        leitura_ = l;
        aprendido_.reset();
        passos_ = 0;
        deriva_ = deriva;
    } else if (!deriva_) {
        deriva_ = deriva;
    } else if (std::llabs(deriva - *deriva_) >= PassoMinimoMs) {
        passos_ += std::llround(double(deriva - *deriva_) / 1000.0);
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

void TRelogioPabx::Aprende(qint64 Desvio)
{
    // Steps of the program's clock up to now are in the offset learnt.
    Desvios();
    aprendido_ = Desvio;
    passos_ = 0;
    Desvios();
}

bool TRelogioPabx::Confirma(qint64 Desvio)
{
    if (Desvios().first() == Desvio || (leitura_ && !aprendido_))
        return false;
    Aprende(Desvio);
    return true;
}
