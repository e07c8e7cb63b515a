/*
 * Builds the messaging settings dialog and moves values between its controls and two stores: the
 * messaging settings (Kiv) and the network settings (ConfigRede). Carrega fills the controls each
 * time the dialog is shown and when Cancelar is pressed, and Grava writes them back on OK. The
 * font picked with Mensagens lives only in the Fonte member until OK stores it. A changed UDP port
 * is applied by stopping the active link, storing the port and starting the link again.
 * MostraConfiguracoesKiv keeps one dialog and shows it again on later calls.
 */
#include "FrmConfiguracoes.h"

#include "core/app/ui/LinhaFormulario.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/LigacaoMensagens.h"
#include "messaging/ui/FonteMensagem.h"
#include "platform/ErrorGuard.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A spin box keeps its value inside this range, so Grava only ever stores numbers within it.
QSpinBox* numeroConfiguracao(QWidget* pai, const QString& nome, int minimo, int maximo)
{
    auto* s = new QSpinBox(pai);
    s->setObjectName(nome);
    s->setRange(minimo, maximo);
    return s;
}

// The 15 used for the address fields is the length of the longest dotted IPv4 address,
// 255.255.255.255.
QLineEdit* textoConfiguracao(QWidget* pai, const QString& nome, int maximo)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    LimitaDigitacao(e, maximo);
    return e;
}

QPushButton* botaoConfiguracao(QWidget* pai, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setToolTip(dica);
    return b;
}

} // namespace

TfrmConfiguracoes::TfrmConfiguracoes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfiguracoes"));
    setWindowTitle(QStringLiteral("Configurações"));
    pgcConfiguracoes = new QTabWidget(this);

    // Created without a parent: addTab below makes the tab widget its parent.
    tsGerais = new QWidget;
    // Any length: the station record carries the first 32 characters.
    eApelido = new QLineEdit(tsGerais);
    eApelido->setObjectName(QStringLiteral("eApelido"));
    ckbPopupTela = new QCheckBox(QStringLiteral("Exibir Tela Pop-up"), tsGerais);
    ckbPopupTela->setObjectName(QStringLiteral("ckbPopupTela"));
    ckbSons = new QCheckBox(QStringLiteral("Reproduzir Sons"), tsGerais);
    ckbSons->setObjectName(QStringLiteral("ckbSons"));
    // Disabled, so Grava writes back the value Carrega loaded unchanged.
    ckbSons->setEnabled(false);
    // Refresh time in seconds, 30 to 90; it is stored as seconds times 1000, so 45 becomes 45000.
    speAtualizacao = numeroConfiguracao(tsGerais, QStringLiteral("speAtualizacao"), 30, 90);
    btnMensagens = botaoConfiguracao(tsGerais, QStringLiteral("&Mensagens"), QString());
    auto* gerais = new QFormLayout(tsGerais);
    gerais->addRow(QStringLiteral("Apelido:"), eApelido);
    gerais->addRow(ckbPopupTela);
    gerais->addRow(ckbSons);
    gerais->addRow(QStringLiteral("Atualização dos Usuários:"),
                   LinhaFormulario(tsGerais, {speAtualizacao, new QLabel(QStringLiteral("segundos"), tsGerais)}));
    gerais->addRow(btnMensagens);
    pgcConfiguracoes->addTab(tsGerais, QStringLiteral("Gerais"));

    tsRede = new QWidget;
    eIpMaquina = textoConfiguracao(tsRede, QStringLiteral("eIpMaquina"), 15);
    spePortaUDP = numeroConfiguracao(tsRede, QStringLiteral("spePortaUDP"), 1, 65535);
    spePortaShocket = numeroConfiguracao(tsRede, QStringLiteral("spePortaShocket"), 1, 65535);
    btnPadrao = botaoConfiguracao(tsRede, QStringLiteral("Padrão"), QString());
    eIPBroadCast = textoConfiguracao(tsRede, QStringLiteral("eIPBroadCast"), 15);
    // Grava stores this value times 100 and Carrega divides by 100, so 3 is stored as 300 and a
    // stored 250 shows as 2.
    speTimeOut = numeroConfiguracao(tsRede, QStringLiteral("speTimeOut"), 1, 9);
    ckbForcarBroadCast = new QCheckBox(QStringLiteral("Forçar BroadCast"), tsRede);
    ckbForcarBroadCast->setObjectName(QStringLiteral("ckbForcarBroadCast"));
    auto* rede = new QFormLayout(tsRede);
    rede->addRow(QStringLiteral("Endereco IP:"), eIpMaquina);
    rede->addRow(QStringLiteral("Porta UDP:"), spePortaUDP);
    rede->addRow(QStringLiteral("Porta Shocket:"), LinhaFormulario(tsRede, {spePortaShocket, btnPadrao}));
    rede->addRow(QStringLiteral("Endereço de BroadCast: "), eIPBroadCast);
    rede->addRow(QStringLiteral("Tempo de Espera(TimeOut):"),
                 LinhaFormulario(tsRede, {speTimeOut, new QLabel(QStringLiteral("segundos"), tsRede)}));
    rede->addRow(ckbForcarBroadCast);
    pgcConfiguracoes->addTab(tsRede, QStringLiteral("Rede"));

    btnOK = botaoConfiguracao(this, QStringLiteral("&OK"), QStringLiteral("Confirmação dos dados "));
    btnCancelar = botaoConfiguracao(this, QStringLiteral("&Cancelar"), QStringLiteral("Cancela os dados"));
    btnFechar = botaoConfiguracao(this, QStringLiteral("&Fechar"), QStringLiteral("Fecha a tela de configurações"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcConfiguracoes, 1);
    layout->addLayout(botoes);

    // Only the controls change to the default ports; nothing is stored until OK.
    connect(btnPadrao, &QPushButton::clicked, this, [this] {
        spePortaUDP->setValue(5378);
        spePortaShocket->setValue(51);
    });
    connect(btnMensagens, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont escolhida = QFontDialog::getFont(&ok, FonteQt(Fonte), this);
        // Cancelling the font dialog resets Fonte to the stored font, which also discards an
        // earlier unsaved pick made in this dialog.
        Fonte = ok ? FonteMensagem(escolhida, Fonte) : Kiv().Fonte;
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Grava();
        close();
    });
    // Reloads the stored values into the controls and leaves the dialog open.
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmConfiguracoes::Carrega);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmConfiguracoes::showEvent(QShowEvent* event)
{
    Carrega();
    // The network tab is hidden on every show: its controls are still filled here and written back
    // by Grava, holding the values they were loaded with.
    pgcConfiguracoes->setTabVisible(pgcConfiguracoes->indexOf(tsRede), false);
    pgcConfiguracoes->setCurrentWidget(tsGerais);
    QDialog::showEvent(event);
}

