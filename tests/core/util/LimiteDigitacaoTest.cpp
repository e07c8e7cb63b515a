/*
 * Tests LimitaDigitacao, which limits what the user can type into a QLineEdit while leaving longer
 * text set by the program alone. The table test gives each case a fresh field limited to 20, fills
 * it with setText, focuses it, replays the user's keys, pastes or undo and compares the text. The
 * other tests cover a validator already on the field, changing the limit and reading it back with
 * LimiteDigitacao, and an over-long programmatic text finishing its editing.
 */
#include "core/util/ui/LimiteDigitacao.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// More than twice the limit of 20, so every case that starts from it starts over the limit.
const QString Longa = QStringLiteral("Linha principal da portaria do bloco B 1234");  // 43

struct Caso {
    const char* nome;
    QString mostrado;                          // put in by the program
    std::function<void(QLineEdit&)> usuario;   // what the user does then
    QString esperado;
};

// Goes through the real system clipboard, replacing whatever it held.
void cola(QLineEdit& e, const QString& t)
{
    QGuiApplication::clipboard()->setText(t);
    e.paste();
}

}

// A field limited to 20 typed characters, given longer texts by the program.
TEST(LimiteDigitacao, ShowsWholeStopsGrowthAndKeepsWhatIsNotTyped)
{
    const QString curta = QStringLiteral("Recepção");
    // Over the limit a field takes only changes that do not make it longer: backspace to 42 is
    // kept, but typing into those 42 is refused. With curta (8 characters), typing stops at 20, so
    // " do predio principal" keeps only its first 12 characters.
    const Caso casos[] = {
        {"filled whole", Longa, [](QLineEdit&) {}, Longa},
        {"typing at the end of a long text", Longa, [](QLineEdit& e) { QTest::keyClicks(&e, "xyz"); }, Longa},
        {"typing inside a long text", Longa,
         [](QLineEdit& e) {
             // Typing in the middle is refused too, not only at the end.
             e.setCursorPosition(5);
             QTest::keyClick(&e, Qt::Key_X);
         },
         Longa},
        {"backspace shortens", Longa, [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_Backspace); }, Longa.chopped(1)},
        {"shortened, then typed into", Longa,
         [](QLineEdit& e) {
             QTest::keyClick(&e, Qt::Key_Backspace);
             QTest::keyClicks(&e, "45");
         },
         Longa.chopped(1)},
        {"a character replaced in a long text", Longa,
         [](QLineEdit& e) {
             // Replacing a selected character keeps the length at 43, so it is allowed.
             e.setSelection(0, 1);
             QTest::keyClicks(&e, "l");
         },
         "l" + Longa.mid(1)},
        {"a short text takes typing up to the limit", curta,
         [](QLineEdit& e) { QTest::keyClicks(&e, " do predio principal"); }, curta + " do predio p"},
        {"a paste goes in as far as it fits", curta, [](QLineEdit& e) { cola(e, " e sala de espera"); },
         curta + " e sala de e"},
        {"a paste into a long text", Longa, [](QLineEdit& e) { cola(e, "abc"); }, Longa},
        {"a long text replaced whole by a paste as long", Longa,
         [](QLineEdit& e) {
             e.selectAll();
             cola(e, Longa.toUpper());
         },
         Longa.toUpper()},
        {"undo of the second of two shortenings, then typing", Longa,
         [](QLineEdit& e) {
             // The second backspace, one place to the left, leaves 41; undo brings back 42, still
             // over the limit, so the "x" is refused.
             QTest::keyClick(&e, Qt::Key_Backspace);
             QTest::keyClick(&e, Qt::Key_Left);
             QTest::keyClick(&e, Qt::Key_Backspace);
             e.undo();
             QTest::keyClicks(&e, "x");
         },
         Longa.chopped(1)},
        {"filled again after typing", curta,
         [](QLineEdit& e) {
             // setText always replaces the text whole, even after typing, and is not held to the
             // limit.
             QTest::keyClicks(&e, "abc");
             e.setText(Longa);
         },
         Longa},
    };
    // A new field per case, so no undo history, clipboard paste or limit carries from one case to
    // the next.
    for (const Caso& c : casos) {
        QLineEdit e;
        // The limit is set before setText, so the long text goes in the way the program would put
        // it.
        LimitaDigitacao(&e, 20);
        e.setText(c.mostrado);
        e.setFocus();
        c.usuario(e);
        EXPECT_EQ(e.text(), c.esperado) << c.nome;
    }
}

// The field's own check of what is typed goes on; the limit can change.
TEST(LimiteDigitacao, KeepsTheFieldsValidatorAndTakesANewLimit)
{
    QLineEdit e;
    // Only digits pass this validator.
    e.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), &e));
    LimitaDigitacao(&e, 4);
    EXPECT_EQ(LimiteDigitacao(&e), 4);
    e.setText(QStringLiteral("1234567"));
    // setText is not held to the limit of 4.
    EXPECT_EQ(e.text(), QStringLiteral("1234567"));
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClicks(&e, "9");
    // Backspace leaves 6 characters, still over 4, so "9" is refused.
    EXPECT_EQ(e.text(), QStringLiteral("123456"));

    e.clear();
    QTest::keyClicks(&e, "12a345");
    // "a" is refused by the validator and the digits stop at the limit: 1, 2, 3, 4.
    EXPECT_EQ(e.text(), QStringLiteral("1234"));

    LimitaDigitacao(&e, 6);
    EXPECT_EQ(LimiteDigitacao(&e), 6);
    QTest::keyClicks(&e, "5b678");
    // With the limit at 6, "b" is refused by the validator, "5" and "6" fit, and "7" and "8" go
    // over.
    EXPECT_EQ(e.text(), QStringLiteral("123456"));

    // A validator set afterwards, then the limit again: both hold.
    e.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*]*")), &e));
    LimitaDigitacao(&e, 8);
    QTest::keyClicks(&e, "*x9");
    // "*" now passes the new validator, "x" does not, and "9" fills the 8 places.
    EXPECT_EQ(e.text(), QStringLiteral("123456*9"));
    QTest::keyClicks(&e, "0");
    EXPECT_EQ(e.text(), QStringLiteral("123456*9"));

    QLineEdit semLimite;
    semLimite.setMaxLength(7);
    // A field never given a limit reports its maxLength.
    EXPECT_EQ(LimiteDigitacao(&semLimite), 7);
}

// A long text the program put in, left as it was, still finishes its
// editing (Enter or leaving the field) and reads back whole.
TEST(LimiteDigitacao, ALongTextFinishesEditing)
{
    QLineEdit e;
    LimitaDigitacao(&e, 20);
    e.setText(Longa);
    QSignalSpy fim(&e, &QLineEdit::editingFinished);
    QSignalSpy editado(&e, &QLineEdit::textEdited);
    // Return on 43 characters with a limit of 20 emits editingFinished once, no textEdited, and
    // the input still counts as acceptable.
    QTest::keyClick(&e, Qt::Key_Return);
    EXPECT_EQ(fim.count(), 1);
    EXPECT_EQ(editado.count(), 0);
    EXPECT_TRUE(e.hasAcceptableInput());
    // After a backspace the text is 42 characters, still over the limit, and it still finishes its
    // editing.
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClick(&e, Qt::Key_Return);
    EXPECT_EQ(fim.count(), 2);
    EXPECT_EQ(e.text(), Longa.chopped(1));
}
