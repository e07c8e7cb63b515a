#include "CenarioComandos.h"
#include "programming/commands/ComandosAlarme.h"
#include "programming/commands/ComandosGerais.h"
#include "programming/commands/Integracao.h"
#include "pbx/Sigilo.h"
#include "programming/extcommands/CodigoParticular.h"
#include "programming/extcommands/ProgsRamal.h"
#include "programming/extcommands/ProgsRede.h"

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

// Private codes and the extension's passwords carry their digits too, in the
// short form and in the extended form of an installed station; the other
// settings of the same extension and the clearing of the private codes do not.
TEST(Sigilo, CodigosParticularesESenhasDeRamal)
{
    for (quint8 instalado : {0, 1}) {
        SCOPED_TRACE(int(instalado));
        TCenario c;
        c.Pabx->EstadoTerminal.Instalado = instalado;
        c.E().Usuarios[4].fbCodigo = 4;
        c.E().Usuarios[4].fwSenha = 4455;
        c.E().Ramais[5].fwSenha = 1234;
        c.E().Ramais[5].fwSenhaFech1 = 42;
        c.E().Ramais[5].fwSenhaFech2 = 4321;
        c.E().Rede.ChaveIoTAPI = QStringLiteral("0123456789ABCDEF");
        EfeProgCodigoParticular(c.C, 0);   // the clear, then one entry
        EfeProgRamalSenha(c.C, 5, 0);
        EfeProgRamalSenhaFech1(c.C, 5, 0);
        EfeProgRamalSenhaFech2(c.C, 5, 0);
        EfeProgChaveIoT(c.C, 0);
        EfeProgRamalCadeado(c.C, 5, 0);
        EfeProgRamalTipoToque(c.C, 5, 0);
        EfeProgRamalTempoFlash(c.C, 5, 0);
        QList<bool> sigilo;
        for (const auto& e : c.Fila.Entradas)
            sigilo << PacoteSigiloso(e.Pacote);
        EXPECT_EQ(sigilo, (QList<bool>{false, true, true, true, true, true, false, false, false}));
    }
}

// The list of changes keeps each byte's place: a secret's bytes become "**",
// the code, the Situator's sub-item and the end mark stay; a packet cut
// before its end mark shows none of its secret.
TEST(Sigilo, TextoMascaradoGuardaAFormaDoPacote)
{
    const struct {
        const char* hex;
        const char* texto;
    } casos[] = {
        {"09600cff", "09 60 0c ff "},
        {"031234123cff", "03 ** ** ** ** ff "},
        {"0b03746f6bff", "0b 03 ** ** ** ff "},
        {"0b04123cff", "0b 04 12 3c ff "},
        {"a100ff143214321cff", "a1 ** ** ** ** ** ** ** ff "},
        {"a14321cf", "a1 ** ** ** "},
        {"100cff", "10 0c ff "},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoPacoteMascarado(QByteArray::fromHex(c.hex)), QString::fromLatin1(c.texto)) << c.hex;
}
}
