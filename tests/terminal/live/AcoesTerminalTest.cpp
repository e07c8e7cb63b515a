/*
 * Unit tests of the terminal's decision rules, run without any link. Each test feeds hand-built
 * PBX frames through the Recebe functions into a TerminalDeTeste, then checks the command text and
 * action that a trunk or extension click would send. They also check the hold positions, the
 * keypad buffer, the refusals of commands that cannot be sent, and the voice-mail timing. The
 * monotonic clock reads the fixture's agora, which tests advance by hand.
 */
#include "platform/Clock.h"
#include "QuadrosTerminal.h"
#include "TerminalDeTeste.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/live/TerminalAoVivo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The operator on extension 30 of a PBX of 16 trunks numbered from 200.
class AcoesTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The terminal writes its ini file into the temporary directory, so nothing leaks between
        // tests.
        terminal = std::make_unique<TerminalDeTeste>(dir.filePath(QStringLiteral("Vek.ini")), 0x22, 16, 300);
        Clock::setMonotonicSource([this] { return agora; });
        // Each voice-mail request is recorded: true when the call is diverted, false when it is
        // released.
        GanchosAcoes().EnviaVoiceMail = [this](bool atende) { voiceMail.append(atende); };
    }
    void TearDown() override
    {
        // The hooks are cleared before the terminal and this fixture go away, because the hook
        // captures this.
        GanchosAcoes() = {};
        Clock::setMonotonicSource({});
        terminal.reset();
    }

    void proprio(quint8 estado, quint8 sub = 0, quint8 linha = 255, quint16 a = 255)
    {
        // Reports the operator's own extension (30) in a given state; by default no line and no
        // second party.
        RecebeEstadoTerminal(Quadro(0x21, EstadoRamal(30, estado, sub, linha, a)));
    }
    void troncos(int tronco, int estado)
    {
        // Every other trunk is reported as state 0, so only the clicked trunk is busy.
        QByteArray d(16, '\0');
        d[tronco] = char(estado);
        RecebeEstadoTroncos(Quadro(0x95, d));
    }

    QTemporaryDir dir;
    ScriptedMessages mensagens;
    std::unique_ptr<TerminalDeTeste> terminal;
    qint64 agora = 1000;
    QList<bool> voiceMail;
};

TEST_F(AcoesTerminal, CliqueNoTronco)
{
    struct Caso {
        // In the expected texts an extension shows as 200 plus this value, so 12 appears as 212.
        int tronco, estadoTronco, proprio, linha, tocando;   // tocando: extension ringing on a trunk, -1 none
        int acao;
        const char* texto;
    };
    const Caso casos[] = {
        {8, 0, 3, 255, -1, 0, "*89"},     // a free trunk seized
        {9, 0, 3, 255, -1, 0, ""},        // only the first nine
        {2, 4, 3, 255, 12, 0, "*5212"},   // capture the call ringing at 212
        {2, 4, 11, 255, 12, 0, "*5212"},
        {2, 4, 3, 255, -1, 0, ""},
        {2, 7, 6, 255, -1, 0, "/*55"},    // in a call, nobody rings
        {2, 5, 7, 255, 12, 0, "/*5212"},
        {1, 6, 3, 1, -1, 4, "0"},         // taking back the own trunk
        {1, 6, 13, 1, -1, 4, "/0"},
        {1, 6, 3, 2, -1, 0, ""},          // another line
        {3, 8, 3, 255, -1, 4, "*55"},     // held, not in a hold position
        {3, 8, 7, 255, -1, 4, "/*55"},
        {3, 2, 11, 255, -1, 0, "0"},
        {3, 2, 6, 255, -1, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "tronco " << c.tronco << " estado " << c.estadoTronco << " proprio " << c.proprio);
        // The terminal is restarted and the extension states are cleared for each case, so no
        // state from the previous case carries over.
        IniciaTerminal();
        AtualizaTerminal();
        Vek->Pabx.EstadoTerminal.Ramais = {};
        if (c.tocando >= 0)
            RecebeEstadoRamais(Quadro(0x96, EstadoRamal(quint16(c.tocando), 9, 0, 5)));
        proprio(quint8(c.proprio), 0, quint8(c.linha));
        troncos(c.tronco, c.estadoTronco);
        const TComandoTerminal r = DecideAcionaTronco(quint8(c.tronco));
        EXPECT_EQ(r.Texto, QString::fromLatin1(c.texto));
        // An empty text means nothing is sent, so the action code is only compared when a command
        // was chosen.
        if (!r.Texto.isEmpty())
            EXPECT_EQ(r.Acao, c.acao);
    }
}

