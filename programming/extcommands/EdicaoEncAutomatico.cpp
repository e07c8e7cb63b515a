/*
 * Edits the automatic-forwarding table as two parallel columns: an extension, stored as its
 * physical index, and a destination number. TNumeracao, built on the live PBX and the working
 * copy, converts between typed, stored and shown extension numbers. Entries go extension first,
 * then number, then the next row's extension.
 */
#include "programming/extcommands/EdicaoEncAutomatico.h"

#include "programming/commands/ContextoComandos.h"
#include "programming/extcommands/EdicaoLista.h"
#include "pbx/Numeracao.h"

#include <algorithm>

TEdicaoEncAutomatico::TEdicaoEncAutomatico(const TRPabx& Vivo, const TRProgramacoes& Edicao)
    : pabx_(Vivo), edicao_(Edicao)
{
    for (int i = 0; i < Pabx::Tabela && Edicao.fwEncARamal[i] < Pabx::FimFila; ++i) {
        ramais_.Define(i, Edicao.fwEncARamal[i]);
        numeros_.Define(i, Edicao.fsEncANumero[i]);
    }
}

void TEdicaoEncAutomatico::Seleciona(int Linha, int Coluna)
{
    linha_ = std::clamp(Linha, 0, Pabx::Tabela - 1);
    // Any column value other than ColunaNumero selects the extension column.
    coluna_ = Coluna == ColunaNumero ? ColunaNumero : ColunaRamal;
}

QString TEdicaoEncAutomatico::Texto(int Linha, int Coluna) const
{
    if (Linha < 0 || Linha >= Pabx::Tabela)
        return {};
    if (Coluna == ColunaNumero)
        return numeros_[Linha] == QLatin1String("0") ? QString() : numeros_[Linha];
    if (ramais_.Vazia(Linha))
        return {};
    // The row label sits on the extension cell, so a row that holds only a number shows no label.
    return Comandos::D2(Linha + 1) + QStringLiteral(" - ") +
           TNumeracao(pabx_, edicao_).RamalFlexivel(quint16(ramais_[Linha]));
}

bool TEdicaoEncAutomatico::Adiciona(const QString& Texto, bool& LimpaTexto)
{
    LimpaTexto = false;
    if (Texto.isEmpty())
        return false;
    if (coluna_ == ColunaRamal) {
        const TNumeracao num(pabx_, edicao_);
        const quint16 indice = num.RamalFisico(Texto);
        // An extension entry clears the edit box even when it is refused. It is taken only when it
        // names a valid extension or a valid group.
        LimpaTexto = true;
        if (!SoDigitos(Texto) || (!num.RamalValido(indice) && !num.GrupoValido(Texto)))
            return false;
        const int linha = ramais_.Adiciona(indice);
        if (linha < 0)
            return false;
        Seleciona(linha, ColunaNumero);
        return true;
    }
    // The number is checked before LimpaTexto is set, so a refused number keeps the typed text in
    // the box.
    if (!SoDigitos(Texto) || Texto.size() < 3 || Texto.size() > TamanhoTexto() || numeros_.Contem(Texto))
        return false;
    const int linha = numeros_.Adiciona(Texto);
    LimpaTexto = true;
    if (linha < 0)
        return false;
    Seleciona(linha + 1, ColunaRamal);
    return true;
}

void TEdicaoEncAutomatico::ApagaLinha()
{
    ramais_.Remove(linha_);
    numeros_.Remove(linha_);
}

bool TEdicaoEncAutomatico::Realiza(TContextoComandos& C) const
{
    return RealizaTabelas::RealizaProgEncAutomatico(C, ramais_, numeros_);
}
