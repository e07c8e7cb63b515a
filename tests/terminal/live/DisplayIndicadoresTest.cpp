/*
 * Feeds the live terminal frames for its own extension, other stations, extensions, trunks, caller
 * ID, waiting calls and cameras, then checks what the shared Qor state shows: display lines and
 * colour, extension and trunk icons, enabled and active functions, button labels, hold positions,
 * camera lamps and hints. The fixture builds a TerminalDeTeste over an ini file in a temporary
 * directory and programs extensions 40 to 42 before any frame arrives. Most tests send several
 * frames in order to the same terminal, so each expectation also depends on the frames before it.
 */
#include "QuadrosTerminal.h"
#include "TerminalDeTeste.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "terminal/live/ChamadaEspera.h"
#include "terminal/live/DisplayTerminal.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/live/TerminalAoVivo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace {

// A PBX of 4 trunks and 300 extensions numbered from 200; extension 40 is
// named "Portaria" and is a door phone, 41 has do-not-disturb, 42 is a door sensor.
class DisplayIndicadores : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Extensions are addressed by index here and shown as index plus 200, so index 41 appears
        // as N: 241.
        terminal = std::make_unique<TerminalDeTeste>(dir.filePath(QStringLiteral("Vek.ini")), 0x22, 4, 300, [](TVek& v) {
            TRProgramacoes& p = v.Pabx.Programacoes;
            p.Ramais[40].fsNomeUsuario = QStringLiteral("Portaria");
            p.Ramais[40].fbPorteiro = 1;
            p.Ramais[41].fbNaoPerturbe = 1;
            p.Ramais[42].fbSensorNF = 1;
            // With Instalado set, hints offer a click action; DicasDosIcones clears it to get the
            // plain text.
            v.Pabx.EstadoTerminal.Instalado = 1;
        });
    }
    void TearDown() override { terminal.reset(); }

    // The own extension (30) in a state.
    void proprio(quint8 estado, quint8 sub, quint8 linha = 255, quint16 a = 255, quint8 modo = 0)
    {
        // Opcode 0x21 carries the own extension's state; the cases use 255 in linha and a for no
        // trunk and no other party.
        RecebeEstadoTerminal(Quadro(0x21, EstadoRamal(30, estado, sub, linha, a, modo)));
    }

    QTemporaryDir dir;
    ScriptedMessages mensagens;
    std::unique_ptr<TerminalDeTeste> terminal;
};

