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
    const QColor cores[] = {Qt::gray, Qt::blue, QColor(0, 128, 0)};
    QPalette p = rotulo->palette();
    p.setColor(QPalette::WindowText, cores[cor]);
    rotulo->setPalette(p);
}

TEnlaceComunicacao& enlacePrograma()
{
    static TEnlaceComunicacao enlace;
    return enlace;
}

// The receive window stays between showings until a sending frees it.
QPointer<TfrmEnviaProgs>& janelaRecebimento()
{
    static QPointer<TfrmEnviaProgs> janela;
    return janela;
}

}

TfrmEnviaProgs::TfrmEnviaProgs(TEnlaceProgramacao& Enlace, QWidget* parent) : QDialog(parent), Envio(Enlace)
{
    setWindowTitle(QStringLiteral("Enviar Programações"));
    auto grupo = [this](const QString& titulo, QLabel*& rotulo, QProgressBar*& barra, QLabel*& total,
                        QLabel*& tempo) {
        auto* g = new QGroupBox(titulo, this);
        rotulo = new QLabel(g);
        barra = new QProgressBar(g);
        barra->setTextVisible(false);
        total = new QLabel(g);
        tempo = new QLabel(g);
        auto* l = new QGridLayout(g);
        l->addWidget(rotulo, 0, 0, 1, 2);
        l->addWidget(barra, 1, 0, 1, 2);
        l->addWidget(total, 2, 0);
        l->addWidget(tempo, 2, 1, Qt::AlignRight);
        return g;
    };
    QGroupBox* envio = grupo(QStringLiteral(" Envio "), lbEnvio, pbEnvio, lbTotalEnviado, lbTempoEnvio);
    QGroupBox* recebimento = grupo(QStringLiteral(" Recebimento "), lbRecebimento, pbRecebimento, lbTotalRecebido,
                                   lbTempoRecebimento);
    lbTempoTotal = new QLabel(this);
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
}

void TfrmEnviaProgs::mostra()
{
    const TEstadoEnvio& e = Envio.Estado;
    lbEnvio->setText(e.RotuloEnvio);
    pinta(lbEnvio, e.CorEnvio);
    for (QWidget* w : {static_cast<QWidget*>(lbEnvio), static_cast<QWidget*>(lbTotalEnviado),
                       static_cast<QWidget*>(lbTempoEnvio)})
        w->setEnabled(e.EnvioAtivo);
    pbEnvio->setMaximum(std::max(e.MaximoEnvio, 0));
    pbEnvio->setValue(std::clamp(e.PosicaoEnvio, 0, pbEnvio->maximum()));
    lbTotalEnviado->setText(e.TotalEnviado);
    lbTempoEnvio->setText(e.TempoEnvio);

    lbRecebimento->setText(e.RotuloRecebimento);
    pinta(lbRecebimento, e.CorRecebimento);
    for (QWidget* w : {static_cast<QWidget*>(lbRecebimento), static_cast<QWidget*>(lbTotalRecebido),
                       static_cast<QWidget*>(lbTempoRecebimento)})
        w->setEnabled(e.RecebimentoAtivo);
    pbRecebimento->setMaximum(std::max(e.MaximoRecebimento, 0));
    pbRecebimento->setValue(std::clamp(e.PosicaoRecebimento, 0, pbRecebimento->maximum()));
    lbTotalRecebido->setText(e.TotalRecebido);
    lbTempoRecebimento->setText(e.TempoRecebimento);

    lbTempoTotal->setText(e.TempoTotal);
    btnOk->setEnabled(e.OkHabilitado);
    btnCancelar->setEnabled(e.CancelarHabilitado);
    if (e.FocoOk && btnOk->isEnabled())
        btnOk->setFocus();
}

void TfrmEnviaProgs::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        Envio.Inicia(Modo);
}

void TfrmEnviaProgs::btnCancelarClick()
{
    Envio.Cancela();
    reject();
}

void TfrmEnviaProgs::done(int r)
{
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
    delete janelaRecebimento();
    TfrmEnviaProgs janela(enlacePrograma());
    janela.Modo = TEnvioProgramacoes::ModoEnvio;
    janela.exec();
}

void AbreRecebimentoProgramacoes()
{
    QPointer<TfrmEnviaProgs>& janela = janelaRecebimento();
    if (!janela)
        janela = new TfrmEnviaProgs(enlacePrograma());
    janela->Modo = TEnvioProgramacoes::ModoRecebimento;
    janela->show();
}
