#pragma once
#include "core/link/Buffer.h"
#include "programming/model/Pabx.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// The operator extension's terminal command (opcode 0x97): the station's own
// extension index (high byte first), the action and the digits packed two per
// byte with their end mark; no answer awaited. Action 1 calls a number, 70
// keys digits into the call in progress.
std::unique_ptr<TBuffer> MontaComandoTerminal(quint16 Ramal, quint8 Acao, const QString& Digitos);

namespace AcaoTerminal {
constexpr quint8 OcupaLinha = 0;
constexpr quint8 Chama = 1;
constexpr quint8 Tecla = 70;
}

// Sends a terminal command of this station's operator extension after the
// checks of the operator terminal: installed, bound to a terminal code,
// operator extension off hook, link connected (each refusal with its own
// message). Envia puts the frame on the PBX link (AdicionarBuffer of the PBX
// link by default).
class TTerminalOperador {
public:
    using Envio = std::function<bool(std::unique_ptr<TBuffer>)>;

    TTerminalOperador(const TRPabx& Pabx, quint32 Codigo, quint16 Ramal, std::function<quint8()> EstadoLink,
                      Envio Envia = {});

    // True when the frame was queued; false otherwise (an empty text
    // silently).
    bool EnviaComandoTerminal(quint8 Acao, const QString& Digitos);

private:
    const TRPabx& pabx_;
    quint32 codigo_;
    quint16 ramal_;
    std::function<quint8()> estadoLink_;
    Envio envia_;
};
