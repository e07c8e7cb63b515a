#include "CenarioComandos.h"
#include "programming/commands/ComandosAlarme.h"
#include "programming/commands/ComandosGerais.h"
#include "programming/commands/Integracao.h"
#include "programming/commands/Sigilo.h"

namespace {
// The packets that carry a secret are the ones the list and the trace mask.
TEST(Sigilo, PacotesComSegredo)
{
    TCenario c;
    c.E().fwSenhaTco = 1234;
    c.E().Rede.TokenSituator = "tok";
    EfeProgGeralSenha(c.C, 0);             // secret
    EfeProgGeralSenhaExterna(c.C, 0);      // secret
    EfeProgAlarmeSenha(c.C, 0);            // secret
    EfeProgSituatorToken(c.C, 0);          // secret
    EfeProgGeralTempoLoop(c.C, 0);
    EfeProgAlarmeAtivar(c.C, 0);
    EfeProgSituatorContaZona(c.C, 0);
    c.E().fwSenhaTco = 0;
    EfeProgGeralSenhaExterna(c.C, 0);      // "0": nothing to hide
    QList<bool> sigilo;
    for (const auto& e : c.Fila.Entradas)
        sigilo << PacoteSigiloso(e.Pacote);
    EXPECT_EQ(sigilo, (QList<bool>{true, true, true, true, false, false, false, false}));
    EXPECT_TRUE(PacoteSigiloso(QByteArray::fromHex("0A41")));
    EXPECT_FALSE(PacoteSigiloso(QByteArray()));
}
}
