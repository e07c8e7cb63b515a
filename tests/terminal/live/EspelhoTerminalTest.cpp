/*
 * Tests how status frames from the PBX reach the Vek PBX record and the Qor mirror, and whether
 * the terminal's update steps and icon preferences behave. Each test builds a frame with Quadro
 * and passes it to one of the Recebe functions, then reads the stored state back from both sides.
 * The fixture points the Vek record at a temporary ini file with 4 trunks and 300 extensions. It
 * registers hooks and a Display step that only count their calls, so every test can check how many
 * pop-ups, closings and repaints a frame caused.
 */
#include "QuadrosTerminal.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "terminal/live/ChamadaEspera.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "platform/Registry.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

class EspelhoTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scope is built on a file in the temporary directory, so each test starts from an
        // empty configuration.
        vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
        (*vek)->Codigo = 0x21;
        (*vek)->Pabx.Programacoes.fbNumTroncos = 4;
        (*vek)->Pabx.Programacoes.fwNumRamais = 300;
        IniciaTerminal();
        AtualizaTerminal();   // the counts of the programming
        // Clearing the hooks before setting them drops any hook a previous test left behind.
        GanchosEspelho() = {};
        GanchosEspelho().MostraScreenPop = [this] { ++popups; };
        GanchosEspelho().FechaJanelasChamada = [this] { ++fechamentos; };
        // The returned id is kept so TearDown can remove exactly this step.
        passo = AdicionaPassoTerminal(TPassoTerminal::Display, [this] { ++atualizacoes; });
    }
    void TearDown() override
    {
        // The step and the hooks capture this, so they are removed before the fixture dies and a
        // later update cannot call into a destroyed object.
        RemovePassoTerminal(passo);
        GanchosEspelho() = {};
        LiberaTerminal();
    }

    QTemporaryDir dir;
    ScriptedMessages mensagens;
    std::unique_ptr<VekScope> vek;
    int popups = 0, fechamentos = 0, atualizacoes = 0, passo = 0;
};

TEST_F(EspelhoTerminal, EstadoDoRamalVaiParaORegistroEParaOEspelho)
{
    Vek->Pabx.EstadoTerminal.UltimoRamal = 7;
    RecebeEstadoRamais(Quadro(0x96, EstadoRamal(12, 6, 3, 2, 40, 0, 9)));
    const TREstadoRamal& e = Vek->Pabx.EstadoTerminal.Ramais[12];
    EXPECT_EQ(Vek->Pabx.EstadoTerminal.UltimoRamal, 12);
    EXPECT_EQ(e.Estado, 6);
    EXPECT_EQ(e.RamalA, 40);
    EXPECT_EQ(e.Linha, 2);
    EXPECT_EQ(e.SubEstado, 3);
    EXPECT_EQ(e.CodigoPessoal, 9);
    EXPECT_EQ(Qor->EstadoRamal(12), 6);
    // A single accepted frame triggers exactly one Display pass.
    EXPECT_EQ(atualizacoes, 1);
    // Never the own extension's fields, never a pop-up.
    EXPECT_EQ(Qor->Estado, 0);
    EXPECT_EQ(popups, 0);

    // Index 744 changes nothing, not even the last index.
    RecebeEstadoRamais(Quadro(0x96, EstadoRamal(744, 6, 3)));
    EXPECT_EQ(Vek->Pabx.EstadoTerminal.UltimoRamal, 12);
    EXPECT_EQ(atualizacoes, 1);
}

// The PBX record owns the extensions' states: a record put in its place (a
// PBX file opened) is what the terminal shows next, with no frame between.
TEST_F(EspelhoTerminal, EstadoDosRamaisEODoRegistroDoPabx)
{
    RecebeEstadoRamais(Quadro(0x96, EstadoRamal(12, 9, 0)));
    AtualizaIconesTerminal();
    EXPECT_EQ(Qor->EstadoRamal(12), 9);
    EXPECT_EQ(Qor->IconesRamais[12], 2);

    // A default record that keeps only the programming stands for an opened PBX file, so the
    // states it replaces read as 0.
    TRPabx aberto;
    aberto.Programacoes = Vek->Pabx.Programacoes;
    Vek->Pabx = aberto;
    AtualizaIconesTerminal();
    EXPECT_EQ(Qor->EstadoRamal(12), 0);
    EXPECT_EQ(Qor->IconesRamais[12], 0);
    // The index equal to Pabx::Ramais also reads 0.
    EXPECT_EQ(Qor->EstadoRamal(Pabx::Ramais), 0);
}

