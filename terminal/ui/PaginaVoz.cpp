/*
 * Builds the options page for call recording. It has checkboxes for which kinds of call are
 * recorded and whether they are kept as files, a maximum duration, and a quality list with a size
 * label and a button that opens the volume window. It also has a voice mail group, which is
 * disabled. Carrega and Salva copy TRConfVoz to and from the widgets. atualizaTamanho rewrites the
 * size label from Opcoes::TamanhoGravacao for the current quality; it runs on load and whenever
 * the user picks a quality. RegistraPaginaVoz registers the page at order 50 with no apply step,
 * so saving only stores the values.
 */
#include "terminal/ui/PaginaVoz.h"

#include "core/app/Opcoes.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/ui/LinhaFormulario.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "terminal/ui/FrmVolume.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TPaginaVoz::TPaginaVoz(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsVoz"));
    auto* f = new QFormLayout(this);
    ckbGEfetuadas = CaixaOpcao(this, QStringLiteral("ckbGEfetuadas"), QStringLiteral("Efetuadas"));
    ckbGRecebidas = CaixaOpcao(this, QStringLiteral("ckbGRecebidas"), QStringLiteral("Recebidas"));
    ckbGInternas = CaixaOpcao(this, QStringLiteral("ckbGInternas"), QStringLiteral("Internas"));
    ckbGConsultas = CaixaOpcao(this, QStringLiteral("ckbGConsultas"), QStringLiteral("Consultas"));
    // The box is hidden and disabled but still loaded and saved, so the stored SalvarConsultas
    // passes through the page unchanged.
    ckbGConsultas->setVisible(false);
    ckbGConsultas->setEnabled(false);
    ckbGravarArquivo = CaixaOpcao(this, QStringLiteral("ckbGravarArquivo"), QStringLiteral("Gravar em arquivo"));
    speDuracao = SpinOpcao(this, QStringLiteral("speDuracao"), 0, 10000, 10);
    cmbQualidade = ListaOpcao(this, QStringLiteral("cmbQualidade"),
                              {QStringLiteral("Baixa"), QStringLiteral("Média"), QStringLiteral("Normal"),
                               QStringLiteral("Alta")});
    lbTamanho = new QLabel(this);
    lbTamanho->setObjectName(QStringLiteral("lbTamanho"));
    btnConfigurar = new QPushButton(QStringLiteral("Configurar &Som"), this);
    // The voice mail is not offered: its group, labels included, is disabled.
    gbVoiceMail = new QGroupBox(QStringLiteral(" Voice Mail "), this);
    gbVoiceMail->setObjectName(QStringLiteral("gbVoiceMail"));
    // Disabling the group disables all of its children. The voice mail values are still
    // round-tripped by Carrega and Salva.
    gbVoiceMail->setEnabled(false);
    ckbVoiceMail = CaixaOpcao(gbVoiceMail, QStringLiteral("ckbVoiceMail"), QStringLiteral("Ativar Voice Mail."));
    speToques = SpinOpcao(gbVoiceMail, QStringLiteral("speToques"), 1, 9);
    speDuracaoVM = SpinOpcao(gbVoiceMail, QStringLiteral("speDuracaoVM"), 5, 100);
    auto* fvm = new QVBoxLayout(gbVoiceMail);
    fvm->addWidget(ckbVoiceMail);
    fvm->addWidget(LinhaFormulario(gbVoiceMail, {RotuloOpcao(QStringLiteral("Desviar chamada para Voice Mail após")),
                                                 speToques, RotuloOpcao(QStringLiteral("toques."))}));
    fvm->addWidget(LinhaFormulario(gbVoiceMail, {RotuloOpcao(QStringLiteral("Gravar no máximo")), speDuracaoVM,
                                                 RotuloOpcao(QStringLiteral(" segundos."))}));
    f->addRow(LinhaFormulario(this, {ckbGEfetuadas, ckbGRecebidas, ckbGInternas, ckbGConsultas, ckbGravarArquivo}));
    f->addRow(LinhaFormulario(
        this, {RotuloOpcao(QStringLiteral("Gravar no máximo")), speDuracao, RotuloOpcao(QStringLiteral(" segs"))}));
    f->addRow(QStringLiteral("Qualidade:"), LinhaFormulario(this, {cmbQualidade, lbTamanho, btnConfigurar}));
    f->addRow(gbVoiceMail);
    // QComboBox::activated fires only on a user choice, not on setCurrentIndex. That is why
    // Carrega calls atualizaTamanho itself. Choosing index 2 ("Normal") or 3 ("Alta") also shows
    // the quality warning.
    connect(cmbQualidade, &QComboBox::activated, this, [this](int i) {
        atualizaTamanho();
        if (i == 2 || i == 3)
            Mensagens().warn(Opcoes::AvisoQualidade);
    });
    connect(btnConfigurar, &QPushButton::clicked, this, [] { MostraTelaVolume(); });
}

void TPaginaVoz::Carrega(const TRConfVoz& z)
{
    ckbGEfetuadas->setChecked(z.SalvarSaintes);
    ckbGRecebidas->setChecked(z.SalvarEntrantes);
    ckbGInternas->setChecked(z.SalvarInternas);
    ckbGConsultas->setChecked(z.SalvarConsultas);
    ckbGravarArquivo->setChecked(z.SalvarArquivos);
    speDuracao->setValue(z.Duracao);
    // The stored quality is clamped to the four entries: 7 shows "Alta" and -1 shows "Baixa".
    cmbQualidade->setCurrentIndex(qBound(0, z.Qualidade, 3));
    atualizaTamanho();
    ckbVoiceMail->setChecked(z.VoiceMail);
    speToques->setValue(z.Toques);
    speDuracaoVM->setValue(z.DuracaoVM);
}

void TPaginaVoz::Salva(TRConfVoz& z) const
{
    z.SalvarSaintes = ckbGEfetuadas->isChecked();
    z.SalvarEntrantes = ckbGRecebidas->isChecked();
    z.SalvarInternas = ckbGInternas->isChecked();
    z.SalvarConsultas = ckbGConsultas->isChecked();
    z.SalvarArquivos = ckbGravarArquivo->isChecked();
    z.Duracao = speDuracao->value();
    // currentIndex is -1 only when nothing is selected; that case stores 0.
    z.Qualidade = qMax(0, cmbQualidade->currentIndex());
    z.VoiceMail = ckbVoiceMail->isChecked();
    z.Toques = speToques->value();
    z.DuracaoVM = speDuracaoVM->value();
}

void TPaginaVoz::atualizaTamanho()
{
    // The label always follows the combo's current index, so it must be refreshed after every
    // change of index.
    lbTamanho->setText(Opcoes::TamanhoGravacao(cmbQualidade->currentIndex()));
}

// There is no Aplica callback, so storing the page changes only Vek->ConfVoz.
void RegistraPaginaVoz()
{
    TPaginaOpcoes p;
    p.Titulo = QStringLiteral("Voz");
    p.Ordem = 50;
    p.Cria = [] { return new TPaginaVoz; };
    p.Carrega = [](QWidget* w) { static_cast<TPaginaVoz*>(w)->Carrega(Vek->ConfVoz); };
    p.Salva = [](QWidget* w) { static_cast<TPaginaVoz*>(w)->Salva(Vek->ConfVoz); };
    RegistroPrincipal().Pagina(std::move(p));
}
