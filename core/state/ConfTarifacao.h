#pragma once
#include <QString>

// Filter of the billing window; the window keeps it in the "Parametros"
// values of the same names.
struct TRConfTarifacao {
    // One per call category 0 to 6.
    bool TarifacaoLocal = false;
    bool TarifacaoDDD = false;
    bool TarifacaoDDI = false;
    bool TarifacaoCelular = false;
    bool TarifacaoCobrar = false;
    bool TarifacaoOutras = false;
    bool TarifacaoNenhuma = false;
    // Period, stored together as "TarifacaoPeriodo" 0-3.
    bool DiaAtual = false;
    bool SemanaAtual = false;
    bool MesAtual = false;
    bool Periodo = false;
    bool OrdemCrescente = false;
    bool TarifacaoNomes = false;
    // At most 20 characters each.
    QString TarifacaoDe;
    QString TarifacaoAte;
    QString TarifacaoInicial;
    QString TarifacaoFinal;
    QString TarifacaoLinha;
    QString TarifacaoRamal;
    QString TarifacaoNumero;
    QString TarifacaoeDDD;
    QString TarifacaoOperadora;
    QString TarifacaoSenha;

    bool operator==(const TRConfTarifacao&) const = default;
};