TEST_F(EspelhoTerminal, RamalProprioEAJanelaDeChamada)
{
    struct Caso {
        quint8 opcode, estado, sub;
        int popups, fechamentos;
        bool proprio;
    };
    // Opcode 0x21 equals the Codigo set in SetUp, so only those frames count as this terminal's
    // own extension.
    const Caso casos[] = {
        {0x21, 3, 0, 0, 0, true},     // off hook: no pop-up
        {0x21, 3, 252, 1, 0, true},   // an external call
        {0x21, 9, 0, 1, 0, true},     // ringing
        {0x21, 22, 7, 1, 0, true},
        {0x21, 0, 255, 0, 1, true},   // idle: the pop-up and the keypad close
        {0x22, 9, 0, 0, 0, false},    // another station's terminal
        {0x22, 0, 0, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "op " << int(c.opcode) << " estado " << int(c.estado) << "/" << int(c.sub));
        // Restarting the terminal before each case clears the own-extension fields and keeps the
        // cases independent.
        IniciaTerminal();
        popups = fechamentos = 0;
        RecebeEstadoTerminal(Quadro(c.opcode, EstadoRamal(30, c.estado, c.sub, 1, 50, 49)));
        EXPECT_EQ(popups, c.popups);
        EXPECT_EQ(fechamentos, c.fechamentos);
        EXPECT_EQ(Qor->RamalProprio, c.proprio ? 30 : 0);
        EXPECT_EQ(Qor->Estado, c.proprio ? c.estado : 0);
        EXPECT_EQ(Qor->Modo, c.proprio ? 49 : 0);
        // Whoever owns the frame, the extension's state is still mirrored.
        EXPECT_EQ(Qor->EstadoRamal(30), c.estado);
    }
}

TEST_F(EspelhoTerminal, QuadroCurtoEDescartadoSemMudarNada)
{
    // A full record, from which each call below takes a truncated piece that the receiver must
    // reject with QuadroInvalido.
    const QByteArray completo = EstadoRamal(12, 6, 3);
    EXPECT_THROW(RecebeEstadoRamais(Quadro(0x96, completo.left(14))), QuadroInvalido);
    EXPECT_THROW(RecebeEstadoTerminal(Quadro(0x21, completo.left(2))), QuadroInvalido);
    EXPECT_THROW(RecebeEstadoTroncos(Quadro(0x95, Bytes({1, 2}))), QuadroInvalido);  // 4 trunks
    EXPECT_THROW(RecebeChamadaEspera(Quadro(0x98, Bytes({0x21, 0x20}))), QuadroInvalido);
    EXPECT_THROW(RecebeEnlaces(Quadro(0xB0, Bytes({20, 0xFF}))), QuadroInvalido);       // 3 bytes of map
    EXPECT_THROW(RecebeVoxTerminal(Quadro(0x99, Bytes({139, 1, 0}))), QuadroInvalido);
    EXPECT_THROW(RecebeCamera(Quadro(0xA6, Bytes({1}))), QuadroInvalido);
    // A rejected frame leaves the record unchanged and triggers no Display pass.
    EXPECT_EQ(Vek->Pabx.EstadoTerminal.Ramais[12].Estado, 0);
    EXPECT_EQ(atualizacoes, 0);
}

TEST_F(EspelhoTerminal, TroncosBinaEEnlaces)
{
    // Each byte is the state of the trunk at its index: trunk 1 is 4 and trunk 3 is 2, and the
    // bytes from index 4 on are beyond the 4 trunks.
    RecebeEstadoTroncos(Quadro(0x95, Bytes({0, 4, 8, 2, 7, 7})));
    EXPECT_EQ(Qor->EstadoTroncos[1], 4);
    EXPECT_EQ(Qor->EstadoTroncos[3], 2);
    EXPECT_EQ(Qor->EstadoTroncos[4], 0);  // beyond the trunk count

    // The first byte is the trunk number; the bytes after it carry the number compared on the next
    // line.
    RecebeBinaTroncos(Quadro(0x93, Bytes({2, 0x04, 0x13, 0x33, 0x44, 0x5F})));
    EXPECT_EQ(Qor->BinaTroncos[2], QStringLiteral("41333445"));
    RecebeBinaTroncos(Quadro(0x93, Bytes({16, 0x12, 0xFF})));  // trunk 16: ignored

    // There are 3 links and the map byte is 0xA0, binary 10100000. Read from the high bit, that
    // gives 1, 0, 1, and every link past the count reads 2.
    RecebeEnlaces(Quadro(0xB0, Bytes({3, 0xA0})));
    const auto& l = Vek->Pabx.EstadoTerminal.Enlaces;
    EXPECT_EQ(l[0], 1);
    EXPECT_EQ(l[1], 0);
    EXPECT_EQ(l[2], 1);
    for (int i = 3; i < 32; ++i)
        EXPECT_EQ(l[size_t(i)], 2) << i;
}

