#pragma once
#include <QString>
#include <QtGlobal>

// Call-window filter and call-saving rules (subkey "\Chamadas").
struct TRConfChamadas {
    bool ExibirSaintes = true;
    bool ExibirEntrantes = true;
    bool ExibirInternas = true;
    bool ExibirConsultas = true;
    bool ExibirNaoAtendidas = true;
    bool ExibirVoiceMail = true;
    bool ExibirDiaAtual = false;
    int ExibirPeriodo = 1;      // 0 today, 1 this week, 2 this month, 3 PeriodoDe..PeriodoAte
    bool ExibirSomenteRamal = false;
    quint16 ExibirRamal = 0xFFFF;
    QString ExibirRamalLogico;  // not stored
    // Not stored: the list is held to the user's own extension (he may not
    // see the others' calls); without an extension it holds no call.
    bool SomenteRamalProprio = false;
    bool ExibirNomes = true;
    bool SalvarSaintes = true;
    bool SalvarEntrantes = true;
    bool SalvarInternas = true;
    bool SalvarConsultas = true;
    bool SalvarNaoAtendidas = true;
    bool SalvarSemNumero = false;
    bool SalvarDiaAtual = false;
    bool SalvarSomenteRamal = false;
    quint16 SalvarRamal = 0xFFFF;
    int ApagarApos = 0;         // days
    int SalvarNoMaximo = 0;     // rows
    int SalvarDuracaoMin = 0;   // seconds
    bool OrdemCrescente = false;
    QString PeriodoDe;
    QString PeriodoAte;
    bool ManterLigacoes = true;
    bool Tarifar = false;

    bool operator==(const TRConfChamadas&) const = default;
};
