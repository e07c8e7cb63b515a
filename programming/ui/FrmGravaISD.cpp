/*
 * Drives a TGravacaoISD run from a window. The window supplies the run's services: playing,
 * sending, link state and status text. A timer calls Passo at whatever interval the run asks for,
 * and the file list and the bar follow the current slot. Gravar checks the files and the link
 * before starting. Parar, a player error and the destructor each stop the timer and cancel the
 * run. MostraGravacaoISD keeps a single non-modal window, which is deleted when it closes.
 */
#include "programming/ui/FrmGravaISD.h"

#include "core/link/ComandosLink.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/ui/FrmEdicaoTabela.h"

#include <QAudioOutput>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

TfrmGravaISD::TfrmGravaISD(TGravacaoISD::Servicos S, QString Pasta, QWidget* parent)
    : QDialog(parent), pasta_(std::move(Pasta))
{
    setWindowTitle(QStringLiteral("Gravação de ISD"));
    lstArquivos = new QListWidget(this);
    lstArquivos->setObjectName(QStringLiteral("lstArquivos"));
    lstArquivos->addItems(TGravacaoISD::Arquivos(pasta_));
    pgbGravacao = new QProgressBar(this);
    // The %v format shows the slot number rather than a percentage.
    pgbGravacao->setRange(0, 70);
    pgbGravacao->setFormat(QStringLiteral("%v"));
    pgbGravacao->setValue(0);
    lbStatus = new QLabel(QStringLiteral("Aguardando inicio.."), this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    btnGravar = BotaoDialogoTabela(this, "btnGravar", QStringLiteral("&Gravar"));
    btnParar = BotaoDialogoTabela(this, "btnParar", QStringLiteral("&Parar"));
    btnFechar = BotaoDialogoTabela(this, "btnFechar", QStringLiteral("&Fechar"));
    tmGravar = new QTimer(this);

    auto* b = new QHBoxLayout;
    b->addWidget(btnGravar);
    b->addWidget(btnParar);
    b->addStretch();
    b->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Arquivos de Mensagens"), this));
    v->addWidget(lstArquivos, 1);
    v->addWidget(pgbGravacao);
    v->addLayout(b);
    v->addWidget(lbStatus);
    resize(460, 420);

    // The five player services are filled only when no Toca was given. If a caller passes its own
    // Toca, its Tocando, Posicao, Duracao and Interrompe are used exactly as given.
    if (!S.Toca) {
        // The player is made when a recording starts: Qt's media back end is
        // not touched by merely opening the window.
        S.Toca = [this](const QString& Arquivo) {
            criaPlayer();
            player_->setSource(QUrl::fromLocalFile(Arquivo));
            player_->play();
        };
        // Before the first recording there is no player yet, so these report not playing, position
        // 0 and duration 0.
        S.Tocando = [this] { return player_ && player_->playbackState() == QMediaPlayer::PlayingState; };
        S.Posicao = [this] { return player_ ? player_->position() : 0; };
        S.Duracao = [this] { return player_ ? player_->duration() : 0; };
        S.Interrompe = [this] {
            if (player_)
                player_->stop();
        };
    }
    if (!S.Envia)
        S.Envia = [](std::unique_ptr<TBuffer> Buffer) { return EnviaPabx(std::move(Buffer)); };
    if (!S.EstadoLink)
        S.EstadoLink = [] {
            // A link object local to this lambda, created on the first query.
            static TEnlaceComunicacao enlace;
            return enlace.EstadoLink();
        };
    // Always routed to the label, replacing any Status passed in.
    S.Status = [this](const QString& Texto) { lbStatus->setText(Texto); };
    gravacao_ = std::make_unique<TGravacaoISD>(std::move(S), pasta_);
    botoes(false);
    // What is missing is said at once, not only on "Gravar".
    QString falta;
    // Called here only for its error text. The list of files is taken again in Gravar.
    TGravacaoISD::LocalizaArquivos(pasta_, falta);
    if (!falta.isEmpty()) {
        lbStatus->setText(falta);
        lbStatus->setStyleSheet(QStringLiteral("color:#b00000;"));
    }
    lbStatus->setWordWrap(true);

    connect(btnGravar, &QPushButton::clicked, this, &TfrmGravaISD::Gravar);
    connect(btnParar, &QPushButton::clicked, this, &TfrmGravaISD::Parar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(tmGravar, &QTimer::timeout, this, [this] {
        const bool segue = gravacao_->Passo();
        pgbGravacao->setValue(gravacao_->Slot());
        // The list row is clamped to the last message: a slot equal to Mensagens selects row
        // Mensagens - 1.
        lstArquivos->setCurrentRow(std::min(gravacao_->Slot(), TGravacaoISD::Mensagens - 1));
        // A false return ends the run. The timer stops and Gravar becomes available again.
        if (!segue) {
            tmGravar->stop();
            botoes(false);
            return;
        }
        // The next tick waits whatever interval the run now asks for, so steps can differ in
        // length.
        tmGravar->setInterval(gravacao_->Intervalo());
    });
}

TfrmGravaISD::~TfrmGravaISD()
{
    // Stops the timer first so no tick can reach gravacao_ during destruction. Only a run that is
    // still active is cancelled.
    tmGravar->stop();
    if (gravacao_ && gravacao_->Ativa())
        gravacao_->Cancela();
}

void TfrmGravaISD::criaPlayer()
{
    // Makes the player at most once per window.
    if (player_)
        return;
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    player_->setAudioOutput(audio_);
    // A prompt the player cannot play stops the run instead of recording noise.
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& Texto) {
        // Errors outside an active run are ignored.
        if (!gravacao_ || !gravacao_->Ativa())
            return;
        Parar();
        lbStatus->setText(QStringLiteral("Erro ao tocar a mensagem: ") + Texto);
    });
}

void TfrmGravaISD::botoes(bool Gravando)
{
    btnGravar->setEnabled(!Gravando);
    btnParar->setEnabled(Gravando);
}

void TfrmGravaISD::Gravar()
{
    QString erro;
    // The folder is checked again at this point because its contents may have changed since the
    // window opened.
    const QStringList arquivos = TGravacaoISD::LocalizaArquivos(pasta_, erro);
    if (!erro.isEmpty()) {
        Mensagens().error(erro);
        return;
    }
    gravacao_->DefineArquivos(arquivos);
    // Without a link the PBX records nothing: a run would end in a false success.
    if (!gravacao_->PodeGravar()) {
        Mensagens().inform(QStringLiteral("É necessário conectar-se ao Pabx antes de gravar as mensagens!"));
        return;
    }
    botoes(true);
    pgbGravacao->setValue(0);
    gravacao_->Inicia();
    // The interval is read after Inicia so the first tick uses the new run's timing.
    tmGravar->setInterval(gravacao_->Intervalo());
    tmGravar->start();
}

void TfrmGravaISD::Parar()
{
    // Stopping the timer before Cancela means no tick calls Passo on a cancelled run.
    tmGravar->stop();
    gravacao_->Cancela();
    botoes(false);
}

void MostraGravacaoISD(QWidget* Pai)
{
    // With delete-on-close, Fechar destroys the window, and its destructor cancels any active run.
    // The QPointer then becomes null, so the next call builds a fresh window; otherwise the
    // existing window is shown and raised.
    static QPointer<TfrmGravaISD> janela;
    if (!janela) {
        janela = new TfrmGravaISD({}, Paths::dataFolder() + QStringLiteral("Mensagens"), Pai);
        janela->setAttribute(Qt::WA_DeleteOnClose);
    }
    janela->show();
    janela->raise();
}
