/*
 * Implements the incoming-call pop-up and the free functions that create, hide and expose its
 * single instance. A 500 ms display timer runs from construction: it mirrors Qor's two display
 * lines and opens the window when Qor sets MostrarPopup. Opening places the window above the lower
 * right corner of the primary screen's available area at a tenth of its height. A 50 ms timer then
 * adds a tenth per tick until the window is full. The instance lives in a QPointer held by
 * popup(); it is created by the first AbreJanelaScreenPop and deleted when the application is
 * about to quit.
 */
#include "terminal/ui/FrmScreenPop.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "platform/ErrorGuard.h"
#include "terminal/ui/RegistroJanelas.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/ContatoTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/ui/FrmTerminal.h"
#include "terminal/voz/Sons.h"
#include "terminal/voz/TabelaSons.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A function-local static, so the pointer exists on first use. QPointer clears itself when the
// window is deleted, so JanelaScreenPop returns null afterwards.
QPointer<TfrmScreenPop>& popup()
{
    static QPointer<TfrmScreenPop> p;
    return p;
}

} // namespace

TfrmScreenPop::TfrmScreenPop(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmScreenPop"));
    setWindowTitle(QStringLiteral("Terminal VEK"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(2, 2, 2, 2);
    raiz->setSpacing(2);
    // Growing sets the height below what the contents ask for.
    raiz->setSizeConstraint(QLayout::SetNoConstraint);

    mmDisplay1 = MemoDisplay(QStringLiteral("mmDisplay1"), 2, this);
    mmDisplay1->setEnabled(false);
    // MemoDisplay gives a monospaced font, so 45 characters of any kind take this width; both
    // frames and 8 pixels of slack are added.
    const QFontMetrics fm(mmDisplay1->font());
    // The display lines are 45 characters wide at most.
    mmDisplay1->setMinimumWidth(fm.horizontalAdvance(QString(45, u'W')) + 2 * mmDisplay1->frameWidth() + 8);
    QPalette pal = mmDisplay1->palette();
    // The memo is disabled so it takes no input. Its disabled text colour is set to dark blue so
    // the lines do not look greyed out.
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 128));
    mmDisplay1->setPalette(pal);
    raiz->addWidget(mmDisplay1);

    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QString textos[4] = {QStringLiteral("Terminal"), QStringLiteral("&Contato"), QStringLiteral("&Atendimento"),
                               QStringLiteral("&Fechar")};
    const QString dicas[4] = {QStringLiteral("Mostra o Terminal VEK 2"), QStringLiteral("Mostra o contato atual"),
                              QStringLiteral("Mostra o último atendimento do contato"), QStringLiteral("Fecha janela")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(barra);
        b->setText(textos[i]);
        b->setToolTip(dicas[i]);
        // Tags 1 to 4 feed MostraTerminal's switch: 1 shows the terminal, 2 the contact, 3 the
        // attendance, and 4 (Fechar) falls to default and only hides.
        b->setProperty("tag", i + 1);
        connect(b, &QToolButton::clicked, this, [this, i] { MostraTerminal(i + 1); });
        barra->addWidget(b);
        Botoes[size_t(i)] = b;
    }
    raiz->addWidget(barra);

    // The designed size is at least 353 x 68. It is kept in the two fields because the real height
    // changes while the window grows.
    adjustSize();
    LarguraProjetada = qMax(width(), 353);
    AlturaProjetada = qMax(height(), 68);
    resize(LarguraProjetada, AlturaProjetada);

    tmDisplay.setInterval(500);
    connect(&tmDisplay, &QTimer::timeout, this, &TfrmScreenPop::tmDisplayTimer);
    // Started here, not on show, so the hidden pop-up still polls Qor and can open itself.
    tmDisplay.start();
    tmMostra.setInterval(50);
    connect(&tmMostra, &QTimer::timeout, this, &TfrmScreenPop::tmMostraTimer);
}

void TfrmScreenPop::tmDisplayTimer()
{
    ProtegeTerminal(QStringLiteral("Erro no display do screen pop.\r\nErro: "), [this] { tickDisplay(); });
}

