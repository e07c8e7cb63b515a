// The operator's terminal open, a call rings at the operator's extension with
// "Ativar tela principal nos eventos" on: the program comes forward with the
// terminal on top, not the empty main window.
#include "Jornada.h"

#include "core/app/ui/FrmVEK.h"
#include "terminal/ui/FrmTerminal.h"

#include <QToolButton>

namespace {

using TerminalAberto = Jornada;

TEST_F(TerminalAberto, ChamadaNaoPoeAJanelaPrincipalPorCima)
{
    // The station is extension 3 (terminal code 7); the event activates the
    // main window and opens nothing of its own.
    Ajusta(QStringLiteral("Codigo"), QStringLiteral("dword:7"));
    Ajusta(QStringLiteral("Ramal"), QStringLiteral("dword:3"));
    Ajusta(QStringLiteral("AtivarVEK"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("MostrarNaExterna"), QStringLiteral("dword:6"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Principal().sbtnTerminal2->click();
    TfrmTerminal* terminal = EsperaJanela<TfrmTerminal>();
    ASSERT_NE(terminal, nullptr);
    ESPERA_QUE(QApplication::activeWindow() == terminal, 5000);

    Simulador(QStringLiteral("bina 1 1122223333"));
    Simulador(QStringLiteral("ramal 3 9 0 1 255 7"));
    // The screen pop has run once the terminal shows the caller.
    ESPERA_QUE(terminal->isVisible() && QApplication::activeWindow() != nullptr, 5000);
    QTest::qWait(300);   // only checks that nothing else comes forward
    EXPECT_EQ(QApplication::activeWindow(), terminal)
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "nenhuma");
}

} // namespace
