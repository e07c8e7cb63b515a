/*
 * Turns the working copy's extensions and trunks into tick lists and writes the ticks back.
 * FlagRamal and FlagTronco map a kind number to a pointer to one flag member, so the same listing
 * and applying loops serve every kind, and ConstrutorRamal picks the extension builder for that
 * kind. The Itens functions only read C.Edicao. The Aplica functions write C.Edicao and compare
 * each entry with C.Vivo(), queuing a builder just for entries that now differ. The range-picker
 * pair only builds a selection array and changes nothing.
 */
#include "programming/extcommands/Seletores.h"

#include "programming/commands/ComandosTronco.h"
#include "programming/extcommands/ProgsRamal.h"

#include <algorithm>

namespace Seletores {

namespace {

using Construtor = void (*)(TContextoComandos&, quint16, quint8);

// Kinds 0 and 1 share foVoiceMail. Any kind outside 0-4 gives nullptr, which makes the listing
// empty and the applying do nothing.
quint8 TRRamal::*FlagRamal(int Tipo)
{
    switch (Tipo) {
    case 0:
    case 1: return &TRRamal::foVoiceMail;
    case 2: return &TRRamal::foDifusao;
    case 3: return &TRRamal::foRecebeDifusao;
    case 4: return &TRRamal::foCaixaPostal;
    default: return nullptr;
    }
}

// Its one caller has already returned for kinds outside 0-4, so the default case serves kind 4
// here.
Construtor ConstrutorRamal(int Tipo)
{
    switch (Tipo) {
    case 0:
    case 1: return EfeProgRamalPermissaoVoiceMail;
    case 2: return EfeProgRamalPermissaoDifusao;
    case 3: return EfeProgRamalPermissaoRecebeDifusao;
    default: return EfeProgRamalPermissaoCaixaPostal;
    }
}

// Kinds other than 0 and 1 give nullptr, and the trunk list and its applying then do nothing.
quint8 TRTronco::*FlagTronco(int Tipo)
{
    switch (Tipo) {
    case 0: return &TRTronco::fbAtendimentoAutomatico;
    case 1: return &TRTronco::foSecretariaElet;
    default: return nullptr;
    }
}

// The count is clamped to the array size, so a larger fwNumRamais in the working copy cannot index
// past Ramais or fsNumeracao.
int RamaisEmUso(const TRProgramacoes& Edicao)
{
    return std::min<int>(Edicao.fwNumRamais, Pabx::Ramais);
}

int TroncosEmUso(const TRProgramacoes& Edicao)
{
    return std::min<int>(Edicao.fbNumTroncos, Pabx::Troncos);
}

} // namespace

QList<Item> ItensRamaisPermissao(const TContextoComandos& C, int Tipo)
{
    QList<Item> itens;
    const auto flag = FlagRamal(Tipo);
    if (!flag)
        return itens;
    const quint8 m = C.Edicao.fbTipo;
    const bool compacto = m == 0x10 || m == 0x20 || m == 0x25;
    const TNumeracao numeracao = C.Numeracao();
    // Indice keeps the real extension index, so on the compact models the skipped extensions leave
    // gaps in Indice but not in the list.
    for (int i = 0; i < RamaisEmUso(C.Edicao); ++i) {
        if (compacto && !numeracao.RamalValido(quint16(i)))
            continue;
        const TRRamal& r = C.Edicao.Ramais[i];
        QString legenda = C.Edicao.fsNumeracao[i].texto();
        if (!r.fsNomeUsuario.texto().isEmpty())
            legenda += QStringLiteral(" - ") + r.fsNomeUsuario.texto();
        itens.append({quint16(i), legenda, r.*flag != 0});
    }
    return itens;
}

void AplicaRamaisPermissao(TContextoComandos& C, int Tipo, const QList<Item>& Itens)
{
    const auto flag = FlagRamal(Tipo);
    if (!flag)
        return;
    for (const Item& item : Itens) {
        // Indices outside the range in use are skipped, so no write goes past the array.
        if (item.Indice >= RamaisEmUso(C.Edicao))
            continue;
        quint8& campo = C.Edicao.Ramais[item.Indice].*flag;
        campo = item.Marcado ? 1 : 0;
        // The builder is queued only when the new flag differs from the live one. A tick put back
        // to the live value queues nothing, even if an earlier change was queued.
        if (campo != C.Vivo().Ramais[item.Indice].*flag)
            ConstrutorRamal(Tipo)(C, item.Indice, 0);
    }
}

QList<Item> ItensTroncosPermissao(const TContextoComandos& C, int Tipo)
{
    QList<Item> itens;
    const auto flag = FlagTronco(Tipo);
    if (!flag)
        return itens;
    for (int t = 0; t < TroncosEmUso(C.Edicao); ++t) {
        const TRTronco& tronco = C.Edicao.Troncos[t];
        // Numbered from 1 with two digits: trunk 0 shows "01", trunk 11 shows "12".
        QString legenda = QStringLiteral("%1").arg(t + 1, 2, 10, QLatin1Char('0'));
        if (!tronco.fsNumeroLinha.texto().isEmpty())
            legenda += QStringLiteral(" - ") + tronco.fsNumeroLinha.texto();
        itens.append({quint16(t), legenda, tronco.*flag != 0});
    }
    return itens;
}

void AplicaTroncosPermissao(TContextoComandos& C, int Tipo, const QList<Item>& Itens)
{
    const auto flag = FlagTronco(Tipo);
    if (!flag)
        return;
    for (const Item& item : Itens) {
        if (item.Indice >= TroncosEmUso(C.Edicao))
            continue;
        quint8& campo = C.Edicao.Troncos[item.Indice].*flag;
        campo = item.Marcado ? 1 : 0;
        if (campo == C.Vivo().Troncos[item.Indice].*flag)
            continue;
        // Tipo can only be 0 or 1 here, because FlagTronco returned nullptr for any other value.
        if (Tipo == 0)
            EfeProgTroncoAtendimentoAutomatico(C, quint8(item.Indice), 0);
        else
            EfeProgTroncoSecretariaEletronica(C, quint8(item.Indice), 0);
    }
}

QList<Item> ItensFaixa(const TRProgramacoes& Edicao)
{
    QList<Item> itens;
    for (int i = 0; i < RamaisEmUso(Edicao); ++i)
        itens.append({quint16(i), Edicao.fsNumeracao[i].texto(), false});
    return itens;
}

std::array<bool, Pabx::Ramais> SelecaoFaixa(const QList<Item>& Itens, Saida Como)
{
    std::array<bool, Pabx::Ramais> selecao{};
    if (Como == Saida::Cancelar)
        return selecao;
    for (const Item& item : Itens)
        if (item.Indice < Pabx::Ramais && (Como == Saida::Todos || item.Marcado))
            selecao[item.Indice] = true;
    return selecao;
}

}