TEST_F(DisplayIndicadores, LinhasDoDisplayPorEstado)
{
    struct Caso {
        quint8 estado, sub, linha;
        quint16 a;
        quint8 modo;
        const char* l1;
        const char* l2;
    };
    // The cases run one after another on one terminal, so each expected pair also checks that the
    // previous case's lines were overwritten. Trunks show index plus one (linha 2 gives Linha:03).
    const Caso casos[] = {
        {0, 255, 255, 255, 0, "           NORLIT ", ""},
        {8, 0, 255, 255, 0, "           NORLIT ", ""},
        {1, 255, 255, 255, 49, " Monitorando Ambiente...", "  "},
        {1, 255, 255, 255, 0, "", ""},
        {3, 0, 2, 255, 0, "  Externa >> Linha:03", " N: ..."},
        // An incoming call answered on a trunk: both lines empty.
        {3, 252, 2, 255, 0, "", ""},
        {4, 0, 255, 255, 0, "  Tronco Ocupado", " N: ..."},
        {4, 2, 255, 40, 0, "  Ramal Desligou", " Portaria"},
        {4, 2, 255, 255, 0, "  Ramal Incorreto", "   "},
        {4, 13, 255, 255, 0, "  Rechamada Ativada", "  "},
        {4, 99, 255, 255, 0, "  Discagem Incorreta", "   "},
        {5, 0, 255, 41, 24, "  Chamando Grupo:61", " N: 241"},
        // A group is named by its index from 4096: group index 2 is group 63.
        {5, 0, 255, 4098, 24, "  Chamando Grupo:63", " N: 63"},
        {5, 33, 255, 41, 0, "  Rechamando Ramal", " N: 241"},
        {5, 7, 255, 41, 0, "", ""},
        {6, 0, 255, 40, 0, "  Interna", " Portaria"},
        {6, 134, 255, 40, 0, "  Voice Mail", " Portaria"},
        {7, 0, 1, 255, 0, "  Externa >> Linha:02", " Linha: 02"},
        {7, 48, 1, 255, 0, "  Alerta Geral ", ""},
        {7, 134, 1, 255, 0, "  Voice Mail - Linha:02", " Linha: 02"},
        {9, 255, 255, 40, 0, "  Chamada Porteiro", " Portaria"},
        {9, 255, 255, 41, 0, "  Chamada Interna", " N: 241"},
        {9, 255, 3, 255, 0, "  Chamada Externa Func. Nenhuma", " Linha: 04"},
        {9, 56, 255, 255, 0, "  Despertador", " "},
        {17, 50, 255, 255, 0, "", ""},
        {17, 25, 255, 255, 0, " Error ", " "},
        {19, 99, 255, 255, 0, "  Programando", " "},
        {22, 0, 1, 255, 0, "  Rechamada Tronco", " Linha: 02"},
        {26, 74, 255, 255, 0, "  Áudio", " Alta Voz"},
        {24, 0, 255, 255, 0, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.estado) << "/" << int(c.sub));
        proprio(c.estado, c.sub, c.linha, c.a, c.modo);
        EXPECT_EQ(Qor->Display[0], QString::fromUtf8(c.l1));
        EXPECT_EQ(Qor->Display[1], QString::fromUtf8(c.l2));
    }
    // A PBX without trunks: none programmed, and a model that has none.
    Vek->Pabx.Programacoes.fbNumTroncos = 0;
    // With no programmed trunks and this model reconfigured, the same 4/0 state that read Tronco
    // Ocupado now reads Troncos Bloqueados.
    Vek->Pabx.Programacoes.fbTipo = 0x24;
    ConfiguraModelo(0x24, Vek->Pabx);
    proprio(4, 0);
    EXPECT_EQ(Qor->Display[0], QStringLiteral("  Troncos Bloqueados"));
}

TEST_F(DisplayIndicadores, ConsultaNomeiaAsDuasPartes)
{
    // Extension 40 talks to 41 and consults the operator.
    RecebeEstadoRamais(Quadro(0x96, EstadoRamal(40, 13, 5, 255, 30)));
    Vek->Pabx.EstadoTerminal.Ramais[40].RamalB = 41;
    proprio(9, 5, 255, 40);
    EXPECT_EQ(Qor->Display[0], QStringLiteral("  Consulta Ramal  Portaria"));
    EXPECT_EQ(Qor->Display[1], QStringLiteral("  Transferindo  N: 241"));
    // On trunk 3 instead.
    Vek->Pabx.EstadoTerminal.Ramais[40].Linha = 3;
    proprio(9, 5, 255, 40);
    EXPECT_EQ(Qor->Display[1], QStringLiteral("  Transferindo  Linha: 04"));
}

TEST_F(DisplayIndicadores, ChamadaEmEsperaAlternaComAChamada)
{
    proprio(6, 0, 255, 40);
    // The waiting call takes over the first display line in red until the next refresh.
    RecebeChamadaEspera(Quadro(0x98, Bytes({0x21, 0x20, 1})));
    EXPECT_EQ(Qor->Display[0], QStringLiteral(" Chamada em Espera Externa"));
    EXPECT_EQ(Qor->CorDisplay, TCorDisplay::Vermelho);
    // The refresh swaps back to the call in progress and its navy colour.
    AtualizaTerminal();
    EXPECT_EQ(Qor->Display[0], QStringLiteral("  Interna"));
    EXPECT_EQ(Qor->CorDisplay, TCorDisplay::Marinho);
}

