/*
 * Tracks cut frames sent to the PBX, by frame number, until each is acknowledged or given up.
 * Corta sends a frame and registers two callbacks with PedidosPabx. Confirmado marks the call as
 * cut, while Perdido drops the entry so that Aguardando stops reporting it.
 */
#include "billing/CortesChamadas.h"
#include "billing/RastroTarifacao.h"
#include "calls/ListaChamadas.h"
#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/Comunicacao.h"
#include "core/link/PedidosPabx.h"

TCortesChamadas::TCortesChamadas()
{
    Envia = [](quint16 ramal) { return EnviaPabxNumerado(QuadroDerrubaChamada(ramal)); };
    Viva = [](const TChamada* c) { return ListaChamadas && ListaChamadas->Contem(c); };
}

bool TCortesChamadas::Mesma(const Pendente& p, const TChamada* chamada) const
{
    // A freed call's address may be taken by a new one: the extension and
    // the start tell them apart.
    return p.Chamada == chamada && p.Ramal == chamada->Ramal && p.Inicio == chamada->Inicio();
}

void TCortesChamadas::Perdido(quint64 Numero)
{
    const auto it = pendentes_.find(Numero);
    if (it == pendentes_.end())
        return;
    qCWarning(lcControles, "Corte da chamada do ramal %d sem confirmação do PABX: será enviado de novo",
              int(it->second.Ramal));
    pendentes_.erase(it);
}

bool TCortesChamadas::Aguardando(const TChamada& chamada)
{
    // What the link gave up on is sent again by this pass.
    PedidosPabx().Verifica();
    for (const auto& [numero, p] : pendentes_)
        if (Mesma(p, &chamada))
            return true;
    return false;
}

bool TCortesChamadas::Corta(TChamada& chamada)
{
    // With Envia unset, no frame is sent and the cut is treated like a refused one.
    const std::optional<quint64> numero = Envia ? Envia(chamada.Ramal) : std::nullopt;
    if (!numero) {
        qCWarning(lcControles, "Corte da chamada do ramal %d não enviado: PABX desconectado", int(chamada.Ramal));
        return false;
    }
    const quint64 n = *numero;
    // The extension and the start are copied now so that Mesma can later tell whether the pointer
    // still names this call.
    pendentes_[n] = {&chamada, chamada.Ramal, chamada.Inicio()};
    PedidosPabx().Acompanha(n, {[this, n](const TBuffer&) { Confirmado(n); }, [this, n] { Perdido(n); }});
    return true;
}

void TCortesChamadas::Confirmado(quint64 Numero)
{
    const auto it = pendentes_.find(Numero);
    if (it == pendentes_.end())
        return;
    // Copied before erase, which invalidates the iterator. Viva is checked before Mesma because
    // Mesma reads through the pointer.
    const Pendente p = it->second;
    pendentes_.erase(it);
    if (Viva && Viva(p.Chamada) && Mesma(p, p.Chamada)) {
        p.Chamada->Cortada = true;
        qCInfo(lcControles, "Chamada do ramal %d cortada", int(p.Ramal));
    }
}

TCortesChamadas& CortesChamadas()
{
    static TCortesChamadas c;
    return c;
}
