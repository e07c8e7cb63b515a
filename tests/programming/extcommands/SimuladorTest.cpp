/*
 * Checks that extension settings programmed through the extension-command catalogue come back
 * unchanged once the simulated PBX applies them. A scenario holds a PBX image whose extension 5 is
 * set by hand, and the catalogue queues one packet per command into the scenario's test queue.
 * Aplica hands each queued packet to the simulator's programming model. The test then reads the
 * simulator's own copy of the extension and compares it field by field.
 */
#include "programming/extcommands/CatalogoRamais.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"
#include "pbx/Pacote.h"
#include "tests/programming/commands/CenarioComandos.h"

#include <gtest/gtest.h>

namespace {

// Every packet queued is applied by the PBX side of the simulator.
void Aplica(TProgramacaoSimulada& sim, const TFilaTeste& fila)
{
    for (const auto& e : fila.Entradas) {
        // The packet's first byte picks the opcode: a packet Pacote::ComandoRamal accepts goes as
        // 0x9C, any other as 0x92. A failed apply reports the packet's description and hex bytes.
        const quint8 opcode = Pacote::ComandoRamal(quint8(e.Pacote[0])) ? 0x9C : 0x92;
        EXPECT_TRUE(sim.AplicaPacote(opcode, e.Pacote)) << e.Descricao.toStdString() << " "
                                                        << e.Pacote.toHex().toStdString();
    }
}

// The settings the PBX side of the simulator takes today: the blocks, the
// flexible number, the flash time and the extension commands.
TEST(Simulador, ORamalReprogramadoVoltaIgual)
{
    TCenario c;
    TProgramacaoSimulada sim(0x23);
    // The scenario's PBX takes the simulator's installed flag, so both sides start from the same
    // installation state before anything is programmed.
    c.Pabx->EstadoTerminal.Instalado = sim.Instalado ? 1 : 0;
    const quint16 r = 5;
    TRRamal& x = c.E().Ramais[r];
    x.fbCelular = 0;
    x.fbCobrar = 0;
    x.fbBloqueioPrefixoPadrao = 0;
    x.fbBloqueioPrefixoProg = 0;
    x.fwTempoFlash = 600;
    x.fbTipoToque = 6;
    x.fwSenha = 4321;
    x.fbCadeado = 1;
    x.fbNoturno = 1;
    x.fbNaoPerturbe = 1;
    x.fbTipoDespertador = 3;
    x.fbHora = 6;
    x.fbMin = 45;
    c.E().fsNumeracao[r] = "5005";

    const TComandosRamais catalogo = CatalogoRamais();
    for (ComandoRamal k : {ComandoRamal::BloqueioCelular, ComandoRamal::BloqueioCobrar,
                           ComandoRamal::BloqueioPrefixosPadrao, ComandoRamal::BloqueioPrefixosProg,
                           ComandoRamal::TempoFlash, ComandoRamal::NumeroFlexivel, ComandoRamal::TipoToque,
                           ComandoRamal::Senha, ComandoRamal::Cadeado, ComandoRamal::Noturno,
                           ComandoRamal::NaoPerturbe, ComandoRamal::Despertador})
        catalogo.ProgramaRamal(c.C, k, r);
    // Twelve commands were programmed, so twelve entries are expected: one queued packet per
    // command.
    ASSERT_EQ(c.Fila.Entradas.size(), 12);
    Aplica(sim, c.Fila);
    // An empty ignored list means every packet was taken rather than skipped, so the checks below
    // compare values that were really applied.
    EXPECT_TRUE(sim.PacotesIgnorados.isEmpty());

    const TRRamal& s = sim.Pabx.Programacoes.Ramais[r];
    EXPECT_EQ(s.fbCelular, 0);
    EXPECT_EQ(s.fbCobrar, 0);
    EXPECT_EQ(s.fbBloqueioPrefixoPadrao, 0);
    EXPECT_EQ(s.fbBloqueioPrefixoProg, 0);
    EXPECT_EQ(s.fwTempoFlash, 600);
    EXPECT_EQ(s.fbTipoToque, 6);
    EXPECT_EQ(s.fwSenha, 4321);
    EXPECT_EQ(s.fbCadeado, 1);
    EXPECT_EQ(s.fbNoturno, 1);
    EXPECT_EQ(s.fbNaoPerturbe, 1);
    EXPECT_EQ(s.fbTipoDespertador, 3);
    EXPECT_EQ(s.fbHora, 6);
    EXPECT_EQ(s.fbMin, 45);
    // The flexible number is kept in the numbering table rather than the extension record, so it
    // is checked separately.
    EXPECT_EQ(sim.Pabx.Programacoes.fsNumeracao[r], QString("5005"));
}

}
