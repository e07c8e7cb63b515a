#include "calls/RelogioPabx.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double SegundosDia = 86400.0;

// fdDiferencaRelogio is the program's date and time at the reading less the
// PBX's time of day; less the PBX's date, what the two clocks differ by.
std::optional<qint64> desvioLido()
{
    if (!Vek || Vek->Pabx.Programacoes.fdDiferencaRelogio == 0)
        return std::nullopt;
    const auto& p = Vek->Pabx.Programacoes;
    return std::llround((p.fdDiferencaRelogio - p.fdDataPabx) * SegundosDia);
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
    lido_.reset();
    deriva_.reset();
    passos_ = 0;
    // The program's clock as it is now: a step from here on is told apart.
    Desvios();
}

QList<qint64> TRelogioPabx::Desvios()
{
    const std::optional<qint64> lido = desvioLido();
    const qint64 deriva = Clock::now().toMSecsSinceEpoch() - Clock::monotonicMs();
    if (lido != lido_) {
        // A new reading of the PBX's clock takes the program's as it is now.
        lido_ = lido;
        passos_ = 0;
        deriva_ = deriva;
    } else if (!deriva_) {
        deriva_ = deriva;
    } else if (std::llabs(deriva - *deriva_) >= PassoMinimoMs) {
        passos_ += std::llround(double(deriva - *deriva_) / 1000.0);
        deriva_ = deriva;
    }
    const qint64 atual = lido_.value_or(0) + passos_;
    if (vistos_.isEmpty() || vistos_.first() != atual) {
        vistos_.removeAll(atual);
        vistos_.prepend(atual);
        while (vistos_.size() > Lembrados)
            vistos_.removeLast();
    }
    return vistos_;
}
