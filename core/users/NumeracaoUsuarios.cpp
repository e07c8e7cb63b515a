/*
 * Converts user extensions between stored numbers and their text through the PBX numbering that a
 * function set by DefineNumeracaoUsuarios supplies. The function is called again on each
 * conversion. Until it is set, or while it gives no PBX or no edition record, text comes back
 * empty, parsing gives RamalNenhum and the digit count is 0.
 */
#include "core/users/NumeracaoUsuarios.h"

#include "core/users/Usuario.h"
#include "pbx/Numeracao.h"
#include "pbx/Pabx.h"

#include <optional>

namespace {

std::function<TRegistrosNumeracao()>& fonte()
{
    // A function-local static, so it exists on first use and stays empty until set.
    static std::function<TRegistrosNumeracao()> f;
    return f;
}

std::optional<TNumeracao> numeracao()
{
    if (!fonte())
        return std::nullopt;
    const TRegistrosNumeracao r = fonte()();
    if (!r.Pabx || !r.Edicao)
        return std::nullopt;
    return TNumeracao(*r.Pabx, *r.Edicao);
}

} // namespace

void DefineNumeracaoUsuarios(std::function<TRegistrosNumeracao()> Fonte)
{
    fonte() = std::move(Fonte);
}

QString RamalUsuarioParaTexto(quint16 Ramal)
{
    const std::optional<TNumeracao> n = numeracao();
    if (!n || Ramal == RamalNenhum) {
        return {};
    }
    return n->RamalFlexivel(Ramal);
}

quint16 TextoParaRamalUsuario(const QString& Texto)
{
    const std::optional<TNumeracao> n = numeracao();
    if (!n) {
        return RamalNenhum;
    }
    const quint16 indice = n->RamalFisico(Texto);
    // Text the numbering cannot map to a valid extension gives RamalNenhum.
    return n->RamalValido(indice) ? indice : RamalNenhum;
}

int DigitosRamalUsuario()
{
    if (!fonte())
        return 0;
    const TRegistrosNumeracao r = fonte()();
    return r.Pabx ? r.Pabx->fbNumMaxDigitos : 0;
}
