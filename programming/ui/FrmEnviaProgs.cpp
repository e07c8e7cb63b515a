/*
 * Shows the progress of sending or receiving programming through a TEnvioProgramacoes object. The
 * window only redraws Envio.Estado each time Envio emits Atualizado, and it forwards start, cancel
 * and close to Envio. A show triggered by code starts the transfer in Modo, and both done and
 * closeEvent call Fecha. Both entry points share a single static link object. The sending dialog
 * is a stack object freed when exec returns, while the receive window is kept behind a guarded
 * pointer and reused; a send deletes that kept window first.
 */
#include "programming/ui/FrmEnviaProgs.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void pinta(QLabel* rotulo, TEstadoEnvio::Cor cor)
{
    // cor indexes this array directly, so its value must be 0, 1 or 2: gray, blue or dark green.
    const QColor cores[] = {Qt::gray, Qt::blue, QColor(0, 128, 0)};
    QPalette p = rotulo->palette();
    p.setColor(QPalette::WindowText, cores[cor]);
    rotulo->setPalette(p);
}

TEnlaceComunicacao& enlacePrograma()
{
    // A function-local static, created on first use and shared by every window opened by the two
    // entry points below.
    static TEnlaceComunicacao enlace;
    return enlace;
}

// The receive window stays between showings until a sending frees it.
QPointer<TfrmEnviaProgs>& janelaRecebimento()
{
    // A QPointer becomes null when its window is destroyed, so a deleted receive window is simply
    // remade on the next opening.
    static QPointer<TfrmEnviaProgs> janela;
    return janela;
}

}

TfrmEnviaProgs::TfrmEnviaProgs(TEnlaceProgramacao& Enlace, QWidget* parent) : QDialog(parent), Envio(Enlace)
{
    setWindowTitle(QStringLiteral("Enviar Programações"));
    // Each label is as wide as the longest text it takes, so the window keeps
    // its size while the texts change.
    const auto largura = [](QLabel* rotulo, const QStringList& textos) {
        int maior = 0;
        for (const QString& t : textos)
            maior = std::max(maior, rotulo->fontMetrics().horizontalAdvance(t));
        rotulo->setMinimumWidth(maior + 2);
    };
    // Builds one group box holding a status label, a bar, a total and a time. Each label is given
    // room for the widest text it can show.
    auto grupo = [&](const QString& titulo, QLabel*& rotulo, QProgressBar*& barra, QLabel*& total, QLabel*& tempo,
                     const QStringList& rotulos, const QString& totalMaior) {
        auto* g = new QGroupBox(titulo, this);
        rotulo = new QLabel(g);
        largura(rotulo, rotulos);
        barra = new QProgressBar(g);
        barra->setTextVisible(false);
        // A range of 0..1 with value 0 keeps the bar empty until mostra sets the real counts.
        barra->setRange(0, 1);
        barra->setValue(0);
        total = new QLabel(g);
        largura(total, {totalMaior});
        tempo = new QLabel(g);
        largura(tempo, {QStringLiteral("000:00s")});
        auto* l = new QGridLayout(g);
        l->addWidget(rotulo, 0, 0, 1, 2);
        l->addWidget(barra, 1, 0, 1, 2);
        l->addWidget(total, 2, 0);
        l->addWidget(tempo, 2, 1, Qt::AlignRight);
        return g;
    };
    QGroupBox* envio = grupo(QStringLiteral(" Envio "), lbEnvio, pbEnvio, lbTotalEnviado, lbTempoEnvio,
                             {QStringLiteral("Enviar Programações"), QStringLiteral("Enviando Programações ..."),
                              QStringLiteral("Programações Enviadas !"), QStringLiteral("Falha no Envio !")},
                             QStringLiteral("Total Enviado: 000 de 000"));
    QGroupBox* recebimento = grupo(QStringLiteral(" Recebimento "), lbRecebimento, pbRecebimento, lbTotalRecebido,
                                   lbTempoRecebimento,
                                   {QStringLiteral("Receber Programações"), QStringLiteral("Recebendo Programações ..."),
                                    QStringLiteral("Recebendo Programações novamente ..."),
                                    QStringLiteral("Programações Recebidas !"), QStringLiteral("Programações Incompletas !"),
                                    RotuloRecebimentoEnvio::NaoRealizado,
                                    RotuloRecebimentoEnvio::Manual},
                                   QStringLiteral("Total Recebido: 000 de 000, 000 perdido(s)"));
    lbTempoTotal = new QLabel(this);
    largura(lbTempoTotal, {QStringLiteral("000:00s")});
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbTempoTotal);
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(envio);
    layout->addWidget(recebimento);
    layout->addLayout(botoes);

    connect(&Envio, &TEnvioProgramacoes::Atualizado, this, &TfrmEnviaProgs::mostra);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmEnviaProgs::btnCancelarClick);
    mostra();
    // Freezes the window at its first laid-out size, at least 360 pixels wide. Together with the
    // label minimum widths, this stops changing texts from resizing it.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