TEST_F(DisplayIndicadores, Difusao)
{
    struct Caso {
        quint8 estado;
        quint16 total, feitos;
        const char* texto;
    };
    // The percentage is done over total: 3 of 10 gives 30%. State 2 shows the paused text, state 0
    // nothing, and a total of zero gives an empty text even in state 1.
    for (const Caso& c : {Caso{1, 10, 3, "Difusão 3 de 10(30%)"}, Caso{2, 10, 3, "Difusão Pausada(30%)"},
                          Caso{0, 10, 3, ""}, Caso{1, 0, 0, ""}}) {
        Qor->Voz.EstadoDifusao = c.estado;
        Qor->Voz.TotalDifusao = c.total;
        Qor->Voz.DifusaoConcluida = c.feitos;
        EXPECT_EQ(MostraDifusao(), QString::fromUtf8(c.texto));
    }
}

TEST_F(DisplayIndicadores, IconesDosRamaisEDosTroncos)
{
    struct Caso {
        quint16 ramal;
        quint8 estado, icone;
    };
    // Ordinary extension 50 maps states 0, 6, 9 and 10 to icons 0, 1, 2 and 3; do-not-disturb 41
    // has its own idle icon 4 but shares icon 2 in state 9; door phone 40 uses icons 5 to 8 and
    // door sensor 42 icons 9 and 10.
    const Caso casos[] = {
        {50, 0, 0}, {50, 9, 2}, {50, 10, 3}, {50, 6, 1}, {41, 0, 4}, {41, 9, 2},
        {40, 0, 6}, {40, 9, 7}, {40, 10, 8}, {40, 6, 5}, {42, 28, 10}, {42, 0, 9},
    };
    for (const Caso& c : casos) {
        RecebeEstadoRamais(Quadro(0x96, EstadoRamal(c.ramal, c.estado, 0)));
        EXPECT_EQ(Qor->IconesRamais[c.ramal], c.icone) << c.ramal << " " << int(c.estado);
    }
    // A state above 23 leaves the icon as it was.
    RecebeEstadoRamais(Quadro(0x96, EstadoRamal(50, 9, 0)));
    // This holds for ordinary extension 50, while sensor 42 above did take state 28.
    RecebeEstadoRamais(Quadro(0x96, EstadoRamal(50, 25, 0)));
    EXPECT_EQ(Qor->IconesRamais[50], 2);

    // Each frame byte is one trunk's state: 0, 10 and 7 give icons 0, 1 and 2, while the blocked
    // flag gives trunk 3 icon 4 though its byte is 0.
    Vek->Pabx.Programacoes.Troncos[3].fbBloqueado = 1;
    RecebeEstadoTroncos(Quadro(0x95, Bytes({0, 10, 7, 0})));
    EXPECT_EQ(Qor->IconesTroncos[0], 0);
    EXPECT_EQ(Qor->IconesTroncos[1], 1);
    EXPECT_EQ(Qor->IconesTroncos[2], 2);
    EXPECT_EQ(Qor->IconesTroncos[3], 4);
}

// The clock line follows the clock to the second, the date too when the time
// of day comes back the same.
TEST_F(DisplayIndicadores, RelogioDaLinhaLateral)
{
    QDateTime agora(QDate(2024, 3, 31), QTime(10, 0, 0));
    // The source captures agora by reference, so moving agora moves the terminal's clock.
    Clock::setSource([&agora] { return agora; });
    struct Caso {
        int segundos;
        const char* linha;
    };
    // Steps add up: the 86400 step keeps the time of day at 10:00:01 but must still move the date
    // to 01/04, and the -1 step goes back to 10:00:00 on the new date.
    const Caso casos[] = {
        {0, "31/03/2024       10:00:00"},
        {0, "31/03/2024       10:00:00"},
        {1, "31/03/2024       10:00:01"},
        {86400, "01/04/2024       10:00:01"},
        {-1, "01/04/2024       10:00:00"},
    };
    for (const Caso& c : casos) {
        agora = agora.addSecs(c.segundos);
        RecebeEstadoRamais(Quadro(0x96, EstadoRamal(60, 1, 0)));
        EXPECT_EQ(Qor->LinhasLaterais[0], QString::fromUtf8(c.linha)) << agora.toString(Qt::ISODate).toStdString();
    }
    // The empty source replaces the lambda that refers to the local agora before agora goes out of
    // scope.
    Clock::setSource({});
}

