#pragma once
#include "core/link/Buffer.h"
#include "pbx/Pabx.h"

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

// What the checks of the operator terminal look at, read as a command goes.
struct TSituacaoOperador {
    bool Instalado = false;       // the station's install state at the PBX
    quint32 Codigo = 255;         // 255: not bound to a terminal code
    bool ForaDoGancho = false;    // the operator extension is off hook
    quint16 Ramal = 0;            // the operator extension's index
    bool LinkConectado = false;
    bool ModoEscuta = false;      // listen-only: nothing would reach the PBX
};

// How a refusal is told: its text, and whether it is an error (else a notice).
using AvisoOperador = std::function<void(const QString& Texto, bool Erro)>;
using EnvioOperador = std::function<bool(std::unique_ptr<TBuffer>)>;

// The one send of a terminal command: installed, bound to a terminal code,
// operator extension off hook, link connected, something to send, not
// listen-only (each refusal told through Avisa with its own text), then the
// frame to Envia. True when the frame was queued; an empty text is refused
// silently.
bool EnviaComandoOperador(const TSituacaoOperador& Situacao, quint8 Acao, const QString& Digitos,
                          const EnvioOperador& Envia, const AvisoOperador& Avisa);

// A terminal command of this station's operator extension from the
// programming windows, read from a PBX record; refusals shown in message
// boxes. Envia puts the frame on the PBX link (AdicionarBuffer of the PBX
// link by default).
class TTerminalOperador {
public:
    using Envio = EnvioOperador;

    TTerminalOperador(const TRPabx& Pabx, quint32 Codigo, quint16 Ramal, std::function<quint8()> EstadoLink,
                      Envio Envia = {}, std::function<bool()> ModoEscuta = {});

    bool EnviaComandoTerminal(quint8 Acao, const QString& Digitos);

private:
    const TRPabx& pabx_;
    quint32 codigo_;
    quint16 ramal_;
    std::function<quint8()> estadoLink_;
    Envio envia_;
    std::function<bool()> modoEscuta_;
};
