/*
 * Provides a wizard dialog that flashes a firmware file into the PBX. passo_ (0 to 5) selects the
 * instruction text and the button labels. Step 1 picks and validates the file, copies it into the
 * data folder as FIRMWARE.HEX, and stops the link. Step 3 runs the external programmer in a
 * QProcess; its output streams into mmSaida and its end reaches fimGravacao. automatico_, set when
 * the user accepts the boot-loader offer in VerificaBootLoader, skips the manual steps.
 * MostraAtualizaFirmware checks the right, fills Servicos from Vek and runs the dialog modally.
 */
#include "programming/ui/FrmAtualizaFirmware.h"

#include "core/link/ParametrosSerial.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/commands/BootLoader.h"
#include "programming/extcommands/AtualizacaoFirmware.h"
#include "pbx/ModeloPabx.h"
#include "programming/ui/FrmEdicaoTabela.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAtualizaFirmWare::TfrmAtualizaFirmWare(TEnlaceProgramacao& Enlace, Servicos S, QWidget* parent)
    : QDialog(parent), enlace_(Enlace), s_(std::move(S))
{
    setWindowTitle(QStringLiteral("Atualização de Firmware"));
    cmbTipoFirmware = new QComboBox(this);
    cmbTipoFirmware->setObjectName(QStringLiteral("cmbTipoFirmware"));
    // The combo index is the device index later passed to Gravacao.
    for (int i = 0; i < AtualizacaoFirmware::Dispositivos; ++i)
        cmbTipoFirmware->addItem(AtualizacaoFirmware::NomeDispositivo(i));
    mmOperacao = new QPlainTextEdit(this);
    mmOperacao->setObjectName(QStringLiteral("mmOperacao"));
    mmOperacao->setReadOnly(true);
    ckbBaixaVelocidade = new QCheckBox(QStringLiteral("Utilizar gravação em Baixa Velocidade"), this);
    ckbBaixaVelocidade->setObjectName(QStringLiteral("ckbBaixaVelocidade"));
    mmSaida = new QPlainTextEdit(this);
    mmSaida->setObjectName(QStringLiteral("mmSaida"));
    mmSaida->setReadOnly(true);
    // Keeps at most 2000 lines of programmer output.
    mmSaida->setMaximumBlockCount(2000);
    lbResultado = new QLabel(this);
    lbResultado->setObjectName(QStringLiteral("lbResultado"));
    lbResultado->setWordWrap(true);
    btnVoltar = BotaoDialogoTabela(this, "btnVoltar", QStringLiteral("<< Voltar"));
    btnAvancar = BotaoDialogoTabela(this, "btnAvancar", QStringLiteral("Avançar >>"));
    btnAjuda = BotaoDialogoTabela(this, "btnAjuda", QStringLiteral("A&juda"));

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ckbBaixaVelocidade);
    botoes->addStretch();
    botoes->addWidget(btnVoltar);
    botoes->addWidget(btnAvancar);
    botoes->addWidget(btnAjuda);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Equipamento:"), this));
    v->addWidget(cmbTipoFirmware);
    v->addWidget(mmOperacao, 2);
    v->addWidget(new QLabel(QStringLiteral("Programa de gravação:"), this));
    v->addWidget(mmSaida, 2);
    v->addWidget(lbResultado);
    v->addLayout(botoes);
    resize(560, 520);

    connect(btnAvancar, &QPushButton::clicked, this, [this] { AvancaOperacao(true); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { AvancaOperacao(false); });
    connect(btnAjuda, &QPushButton::clicked, this, [] {
        if (GanchosProgramacao.MostraAjuda)
            GanchosProgramacao.MostraAjuda(26);
    });
    // activated fires only on a user choice, not on setCurrentIndex, so showEvent calls
    // VerificaBootLoader itself after preselecting a device.
    connect(cmbTipoFirmware, &QComboBox::activated, this, [this] { VerificaBootLoader(); });
}

TfrmAtualizaFirmWare::~TfrmAtualizaFirmWare()
{
    // Kills a running programmer and waits up to 3 s, so it does not outlive the dialog.
    if (processo_ && processo_->state() != QProcess::NotRunning) {
        processo_->kill();
        processo_->waitForFinished(3000);
    }
}

bool TfrmAtualizaFirmWare::Gravando() const
{
    return processo_ && processo_->state() != QProcess::NotRunning;
}

void TfrmAtualizaFirmWare::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Every showing restarts the wizard at step 0 with no file and manual mode.
    passo_ = 0;
    arquivo_.clear();
    automatico_ = false;
    mmOperacao->setPlainText(AtualizacaoFirmware::TextoPasso(0));
    btnVoltar->hide();
    btnAvancar->setText(QStringLiteral("Avançar >>"));
    // Above version 510 with the link up, the device of the connected model is preselected.
    // VerificaBootLoader itself also requires a version above 515.
    if (enlace_.EstadoLink() != 0 && s_.Versao > 510) {
        const int d = AtualizacaoFirmware::DispositivoDoModelo(s_.Modelo);
        if (d >= 0)
            cmbTipoFirmware->setCurrentIndex(d);
        VerificaBootLoader();
    }
}

