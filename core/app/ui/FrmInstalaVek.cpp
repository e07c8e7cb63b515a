/*
 * Shows the VEK installation window: whether the VEK is installed, and its extension, user and
 * serial number. The "Instalar" button opens a second modal dialog that waits for the install on a
 * timer driven by Espera. Each tick refreshes that dialog's label. When a tick reaches the
 * Confirma step, the user is asked to accept the extension; Yes saves the configuration and
 * closes, while No or Cancel resumes the wait. After that dialog returns, Atualiza refreshes the
 * main window.
 */
#include "FrmInstalaVek.h"

#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Gives empty text for 0xFFFF. Otherwise it uses the RamalFlexivel service's number when the
// service is set and returns non-empty text, or else falls back to the decimal index: 12 with no
// service gives "12".
QString TextoRamal(int Indice)
{
    if (Indice == 0xFFFF)
        return {};
    const TServicosProgramacao& p = Servicos().Programacao;
    if (p.RamalFlexivel) {
        const QString numero = p.RamalFlexivel(quint16(Indice));
        if (!numero.isEmpty())
            return numero;
    }
    return QString::number(Indice);
}

TfrmInstalaVek::TfrmInstalaVek(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInstalaVek"));
    setWindowTitle(QStringLiteral("Instalação do VEK"));
    gbInstalacao = new QGroupBox(QStringLiteral(" Instalação do VEK "), this);
    auto* grade = new QGridLayout(gbInstalacao);
    lbStatus = new QLabel(gbInstalacao);
    lbRamal = new QLabel(gbInstalacao);
    lbUsuario = new QLabel(gbInstalacao);
    lbCodigo = new QLabel(gbInstalacao);
    // Each pair fills one grid row, with its caption in column 0 and its value label in column 1,
    // for rows 0 to 3.
    const std::pair<const char*, QLabel*> linhas[] = {
        {"Estado:", lbStatus}, {"Ramal:", lbRamal}, {"Usuário:", lbUsuario}, {"Número de Série:", lbCodigo}};
    int linha = 0;
    for (const auto& [rotulo, valor] : linhas) {
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), gbInstalacao), linha, 0);
        grade->addWidget(valor, linha++, 1);
    }
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbRamal->setObjectName(QStringLiteral("lbRamal"));
    lbUsuario->setObjectName(QStringLiteral("lbUsuario"));
    lbCodigo->setObjectName(QStringLiteral("lbCodigo"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    btnInstala = new QPushButton(QStringLiteral("&Instalar"), this);
    btnInstala->setObjectName(QStringLiteral("btnInstala"));
    btnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnInstala, btnAjuda})
        botoes->addWidget(b);
    botoes->addStretch();
    for (QPushButton* b : {btnOK, btnSair})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbInstalacao);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(28); });
    // Runs the installing dialog modally inside guard, then calls Atualiza once exec returns so
    // the window shows any install that just happened.
    connect(btnInstala, &QPushButton::clicked, this, [this] {
        guard(QString(), [this] {
            MostraInstalando(this);
            Atualiza();
        });
    });
}

void TfrmInstalaVek::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refreshes on every show, so reopening the window reflects the current Vek state.
    Atualiza();
}

void TfrmInstalaVek::Atualiza()
{
    // A Codigo of 255 means no VEK is installed, so the group is disabled, the value labels are
    // cleared and the button reads "Instalar".
    if (Vek->Codigo == 255) {
        gbInstalacao->setEnabled(false);
        lbStatus->setText(QStringLiteral("Vek Não Instalado"));
        btnInstala->setText(QStringLiteral("&Instalar"));
        lbCodigo->clear();
        lbRamal->clear();
        lbUsuario->clear();
        return;
    }
    gbInstalacao->setEnabled(true);
    lbStatus->setText(QStringLiteral("Vek Instalado"));
    btnInstala->setText(QStringLiteral("&Reinstalar"));
    lbCodigo->setText(QString::number(Vek->Codigo));
    lbRamal->setText(TextoRamal(Vek->Ramal));
    const TServicosProgramacao& p = Servicos().Programacao;
    // The user name is looked up only when that service exists and an extension is set (not
    // 0xFFFF).
    lbUsuario->setText(p.NomeUsuarioRamal && Vek->Ramal != 0xFFFF ? p.NomeUsuarioRamal(quint16(Vek->Ramal)) : QString());
}

TfrmInstalando::TfrmInstalando(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInstalando"));
    setWindowTitle(QStringLiteral("Instalando Vek ..."));
    lbTexto = new QLabel(QStringLiteral("Para Instalar o Vek em um ramal você deve retirar o ramal desejado do gancho e "
                                        "discar no mesmo o código \"#91\" aguardando a confirmação da Instalação."),
                         this);
    lbTexto->setWordWrap(true);
    lbInstalando = new QLabel(this);
    lbInstalando->setObjectName(QStringLiteral("lbInstalando"));
    QFont f = lbInstalando->font();
    f.setBold(true);
    lbInstalando->setFont(f);
    lbInstalando->setMinimumHeight(24);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbTexto);
    layout->addWidget(lbInstalando);
    layout->addWidget(btnCancelar, 0, Qt::AlignRight);
    resize(380, 150);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // This is only a starting value; showEvent starts the timer with Espera.Intervalo() instead.
    tmInstala.setInterval(500);
    connect(&tmInstala, &QTimer::timeout, this, [this] { guard(QString(), [this] { tmInstalaTimer(); }); });
}

void TfrmInstalando::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // If the wait is already running (the dialog is shown again), it is not restarted.
    if (Espera.Ativa())
        return;
    Espera.Inicia();
    lbInstalando->setText(Espera.Rotulo());
    tmInstala.start(Espera.Intervalo());
}

void TfrmInstalando::tmInstalaTimer()
{
    const TEsperaInstalacao::Passo passo = Espera.Tick();
    // The interval is re-read after each tick because Espera can change it between steps.
    tmInstala.setInterval(Espera.Intervalo());
    lbInstalando->setStyleSheet(Espera.Vermelho() ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
    lbInstalando->setText(Espera.Rotulo());
    // Every step except Confirma only updates the label and keeps waiting.
    if (passo != TEsperaInstalacao::Passo::Confirma)
        return;
    // The timer stops before the modal question so that no tick runs while the question is open.
    tmInstala.stop();
    const MsgButton r = Mensagens().ask(Espera.Pergunta(TextoRamal(Vek->Ramal)), MsgKind::Confirmation,
                                        MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    if (r == MsgButton::Yes) {
        Espera.Confirma();
        Vek->SalvaConfiguracoes();
        accept();
        return;
    }
    // No and Cancel both refuse this extension and restart the timer, so the wait continues.
    Espera.Recusa();
    tmInstala.start(Espera.Intervalo());
}

// Both accept (after Yes) and reject (the Cancel button) end here, so the timer stops and
// Espera.Encerra runs however the dialog closes.
void TfrmInstalando::done(int resultado)
{
    tmInstala.stop();
    Espera.Encerra();
    lbInstalando->clear();
    QDialog::done(resultado);
}

void MostraInstalacao()
{
    // Modal over frmVEK; the window lives on the stack and is destroyed when exec returns.
    TfrmInstalaVek janela(frmVEK);
    janela.exec();
}

void MostraInstalando(QWidget* parent)
{
    TfrmInstalando janela(parent);
    janela.exec();
}
