/*
 * Tests the message service reached through Mensagens() and the error guard built on it. A live
 * ScriptedMessages takes the questions, gives queued answers in order and records every text.
 * Without it, a question gets its default button, while endingMessages() answers like a closed
 * box. guard runs an action, shows any failure under its own text and reports success as a bool;
 * rethrowWith adds another step's text on the way out. readableText cuts over-long lines and very
 * many lines.
 */
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(Messages, ScriptedAnswersComeInOrderAndEveryTextIsKept)
{
    // While script lives, questions go to it; the next test checks nothing is installed once it is
    // gone.
    ScriptedMessages script;
    script.answer(MsgButton::No);
    script.answer(MsgButton::Yes);
    EXPECT_FALSE(Mensagens().confirm("Deseja realmente sair?"));
    Mensagens().inform("Pronto");
    EXPECT_TRUE(Mensagens().confirm("Outra?"));
    EXPECT_EQ(script.texts(), (QStringList{"Deseja realmente sair?", "Pronto", "Outra?"}));
    // Unscripted questions take the careful answer and are counted.
    EXPECT_EQ(Mensagens().ask("?", MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel),
              MsgButton::Cancel);
    // Only the three-button question had no queued answer, so the count is one.
    EXPECT_EQ(script.unanswered(), 1);
}

TEST(Messages, WithNobodyToAnswerTheDefaultButtonIsTheAnswer)
{
    // No service installed: the log answers, never blocking.
    ASSERT_EQ(dynamic_cast<ScriptedMessages*>(&Mensagens()), nullptr);
    // Yes is both the default and the answer here; askDefault with No offered switches the answer
    // to No.
    EXPECT_EQ(Mensagens().ask("Deseja finalizar?", MsgKind::Error, MsgButton::Yes | MsgButton::No), MsgButton::Yes);
    EXPECT_EQ(Mensagens().askDefault("Deseja finalizar?", MsgKind::Error, MsgButton::Yes | MsgButton::No, MsgButton::No),
              MsgButton::No);
    // A default that is not offered changes nothing.
    EXPECT_EQ(Mensagens().askDefault("?", MsgKind::Error, MsgButton::Ok, MsgButton::No), MsgButton::Ok);
}

// A program on its way out takes up nothing it asks: each question gets
// the answer of a closed box, whatever button Enter would press.
TEST(Messages, OnTheWayOutEveryQuestionIsAClosedBox)
{
    // For each button set: the default Enter would press, and the closed-box answer expected. For
    // Yes|No|Cancel that answer is Cancel although Yes is the default; without Cancel it is No; a
    // lone Ok stays Ok.
    const struct {
        MsgButtons botoes;
        MsgButton padrao;
        MsgButton resposta;
    } casos[] = {
        {MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Yes, MsgButton::Cancel},
        {MsgButton::Yes | MsgButton::No, MsgButton::Yes, MsgButton::No},
        {MsgButton::Ok | MsgButton::Cancel, MsgButton::Ok, MsgButton::Cancel},
        {MsgButton::Ok, MsgButton::None, MsgButton::Ok},
    };
    MessageService& saida = endingMessages();
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.botoes.toInt()));
        EXPECT_EQ(closedBoxAnswer(c.botoes), c.resposta);
        EXPECT_EQ(saida.ask("Deseja informar uma nova localização?", MsgKind::Information, c.botoes), c.resposta);
        EXPECT_EQ(saida.askDefault("?", MsgKind::Error, c.botoes, c.padrao), c.resposta);
    }
    // confirm offers Yes and No, so on the way out it gets No, as in the second case.
    EXPECT_FALSE(saida.confirm("Deseja finalizar?"));
}

