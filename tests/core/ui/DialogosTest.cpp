/*
 * Drives the program's small dialogs and wait windows through their free functions, and checks
 * what each window shows and how many top-level windows it leaves behind. Modal dialogs are
 * answered by a QuandoModal created before the blocking call; its timer acts on the window once it
 * is up. The wait windows are reached through their module-level pointers, which the Fecha
 * functions clear. Counting top-level windows by class name shows whether a window was reused,
 * kept hidden or destroyed. Where a window removes itself, deferred deletions are flushed before
 * counting.
 */
#include "core/state/Vek.h"
#include "core/ui/FrmAtualizacao.h"
#include "core/ui/FrmLeValor.h"
#include "core/ui/FrmSobre.h"
#include "core/ui/FrmSplash.h"
#include "core/ui/FrmVerificacao.h"

#include "tests/core/ui/QuandoModal.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Hidden windows count too, because topLevelWidgets lists every top-level widget still alive. A
// count of 1 after a dialog closed therefore means the window was kept, not destroyed.
int topLevels(const char* classe)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits(classe))
            ++n;
    return n;
}

// Runs pending deleteLater deletions at once. Without it, a window that scheduled its own deletion
// would still be counted by topLevels.
void liberaPendentes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

TEST(LeValor, OkAnswersOneWithTheTypedText)
{
    QString valor = "antes";
    QString titulo, rotulo;
    // The helper must exist before LeValor blocks, since its timer fires from inside the dialog's
    // own event loop.
    QuandoModal usuario([&](QWidget* janela) {
        titulo = janela->windowTitle();
        rotulo = janela->findChild<QLabel*>("lbEscrita")->text();
        QTest::keyClicks(janela->findChild<QLineEdit*>("edValor"), "1234");
        janela->findChild<QPushButton*>("btOK")->click();
    });
    // OK answers 1, and only then does the typed text replace valor.
    EXPECT_EQ(LeValor("Senha", "Digite a senha:", valor), 1);
    EXPECT_TRUE(usuario.feito());
    EXPECT_FALSE(usuario.fechadoAForca());
    EXPECT_EQ(valor, "1234");
    EXPECT_EQ(titulo, "Senha");
    EXPECT_EQ(rotulo, "Digite a senha:");
}

TEST(LeValor, CancelAnswersTwoAndTheNextCallStartsEmpty)
{
    QString valor = "antes";
    QuandoModal cancela([](QWidget* janela) {
        QTest::keyClicks(janela->findChild<QLineEdit*>("edValor"), "descartado");
        janela->findChild<QPushButton*>("btCancelar")->click();
    });
    // Cancel answers 2 and leaves valor unchanged, even though text was typed into the box.
    EXPECT_EQ(LeValor("VEK", "Valor:", valor), 2);
    EXPECT_EQ(valor, "antes");

    QString textoAoAbrir = "?";
    QuandoModal fecha([&](QWidget* janela) {
        textoAoAbrir = janela->findChild<QLineEdit*>("edValor")->text();
        QTest::keyClick(janela, Qt::Key_Escape);  // closing is cancelling
    });
    EXPECT_EQ(LeValor("VEK", "Valor:", valor), 2);
    // The box is emptied on reopening, so the text typed before the earlier Cancel does not come
    // back.
    EXPECT_EQ(textoAoAbrir, "");
    EXPECT_EQ(valor, "antes");
    EXPECT_EQ(topLevels("TfrmLeValor"), 1);  // kept for the next call
}

TEST(Atualizacao, OneWindowFollowsTheLastCall)
{
    MostraAtualizacao("Convertendo dados", 10);
    MostraAtualizacao("Convertendo chamadas", 55);
    // The test expects a percentage over 100 to show as a full bar. Repeating the same text still
    // keeps a single window.
    MostraAtualizacao("Convertendo chamadas", 250);
    ASSERT_TRUE(frmAtualizacao);
    EXPECT_EQ(topLevels("TfrmAtualizacao"), 1);
    EXPECT_TRUE(frmAtualizacao->isVisible());
    EXPECT_EQ(frmAtualizacao->windowTitle(), "Convertendo chamadas");
    EXPECT_EQ(frmAtualizacao->lTexto->text(), "Convertendo chamadas");
    EXPECT_EQ(frmAtualizacao->pgbStatus->value(), 100);
    MostraAtualizacao("Fim", 0);
    EXPECT_EQ(frmAtualizacao->pgbStatus->value(), 0);

    FechaAtualizacao();
    EXPECT_FALSE(frmAtualizacao);
    EXPECT_EQ(topLevels("TfrmAtualizacao"), 0);
    FechaAtualizacao();  // none: nothing happens
}

