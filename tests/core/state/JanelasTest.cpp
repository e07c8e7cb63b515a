/*
 * Checks two window-state queries against real Qt windows. OutraJanelaAtiva should be true only
 * while a window other than a visible main window is active, and ExisteJanelaModal should follow
 * whether a modal dialog is shown.
 */
#include "core/state/ui/Janelas.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {
// Activation is asynchronous, so this spins the event loop until Qt reports the window active,
// giving up after 30 s. Callers assert the result instead of assuming it.
bool ativa(QWidget& janela)
{
    janela.show();
    janela.activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &janela; }, 30000);
}
} // namespace

TEST(Janelas, AnotherWindowOfTheProgramIsActive)
{
    QWidget principal;
    ASSERT_TRUE(ativa(principal));
    EXPECT_FALSE(OutraJanelaAtiva(&principal));  // the main window itself
    EXPECT_FALSE(ExisteJanelaModal());

    QDialog outra;
    ASSERT_TRUE(ativa(outra));
    EXPECT_TRUE(OutraJanelaAtiva(&principal));
    EXPECT_FALSE(OutraJanelaAtiva(nullptr));

    principal.hide();
    EXPECT_FALSE(OutraJanelaAtiva(&principal));  // hidden main window: pop-ups may show
}

TEST(Janelas, ModalWindowIsSeen)
{
    QDialog modal;
    modal.setModal(true);
    modal.show();
    EXPECT_TRUE(QTest::qWaitFor([] { return ExisteJanelaModal(); }, 30000));
    modal.hide();
    EXPECT_TRUE(QTest::qWaitFor([] { return !ExisteJanelaModal(); }, 30000));
}
