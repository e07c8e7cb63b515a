/*
 * Holds the call back/block/open table being edited as three parallel columns indexed by row,
 * loaded from the working copy in the constructor. Seleciona keeps the selected cell. Adiciona
 * checks edit-box text for that cell's column, stores it, and moves the selection along the row
 * and then down. Texto renders each cell for the grid, and Realiza hands the three columns to the
 * table writer on OK.
 */
#include "pbx/Codificacao.h"
#include "programming/extcommands/EdicaoCallBack.h"

#include "core/util/Util.h"
#include "programming/commands/ContextoComandos.h"
#include "programming/extcommands/EdicaoLista.h"

#include <algorithm>

QString TEdicaoCallBack::AjudaTipo()
{
    return QStringLiteral("Digite Tipo:\r\n\r\n0 para DDD\r\n1 para Local");
}

QString TEdicaoCallBack::AjudaOperadora()
{
    return QStringLiteral("Utilize Operadora:\r\n\r\n00 à 89 para Call Back\r\n90 à 98 para Call Open de acordo com "
                          "fechadura\r\n99 para Call Block");
}

TEdicaoCallBack::TEdicaoCallBack(const TRPabx&, const TRProgramacoes& Edicao)
{
    // Rows fill from the top, so the first row with a type byte of 255 ends the load, and every
    // row after it stays empty.
    for (int i = 0; i < Pabx::Tabela && Edicao.fbCallTipo[i] != 255; ++i) {
        numeros_.Define(i, Edicao.fsCallNumero[i]);
        operadoras_.Define(i, Edicao.fbCallOperadora[i]);
        tipos_.Define(i, QString::number(Edicao.fbCallTipo[i]));
    }
}

void TEdicaoCallBack::Seleciona(int Linha, int Coluna)
{
    linha_ = std::clamp(Linha, 0, Pabx::Tabela - 1);
    // A column outside 0 to 2 is pulled to the nearest valid one, e.g. 5 becomes ColunaTipo.
    coluna_ = std::clamp(Coluna, int(ColunaNumero), int(ColunaTipo));
}

int TEdicaoCallBack::TamanhoTexto() const
{
    return coluna_ == ColunaNumero ? 16 : coluna_ == ColunaOperadora ? 2 : 1;
}

QString TEdicaoCallBack::Texto(int Linha, int Coluna) const
{
    if (Linha < 0 || Linha >= Pabx::Tabela)
        return {};
    switch (Coluna) {
    case ColunaNumero: {
        // The number cell carries the row label, so the label appears as soon as any of the three
        // columns holds a value for the row.
        const bool linhaUsada = !numeros_.Vazia(Linha) || !operadoras_.Vazia(Linha) || !tipos_.Vazia(Linha);
        if (!linhaUsada)
            return {};
        const QString numero = numeros_[Linha] == QLatin1String("0") ? QString() : numeros_[Linha];
        return Comandos::D2(Linha + 1) + QStringLiteral(" - ") + numero;
    }
    case ColunaOperadora:
        return operadoras_.Vazia(Linha) ? QString() : NomeOperadora(quint8(operadoras_[Linha]));
    case ColunaTipo:
        return tipos_[Linha] == QLatin1String("0")   ? QStringLiteral("DDD")
               : tipos_[Linha] == QLatin1String("1") ? QStringLiteral("Local")
                                                     : QString();
    default:
        return {};
    }
}

bool TEdicaoCallBack::Adiciona(const QString& Texto, bool& LimpaTexto)
{
    LimpaTexto = false;
    // Text that fails these common checks leaves LimpaTexto false, so the edit box keeps what was
    // typed. LimpaTexto turns true only after the column's own checks also pass.
    if (Texto.isEmpty() || !SoDigitos(Texto) || Texto.size() > TamanhoTexto())
        return false;
    int linha = -1;
    switch (coluna_) {
    case ColunaNumero:
        if (Texto.size() < 3 || numeros_.Contem(Texto))
            return false;
        linha = numeros_.Adiciona(Texto);
        break;
    case ColunaOperadora: {
        const int codigo = Texto.toInt();
        if (codigo < 10 || codigo > 99)
            return false;
        linha = operadoras_.Adiciona(IntParaBcd(codigo));
        break;
    }
    default:
        if (Texto != QLatin1String("0") && Texto != QLatin1String("1"))
            return false;
        linha = tipos_.Adiciona(Texto);
        break;
    }
    LimpaTexto = true;
    if (linha < 0)
        return false;
    // Entries go number, carrier, type. After a type, the selection moves to the next row's
    // number: e.g. a type on row 4 selects row 5, column 0, clamped at the last row.
    if (coluna_ == ColunaTipo)
        Seleciona(linha + 1, ColunaNumero);
    else
        Seleciona(linha, coluna_ + 1);
    return true;
}

void TEdicaoCallBack::ApagaLinha()
{
    // The same row index is removed from all three columns, so a row's number, carrier and type
    // leave together.
    numeros_.Remove(linha_);
    operadoras_.Remove(linha_);
    tipos_.Remove(linha_);
}

bool TEdicaoCallBack::Realiza(TContextoComandos& C) const
{
    return RealizaTabelas::RealizaProgCallBack(C, numeros_, operadoras_, tipos_);
}