TEST(ErrorGuard, ShowsTheActionsTextWithTheMessageAndGoesOn)
{
    ScriptedMessages script;
    // Each case holds the action, the text expected as the last one shown (empty when nothing is
    // shown) and what guard should return.
    struct Case { std::function<void()> action; QString shown; bool ok; } cases[] = {
        {[] {}, QString(), true},
        {[] { throw VekError("disco cheio"); }, "Erro ao salvar configurações do VEK.\r\nErro: disco cheio", false},
        {[] { throw std::runtime_error("falhou"); }, "Erro ao salvar configurações do VEK.\r\nErro: falhou", false},
        {[] { throw 42; }, "Erro ao salvar configurações do VEK.\r\nErro: Erro desconhecido.", false},
        // Raised again under another step's text on the way out.
        {[] {
             try {
                 throw VekError("sem espaço");
             } catch (...) {
                 // The expected text nests the texts: guard's own first, then rethrowWith's, then
                 // the original message.
                 rethrowWith("Erro ao gravar.\r\nErro: ");
             }
         },
         "Erro ao salvar configurações do VEK.\r\nErro: Erro ao gravar.\r\nErro: sem espaço", false},
        // A refusal of rights shows alone, however deep it was raised.
        {[] { throw VekRecusa("Esse usuário não pode executar essa ação!"); }, "Esse usuário não pode executar essa ação!",
         false},
        {[] {
             try {
                 throw VekRecusa("Esse usuário não pode executar essa ação!");
             } catch (...) {
                 rethrowWith("Erro ao gravar.\r\nErro: ");
             }
         },
         "Esse usuário não pode executar essa ação!", false},
    };
    for (const auto& c : cases) {
        // Cleared per case so an action that shows nothing is not judged by the previous case's
        // text.
        script.clear();
        EXPECT_EQ(guard("Erro ao salvar configurações do VEK.\r\nErro: ", c.action), c.ok);
        EXPECT_EQ(script.last(), c.shown);
        if (!c.ok) {
            EXPECT_EQ(script.shown().back().kind, MsgKind::Error);
        }
    }
}

// An action the user cancelled (Cancel to a question) ends quietly, also when
// it passed through another step's text on the way out.
TEST(ErrorGuard, ACancelledActionShowsNothing)
{
    ScriptedMessages script;
    // A cancel still makes guard return false, only without a message.
    EXPECT_FALSE(guard("Erro ao salvar.\r\nErro: ", [] { throw VekCancelamento("Operação Cancelada!"); }));
    EXPECT_FALSE(guard("Erro ao salvar.\r\nErro: ", [] {
        try {
            throw VekCancelamento("Operação Cancelada!");
        } catch (...) {
            rethrowWith("Erro ao gravar.\r\nErro: ");
        }
    }));
    EXPECT_TRUE(script.shown().empty());
}

namespace {

TEST(Messages, ReadableTextCutsLongLinesAndVeryManyLines)
{
    // U+2026, the ellipsis that marks where text was cut.
    const QChar reticencias(0x2026);
    struct Caso {
        QString texto;
        QString esperado;
    };
    const QString longa(10 * 1024 * 1024, u'x');
    QStringList muitas;
    for (int i = 0; i < 1000; ++i)
        muitas << QString::number(i);
    // Lines of 300 characters are kept whole; longer ones are cut to 300 plus an ellipsis.
    // "Arquivo pabx \"" is 14 characters, so 286 x's fill the line and the rest of it is dropped.
    // A cut line leaves the lines after it, as "fim" shows. Of 1000 lines, the first 60 remain,
    // then an ellipsis on its own line.
    const Caso casos[] = {
        {QStringLiteral("Erro ao salvar.\r\nErro: disco cheio"), QStringLiteral("Erro ao salvar.\r\nErro: disco cheio")},
        {QString(300, u'a'), QString(300, u'a')},
        {QStringLiteral("Arquivo pabx \"") + longa + QStringLiteral("\" não encontrado."),
         QStringLiteral("Arquivo pabx \"") + QString(300 - 14, u'x') + reticencias},
        {QStringLiteral("A pasta\r\n") + longa + QStringLiteral("\r\nfim"),
         QStringLiteral("A pasta\r\n") + QString(300, u'x') + reticencias + QStringLiteral("\r\nfim")},
        {muitas.join(u'\n'), muitas.mid(0, 60).join(u'\n') + u'\n' + reticencias},
        // Lines broken by a lone "\r" are lines: such a notice stays whole.
        {QString(200, u'a') + u'\r' + QString(200, u'b') + u'\r' + QString(200, u'c'),
         QString(200, u'a') + u'\r' + QString(200, u'b') + u'\r' + QString(200, u'c')},
    };
    for (const Caso& c : casos) {
        const QString lido = readableText(c.texto);
        EXPECT_EQ(lido, c.esperado) << lido.left(80).toStdString();
    }
}

} // namespace
