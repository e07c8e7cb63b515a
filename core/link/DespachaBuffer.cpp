/*
 * Routes a received PBX frame by opcode: the link's own answers 0x81 and 0x83 are handled here and
 * end the call, and every other opcode goes to the handler its owner filled in TManipuladoresPabx,
 * if there is one.
 */
#include "DespachaBuffer.h"

#include "Buffer.h"
#include "ComandosLink.h"

const TManipuladoresPabx::Manipulador* TManipuladoresPabx::Para(quint8 Opcode) const
{
    if (Opcode < 0x80)
        return &RecebeEstadoTerminal;
    switch (Opcode) {
    case 0x82: return &RecebeRelogio;
    case 0x91: return &RecebeProgramacoes;
    case 0x93: return &RecebeBinaTroncos;
    case 0x94: return &RecebeInstalacao;
    case 0x95: return &RecebeEstadoTroncos;
    case 0x96: return &RecebeEstadoRamais;
    case 0x98: return &RecebeChamadaEspera;
    case 0x99: return &RecebeVoxTerminal;
    case 0x9A: return &RecebeEventoTerminal;
    case 0x9E: return &RecebeTeste;
    case 0xA0: return &TrataMensagemRede;
    case 0xA3: return &RecebeProgressoChamada;
    case 0xA5: return &RecebeBilhete;
    case 0xA6: return &RecebeCamera;
    case 0xAB: return &RecebeVariavelDepuracao;
    case 0xB0: return &RecebeEnlaces;
    default: return nullptr;
    }
}

bool DespachaBuffer(TBuffer& Buffer, const TManipuladoresPabx& Manipuladores)
{
    switch (Buffer.Opcode) {
    case 0x81:
        TrataConexao(Buffer);
        return true;
    case 0x83:
        TrataConfirmacao(Buffer);
        return true;
    default:
        break;
    }
    bool tratado = false;
    // An empty std::function counts as no handler, so a frame whose owner has not started answers
    // false, unless it is 0x93.
    if (const TManipuladoresPabx::Manipulador* m = Manipuladores.Para(Buffer.Opcode); m && *m) {
        (*m)(Buffer);
        tratado = true;
    }
    // 0x93 is answered even without a caller-number handler, after that handler when there is one.
    if (Buffer.Opcode == 0x93) {
        RespondeIdentificacao(Buffer);
        tratado = true;
    }
    return tratado;
}