TEST_F(EspelhoTerminal, DifusaoOlhaSoOs296PrimeirosRamais)
{
    QList<quint16> alcancados;
    GanchosEspelho().RegistraDifusao = [&](quint8, const QList<quint16>& r) { alcancados = r; };
    QByteArray d = Bytes({139, 1, 0, 10, 0, 3, 0, 0});
    // The 38 bytes hold 304 bits, but only the first 296 are read. Bit 0 of bytes 0 to 36 gives 37
    // extensions, the last being 288, and the bit at 296 falls outside.
    d.append(QByteArray(38, char(0x80)));   // bit 0 of every byte: 0, 8, ... 296
    RecebeVoxTerminal(Quadro(0x99, d));
    ASSERT_EQ(alcancados.size(), 37);
    EXPECT_EQ(alcancados.front(), 0);
    EXPECT_EQ(alcancados.back(), 288);
    // Bytes 3 and 5 of the header become the total and the count already done.
    EXPECT_EQ(Vek->Pabx.EstadoTerminal.TotalDifusao, 10);
    EXPECT_EQ(Vek->Pabx.EstadoTerminal.DifusaoConcluida, 3);
    EXPECT_EQ(Qor->Voz.TotalDifusao, 10);
}

TEST_F(EspelhoTerminal, ChamadaEmEspera)
{
    TChamadaEspera& c = *Qor->ChamadaEspera;
    // 0x22 is not this terminal's code, so the frame is ignored.
    RecebeChamadaEspera(Quadro(0x98, Bytes({0x22, 0x2F, 5})));   // another terminal
    EXPECT_FALSE(c.Ativa);
    RecebeChamadaEspera(Quadro(0x98, Bytes({0x21, 0x2F, 5})));
    EXPECT_EQ(c.Tipo, TChamadaEspera::Externa);
    EXPECT_EQ(c.Tronco, 5);
    EXPECT_TRUE(c.Ativa);
    // Without the 0x2F marker, the last two bytes form the extension as high and low byte: 5 * 256
    // + 0x10 = 1296.
    RecebeChamadaEspera(Quadro(0x98, Bytes({0x21, 0x05, 0x10})));
    EXPECT_EQ(c.Tipo, TChamadaEspera::Interna);
    EXPECT_EQ(c.Ramal, 5 * 256 + 0x10);

    // The display alternates, in red while it shows the waiting call.
    EXPECT_TRUE(c.MostraChamadaEspera());
    EXPECT_EQ(Qor->CorDisplay, TCorDisplay::Vermelho);
    EXPECT_TRUE(c.Timer.isActive());
    EXPECT_FALSE(c.MostraChamadaEspera());
    EXPECT_EQ(Qor->CorDisplay, TCorDisplay::Marinho);

    // Never ended: 300 ticks, then it is taken as ended, and ends at the next.
    for (int i = 0; i < TChamadaEspera::MaximoPiscadas + 1; ++i)
        c.Pisca();
    // With the counter one past MaximoPiscadas, the call still counts as active; the next two
    // ticks clear the type, then deactivate and reset.
    EXPECT_EQ(c.Piscadas, TChamadaEspera::MaximoPiscadas + 1);
    EXPECT_TRUE(c.Ativa);
    c.Pisca();
    EXPECT_EQ(c.Tipo, TChamadaEspera::Nenhuma);
    EXPECT_TRUE(c.Ativa);
    c.Pisca();
    EXPECT_FALSE(c.Ativa);
    EXPECT_FALSE(c.Timer.isActive());
    EXPECT_EQ(c.Piscadas, 0);

    RecebeChamadaEspera(Quadro(0x98, Bytes({0x21, 0x2F, 5})));
    // Type 0xF0 ends the waiting call at once.
    RecebeChamadaEspera(Quadro(0x98, Bytes({0x21, 0xF0, 0})));
    EXPECT_FALSE(c.Ativa);
}

