/*
 * Tests the send queue of a link run on a fake control and a fake port. Frames are queued with
 * AdicionarBuffer and written by EnviarBuffer. TerminaEscrita reports that a write finished,
 * RecebeBytes delivers an answer and TrataTimeOut fires a retry. Each of these is called by hand,
 * so the order of port events is fixed by the test. Comando builds outgoing frames and Resposta
 * builds incoming ones. ScriptedMessages supplies the answers to any question the link shows. The
 * fake control records dispatched frames, write notices, its estado and the counters that the
 * assertions read.
 */
#include "LinkFalso.h"
#include "Hex.h"

#include "core/link/ConfigRede.h"
#include "Espera.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {


// Builds a short frame holding one zero data byte. resposta is the opcode that completes it, and
// the default 255 marks a frame that waits for no answer: 0x90 below goes as soon as its write is
// done. tentativas is how many writes are made before giving up, and perguntar says whether a
// question is shown when they are spent.
std::unique_ptr<TBuffer> Comando(quint8 opcode, quint8 resposta = 255, quint8 tentativas = 10, bool perguntar = true)
{
    auto b = std::make_unique<TBuffer>(false, opcode);
    b->AdicionaByte(0);
    b->Resposta = resposta;
    b->Tentativas = tentativas;
    b->Perguntar = perguntar;
    b->Finaliza();
    return b;
}

// Returns the raw bytes of an incoming short frame, as RecebeBytes takes them. Byte 2 is the
// opcode, which is why the tests read escritos[n][2]. The trace in the checksum test starts "FA 06
// 83", matching the 0xFA passed alongside.
QByteArray Resposta(quint8 opcode, QByteArray dados = Hex("01"))
{
    TBuffer b(false, opcode);
    b.AdicionaBloco(dados.constData(), quint16(dados.size()));
    b.Finaliza();
    return b.Quadro();
}

// Every test starts with the link active. link is built on controle, so controle must be declared
// before it, because members are initialised in declaration order.
class ComunicacaoTest : public ::testing::Test {
protected:
    void SetUp() override { link.Ativar(true); }
    ControleFalso controle;
    LinkFalso link{controle};
    ScriptedMessages mensagens;
};

// Only the head of the queue is on the wire. While 0x9F waits for its 0x83, later frames stay
// queued however many are added.
TEST_F(ComunicacaoTest, FramesLeaveOneAtATime)
{
    ASSERT_TRUE(link.AdicionarBuffer(Comando(0x9F, 0x83)));
    link.EnviarBuffer(0);   // the serial link writes at once when the frame is alone
    ASSERT_TRUE(link.AdicionarBuffer(Comando(0x90)));
    ASSERT_TRUE(link.AdicionarBuffer(Comando(0xAD)));
    ASSERT_EQ(link.escritos.size(), 1u);

    link.TerminaEscrita();
    EXPECT_EQ(link.PrimeiroBuffer()->Estado, 3);
    EXPECT_EQ(controle.estado, 5);
    EXPECT_TRUE(link.timer.isActive());
    EXPECT_EQ(link.escritos.size(), 1u);

    // Some other frame: handled, but the head still waits.
    link.RecebeBytes(Resposta(0x95), 0xFA);
    EXPECT_EQ(link.escritos.size(), 1u);

    // Only the awaited opcode releases the head. 0x90 is written at once, and the queue then holds
    // 0x90 and 0xAD.
    link.RecebeBytes(Resposta(0x83), 0xFA);
    ASSERT_EQ(link.escritos.size(), 2u);
    EXPECT_EQ(quint8(link.escritos[1][2]), 0x90);
    EXPECT_EQ(link.Fila.size(), 2u);

    // A frame that waits for no answer goes when its write is done.
    link.TerminaEscrita();
    ASSERT_EQ(link.escritos.size(), 3u);
    EXPECT_EQ(quint8(link.escritos[2][2]), 0xAD);
    link.TerminaEscrita();
    // Once the last no-answer frame is written the queue is empty, and the timer stops with
    // nothing left to wait for.
    EXPECT_TRUE(link.Fila.empty());
    EXPECT_EQ(controle.estado, 2);
    EXPECT_FALSE(link.timer.isActive());
}