void TfrmScreenPop::tickDisplay()
{
    if (!Qor)
        return;
    // Without the contact editor there is no contact to show.
    const bool contatos = bool(Servicos().Registros.MostraContato);
    Botoes[1]->setEnabled(contatos);
    Botoes[2]->setEnabled(contatos);
    // The flag is cleared before showing, so each request is handled once. MostrarComEfeito
    // returns at once when the window is already visible.
    if (Qor->MostrarPopup) {
        Qor->MostrarPopup = false;
        MostrarComEfeito();
    }
    // A line is copied when it differs from the cache, or on the first pass. Any change clears
    // pintado_, so both lines are written together below.
    for (int l = 0; l < 2; ++l)
        if (!pintado_ || Qor->Display[size_t(l)] != cacheDisplay_[size_t(l)]) {
            cacheDisplay_[size_t(l)] = Qor->Display[size_t(l)];
            pintado_ = false;
        }
    if (!pintado_) {
        mmDisplay1->setPlainText(cacheDisplay_[0] + u'\n' + cacheDisplay_[1]);
        pintado_ = true;
    }
}

QPoint PosicaoScreenPop(const QRect& Area, QSize Projetado)
{
    // Example: an area of 0,0 1920 x 1040 and a size of 353 x 68 give x = 1920 - 353 = 1567 and y
    // = 1040 - 68 - 27 = 945.
    return {Area.x() + Area.width() - Projetado.width(), Area.y() + Area.height() - Projetado.height() - 27};
}

void TfrmScreenPop::MostrarComEfeito()
{
    if (isVisible())
        return;
    // Without a primary screen, a 1024 x 768 area at the origin is assumed.
    const QScreen* tela = QGuiApplication::primaryScreen();
    // The panels of the desktop are left free, as a taskbar would be.
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    const QPoint p = PosicaoScreenPop(area, QSize(LarguraProjetada, AlturaProjetada));
    // The window starts at a tenth of its height at its final top: with AlturaProjetada 68, that
    // is 68 * 10 / 100 = 6 pixels.
    Porcentagem = 10;
    setGeometry(p.x(), p.y(), LarguraProjetada, AlturaProjetada * Porcentagem / 100);
    tmMostra.start();
    // A missing or unreadable ring is said without a box: this runs in a timer.
    ProtegeTerminal(QStringLiteral("Erro ao tocar o som da chamada.\r\nErro: "), [] { TocaSomTabela(SomRing); });
    show();
    raise();
    activateWindow();
}

void TfrmScreenPop::tmMostraTimer()
{
    // From 10, eight ticks (20 to 90) resize by integer percent, for example 68 * 90 / 100 = 61.
    // The ninth reaches 100, stops the timer and sets the exact designed height.
    Porcentagem += 10;
    if (Porcentagem >= 100) {
        tmMostra.stop();
        resize(LarguraProjetada, AlturaProjetada);
    } else {
        resize(LarguraProjetada, AlturaProjetada * Porcentagem / 100);
    }
}

void TfrmScreenPop::MostraTerminal(int Tag)
{
    // Growing stops on any button; only the contact case below resumes it.
    tmMostra.stop();
    bool fecha = true;
    guard(QStringLiteral("Erro ao mostrar contato terminal 2.\r\nErro: "), [&] {
        switch (Tag) {
        case 1:
            RestauraJanelaPrincipal();
            ::MostraTelaTerminal();
            break;
        case 2:
            if (!MostraContatoOuCadastra(EditorContatos(), EditorContatosOcupado())) {
                // It stays open, and goes on growing when it had not finished.
                fecha = false;
                if (Porcentagem < 100)
                    tmMostra.start();
            }
            break;
        case 3: MostraAtendimentoTerminal(EditorContatos()); break;
        default: break;
        }
    });
    // fecha starts true, so the window hides in every case except a contact that was not shown.
    if (fecha)
        hide();
}

TfrmScreenPop* JanelaScreenPop()
{
    return popup().data();
}

void AbreJanelaScreenPop()
{
    guard(QStringLiteral("Erro ao abrir janela screen pop.\r\nErro: "), [] {
        if (!popup()) {
            // Created without a parent, so it is deleted explicitly at quit. The window is the
            // connection's context, so the connection drops if the window goes first.
            popup() = new TfrmScreenPop;
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, popup().data(), [] { delete popup().data(); });
        }
        // One tick now, instead of up to 500 ms later, so a pending open request or new lines show
        // at once.
        popup()->tmDisplayTimer();
    });
}

void FechaJanelaScreenPop()
{
    if (popup() && popup()->isVisible()) {
        // Growth stops too, so the hidden window is not resized any further.
        popup()->tmMostra.stop();
        popup()->hide();
    }
}