void TfrmAtualizaFirmWare::VerificaBootLoader()
{
    // verificando_ prevents the question from being asked again while it is already open.
    if (verificando_ || s_.Versao <= 515 || enlace_.EstadoLink() == 0)
        return;
    verificando_ = true;
    const MsgButton r = Mensagens().ask(
        QStringLiteral("Este equipamento suporta modo de atualização de firmware automático.\r\nNeste modo NÃO é "
                       "necessário abrir o produto, não deve-se modificar jumpers nem reiniciar o produto.\r\nDeseja "
                       "prosseguir usando o modo automático?"),
        MsgKind::Confirmation, MsgButton::Yes | MsgButton::No);
    if (r == MsgButton::Yes) {
        automatico_ = true;
        if (s_.EnviaBootLoader)
            s_.EnviaBootLoader();
    }
    verificando_ = false;
}

bool TfrmAtualizaFirmWare::copia()
{
    QDir().mkpath(s_.Pasta);
    const QString destino = QDir(s_.Pasta).filePath(QStringLiteral("FIRMWARE.HEX"));
    // Choosing the destination file itself skips the copy, so the source is not removed before it
    // is copied.
    if (QFileInfo(arquivo_).canonicalFilePath() == QFileInfo(destino).canonicalFilePath())
        return true;
    // Removes any old copy first, because QFile::copy does not overwrite an existing file.
    QFile::remove(destino);
    if (!QFile::copy(arquivo_, destino)) {
        Mensagens().error(QStringLiteral("Não foi possível copiar o arquivo para ") + destino);
        return false;
    }
    return true;
}

void TfrmAtualizaFirmWare::AvancaOperacao(bool Avancar)
{
    if (Gravando())
        return;
    // The step is clamped to the range 0 to 5. Any step above 3 reaches the default branch and
    // accepts the dialog, so "&Concluir" from step 3 or 4 closes it.
    passo_ = Avancar ? std::min(passo_ + 1, 5) : std::max(passo_ - 1, 0);
    mmOperacao->setPlainText(AtualizacaoFirmware::TextoPasso(passo_));
    switch (passo_) {
    case 0:
        btnVoltar->hide();
        btnAvancar->setText(QStringLiteral("Avançar >>"));
        break;
    case 1: {
        const QString inicial = QDir(s_.Pasta).filePath(QStringLiteral("Upgrade"));
        const QString escolhido = s_.EscolheArquivo ? s_.EscolheArquivo(inicial) : QString();
        // Whatever the user chose, the link stops: in automatic mode the PBX
        // was already told to enter its boot loader and no longer answers.
        // It stays stopped when the wizard closes: the device is switched
        // back on with its new firmware, and the last step tells the user
        // to connect again.
        if (!linkParado_) {
            enlace_.FinalizaComunicacao();
            enlace_.MostraDesconectado();
            linkParado_ = true;
        }
        QString recusa;
        // An empty choice, such as a cancelled file dialog, is refused here as well.
        if (escolhido.isEmpty() || !QFileInfo(escolhido).isFile()) {
            recusa = QStringLiteral("O arquivo informado não existe!");
        } else {
            QFile f(escolhido);
            // A damaged file is never flashed.
            if (!f.open(QIODevice::ReadOnly) || f.size() > 16 * 1024 * 1024)
                recusa = QStringLiteral("Não foi possível ler o arquivo ") + escolhido;
            else if (const QString erro = AtualizacaoFirmware::ValidaHex(f.readAll()); !erro.isEmpty())
                recusa = QStringLiteral("O arquivo não é um firmware válido (Intel HEX).\r\n") + erro;
        }
        if (!recusa.isEmpty()) {
            Mensagens().error(recusa);
            arquivo_.clear();
            // Going back from step 1 returns to step 0 and its text.
            AvancaOperacao(false);
            return;
        }
        arquivo_ = escolhido;
        if (!copia()) {
            AvancaOperacao(false);
            return;
        }
        btnVoltar->show();
        if (automatico_) {
            btnAvancar->setText(QStringLiteral("&Atualizar"));
            // Automatic mode skips the manual instructions and jumps to the update step.
            passo_ = 2;
            mmOperacao->setPlainText(AtualizacaoFirmware::TextoPasso(2));
        } else {
            btnAvancar->setText(QStringLiteral("&Avançar"));
        }
        break;
    }
    case 2:
        btnVoltar->show();
        btnAvancar->setText(QStringLiteral("&Atualizar"));
        // Copies the chosen file again when step 2 is reached.
        copia();
        break;
    case 3:
        // The completion steps only once the flashing has succeeded.
        if (automatico_)
            passo_ = 4;
        mmOperacao->setPlainText(QStringLiteral("Gravando o firmware: aguarde o fim da gravação."));
        btnAvancar->setEnabled(false);
        btnVoltar->setEnabled(false);
        // Both buttons stay disabled until fimGravacao enables them again.
        inicia();
        break;
    default: accept(); break;
    }
}