// A frame that matches no waiting head is still dispatched to the control. It leaves the head
// 0xA8, which waits for 0x81, in place.
TEST_F(ComunicacaoTest, AnswerThatNobodyWaitsForCompletesNothing)
{
    link.AdicionarBuffer(Comando(0xA8, 0x81));
    link.EnviarBuffer(0);
    link.TerminaEscrita();
    link.RecebeBytes(Resposta(0x83), 0xFA);
    EXPECT_EQ(link.Fila.size(), 1u);
    EXPECT_EQ(controle.despachados.size(), 1u);
}

// One row of the retry matrix. resposta and perguntar go into the head frame, autoReconecta goes
// into the fake control, and pergunta is the expected outcome.
struct CasoRetentativa {
    const char* nome;
    quint8 resposta;
    bool perguntar;
    bool autoReconecta;
    bool pergunta;   // the question is asked when the tries are spent
};

class Retentativas : public ComunicacaoTest, public ::testing::WithParamInterface<CasoRetentativa> {};

// Each case sends 0x9F with three tries and queues 0x9D behind it. It then lets three write and
// time-out pairs pass, so the tries are spent on the third time-out.
TEST_P(Retentativas, TriesThenDropOrAsk)
{
    const CasoRetentativa& c = GetParam();
    controle.autoReconecta = c.autoReconecta;
    link.AdicionarBuffer(Comando(0x9F, c.resposta, 3, c.perguntar));
    link.EnviarBuffer(0);
    link.AdicionarBuffer(Comando(0x9D));
    // The No is set before the loop, so a question raised on the last time-out already has its
    // answer.
    mensagens.answer(MsgButton::No);
    for (int i = 0; i < 3; ++i) {
        link.TerminaEscrita();
        link.TrataTimeOut();
    }
    // Three tries mean exactly three copies of 0x9F in every case, whether the link then asks or
    // drops the frame.
    int escritas9F = 0;
    for (const QByteArray& e : link.escritos)
        escritas9F += quint8(e[2]) == 0x9F;
    EXPECT_EQ(escritas9F, 3);
    // Refusing the question moves the control's alternacoes once. Dropping the frame silently
    // shows nothing and lets 0x9D go out next.
    if (c.pergunta) {
        ASSERT_EQ(mensagens.shown().size(), 1u);
        EXPECT_TRUE(mensagens.last().endsWith(QStringLiteral("Deseja efetuar uma nova tentativa?")));
        EXPECT_EQ(controle.alternacoes, 1);
    } else {
        EXPECT_TRUE(mensagens.shown().empty());
        EXPECT_EQ(controle.alternacoes, 0);
        EXPECT_EQ(quint8(link.escritos.back()[2]), 0x9D) << "the next frame goes out";
    }
}

