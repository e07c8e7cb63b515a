#pragma once
#include <functional>

class TBuffer;

// Handlers of PBX messages that belong to other parts of the program. Each
// owner fills its own when it starts; until then its frames are traced as
// received and go no further. A handler reads only what arrived (TBuffer::
// Exige) and copies what it keeps: the frame is freed after it returns.
struct TManipuladoresPabx {
    using Manipulador = std::function<void(TBuffer&)>;
    Manipulador RecebeEstadoTerminal;       // opcodes below 0x80: extension and terminal state
    Manipulador RecebeRelogio;              // 0x82 PBX clock
    Manipulador RecebeProgramacoes;         // 0x91 one block of the programming dump
    Manipulador RecebeBinaTroncos;          // 0x93 caller number of a trunk
    Manipulador RecebeInstalacao;           // 0x94 installation answer
    Manipulador RecebeEstadoTroncos;        // 0x95
    Manipulador RecebeEstadoRamais;         // 0x96
    Manipulador RecebeChamadaEspera;        // 0x98
    Manipulador RecebeVoxTerminal;          // 0x99
    Manipulador RecebeEventoTerminal;       // 0x9A live access or time-clock event
    Manipulador RecebeTeste;                // 0x9E link test report
    Manipulador TrataMensagemRede;          // 0xA0 message from another station
    Manipulador RecebeProgressoChamada;     // 0xA3 trunk call progress
    Manipulador RecebeBilhete;              // 0xA5 stored call ticket
    Manipulador RecebeCamera;               // 0xA6
    Manipulador RecebeVariavelDepuracao;    // 0xAB memory read answer
    Manipulador RecebeEnlaces;              // 0xB0 link states

    // The handler of an opcode, or null for one that is not routed anywhere.
    const Manipulador* Para(quint8 Opcode) const;
};

// The router: calls the owner of the frame's opcode. The connection answers
// (0x81, 0x83) and the caller-number answer (after 0x93) are handled by the
// link itself. Answers false when the frame went to no handler.
bool DespachaBuffer(TBuffer& Buffer, const TManipuladoresPabx& Manipuladores);