// A state frame looks at its own extension's icon only: after any run of
// frames (the own terminal's, another station's, the extensions'; states that
// keep the icon; door phones and sensors) the icons are those a pass over
// every extension gives.
TEST_F(DisplayIndicadores, QuadrosDeEstadoDeixamOsIconesDeUmaPassagemCompleta)
{
    // 0x96 is listed three times, so extension frames come three times as often as 0x21 or 0x22
    // state frames.
    const quint8 opcodes[] = {0x96, 0x96, 0x96, 0x21, 0x22};
    const quint8 estados[] = {0, 1, 8, 9, 10, 22, 25, 28, 3, 17};
    // A fixed seed and a linear congruential step make the 2000 frames the same on every run, so a
    // failure can be replayed; the upper bits are used because the low bits of this step repeat
    // quickly.
    quint32 semente = 12345;
    const auto sorteia = [&semente](quint32 n) {
        semente = semente * 1103515245u + 12345u;
        return (semente >> 16) % n;
    };
    for (int i = 0; i < 2000; ++i) {
        // One frame in four goes to extensions 40 to 42, the door phone, do-not-disturb and sensor
        // ones; the rest go to any of the 300.
        const quint16 ramal = quint16(sorteia(4) == 0 ? 40 + sorteia(3) : sorteia(300));
        const quint8 opcode = opcodes[sorteia(5)];
        const QByteArray dados = EstadoRamal(ramal, estados[sorteia(10)], 0);
        if (opcode == 0x96)
            RecebeEstadoRamais(Quadro(opcode, dados));
        else
            RecebeEstadoTerminal(Quadro(opcode, dados));
        // The icons after the frame are copied, then a full pass over every extension must leave
        // them unchanged.
        const auto vistos = Qor->IconesRamais;
        AtualizaIconesTerminal();
        ASSERT_EQ(vistos, Qor->IconesRamais) << "frame " << i << ", extension " << ramal;
    }
}

// A frame that arrives while a refresh runs (a step that waits on the user)
// is refreshed once the running one ends, its own extension with it.
TEST_F(DisplayIndicadores, QuadroDuranteUmaAtualizacao)
{
    bool entregue = false;
    // The step runs inside a refresh and delivers a frame for 77 there; std::exchange lets it do
    // so only on the first call, so the refresh that frame causes does not deliver it again.
    const int passo = AdicionaPassoTerminal(TPassoTerminal::Janelas, [&entregue] {
        if (std::exchange(entregue, true))
            return;
        RecebeEstadoRamais(Quadro(0x96, EstadoRamal(77, 9, 0)));
    });
    RecebeEstadoRamais(Quadro(0x96, EstadoRamal(76, 1, 0)));
    RemovePassoTerminal(passo);
    EXPECT_TRUE(entregue);
    EXPECT_EQ(Qor->IconesRamais[76], 1);
    EXPECT_EQ(Qor->IconesRamais[77], 2);
}

