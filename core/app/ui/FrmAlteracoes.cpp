/*
 * Shows this version's change list in a modal dialog, read from "alteracoes.txt" in the program
 * folder. A link and a button open the full history page through the update checker's AbreUrl, but
 * only when a valid address for it is known. MostraAlteracoes is the entry point. At start-up it
 * waits two seconds, then retries every half second until no modal box is open. Otherwise it opens
 * the dialog only when the file exists and loads. The "show at start" box mirrors
 * Vek->MostrarAlteracoes: it is read when the dialog is shown and written back in done only when
 * it changed.
 */
#include "FrmAlteracoes.h"

#include "core/app/Atualizacoes.h"
#include "core/app/ui/FrmVEK.h"
#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

TfrmAlteracoes::TfrmAlteracoes(QWidget* parent, const TAtualizacoes* Atualizacoes)
    : QDialog(parent), atualizacoes_(Atualizacoes)
{
    setObjectName(QStringLiteral("frmAlteracoes"));
    setWindowTitle(QStringLiteral("O que mudou?"));
    lbTexto = new QLabel(QStringLiteral("Veja abaixo uma lista com as alterações que foram realizadas para a nova versão, "
                                        "para ver a lista completa "),
                         this);
    lbTexto->setWordWrap(true);
    lbLink = new QLabel(QStringLiteral("<a href='#'>clique aqui.</a>"), this);
    lbLink->setObjectName(QStringLiteral("lbLink"));
    memAlteracoes = new QPlainTextEdit(this);
    memAlteracoes->setObjectName(QStringLiteral("memAlteracoes"));
    memAlteracoes->setReadOnly(true);
    memAlteracoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ckbMostrar = new QCheckBox(QStringLiteral("Mostrar ao iniciar.  Essa opção está disponível no menu Ajuda."), this);
    ckbMostrar->setObjectName(QStringLiteral("ckbMostrar"));
    ckbMostrar->setChecked(true);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnListaCompleta = new QPushButton(QStringLiteral("Lista Completa"), this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(lbTexto, 1);
    topo->addWidget(lbLink);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(ckbMostrar, 1);
    baixo->addWidget(btnListaCompleta);
    baixo->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(memAlteracoes, 1);
    layout->addLayout(baixo);
    resize(560, 420);
    // With no address, both the link and the button are disabled, and the label loses its anchor
    // markup so it reads as plain text.
    const bool temEndereco = !getEnderecoHTML(atualizacoes_).isEmpty();
    lbLink->setEnabled(temEndereco);
    if (!temEndereco)
        lbLink->setText(QStringLiteral("clique aqui."));
    btnListaCompleta->setEnabled(temEndereco);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnListaCompleta, &QPushButton::clicked, this, &TfrmAlteracoes::abreListaCompleta);
    // The signal carries the href ("#"), which is ignored; the lambda drops it.
    connect(lbLink, &QLabel::linkActivated, this, [this] { abreListaCompleta(); });
}

QString TfrmAlteracoes::ArquivoAlteracoes()
{
    return PastaPrograma() + QStringLiteral("alteracoes.txt");
}

QString TfrmAlteracoes::getEnderecoHTML(const TAtualizacoes* Atualizacoes)
{
    if (!Atualizacoes)
        return {};
    const QString endereco = TAtualizacoes::EnderecoHistorico(Atualizacoes->EnderecoPagina);
    // ValidaEndereco answers with an error text, so an empty answer means the address passed and
    // is returned; any error yields an empty string.
    return TAtualizacoes::ValidaEndereco(endereco).isEmpty() ? endereco : QString();
}

void TfrmAlteracoes::abreListaCompleta()
{
    const QString endereco = getEnderecoHTML(atualizacoes_);
    // A non-empty address implies atualizacoes_ was not null in getEnderecoHTML. The dialog closes
    // whether or not a page was opened.
    if (!endereco.isEmpty() && atualizacoes_->AbreUrl)
        atualizacoes_->AbreUrl(QUrl(endereco));
    accept();
}

bool TfrmAlteracoes::TextoCarregado()
{
    // The two throws carry their reason into guard's message after the prefix; the bool is guard's
    // answer, which MostraAlteracoes uses to decide whether to show the dialog.
    return guard(QStringLiteral("Erro no tutorial VEK.\r\nErro: "), [this] {
        QFile arquivo(ArquivoAlteracoes());
        if (!arquivo.exists())
            throw VekError(QStringLiteral("O arquivo \"%1\" não existe.").arg(arquivo.fileName()));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw VekError(arquivo.errorString());
        memAlteracoes->setPlainText(QString::fromUtf8(arquivo.readAll()));
    });
}

void TfrmAlteracoes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The stored choice overrides the constructor's default of checked; without Vek the box stays
    // checked.
    if (Vek)
        ckbMostrar->setChecked(Vek->MostrarAlteracoes);
}

void TfrmAlteracoes::done(int resultado)
{
    // done runs for OK, "Lista Completa" (through accept) and Esc or close (reject), so the choice
    // is kept whichever way the box ends. Settings are written only when it changed.
    if (Vek && Vek->MostrarAlteracoes != ckbMostrar->isChecked()) {
        Vek->MostrarAlteracoes = ckbMostrar->isChecked();
        Vek->SalvaConfiguracoes();
    }
    QDialog::done(resultado);
}

namespace {

void MostraAlteracoesQuandoLivre()
{
    if (QApplication::activeModalWidget()) {
        // A box is still open: try again in 500 ms, for as long as it takes.
        QTimer::singleShot(500, [] { MostraAlteracoesQuandoLivre(); });
        return;
    }
    MostraAlteracoes(false);
}

} // namespace

void MostraAlteracoes(bool Inicial)
{
    if (Inicial) {
        // Once the start-up is over, and alone: after the logon and any box.
        QTimer::singleShot(2000, [] { MostraAlteracoesQuandoLivre(); });
        return;
    }
    // A missing file shows nothing.
    if (!QFile::exists(TfrmAlteracoes::ArquivoAlteracoes()))
        return;
    // Without a main window there is no parent and no update checker, so the full-list button and
    // link are disabled.
    TfrmAlteracoes janela(frmVEK, frmVEK ? frmVEK->Atualizacoes() : nullptr);
    if (janela.TextoCarregado())
        janela.exec();
}
