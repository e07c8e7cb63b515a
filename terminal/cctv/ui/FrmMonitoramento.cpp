/*
 * Shows either the local video capture or a cycle of CCTV camera snapshots. showEvent chooses
 * between them each time the window is shown, based on the video setting in Vek. The snapshots
 * come from a TCicloCameras owned by the window; its Imagem and Falha signals feed Image1 and
 * lbStatus. A double click on the video toggles full screen through the event filter, and Esc
 * leaves full screen before it can close the window. MostraTelaMonitoramento keeps one window.
 */
#include "terminal/cctv/ui/FrmMonitoramento.h"

#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/CapturaVideo.h"
#include "terminal/cctv/CicloCameras.h"

#include "core/state/Vek.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QVideoWidget>

// On the first call the panel's layout and video widget are created; later calls reuse the
// existing direct child. The capture output is pointed at that widget before the capture is
// started.
void MostraVideoEm(QWidget* Painel)
{
    if (!Painel)
        return;
    auto* layout = Painel->layout();
    if (!layout) {
        layout = new QVBoxLayout(Painel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // A fresh output each time: the panel that showed it last may be gone.
    auto* video = Painel->findChild<QVideoWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!video) {
        video = new QVideoWidget(Painel);
        layout->addWidget(video);
    }
    CapturaVideo().DefineSaida(video);
    CapturaVideo().IniciaVideo();
}

TfrmMonitoramento::TfrmMonitoramento(TCFTV& Cftv, QWidget* parent)
    : QDialog(parent), cftv_(Cftv), ciclo_(new TCicloCameras(Cftv, this))
{
    setObjectName(QStringLiteral("frmMonitoramento"));
    setWindowTitle(QStringLiteral("Monitoramento de vídeo"));
    ckbAtivar = new QCheckBox(QStringLiteral("Ativar"), this);
    speFrames = new QSpinBox(this);
    speFrames->setRange(1, 10);
    speFrames->setValue(3);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumSize(480, 360);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("background: black;"));
    pnVideo = new QWidget(this);
    pnVideo->setObjectName(QStringLiteral("pnVideo"));
    pnVideo->setMinimumSize(480, 360);
    pnVideo->hide();
    lbNota = new QLabel(QStringLiteral("Para ver no formato tela inteira dê um duplo clique sobre o vídeo; para sair "
                                       "pressione \"ESC\"."),
                        this);
    lbNota->setWordWrap(true);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setWordWrap(true);
    lbStatus->setStyleSheet(QStringLiteral("color: #a00000;"));

    auto* topo = new QHBoxLayout;
    auto* fps = new QLabel(QStringLiteral("fps"), this);
    topo->addWidget(ckbAtivar);
    topo->addSpacing(16);
    topo->addWidget(speFrames);
    topo->addWidget(fps);
    controles_ = {ckbAtivar, speFrames, fps, lbStatus, lbNota};
    // A double click on the video goes full screen; Esc comes back.
    pnVideo->installEventFilter(this);
    topo->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(Image1, 1);
    layout->addWidget(pnVideo, 1);
    layout->addWidget(lbStatus);
    layout->addWidget(lbNota);

    // The cycle asks for the window's visibility through this callback. Its width starts at the
    // label's minimum and is updated when the cycle starts.
    ciclo_->Visivel = [this] { return isVisible(); };
    ciclo_->Largura = Image1->minimumWidth();
    connect(ckbAtivar, &QCheckBox::clicked, this, &TfrmMonitoramento::ativarClicado);
    connect(speFrames, &QSpinBox::valueChanged, this, [this](int v) { ciclo_->FrameRate = v; });
    connect(ciclo_, &TCicloCameras::Imagem, this, [this](const QImage& imagem, int) {
        Image1->setPixmap(QPixmap::fromImage(imagem));
        lbStatus->clear();
    });
    connect(ciclo_, &TCicloCameras::Falha, this, [this](const QString& erro) { lbStatus->setText(erro); });
}

void TfrmMonitoramento::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Without Vek, or with the video setting off, the snapshot label is shown instead of the video
    // panel.
    if (Vek && Vek->ConfVideo.Ativo) {
        Image1->hide();
        pnVideo->show();
        MostraVideoEm(pnVideo);
        // The filter is installed on the video widget as well, because double clicks land on that
        // child widget rather than on the panel.
        if (auto* video = pnVideo->findChild<QVideoWidget*>(QString(), Qt::FindDirectChildrenOnly))
            video->installEventFilter(this);
        if (!CapturaVideo().UltimoErro().isEmpty())
            lbStatus->setText(CapturaVideo().UltimoErro());
    } else {
        pnVideo->hide();
        Image1->show();
    }
}

bool TfrmMonitoramento::eventFilter(QObject* objeto, QEvent* evento)
{
    // A double click on any filtered object toggles full screen and is consumed.
    if (evento->type() == QEvent::MouseButtonDblClick) {
        AlternaTelaCheia();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmMonitoramento::keyPressEvent(QKeyEvent* evento)
{
    // Esc leaves full screen first; only then does it close the window.
    if (evento->key() == Qt::Key_Escape && telaCheia_) {
        AlternaTelaCheia();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmMonitoramento::AlternaTelaCheia()
{
    telaCheia_ = !telaCheia_;
    for (QWidget* w : controles_)
        w->setVisible(!telaCheia_);
    // In full screen the margins go to zero so the picture fills the screen; leaving full screen
    // restores 9 pixels on each side.
    layout()->setContentsMargins(telaCheia_ ? QMargins() : QMargins(9, 9, 9, 9));
    if (telaCheia_)
        showFullScreen();
    else
        showNormal();
}

void TfrmMonitoramento::ativarClicado()
{
    // Unticking stops the cycle. Ticking starts it with the current rate and the label's current
    // width, at least 1.
    if (!ckbAtivar->isChecked()) {
        ciclo_->Para();
        return;
    }
    ciclo_->FrameRate = speFrames->value();
    ciclo_->Largura = qMax(1, Image1->width());
    // When the cycle cannot start, the box is unticked again and the user is told to add and
    // activate devices first.
    if (!ciclo_->Inicia()) {
        ckbAtivar->setChecked(false);
        Mensagens().inform(QStringLiteral("Adicione e Ative a visualização dos equipamentos de CFTV antes de iniciar"));
    }
}

void MostraTelaMonitoramento()
{
    // Without the CFTV model no window is opened.
    if (!CFTV)
        return;
    static QPointer<TfrmMonitoramento> janela;
    if (!janela)
        janela = new TfrmMonitoramento(*CFTV, QApplication::activeWindow());
    janela->exec();
}