// A programming changed with a word (the refresh it asks for) shows at once;
// one changed without a word, with the names the next frame reads again.
TEST_F(DisplayIndicadores, ProgramacaoMudadaChegaAosIcones)
{
    qint64 agora = 5000;
    Clock::setMonotonicSource([&agora] { return agora; });
    AtualizaTerminal();
    // The first refresh runs before the change; the one right after it must already show icon 4.
    Vek->Pabx.Programacoes.Ramais[50].fbNaoPerturbe = 1;
    AtualizaTerminal();
    EXPECT_EQ(Qor->IconesRamais[50], 4);

    Vek->Pabx.Programacoes.Ramais[51].fbPorteiro = 1;
    // The monotonic clock is moved on before the next frame, which must pick up the door phone
    // flag set on 51 with no refresh asked, while still giving 60 its own icon.
    agora += 1000;
    RecebeEstadoRamais(Quadro(0x96, EstadoRamal(60, 1, 0)));
    EXPECT_EQ(Qor->IconesRamais[51], 6);
    EXPECT_EQ(Qor->IconesRamais[60], 1);
    Clock::setMonotonicSource({});
}

TEST_F(DisplayIndicadores, FuncoesHabilitadasAtivasELegendas)
{
    proprio(3, 0);
    EXPECT_FALSE(Qor->FuncoesHabilitadas[FuncaoCaptura]);   // nobody rings
    // State 9 on extension 50 is what turns capture on.
    RecebeEstadoRamais(Quadro(0x96, EstadoRamal(50, 9, 0)));
    EXPECT_TRUE(Qor->FuncoesHabilitadas[FuncaoCaptura]);
    EXPECT_FALSE(Qor->FuncoesHabilitadas[FuncaoFlash]);
    EXPECT_TRUE(Qor->FuncoesHabilitadas[FuncaoGravar]);
    EXPECT_FALSE(Qor->FuncoesHabilitadas[FuncaoGancho]);
    EXPECT_TRUE(Qor->FuncoesHabilitadas[FuncaoBotaoGancho]);
    EXPECT_EQ(TextoFuncaoTerminal(FuncaoRetencao), QStringLiteral("Cap. Re&t."));
    EXPECT_EQ(TextoFuncaoTerminal(FuncaoBotaoGancho), QStringLiteral("&Gan Ocup."));

    // Recall set in 4/13, kept until 22/33.
    proprio(4, 13, 255, 40);
    EXPECT_TRUE(Qor->Rechamada);
    EXPECT_EQ(Qor->RamalRechamada, 40);
    EXPECT_EQ(TextoFuncaoTerminal(FuncaoRechamada), QStringLiteral("&Rech Ativ."));
    proprio(3, 0);
    // Recall stays active through the unrelated state in between.
    EXPECT_TRUE(FuncaoAtivaTerminal(FuncaoRechamada));
    EXPECT_EQ(TextoFuncaoTerminal(FuncaoRechamada), QStringLiteral("&Rech Ativ."));
    proprio(22, 33, 255, 40);
    EXPECT_FALSE(Qor->Rechamada);
    EXPECT_EQ(TextoFuncaoTerminal(FuncaoRechamada), QStringLiteral("&Recham."));

    // Mute follows the mode in 6 and 7 and goes off on hook.
    proprio(6, 0, 255, 40, 34);
    // Mode 34 in state 6 sets mute, and the mute button then offers Falar.
    EXPECT_TRUE(Qor->Mudo);
    EXPECT_EQ(TextoFuncaoTerminal(FuncaoMute), QStringLiteral("Fala&r"));
    proprio(0, 255);
    EXPECT_FALSE(Qor->Mudo);
    EXPECT_EQ(TextoFuncaoTerminal(FuncaoMute), QStringLiteral("&Mudo"));
    EXPECT_EQ(TextoFuncaoTerminal(FuncaoBotaoGancho), QStringLiteral("&Gancho"));
    EXPECT_FALSE(FuncaoAtivaTerminal(FuncaoBotaoGancho));

    // The function list's names; function 5 is "Mute" there.
    QStringList nomes;
    for (int f = 0; f <= FuncaoGancho; ++f)
        nomes << NomeFuncaoTerminal(f);
    EXPECT_EQ(nomes, QStringList({"Flash", "Captura", "Conferência", "Retenção", "Rechamada", "Mute", "Gravar",
                                  "Ligações", "Chamadas", "Agenda", "Mensagens", "Contatos", "Prog. Ramal", "Gancho"}));
}

