/*
 * Shows the start-up picture in a frameless splash window kept in a guarded global. MostraSplash
 * creates the window once, loads the picture from the program folder and shows it.
 * MostraAcaoSplash writes the current step over the lower part of the picture. FechaSplash deletes
 * the window and clears the pointer, after which step calls do nothing.
 */
#include "FrmSplash.h"
#include "FundoJanela.h"

#include "core/util/Util.h"
#include "core/util/ui/UtilUi.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

QPointer<TfrmSplash> frmSplash;

TfrmSplash::TfrmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    , imSplash(new QLabel(this))
    , lbAcao(new QLabel(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Iniciando..."));
    setCursor(Qt::WaitCursor);
    imSplash->setObjectName(QStringLiteral("imSplash"));
    imSplash->setScaledContents(true);
    lbAcao->setObjectName(QStringLiteral("lbAcao"));
    lbAcao->setAttribute(Qt::WA_TranslucentBackground);
    // Fixed size, then centred in the primary screen's free area; with no screen, the window keeps
    // its default place.
    resize(506, 274);
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TfrmSplash::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // On every resize the picture is scaled to fill the whole window.
    imSplash->setGeometry(rect());
    imSplash->repaint();
}

void MostraSplash()
{
    if (!frmSplash) {
        frmSplash = new TfrmSplash;
        CarregaImagem(frmSplash->imSplash, PastaPrograma() + QStringLiteral("SplashVek.jpg"));
    }
    MostraJanelaEspera(frmSplash);
}

void MostraAcaoSplash(const QString& Acao)
{
    if (!frmSplash)
        return;
    QLabel* rotulo = frmSplash->lbAcao;
    // Up to the window's right edge; a longer step (a long folder) loses its
    // middle, the whole text stays in the tool tip.
    const QString texto = QStringLiteral("Inicializando ") + Acao + QStringLiteral("...");
    // Example: a 506-pixel window leaves 418 pixels, from x 80 to an 8-pixel right margin; a
    // negative width becomes 0.
    const int largura = std::max(frmSplash->width() - 80 - 8, 0);
    // One text line high, 20 pixels above the picture's bottom edge.
    rotulo->setGeometry(80, frmSplash->imSplash->height() - 20, largura, rotulo->fontMetrics().height());
    rotulo->setText(rotulo->fontMetrics().elidedText(texto, Qt::ElideMiddle, largura));
    rotulo->setToolTip(texto);
    rotulo->raise();
    RepintaJanelaEspera(frmSplash);
}

void FechaSplash()
{
    delete frmSplash.data();
}