TEST_F(AcoesTerminal, CliqueNoRamal)
{
    struct Caso {
        int ramal, estadoRamal, proprio, ramalB;
        const char* texto;
    };
    const Caso casos[] = {
        {30, 11, 11, 255, "0"},   {30, 13, 13, 255, "/0"},  {40, 0, 3, 255, "240"},  {40, 0, 6, 255, "/240"},
        {40, 9, 3, 255, "5240"},  {40, 9, 7, 255, "/5240"}, {40, 10, 6, 40, "/0"},   {40, 6, 11, 255, "240"},
        {40, 6, 6, 255, ""},      {40, 0, 0, 255, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ramal << " " << c.estadoRamal << " " << c.proprio);
        Vek->Pabx.EstadoTerminal.Ramais = {};
        // The operator's extension gets its state only from the own-extension frame below.
        if (c.ramal != 30)
            RecebeEstadoRamais(Quadro(0x96, EstadoRamal(quint16(c.ramal), quint8(c.estadoRamal), 0)));
        RecebeEstadoTerminal(Quadro(0x21, EstadoRamal(30, quint8(c.proprio), 0)));
        // RamalB is set for every case; only the case with 40 makes a click on it send "/0".
        Qor->RamalB = quint16(c.ramalB);
        const TComandoTerminal r = DecideAcionaRamal(quint16(c.ramal));
        EXPECT_EQ(r.Texto, QString::fromLatin1(c.texto));
        // Every extension click carries action 1, even when the text is empty.
        EXPECT_EQ(r.Acao, 1);
    }
}

TEST_F(AcoesTerminal, RetencaoETeclado)
{
    RecebeBinaTroncos(Quadro(0x93, Bytes({1, 0x33, 0x44})));
    proprio(7, 0, 1);
    // Position 3 is stored in Retencoes[2]: positions are counted from 1.
    EXPECT_TRUE(RetemNaPosicao(3));
    EXPECT_EQ(Qor->Retencoes[2], QStringLiteral(" N: 3344"));
    EXPECT_FALSE(RetemNaPosicao(3));      // taken
    EXPECT_FALSE(RetemNaPosicao(9));
    // Back in state 3, a second request on the same position releases it and clears its line.
    proprio(3, 0, 1);
    EXPECT_TRUE(RetemNaPosicao(3));       // given back
    EXPECT_TRUE(Qor->Retencoes[2].isEmpty());

    for (int i = 0; i < 30; ++i)
        EnviaTeclaTerminal(QLatin1Char('1'), false);
    // The buffer keeps only 26 digits; the extra keys are dropped.
    EXPECT_EQ(Qor->Teclado.size(), 26);
    proprio(0, 255);
    EXPECT_TRUE(Qor->Teclado.isEmpty());           // the call's digits went with it
    EnviaTeclaTerminal(QLatin1Char('2'), false);   // on hook: ignored
    EXPECT_TRUE(Qor->Teclado.isEmpty());
}

TEST_F(AcoesTerminal, ComandoNaoEnviadoEDitoNaoEnviado)
{
    // Not installed, not registered, on hook, no link: each refused, nothing sent.
    EXPECT_FALSE(EnviaComandoTerminal(1, QStringLiteral("/")));
    Vek->Pabx.EstadoTerminal.Instalado = 1;
    proprio(3);
    // Installed and off hook, but with no link, the command is refused with the disconnection
    // message.
    EXPECT_FALSE(EnviaComandoTerminal(1, QStringLiteral("/")));
    EXPECT_EQ(mensagens.last(), QStringLiteral("Erro: porta serial/rede desconectada."));
    // A door actuation without a link or without a door phone sends nothing.
    EXPECT_FALSE(AcionaSaida(3, 0, TOrigemAcionamento::Automatico));
    EXPECT_FALSE(AcionaSaida(1, 255, TOrigemAcionamento::Automatico));
}

TEST_F(AcoesTerminal, VoiceMailDesviaDepoisDosToquesELiberaSemMeiaNoite)
{
    Vek->ConfVoz.VoiceMail = true;
    // With 5 rings set, the call is not diverted at 23 s of ringing but is at 24 s.
    Vek->ConfVoz.Toques = 5;
    proprio(9, 0, 1);
    EXPECT_EQ(Qor->FaseVoiceMail, 1);
    agora += 23000;                    // 23 s: not yet past
    ProcessaVoiceMail();
    EXPECT_TRUE(voiceMail.isEmpty());
    agora += 1000;
    ProcessaVoiceMail();
    EXPECT_EQ(voiceMail, QList<bool>({true}));
    EXPECT_EQ(Qor->FaseVoiceMail, 2);
    // Once it has been diverted, a call still ringing just over 20 s later is released.
    agora += 20001;                    // still ringing 20 s later: released
    ProcessaVoiceMail();
    EXPECT_EQ(voiceMail, QList<bool>({true, false}));
    proprio(0, 255);
    // Going on hook resets the voice-mail phase.
    EXPECT_EQ(Qor->FaseVoiceMail, 0);

    // A diversion the link cannot send is told in the routine's own words.
    QStringList avisos;
    DefineNotificadorTerminal([&](const QString& t) { avisos << t; });
    GanchosAcoes().EnviaVoiceMail = [](bool) { throw VekError(QStringLiteral("porta fechada")); };
    proprio(9, 0, 1);
    agora += 24000;
    ProcessaVoiceMail();
    DefineNotificadorTerminal({});
    // The notice is a fixed prefix, a CRLF, and the error's own text.
    EXPECT_EQ(avisos, QStringList({QStringLiteral("Erro ao processar voice mail.\r\nErro: porta fechada")}));
}

} // namespace