void TfrmAtualizaFirmWare::inicia()
{
    const QString copia = QDir(s_.Pasta).filePath(QStringLiteral("FIRMWARE.HEX"));
    const AtualizacaoFirmware::Gravador g = AtualizacaoFirmware::Gravacao(cmbTipoFirmware->currentIndex(), s_.Porta, copia, ckbBaixaVelocidade->isChecked());
    // Without a programs folder, the bare program name is resolved by QProcess through the PATH.
    const QString programa =
        s_.PastaProgramas.isEmpty() ? g.Programa : QDir(s_.PastaProgramas).filePath(g.Programa);
    mmSaida->clear();
    mmSaida->appendPlainText(programa + QLatin1Char(' ') + g.Argumentos.join(QLatin1Char(' ')));
    lbResultado->setText(QStringLiteral("Gravando..."));
    auto* p = new QProcess(this);
    processo_ = p;
    // Merging the channels lets the programmer's error output appear in mmSaida too.
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->setWorkingDirectory(s_.Pasta);
    connect(p, &QProcess::readyReadStandardOutput, this, [this, p] {
        mmSaida->appendPlainText(QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed());
    });
    connect(p, &QProcess::errorOccurred, this, [this, p, programa](QProcess::ProcessError Erro) {
        // Only a failed start is handled here, because finished is not emitted in that case; other
        // errors end in finished.
        if (Erro == QProcess::FailedToStart) {
            fimGravacao(QStringLiteral("não foi possível iniciar o programa de gravação ") + programa +
                        QStringLiteral(" (") + p->errorString() + QStringLiteral(")."));
            p->deleteLater();
        }
    });
    connect(p, &QProcess::finished, this, [this, p](int Codigo, QProcess::ExitStatus Estado) {
        // Reads any output still buffered when the process ends.
        mmSaida->appendPlainText(QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed());
        if (Estado == QProcess::NormalExit && Codigo == 0)
            fimGravacao({});
        else if (Estado == QProcess::NormalExit)
            fimGravacao(QStringLiteral("o programa de gravação terminou com erro (código %1).").arg(Codigo));
        else
            fimGravacao(QStringLiteral("o programa de gravação foi interrompido."));
        p->deleteLater();
    });
    p->start(programa, g.Argumentos);
}

void TfrmAtualizaFirmWare::fimGravacao(const QString& Falha)
{
    btnAvancar->setEnabled(true);
    btnVoltar->setEnabled(true);
    if (Falha.isEmpty()) {
        lbResultado->setText(QStringLiteral("Gravação concluída com sucesso."));
        mmOperacao->setPlainText(AtualizacaoFirmware::TextoPasso(passo_));
        btnAvancar->setText(QStringLiteral("&Concluir"));
        return;
    }
    // Back to the update step: the user checks and tries again, or leaves.
    QString motivo = Falha;
    // Falha is not empty here, so index 0 exists. The label shows it capitalized, while TextoFalha
    // receives the original text.
    motivo[0] = motivo[0].toUpper();
    lbResultado->setText(motivo);
    // Returning to step 2 makes the next "&Atualizar" click run step 3 again.
    passo_ = 2;
    mmOperacao->setPlainText(AtualizacaoFirmware::TextoFalha(Falha, automatico_, s_.Porta));
    btnVoltar->show();
    btnAvancar->setText(QStringLiteral("&Atualizar"));
}

bool TfrmAtualizaFirmWare::podeFechar()
{
    if (Gravando()) {
        Mensagens().warn(QStringLiteral("Aguarde o fim da gravação do firmware."));
        return false;
    }
    return true;
}

// done is reached by accept, reject and Escape; closeEvent covers the window's close button. Both
// refuse while the programmer runs.
void TfrmAtualizaFirmWare::done(int r)
{
    if (podeFechar())
        QDialog::done(r);
}

void TfrmAtualizaFirmWare::closeEvent(QCloseEvent* e)
{
    if (!podeFechar()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void MostraAtualizaFirmware(QWidget* Pai)
{
    guard(QStringLiteral("Erro ao abrir a atualização de firmware.\r\nErro: "), [&] {
        // It stops the link and rewrites the PBX: the programming right.
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
            NegaAcao();
        // Being static, the same link object is reused every time the wizard opens.
        static TEnlaceComunicacao enlace;
        TfrmAtualizaFirmWare::Servicos s;
        if (Vek) {
            s.Versao = VersaoParaInteiro(Vek->Pabx.fsVersaoSoftware);
            s.Modelo = Vek->Pabx.Programacoes.fbTipo;
            s.Porta = ParametrosSerial::NomePorta(Vek->ParSerial.Port);
        }
        s.Pasta = Paths::dataFolder();
        s.EscolheArquivo = [Pai](const QString& Inicial) {
            return QFileDialog::getOpenFileName(Pai, QStringLiteral("Atualização de Firmware"), Inicial,
                                                QStringLiteral("Arquivos de Pabx(*.hex)"));
        };
        s.EnviaBootLoader = [] { return EnviaProgBootLoader(); };
        // The dialog lives on this stack frame and exec blocks until it closes.
        TfrmAtualizaFirmWare janela(enlace, std::move(s), Pai);
        janela.exec();
    });
}