TEST_F(DisplayIndicadores, PosicaoDeRetencaoDeTroncoQueNaoEstaMaisRetidoEEsvaziada)
{
    RecebeBinaTroncos(Quadro(0x93, Bytes({1, 0x33, 0x44})));
    Qor->Retencoes[2] = QStringLiteral(" N: 3344");
    // State 8 on the second trunk keeps position 2 filled below; state 2 in the later frame lets
    // it be emptied.
    RecebeEstadoTroncos(Quadro(0x95, Bytes({0, 8, 0, 0})));
    proprio(7, 0, 1);
    EXPECT_TRUE(Qor->FuncoesHabilitadas[FuncaoRetencao]);
    proprio(3, 0);
    EXPECT_EQ(Qor->Retencoes[2], QStringLiteral(" N: 3344"));   // trunk still held
    EXPECT_TRUE(Qor->FuncoesHabilitadas[FuncaoRetencao]);
    RecebeEstadoTroncos(Quadro(0x95, Bytes({0, 2, 0, 0})));
    // The position is emptied on the next own state frame after the trunk left state 8.
    proprio(6, 0);
    EXPECT_TRUE(Qor->Retencoes[2].isEmpty());
    EXPECT_FALSE(Qor->FuncoesHabilitadas[FuncaoRetencao]);
}

TEST_F(DisplayIndicadores, LampadasDasCamerasLimitadasAos40)
{
    Qor->LedsCameras.fill(9);
    // Cameras 5 to 8 reach lamps 4 to 7, so cameras are counted from 1; lamps 0 to 3 and 8 keep
    // the 9 set above.
    RecebeCamera(Quadro(0xA6, Bytes({5, 8, 2})));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Qor->LedsCameras[size_t(i)], 9) << i;
    EXPECT_EQ(Qor->LedsCameras[4], 3);
    EXPECT_EQ(Qor->LedsCameras[5], 4);
    EXPECT_EQ(Qor->LedsCameras[7], 3);
    EXPECT_EQ(Qor->LedsCameras[8], 9);

    // No groups, a camera or a count past the lamps: nothing breaks.
    RecebeCamera(Quadro(0xA6, Bytes({5, 8, 0})));
    // These must not fail or show a message; the range from 45 still lands on the last lamp, 39.
    RecebeCamera(Quadro(0xA6, Bytes({200, 250, 1})));
    RecebeCamera(Quadro(0xA6, Bytes({45, 60, 2})));
    EXPECT_EQ(Qor->LedsCameras[39], 3);
    EXPECT_TRUE(mensagens.shown().empty());
}

TEST_F(DisplayIndicadores, DicasDosIcones)
{
    proprio(3, 0);
    // Extension hints use the displayed number, index plus 200, and a ringing extension offers
    // capture instead of a call.
    EXPECT_EQ(MostraHintRamal(50), QStringLiteral("Clique para Chamar o Ramal 250"));
    RecebeEstadoRamais(Quadro(0x96, EstadoRamal(51, 9, 0)));
    EXPECT_EQ(MostraHintRamal(51), QStringLiteral("Clique para Capturar o Ramal 251"));
    // Trunk states 0, 4 and 20 give a call hint, a capture hint and a plain label with a two-digit
    // number.
    RecebeEstadoTroncos(Quadro(0x95, Bytes({0, 4, 20, 0})));
    EXPECT_EQ(MostraHintTronco(0), QStringLiteral("Clique para Chamar o Tronco 1"));
    EXPECT_EQ(MostraHintTronco(1), QStringLiteral("Clique para Capturar o Tronco 2"));
    EXPECT_EQ(MostraHintTronco(2), QStringLiteral("Tronco 03"));
    Vek->Pabx.EstadoTerminal.Instalado = 0;
    EXPECT_EQ(MostraHintRamal(50), QStringLiteral("Ramal 250"));
}

} // namespace