namespace {

// A bar at Posicao of Maximo; a bar with nothing to count stays empty (an
// empty range would show Qt's busy bar).
void mostraBarra(QProgressBar* barra, int Maximo, int Posicao)
{
    barra->setRange(0, std::max(Maximo, 1));
    // Clamping keeps a position past the end inside the bar. For example, Maximo 3 and Posicao 5
    // shows 3, and Maximo 0 gives range 0..1 with value 0.
    barra->setValue(std::clamp(Posicao, 0, barra->maximum()));
}

}

void TfrmEnviaProgs::mostra()
{
    const TEstadoEnvio& e = Envio.Estado;
    lbEnvio->setText(e.RotuloEnvio);
    pinta(lbEnvio, e.CorEnvio);
    for (QWidget* w : {static_cast<QWidget*>(lbEnvio), static_cast<QWidget*>(lbTotalEnviado),
                       static_cast<QWidget*>(lbTempoEnvio)})
        w->setEnabled(e.EnvioAtivo);
    mostraBarra(pbEnvio, e.MaximoEnvio, e.PosicaoEnvio);
    lbTotalEnviado->setText(e.TotalEnviado);
    lbTempoEnvio->setText(e.TempoEnvio);

    lbRecebimento->setText(e.RotuloRecebimento);
    pinta(lbRecebimento, e.CorRecebimento);
    for (QWidget* w : {static_cast<QWidget*>(lbRecebimento), static_cast<QWidget*>(lbTotalRecebido),
                       static_cast<QWidget*>(lbTempoRecebimento)})
        w->setEnabled(e.RecebimentoAtivo);
    mostraBarra(pbRecebimento, e.MaximoRecebimento, e.PosicaoRecebimento);
    lbTotalRecebido->setText(e.TotalRecebido);
    lbTempoRecebimento->setText(e.TempoRecebimento);

    lbTempoTotal->setText(e.TempoTotal);
    btnOk->setEnabled(e.OkHabilitado);
    btnCancelar->setEnabled(e.CancelarHabilitado);
    // Focus moves to OK only when the state asks for it and the button is enabled, so focus never
    // lands on a disabled button.
    if (e.FocoOk && btnOk->isEnabled())
        btnOk->setFocus();
}

void TfrmEnviaProgs::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as restoring a minimised window,
    // so those do not restart the transfer. Every show() issued by code starts Envio again in the
    // current Modo.
    if (!e->spontaneous())
        Envio.Inicia(Modo);
}

void TfrmEnviaProgs::btnCancelarClick()
{
    // Cancels before closing. reject goes through done, so Fecha also runs afterwards.
    Envio.Cancela();
    reject();
}

void TfrmEnviaProgs::done(int r)
{
    // done covers OK, Cancelar and Esc, so every way of finishing the dialog calls Fecha before
    // the base class closes it.
    Envio.Fecha();
    QDialog::done(r);
}

void TfrmEnviaProgs::closeEvent(QCloseEvent* e)
{
    Envio.Fecha();
    QDialog::closeEvent(e);
}

void AbreEnvioProgramacoes()
{
    // Destroys a kept receive window before sending; deleting a null pointer does nothing.
    delete janelaRecebimento();
    // A stack dialog: exec blocks until the window closes, and the window is freed on return.
    TfrmEnviaProgs janela(enlacePrograma());
    janela.Modo = TEnvioProgramacoes::ModoEnvio;
    janela.exec();
}

void AbreRecebimentoProgramacoes()
{
    QPointer<TfrmEnviaProgs>& janela = janelaRecebimento();
    // No delete-on-close is set, so the window survives being closed and is reused until a send
    // deletes it.
    if (!janela)
        janela = new TfrmEnviaProgs(enlacePrograma());
    // Modo is set on every call before show, so the showEvent it triggers starts a receive.
    janela->Modo = TEnvioProgramacoes::ModoRecebimento;
    janela->show();
}
