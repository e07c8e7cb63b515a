#pragma once
#include "programming/extcommands/TabelasEdicao.h"
#include "pbx/Pabx.h"

#include <QString>

struct TContextoComandos;

// The call back/block/open dialog: 250 rows of a number, a carrier (BCD) and
// a type "0" (DDD) or "1" (Local). "Adicionar" puts the edit box text into
// the column selected and moves the selection on.
class TEdicaoCallBack {
public:
    static constexpr int ColunaNumero = 0, ColunaOperadora = 1, ColunaTipo = 2;

    // The information boxes of the two column labels.
    static QString AjudaTipo();
    static QString AjudaOperadora();

    // The fill from the working copy, up to the first type byte 255.
    TEdicaoCallBack(const TRPabx& Pabx, const TRProgramacoes& Edicao);

    int Linha() const { return linha_; }
    int Coluna() const { return coluna_; }
    void Seleciona(int Linha, int Coluna);
    int TamanhoTexto() const;

    // Column 0 "%2.2d - " and the number (only "%2.2d - " on a row that has
    // a carrier or type but no number), column 1 the carrier's name, column
    // 2 "DDD" or "Local".
    QString Texto(int Linha, int Coluna) const;

    bool Adiciona(const QString& Texto, bool& LimpaTexto);
    void ApagaLinha();
    bool Realiza(TContextoComandos& C) const;

    const TTabelaEdicao<QString>& Numeros() const { return numeros_; }
    const TTabelaEdicao<int>& Operadoras() const { return operadoras_; }
    const TTabelaEdicao<QString>& Tipos() const { return tipos_; }

private:
    TTabelaEdicao<QString> numeros_{Pabx::Tabela, QString()};
    TTabelaEdicao<int> operadoras_{Pabx::Tabela, 255};
    TTabelaEdicao<QString> tipos_{Pabx::Tabela, QString()};
    int linha_ = 0;
    int coluna_ = ColunaNumero;
};
