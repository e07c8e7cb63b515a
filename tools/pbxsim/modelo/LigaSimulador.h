#pragma once
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>

// Plugs the PBX's programming into a simulator that registers one answer per
// opcode (Registra(opcode, handler(request, channel))) and answers through
// Responde(channel, opcode, payload, request length): the dump request 0x90
// is answered with the dump, the programming packets 0x92 and 0x9C are
// applied and acknowledged. Programacao must outlive the simulator's handlers.
template <class Simulador>
void LigaProgramacaoSimulada(Simulador& Sim, TProgramacaoSimulada& Programacao)
{
    for (quint8 opcode : {quint8(0x90), quint8(0x92), quint8(0x9C)})
        Sim.Registra(opcode, [&Sim, &Programacao](const auto& Pedido, auto& Canal) {
            // The payload from frame byte 3 up to the checksum.
            const QByteArray dados = Pedido.Quadro().mid(3, Pedido.Tamanho - 5);
            Programacao.Instalado = Sim.Identidade.Instalado;
            // The simulator keeps the packets it was sent, opcode first.
            if constexpr (requires { Sim.Programacoes.append(QByteArray()); }) {
                if (Pedido.Opcode != 0x90)
                    Sim.Programacoes.append(Pedido.Quadro().mid(2, Pedido.Tamanho - 4));
            }
            // The dump's clock block is the PBX's clock, where the simulator has one.
            QDateTime agora = QDateTime::currentDateTime();
            if constexpr (requires { Sim.AgoraPabx(); })
                agora = Sim.AgoraPabx();
            for (const auto& r : Programacao.Atende(Pedido.Opcode, dados, agora))
                Sim.Responde(Canal, r.Opcode, r.Dados, Pedido.Tamanho);
        });
}
