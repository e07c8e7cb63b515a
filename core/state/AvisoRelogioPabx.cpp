/*
 * Holds one listener in a function-local static; with none set, AvisaRelogioPabx does nothing.
 */
#include "core/state/AvisoRelogioPabx.h"

namespace {

std::function<void()>& aviso()
{
    static std::function<void()> a;
    return a;
}

} // namespace

void AvisaRelogioPabx()
{
    if (aviso())
        aviso()();
}

void DefineAvisoRelogioPabx(std::function<void()> Aviso)
{
    aviso() = std::move(Aviso);
}
