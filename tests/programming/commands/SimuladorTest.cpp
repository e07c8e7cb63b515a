/*
 * Checks that the full reprogramming round-trips through a simulated PBX. The working copy is
 * filled with non-default settings and `ReprogramaTudo` runs with an empty extension-command set.
 * Each queued packet is then fed to a simulated PBX of the same model, and the resulting
 * programming is compared field by field with the working copy.
 */
#include "CenarioComandos.h"
#include "programming/commands/Reprogramacao.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

namespace {

// The whole reprogramming, sent to a PBX at its factory programming, leaves
// it with the settings of the working copy.
TEST(Simulador, ReprogramacaoLidaDeVoltaIgual)
{
    // The same model value 0x23 is given to the scenario here and to the simulated PBX below.
    TCenario c(0x23);
    TRProgramacoes& e = c.E();
    e.fwSenha = 123;
    e.fwProgramador = 5;
    e.fbMusica = 7;
    e.fwTempoLoop = 600;
    e.fwSenhaTco = 42;
    e.fsSigameExterno = "33224455";
    e.fwTempoLigacaoRemota = 90;
    e.fwTempoInterface = 2500;
    e.fbHoraInicial = 22;
    e.fbMinInicial = 15;
    e.fbHoraFinal = 6;
    e.fbMinFinal = 45;
    e.fbEnlacesExterno = 8;
    e.fwFlashExterno = 150;
    e.fsPrefixos[0] = "0900";
    e.fsPrefixos[1] = "0300";
    e.fbOperadoraBloqueada[0] = 0x21;
    e.fbOperadoraBloqueada[1] = 0x15;
    e.fsNumerosEspeciais[0] = "190";
    ReprogramaTudo(c.C, TComandosRamais{});
    // Stops the test when nothing was queued, because the comparison below would then only check
    // the simulated PBX's starting values.
    ASSERT_FALSE(c.Fila.Entradas.isEmpty());

    TProgramacaoSimulada pabx(0x23);
    // Starting with a prefix the working copy lacks shows that the queued packets clear the old
    // prefix table rather than only adding entries.
    pabx.Pabx.Programacoes.fsPrefixos[5] = "0500";   // removed by the clear packet
    // Packets are applied in the order `ReprogramaTudo` queued them.
    for (const auto& entrada : c.Fila.Entradas)
        pabx.AplicaPacote(0x92, entrada.Pacote);
    const TRProgramacoes& s = pabx.Pabx.Programacoes;
    EXPECT_EQ(s.fwSenha, e.fwSenha);
    EXPECT_EQ(s.fwProgramador, e.fwProgramador);
    EXPECT_EQ(s.fbMusica, e.fbMusica);
    EXPECT_EQ(s.fwTempoLoop, e.fwTempoLoop);
    EXPECT_EQ(s.fwSenhaTco, e.fwSenhaTco);
    EXPECT_EQ(s.fsSigameExterno, e.fsSigameExterno);
    EXPECT_EQ(s.fwTempoLigacaoRemota, e.fwTempoLigacaoRemota);
    EXPECT_EQ(s.fwTempoInterface, e.fwTempoInterface);
    EXPECT_EQ(s.fbHoraInicial, e.fbHoraInicial);
    EXPECT_EQ(s.fbMinInicial, e.fbMinInicial);
    EXPECT_EQ(s.fbHoraFinal, e.fbHoraFinal);
    EXPECT_EQ(s.fbMinFinal, e.fbMinFinal);
    EXPECT_EQ(s.fbEnlacesExterno, e.fbEnlacesExterno);
    EXPECT_EQ(s.fwFlashExterno, e.fwFlashExterno);
    // Whole arrays are compared, so slot 5 must be back to the working copy's value.
    EXPECT_EQ(s.fsPrefixos, e.fsPrefixos);
    EXPECT_EQ(s.fbOperadoraBloqueada, e.fbOperadoraBloqueada);
    EXPECT_EQ(s.fsNumerosEspeciais, e.fsNumerosEspeciais);
}
}
