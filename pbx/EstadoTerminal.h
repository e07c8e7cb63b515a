#pragma once
#include "pbx/Programacoes.h"

#include <QtGlobal>
#include <array>

// The state of one extension as the PBX last reported it (kept by the
// operator terminal; the PBX record only holds it).
struct TREstadoRamal {
    quint8 Estado = 0;           // call state; 0 idle on hook
    quint8 Atividade = 0;
    quint16 RamalA = 0;          // first other party
    quint8 Linha = 0;            // trunk, 255 internal
    quint16 RamalB = 0;          // second other party
    quint8 Auxiliar1 = 0;
    quint16 Indice = 0;          // the extension index itself
    quint16 Auxiliar2 = 0;
    quint8 SubEstado = 0;        // 255 none
    quint8 CodigoPessoal = 0;    // personal code used on the call, 255 none

    bool operator==(const TREstadoRamal&) const = default;
};

// The live terminal and link state that follows the programming in the PBX
// record. It lives only while the program runs: files never hold it.
struct TREstadoTerminal {
    std::array<TREstadoRamal, Pabx::Ramais> Ramais{};
    quint16 UltimoRamal = 0;     // extension index of the last state received
    quint8 Instalado = 0;        // the PBX reported this station installed
    // Voice and broadcast block.
    quint8 MensagensVoz = 0;
    quint8 EstadoDifusao = 0;    // 0 none, 1 running, 2 paused
    quint16 TotalDifusao = 0;
    quint16 DifusaoConcluida = 0;
    quint16 RamalDifusao = 0;    // the reset's "none" word
    // 1 present, 0 absent, 2 beyond the link count.
    std::array<quint8, 32> Enlaces{};

    bool operator==(const TREstadoTerminal&) const = default;
};