TEST(Verificacao, ClosesItselfAfterFourSweeps)
{
    MostraVerificacao("Verificando atualizações");
    ASSERT_TRUE(frmVerificacao);
    EXPECT_EQ(frmVerificacao->windowTitle(), "Verificando");
    EXPECT_EQ(frmVerificacao->lTexto->text(), "Verificando atualizações");
    EXPECT_TRUE(frmVerificacao->tmBarra->isActive());
    EXPECT_EQ(frmVerificacao->tmBarra->interval(), 100);

    TfrmVerificacao* janela = frmVerificacao;
    janela->tmBarra->stop();  // the ticks are driven by hand below
    // Each of the first 100 ticks moves the bar one step, up to 100. The 101st starts it again at
    // 0 and counts one sweep, so a sweep takes 101 ticks and four sweeps take 404.
    for (int i = 0; i < 100; ++i)
        janela->tmBarraTimer();
    EXPECT_EQ(janela->pgbStatus->value(), 100);
    janela->tmBarraTimer();
    EXPECT_EQ(janela->Voltas, 1);
    EXPECT_EQ(janela->pgbStatus->value(), 0);
    // Ticks 101 to 402 bring the total to 403, one short of the fourth sweep's end, so the window
    // must still be open.
    for (int i = 101; i < 403; ++i)
        janela->tmBarraTimer();
    EXPECT_EQ(frmVerificacao, janela);
    EXPECT_TRUE(janela->isVisible());
    janela->tmBarraTimer();  // the 404th tick ends the fourth sweep
    EXPECT_FALSE(frmVerificacao);
    EXPECT_FALSE(janela->isVisible());
    // The window has already cleared the pointer and hidden itself. Flushing deferred deletions
    // then shows it was also destroyed.
    liberaPendentes();
    EXPECT_EQ(topLevels("TfrmVerificacao"), 0);
}

TEST(Verificacao, TimerRunsTheBarAndAShowAgainKeepsOneWindow)
{
    MostraVerificacao("Um");
    // Waits up to 30 s on the real timer for the bar to move, which shows that MostraVerificacao
    // started the timer.
    EXPECT_TRUE(QTest::qWaitFor([] { return frmVerificacao && frmVerificacao->Posicao > 0; }, 30000));
    MostraVerificacao("Dois");
    EXPECT_EQ(topLevels("TfrmVerificacao"), 1);
    EXPECT_EQ(frmVerificacao->lTexto->text(), "Dois");
    FechaVerificacao();
    EXPECT_FALSE(frmVerificacao);
    FechaVerificacao();
    liberaPendentes();
    EXPECT_EQ(topLevels("TfrmVerificacao"), 0);
}

TEST(Splash, ShowsTheStepAndIgnoresStepsWhenClosed)
{
    MostraAcaoSplash("nada");  // no window yet: nothing happens
    EXPECT_FALSE(frmSplash);

    MostraSplash();
    ASSERT_TRUE(frmSplash);
    EXPECT_EQ(frmSplash->windowTitle(), "Iniciando...");
    EXPECT_EQ(frmSplash->size(), QSize(506, 274));
    EXPECT_TRUE(frmSplash->isVisible());
    MostraAcaoSplash("banco de dados em /srv/DADOS");
    EXPECT_EQ(frmSplash->lbAcao->text(), "Inicializando banco de dados em /srv/DADOS...");
    // The step label sits 80 pixels from the left and 20 pixels above the bottom of the splash
    // picture.
    EXPECT_EQ(frmSplash->lbAcao->pos(), QPoint(80, frmSplash->imSplash->height() - 20));
    // A step longer than the window loses its middle, not its end.
    const QString longo = QStringLiteral("banco de dados em /home/") + QString(120, QLatin1Char('x')) + "/DADOS";
    MostraAcaoSplash(longo);
    const QLabel* acao = frmSplash->lbAcao;
    EXPECT_LE(acao->geometry().right(), frmSplash->width());
    EXPECT_LE(acao->fontMetrics().horizontalAdvance(acao->text()), acao->width());
    EXPECT_TRUE(acao->text().startsWith("Inicializando banco")) << acao->text().toStdString();
    // The elision mark stands where the middle was cut. The start and the "/DADOS..." end survive,
    // and the tooltip keeps the whole step.
    EXPECT_TRUE(acao->text().contains(QChar(0x2026))) << acao->text().toStdString();
    EXPECT_TRUE(acao->text().endsWith("/DADOS...")) << acao->text().toStdString();
    EXPECT_EQ(acao->toolTip(), "Inicializando " + longo + "...");
    MostraSplash();
    EXPECT_EQ(topLevels("TfrmSplash"), 1);

    FechaSplash();
    EXPECT_FALSE(frmSplash);
    // Once FechaSplash has run, a step is ignored rather than reopening the window.
    MostraAcaoSplash("login");
    FechaSplash();
    EXPECT_EQ(topLevels("TfrmSplash"), 0);
}

TEST(Sobre, ShowsTheProgramsVersion)
{
    QTemporaryDir dir;
    // Points the program's settings at a file in a temporary directory, so the version set below
    // comes from this test alone.
    VekScope vek(dir.filePath("Vek.ini"));
    vek->Versao = "4.3.1-Beta";
    QString versao;
    QSize figura;
    QuandoModal usuario([&](QWidget* janela) {
        versao = janela->findChild<QLabel*>("lVersao")->text();
        figura = janela->findChild<QLabel*>("imPrograma")->pixmap().size();
        janela->findChild<QPushButton*>("btOK")->click();
    });
    MostraSobre();
    EXPECT_TRUE(usuario.feito());
    EXPECT_EQ(versao, "Versão 4.3.1-Beta");
    EXPECT_EQ(figura, QSize(96, 96)) << "the program's picture is built in";
    // OK closes the dialog and no TfrmSobre remains afterwards, even without flushing deferred
    // deletions.
    EXPECT_EQ(topLevels("TfrmSobre"), 0);
}
