// A call from outside rings at the operator's own extension and is answered:
// the pop-up names the caller while it rings, the display's two lines go blank
// once the call is answered on the trunk, and the pop-up goes when the operator
// hangs up.
#include "Jornada.h"

#include "terminal/live/Qor.h"
#include "terminal/ui/FrmScreenPop.h"

#include <QPlainTextEdit>

namespace {

using Identidade = Jornada;

TEST_F(Identidade, ChamadorNoPopUpEnquantoTocaDisplayVazioDepoisDeAtendida)
{
    // The station is extension 3 (terminal code 7); an external call pops up.
    Ajusta(QStringLiteral("Codigo"), QStringLiteral("dword:7"));
    Ajusta(QStringLiteral("Ramal"), QStringLiteral("dword:3"));
    Ajusta(QStringLiteral("MostrarNaExterna"), QStringLiteral("dword:0"));
    ASSERT_NO_FATAL_FAILURE(Inicia());

    Simulador(QStringLiteral("bina 1 2122212345"));
    Simulador(QStringLiteral("tronco 1 4"));
    Simulador(QStringLiteral("ramal 3 9 0 1 255 7"));
    TfrmScreenPop* pop = EsperaJanela<TfrmScreenPop>();
    ASSERT_NE(pop, nullptr);
    ESPERA_QUE(pop->mmDisplay1->toPlainText().contains(QStringLiteral("N: 2122212345")), 5000);

    Simulador(QStringLiteral("ramal 3 3 252 1 255 7"));
    Simulador(QStringLiteral("tronco 1 2"));
    ESPERA_QUE(pop->mmDisplay1->toPlainText() == QStringLiteral("\n"), 5000);
    EXPECT_TRUE(Qor->Display[0].isEmpty()) << Qor->Display[0].toStdString();
    EXPECT_TRUE(Qor->Display[1].isEmpty()) << Qor->Display[1].toStdString();
    EXPECT_TRUE(pop->isVisible());

    Simulador(QStringLiteral("ramal 3 0 255 - 255 7"));
    ESPERA_QUE(!pop->isVisible(), 5000);
}

} // namespace