void TfrmConfiguracoes::Carrega()
{
    const TRKiv& k = Kiv();
    const TConfigRede& rede = ConfigRede();
    eApelido->setText(k.ApelidoCliente);
    ckbPopupTela->setChecked(k.MostrarPopup);
    ckbSons->setChecked(k.ReproduzirSons);
    // Integer division, and setValue keeps the value in the 30 to 90 range: a stored 45500 shows
    // 45 and becomes 45000 on OK, and a stored 10000 shows as 30.
    speAtualizacao->setValue(k.TempoAtualizacao / 1000);
    eIpMaquina->setText(rede.IPComputador);
    spePortaUDP->setValue(rede.PortaUDP);
    spePortaShocket->setValue(k.PortaShocket);
    eIPBroadCast->setText(rede.IPBroadCast);
    speTimeOut->setValue(rede.TimeOutUDP / 100);
    ckbForcarBroadCast->setChecked(rede.ForcarBroadCast);
    Fonte = k.Fonte;
}

void TfrmConfiguracoes::Grava()
{
    TRKiv& k = Kiv();
    TConfigRede& rede = ConfigRede();
    k.ApelidoCliente = eApelido->text();
    k.MostrarPopup = ckbPopupTela->isChecked();
    k.ReproduzirSons = ckbSons->isChecked();
    k.TempoAtualizacao = speAtualizacao->value() * 1000;
    rede.IPComputador = eIpMaquina->text();
    k.PortaShocket = spePortaShocket->value();
    rede.IPBroadCast = eIPBroadCast->text();
    rede.ForcarBroadCast = ckbForcarBroadCast->isChecked();
    rede.TimeOutUDP = speTimeOut->value() * 100;
    k.Fonte = Fonte;
    // The name is cut to 32 characters whichever way Fonte was set: loaded, picked or reset.
    k.Fonte.Nome = k.Fonte.Nome.left(32);
    const int porta = spePortaUDP->value();
    // An unchanged port leaves the link alone.
    if (porta == rede.PortaUDP)
        return;
    TfrmComunicacao* c = ComunicacaoMensagens();
    TComunicacaoRede* link = c ? &c->ComunicacaoRede : nullptr;
    // With no link, or one that is not active, the new port is only stored.
    if (!link || !link->Ativo) {
        rede.PortaUDP = porta;
        return;
    }
    // The order is stop, store, start, so the link binds again on the new port; guard is given the
    // error text for a failure in any of these steps.
    guard(QStringLiteral("Erro ao mudar a porta UDP.\r\nErro: "), [&] {
        link->Ativar(false);
        rede.PortaUDP = porta;
        link->Ativar(true);
    });
}

void MostraConfiguracoesKiv()
{
    // The dialog has no parent. The QPointer becomes null if the dialog is destroyed, and the next
    // call then builds a new one; otherwise closing only hides it and the same dialog is reused.
    static QPointer<TfrmConfiguracoes> janela;
    if (!janela)
        janela = new TfrmConfiguracoes;
    // The dialog is shown without being modal, and raise brings an already open one to the front.
    janela->show();
    janela->raise();
}
