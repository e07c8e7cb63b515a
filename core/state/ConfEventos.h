#pragma once
#include <QString>
#include <QtGlobal>

// Event-window filter and event-saving rules (subkey "\Eventos").
struct TRConfEventos {
    bool ExibirPontos = true;
    bool ExibirRondas = true;
    bool ExibirAcessos = true;
    bool ExibirConsumos = true;
    bool ExibirAlerta = true;
    bool ExibirAlarme = true;
    bool ExibirPortas = true;
    bool ExibirAcessosSenha = true;
    bool ExibirAcessosInterface = true;
    bool ExibirAcessosPorteiro = true;
    bool ExibirDiaAtual = false;
    int ExibirPeriodo = 0;
    bool ExibirSomenteRamal = false;
    bool ExibirCodigo = false;      // not stored
    bool ExibirAutorizado = false;  // not stored
    quint16 ExibirRamal = 0xFFFF;
    qint32 ExibirTag = 0;
    // Not stored: the list is held to the user's own extension (he may not
    // see the others' events); without an extension it holds no event.
    bool SomenteRamalProprio = false;
    QString TextoCodigo;            // not stored
    QString TextoAutorizado;        // not stored
    bool ExibirNomesAg = true;
    bool ExibirNomesUs = true;
    bool SalvarPontos = true;
    bool SalvarRondas = true;
    bool SalvarAcessos = true;
    bool SalvarConsumos = true;
    bool SalvarAlerta = true;
    bool SalvarAlarme = true;
    bool SalvarDiscagem = false;
    bool SalvarDiaAtual = false;
    bool SalvarSomenteRamal = false;
    quint16 SalvarRamal = 0xFFFF;
    bool OrdemCrescente = false;
    QString PeriodoDe;
    QString PeriodoAte;

    bool operator==(const TRConfEventos&) const = default;
};
