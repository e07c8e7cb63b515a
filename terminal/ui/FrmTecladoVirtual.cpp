/*
 * Implements the floating virtual keypad and its single instance. Digit buttons built by
 * MontaTeclado call Tecla, which appends the digit to the field up to its maximum length and sends
 * the key to the terminal without dialing. Discar sends with the dial flag. tmDiscagem runs only
 * while the keypad is shown and calls EnviaTecladoOcioso every IntervaloTecladoOcioso. The
 * instance is held in a QPointer; it is created and centred on the primary screen when first shown
 * and deleted when the application quits.
 */
#include "terminal/ui/FrmTecladoVirtual.h"
#include "core/app/Servicos.h"
#include "platform/ErrorGuard.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/ui/FiltroDiscagem.h"
#include "terminal/ui/FrmTerminal.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

QPointer<TfrmTecladoVirtual>& teclado()
{
    static QPointer<TfrmTecladoVirtual> t;
    return t;
}

} // namespace

TfrmTecladoVirtual::TfrmTecladoVirtual(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmTecladoVirtual"));
    setWindowTitle(QStringLiteral("Teclado Virtual"));
    auto* g = new QGridLayout(this);
    eDiscar = MontaTeclado(g, this, [this](QChar c) { Tecla(c); });
    // Makes a button, connects its click to acao and places it in the given grid cell.
    const auto botao = [this, g](const QString& texto, int linha, int coluna, auto acao) {
        auto* b = new QPushButton(texto, this);
        connect(b, &QPushButton::clicked, this, acao);
        g->addWidget(b, linha, coluna);
        return b;
    };
    btnDiscar = botao(QStringLiteral("&Discar"), 5, 0, [] { EnviaTeclaTerminal(QChar(), true); });
    // Flash sends '/' without dialing, then gives focus back to the field so that typed digits
    // still land there.
    btnFlash = botao(QStringLiteral("&Flash"), 5, 1, [this] { EnviaTeclaTerminal(u'/', false); eDiscar->setFocus(); });
    botao(QStringLiteral("&Agenda"), 5, 2, [] {
        if (Servicos().Registros.MostraAgenda)
            Servicos().Registros.MostraAgenda();
    });
    botao(QStringLiteral("&Terminal"), 6, 0, [] { MostraTelaTerminal(); });
    botao(QStringLiteral("&Sair"), 6, 2, [this] { close(); });
    tmDiscagem.setInterval(IntervaloTecladoOcioso);
    connect(&tmDiscagem, &QTimer::timeout, this, [] { EnviaTecladoOcioso(); });
}

void TfrmTecladoVirtual::Tecla(QChar c)
{
    // Keys past maxLength are not shown in the field but are still sent.
    if (eDiscar->text().size() < eDiscar->maxLength())
        eDiscar->setText(eDiscar->text() + c);
    // On hook the buffer takes nothing: the digit only shows.
    EnviaTeclaTerminal(c, false);
}

void TfrmTecladoVirtual::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each showing starts with an empty field and a running idle timer, matching what done clears
    // and stops.
    eDiscar->clear();
    eDiscar->setFocus();
    tmDiscagem.start();
}

void TfrmTecladoVirtual::done(int r)
{
    tmDiscagem.stop();
    eDiscar->clear();
    QDialog::done(r);
}

TfrmTecladoVirtual* JanelaTecladoVirtual()
{
    return teclado().data();
}

void MostraTelaTecladoVirtual()
{
    guard(QStringLiteral("Erro ao mostrar teclado virtual.\r\nErro: "), [] {
        if (!teclado()) {
            teclado() = new TfrmTecladoVirtual;
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, teclado().data(),
                             [] { delete teclado().data(); });
            if (QScreen* s = QGuiApplication::primaryScreen()) {
                teclado()->adjustSize();
                // Centred only at creation; later showings keep the keypad wherever the operator
                // moved it.
                teclado()->move(s->availableGeometry().center() - teclado()->rect().center());
            }
        }
        teclado()->show();
        teclado()->raise();
        teclado()->activateWindow();
    });
}

void FechaTelaTecladoVirtual()
{
    if (teclado() && teclado()->isVisible())
        teclado()->close();
}