TEST_F(EspelhoTerminal, PassosNaOrdemEUmaAtualizacaoPedidaDuranteOutraVemDepois)
{
    QStringList ordem;
    // The steps are registered as Funcoes, Icones, Ligacoes, yet Icones runs first, so the run
    // order depends on the step kind and not on when a step was added.
    const int a = AdicionaPassoTerminal(TPassoTerminal::Funcoes, [&] { ordem << QStringLiteral("funcoes"); });
    const int b = AdicionaPassoTerminal(TPassoTerminal::Icones, [&] {
        ordem << QStringLiteral("icones");
        if (ordem.size() == 1)
            AtualizaTerminal();   // re-entered: done after this pass
    });
    const int c = AdicionaPassoTerminal(TPassoTerminal::Ligacoes, [&] { throw std::runtime_error("falha"); });
    AtualizaTerminal();
    EXPECT_EQ(ordem, QStringList({QStringLiteral("icones"), QStringLiteral("funcoes"), QStringLiteral("icones"),
                                  QStringLiteral("funcoes")}));
    // The failing step is reported without a box; the next one still ran.
    EXPECT_TRUE(mensagens.shown().empty());
    // The lambdas capture locals by reference, so they must be removed before this scope ends.
    for (int id : {a, b, c})
        RemovePassoTerminal(id);
}

TEST_F(EspelhoTerminal, TroncoValido)
{
    struct Caso {
        quint8 troncos, tronco;
        bool valido;
    };
    // Trunk 0xF0 is valid whenever there is at least one trunk, 255 never is, and any other number
    // must be below NumTroncos.
    for (const Caso& c : {Caso{4, 0xF0, true}, Caso{0, 0xF0, false}, Caso{4, 255, false}, Caso{4, 3, true},
                          Caso{4, 4, false}}) {
        Qor->NumTroncos = c.troncos;
        EXPECT_EQ(TroncoValido(c.tronco), c.valido) << int(c.troncos) << " " << int(c.tronco);
    }
}

TEST_F(EspelhoTerminal, PreferenciasDosIconesNaChaveQor)
{
    Qor->MostrarIcones = 2;
    Qor->OrdenarIcones = 7;
    // Saving and then starting the terminal again shows that both preferences go through the Qor
    // key.
    SalvaRegistroTerminal();
    IniciaTerminal();
    EXPECT_EQ(Qor->MostrarIcones, 2);
    EXPECT_EQ(Qor->OrdenarIcones, 7);
}

// A value that cannot be read keeps its default, costs the other value
// nothing, and is left in the file as it was by the save at exit.
TEST_F(EspelhoTerminal, ValorIlegivelDaChaveQorNaoLevaOOutro)
{
    const QString chave = QStringLiteral("\\SOFTWARE\\Norlit\\Vek\\Qor");
    for (const bool primeiroIlegivel : {true, false}) {
        {
            // The inner scope closes the Registry after sync, so IniciaTerminal reads what was
            // written.
            Registry r(Vek->ArquivoConfiguracoes());
            if (primeiroIlegivel) {
                r.writeString(chave, QStringLiteral("MostrarIcones"), QStringLiteral("lista"));
                r.writeInteger(chave, QStringLiteral("OrdenarIcones"), 7);
            } else {
                r.writeInteger(chave, QStringLiteral("MostrarIcones"), 2);
                r.writeString(chave, QStringLiteral("OrdenarIcones"), QStringLiteral("alfabetica"));
            }
            r.sync();
        }
        IniciaTerminal();
        // A value that cannot be read falls back to its default, 0 for MostrarIcones and 4 for
        // OrdenarIcones, while the readable value loads normally.
        EXPECT_EQ(Qor->MostrarIcones, primeiroIlegivel ? 0 : 2);
        EXPECT_EQ(Qor->OrdenarIcones, primeiroIlegivel ? 7 : 4);
        // Saving must leave the unreadable text as it was in the file and not replace it with the
        // default.
        SalvaRegistroTerminal();
        const Registry r(Vek->ArquivoConfiguracoes());
        if (primeiroIlegivel) {
            EXPECT_EQ(r.readString(chave, QStringLiteral("MostrarIcones")), QStringLiteral("lista"));
            EXPECT_EQ(r.readInteger(chave, QStringLiteral("OrdenarIcones")), 7);
        } else {
            EXPECT_EQ(r.readInteger(chave, QStringLiteral("MostrarIcones")), 2);
            EXPECT_EQ(r.readString(chave, QStringLiteral("OrdenarIcones")), QStringLiteral("alfabetica"));
        }
    }
}

} // namespace