// The last three rows differ only in the awaited answer. With auto reconnect, a head waiting for
// 0x83 is dropped silently, while heads waiting for 0x81 or 0xA0 still ask.
INSTANTIATE_TEST_SUITE_P(Matriz, Retentativas, ::testing::Values(
    CasoRetentativa{"ask off", 0x83, false, false, false},
    CasoRetentativa{"ask on", 0x83, true, false, true},
    CasoRetentativa{"auto reconnect drops an install check", 0x83, true, true, false},
    CasoRetentativa{"auto reconnect still asks for the connect request", 0x81, true, true, true},
    CasoRetentativa{"auto reconnect still asks for a station answer", 0xA0, true, true, true}),
    [](const ::testing::TestParamInfo<CasoRetentativa>& i) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'. For example, "ask on" becomes ask_on.
        std::string n = i.param.nome;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// A PBX that answers later than the time-out answers every copy of a frame.
// When a head written three times is answered, the answers to its two other
// copies may still come: the next frame waits for them. They reach the router
// like any frame but answer nothing; once both came, or none came for as long
// as the copies were apart and half a time-out more, the next frame goes and
// only its own answer completes it.
TEST_F(ComunicacaoTest, LateAnswersToTheCopiesOfAnAnsweredHeadAreWaitedOut)
{
    // A hand-moved monotonic clock sets how far apart the copies were. Each copy is written 100 ms
    // after the last, matching the 100 ms time-out.
    qint64 agora = 1000;
    Clock::setMonotonicSource([&agora] { return agora; });
    controle.timeOut = 100;
    const struct {
        const char* caso;
        int atrasadas;   // late answers that come
    } casos[] = {{"every copy answered", 2}, {"one more copy answered", 1}, {"no late answer", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        link.escritos.clear();
        controle.despachados.clear();
        link.AdicionarBuffer(Comando(0x92, 0x83));
        link.EnviarBuffer(0);
        for (int i = 0; i < 2; ++i) {   // no answer in time: two more copies, 100 ms apart
            link.TerminaEscrita();
            agora += 100;
            link.TrataTimeOut();
        }
        link.TerminaEscrita();
        // 0x9C is queued before the answer, so it is ready to go the moment the head is released.
        link.AdicionarBuffer(Comando(0x9C, 0x83));
        link.RecebeBytes(Resposta(0x83), 0xFA);   // the answer to one of the copies
        QElapsedTimer desdeResposta;
        desdeResposta.start();
        ASSERT_EQ(link.Fila.size(), 1u);
        EXPECT_EQ(link.escritos.size(), 3u);
        // The head is gone and only 0x9C remains, yet 0x9C is not written. The link is waiting out
        // late answers and waits for no 0x83 of its own.
        EXPECT_TRUE(link.EsperaAtrasadas());
        EXPECT_FALSE(link.AguardaResposta(0x83));
        link.TerminaEscrita();   // a late report of the port: still nothing goes
        EXPECT_EQ(link.escritos.size(), 3u);
        // Each late answer is dispatched to the control, so despachados grows, but none completes
        // 0x9C.
        for (int i = 0; i < c.atrasadas; ++i) {
            link.RecebeBytes(Resposta(0x83), 0xFA);
            EXPECT_EQ(link.Fila.size(), 1u) << "a late answer answered the next frame";
        }
        EXPECT_EQ(controle.despachados.size(), size_t(1 + c.atrasadas));
        // With fewer than two late answers the wait has to end by itself. The test polls up to 5 s
        // of real time for the fourth write and requires at least 100 ms since the answer.
        if (c.atrasadas < 2) {
            EXPECT_EQ(link.escritos.size(), 3u);
            ESPERA_IGUAL(link.escritos.size(), 4u, 5000);
            EXPECT_GE(desdeResposta.elapsed(), 100);
        }
        // When both late answers came, 0x9C has already gone at once, with no timed wait.
        ASSERT_EQ(link.escritos.size(), 4u);
        EXPECT_EQ(quint8(link.escritos[3][2]), 0x9C);
        EXPECT_FALSE(link.EsperaAtrasadas());
        link.TerminaEscrita();
        // Once its own write is done, 0x9C does wait for 0x83, and the next 0x83 completes it.
        EXPECT_TRUE(link.AguardaResposta(0x83));
        link.RecebeBytes(Resposta(0x83), 0xFA);
        EXPECT_TRUE(link.Fila.empty());
        EXPECT_FALSE(link.EsperaAtrasadas()) << "answered on its first write: nothing to wait for";
    }

    // Stopping the link ends the wait; the next connection sends at once.
    link.AdicionarBuffer(Comando(0x92, 0x83));
    link.EnviarBuffer(0);
    link.TerminaEscrita();
    link.TrataTimeOut();
    link.TerminaEscrita();
    link.RecebeBytes(Resposta(0x83), 0xFA);
    ASSERT_TRUE(link.EsperaAtrasadas());
    link.Ativar(false);
    EXPECT_FALSE(link.EsperaAtrasadas());
    link.Ativar(true);
    link.escritos.clear();
    link.AdicionarBuffer(Comando(0x9C, 0x83));
    link.EnviarBuffer(0);
    EXPECT_EQ(link.escritos.size(), 1u);
    // Clears the hand-driven clock source set at the start of this test.
    Clock::setMonotonicSource({});
}

// Its owner hears of every write of the frame, those after the Yes too.
TEST_F(ComunicacaoTest, YesStartsTheTriesOver)
{
    // Two tries: the first write and one retry spend them. Yes sets ContadorEnvios back to 0 and
    // writes a third copy with the timer running. A further time-out writes a fourth copy without
    // a second question.
    link.AdicionarBuffer(Comando(0xA8, 0x81, 2));
    // Numero is read before sending so that every write notice can be matched to this frame. The
    // control records it four times, including the writes after the Yes.
    const quint64 numero = link.PrimeiroBuffer()->Numero;
    link.EnviarBuffer(0);
    mensagens.answer(MsgButton::Yes);
    link.TerminaEscrita();
    link.TrataTimeOut();    // second try
    link.TerminaEscrita();
    link.TrataTimeOut();    // spent: Yes
    EXPECT_EQ(link.escritos.size(), 3u);
    EXPECT_EQ(link.ContadorEnvios, 0);
    EXPECT_TRUE(link.timer.isActive());
    link.TerminaEscrita();
    link.TrataTimeOut();
    EXPECT_EQ(link.escritos.size(), 4u);
    EXPECT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(controle.escritos, std::vector<quint64>(4, numero));
}

TEST_F(ComunicacaoTest, QueueThatMovedDuringTheQuestionIsLeftAlone)
{
    // One try only, so the first time-out shows the question at once.
    link.AdicionarBuffer(Comando(0xA8, 0x81, 1));
    link.EnviarBuffer(0);
    link.TerminaEscrita();
    // While the question is up the answer arrives (a nested event loop).
    class Respondente : public ScriptedMessages {
    public:
        LinkFalso* l;
        MsgButton ask(const QString& t, MsgKind k, MsgButtons b, const QString& c) override
        {
            l->RecebeBytes(Resposta(0x81), 0xFA);
            return ScriptedMessages::ask(t, k, b, c);
        }
    } respondente;
    respondente.l = &link;
    respondente.answer(MsgButton::No);
    link.TrataTimeOut();
    EXPECT_TRUE(link.Fila.empty());
    EXPECT_EQ(controle.alternacoes, 0);
}

// In listen-only mode AdicionarBuffer reports success but keeps nothing. A stopped link refuses
// the frame. After a restart, a frame is written on the first EnviarBuffer.
TEST_F(ComunicacaoTest, ListenOnlyAndStoppedLinks)
{
    controle.modoEscuta = true;
    EXPECT_TRUE(link.AdicionarBuffer(Comando(0x90)));
    EXPECT_TRUE(link.Fila.empty());
    controle.modoEscuta = false;

    link.Ativar(false);
    EXPECT_FALSE(link.AdicionarBuffer(Comando(0x90)));
    EXPECT_TRUE(link.Fila.empty());
    link.Ativar(true);
    link.AdicionarBuffer(Comando(0xA8, 0x81));
    link.EnviarBuffer(0);
    EXPECT_EQ(link.escritos.size(), 1u);
}

// Ativar(false), with a head in flight and a frame behind it, drops both and stops the timer and
// the time-out flag.
TEST_F(ComunicacaoTest, StoppingEmptiesTheQueue)
{
    link.AdicionarBuffer(Comando(0xA8, 0x81));
    link.EnviarBuffer(0);
    link.TerminaEscrita();
    link.AdicionarBuffer(Comando(0x90));
    link.Ativar(false);
    EXPECT_TRUE(link.Fila.empty());
    EXPECT_FALSE(link.timer.isActive());
    EXPECT_FALSE(link.TimeOutAtivo);
}

// Zeroing the data byte, which was 0x01, without rebuilding the frame makes it fail the check.
// Nothing is dispatched, the head stays, and the bytes as received are traced under prefix 2.
TEST_F(ComunicacaoTest, ChecksumErrorIsTracedAndAnswersNothing)
{
    link.AdicionarBuffer(Comando(0x9F, 0x83));
    link.EnviarBuffer(0);
    link.TerminaEscrita();
    QByteArray ruim = Resposta(0x83);
    ruim[3] = 0x00;
    link.RecebeBytes(ruim, 0xFA);
    EXPECT_TRUE(controle.despachados.empty());
    EXPECT_EQ(link.Fila.size(), 1u);
    EXPECT_TRUE(link.log.last().startsWith(QStringLiteral("2:FA 06 83 00 ")));
}

// A throwing handler is caught. A line with prefix 5 is traced before the final line with prefix
// 1, and the 0x83 still completes the head 0x9F.
TEST_F(ComunicacaoTest, HandlerFailureIsTracedAndTheFrameStillAnswers)
{
    link.AdicionarBuffer(Comando(0x9F, 0x83));
    link.EnviarBuffer(0);
    link.TerminaEscrita();
    controle.aoDespachar = [](TBuffer&) { throw std::runtime_error("falhou"); };
    link.RecebeBytes(Resposta(0x83), 0xFA);
    ASSERT_GE(link.log.size(), 2);
    EXPECT_TRUE(link.log[link.log.size() - 2].startsWith(QStringLiteral("5:")));
    EXPECT_TRUE(link.log.last().startsWith(QStringLiteral("1:")));
    EXPECT_TRUE(link.Fila.empty());
}

// Unrelated frames do not restart the time-out. 300 ms into a 20 000 ms timer, a 0x95 arrives and
// at most 19 750 ms may remain, so a reset to the full 20 000 would fail.
TEST_F(ComunicacaoTest, FramesThatArriveDoNotPushTheDeadlineBack)
{
    controle.timeOut = 20000;
    link.AdicionarBuffer(Comando(0x9F, 0x83));
    link.EnviarBuffer(0);
    link.TerminaEscrita();
    QTest::qWait(300);
    link.RecebeBytes(Resposta(0x95), 0xFA);
    ASSERT_TRUE(link.timer.isActive());
    EXPECT_LE(link.timer.remainingTime(), 19750);
}

// A 0x10 frame every 50 ms must not hold off the 400 ms time-out. The timer's own signal drives
// TrataTimeOut here, and a second write of 0x9F shows that it fired.
TEST_F(ComunicacaoTest, TimeOutFiresWhileStatesKeepComing)
{
    controle.timeOut = 400;
    QObject::connect(&link.timer, &QTimer::timeout, [&] { link.TrataTimeOut(); });
    link.AdicionarBuffer(Comando(0x9F, 0x83, 2, false));
    link.EnviarBuffer(0);
    link.TerminaEscrita();
    QTimer estados;
    QObject::connect(&estados, &QTimer::timeout, [&] { link.RecebeBytes(Resposta(0x10), 0xFA); });
    estados.start(50);
    ESPERA_QUE(link.escritos.size() >= 2, 20000);
}

// Extended frames, sent with 0xFB, carry a destination. The one addressed elsewhere is dropped and
// counted by QuadrosRecusados. This computer's address and an empty destination are both
// dispatched, 2 of 3.
TEST_F(ComunicacaoTest, ExtendedFramesForAnotherStationAreDropped)
{
    ConfigRede().IPComputador = QStringLiteral("10.0.0.5");
    for (const char* destino : {"10.0.0.9", "10.0.0.5", ""}) {
        TBuffer b(true, 0xA0);
        b.Destino = QString::fromLatin1(destino);
        b.AdicionaByte(1);
        b.Finaliza();
        link.RecebeBytes(b.Quadro(), 0xFB);
    }
    EXPECT_EQ(controle.despachados.size(), 2u);
    EXPECT_EQ(link.QuadrosRecusados(), 1u);
    // Resets the shared network settings so that later tests start from the defaults.
    ConfigRede() = TConfigRede();
}

// With 3001 lines already held, the next entry clears the log before adding itself. A null buffer
// leaves just its "4:" prefix.
TEST_F(ComunicacaoTest, TraceIsClearedPast3000Lines)
{
    for (int i = 0; i < 3001; ++i)
        link.log.append(QStringLiteral("x"));
    link.RegistraLog(nullptr, 4);
    ASSERT_EQ(link.log.size(), 1);
    EXPECT_EQ(link.log[0], QStringLiteral("4:"));
}

} // namespace
