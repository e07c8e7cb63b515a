#pragma once
#include "programming/extcommands/TabelasEdicao.h"
#include "pbx/Pabx.h"

#include <QString>

struct TContextoComandos;

// The automatic-forwarding dialog: 250 rows of an extension or group and a
// destination number. "Adicionar" puts the edit box text into the column
// selected and moves the selection on; the window forwards the text and the
// selected cell and redraws.
class TEdicaoEncAutomatico {
public:
    static constexpr int ColunaRamal = 0, ColunaNumero = 1;

    // The fill from the working copy, from the top up to the first
    // extension word of 0xF000 or above.
    TEdicaoEncAutomatico(const TRPabx& Pabx, const TRProgramacoes& Edicao);

    int Linha() const { return linha_; }
    int Coluna() const { return coluna_; }
    // Selecting a cell (the edit box is then cleared and takes TamanhoTexto).
    void Seleciona(int Linha, int Coluna);
    int TamanhoTexto() const { return coluna_ == ColunaRamal ? 5 : 14; }

    // Column 0 "%2.2d - " and the number, column 1 the destination ("0"
    // reads empty).
    QString Texto(int Linha, int Coluna) const;

    // True when the entry was taken; LimpaTexto whether the edit box is
    // cleared.
    bool Adiciona(const QString& Texto, bool& LimpaTexto);
    // "Apaga Linha" on the selected row; each column packs by itself.
    void ApagaLinha();
    // "OK": false while the dialog stays open ("Dados Incompletos" or a
    // failure).
    bool Realiza(TContextoComandos& C) const;

    const TTabelaEdicao<int>& Ramais() const { return ramais_; }
    const TTabelaEdicao<QString>& Numeros() const { return numeros_; }

private:
    const TRPabx& pabx_;
    const TRProgramacoes& edicao_;
    TTabelaEdicao<int> ramais_{Pabx::Tabela, Pabx::FimFila};
    TTabelaEdicao<QString> numeros_{Pabx::Tabela, QString()};
    int linha_ = 0;
    int coluna_ = ColunaRamal;
};
