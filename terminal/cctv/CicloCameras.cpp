/*
 * Drives the automatic camera display with two timers: tmVideo downloads the current camera's
 * snapshot through TBaixaUrl, and tmChaveamento moves on to the next camera ticked Ativar. The
 * current index lives either in the shared TCFTV (when MoveCameraAtual is set) or in this object,
 * and atual() gives a reference to whichever it is. Received JPEGs are reduced off the window
 * thread and emitted as Imagem with the camera they were fetched for. A failure is emitted once
 * until a picture arrives again. Inicia must run first, since it builds the addresses.
 */
#include "terminal/cctv/CicloCameras.h"
#include "terminal/cctv/BaixaUrl.h"
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/ScreenShot.h"

#include "platform/VekError.h"

TCicloCameras::TCicloCameras(TCFTV& Cftv, QObject* parent) : QObject(parent), cftv_(Cftv), baixa_(new TBaixaUrl(this))
{
    connect(&tmVideo, &QTimer::timeout, this, &TCicloCameras::tmVideoTimer);
    connect(&tmChaveamento, &QTimer::timeout, this, &TCicloCameras::tmChaveamentoTimer);
    connect(baixa_, &TBaixaUrl::Concluido, this, &TCicloCameras::recebeu);
    connect(baixa_, &TBaixaUrl::Falhou, this, &TCicloCameras::falhou);
}

TCicloCameras::~TCicloCameras() = default;

int& TCicloCameras::atual()
{
    return MoveCameraAtual ? cftv_.CameraAtual : cameraAtual_;
}

int TCicloCameras::CameraAtual() const
{
    return MoveCameraAtual ? cftv_.CameraAtual : cameraAtual_;
}

bool TCicloCameras::Inicia()
{
    if (!cftv_.Ativado)
        return false;
    // Snapshot addresses (kind 1) are built, since the cycle downloads still pictures.
    cftv_.MontaUrls(1);
    atual() = 0;
    falhaMostrada_ = false;
    // These first intervals are fixed; each timeout then resets them from FrameRate and the
    // camera's time.
    tmVideo.start(300);
    tmChaveamento.start(3000);
    return true;
}

void TCicloCameras::Para()
{
    tmVideo.stop();
    tmChaveamento.stop();
    baixa_->Cancela();
}

void TCicloCameras::tmVideoTimer()
{
    // The interval is recomputed on every tick, so a FrameRate change applies without a restart.
    tmVideo.setInterval(TCFTV::PeriodoSnapshot(FrameRate));
    // The tick is skipped while hidden or while a download runs, so at most one request is out.
    if ((Visivel && !Visivel()) || baixa_->Ocupado())
        return;
    const TCamera* c = cftv_.PegaCamera(atual());
    const TEquipamento* e = cftv_.EquipamentoDaCamera(atual());
    if (!c || !e)
        return;
    // The index is kept so the picture is labelled with its own camera, even if switching happens
    // during the download.
    cameraBaixando_ = atual();
    baixa_->BaixaCamera(*e, c->Url);
}

void TCicloCameras::tmChaveamentoTimer()
{
    atual() = cftv_.ProximaCameraAtiva(atual());
    tmChaveamento.setInterval(cftv_.PeriodoChaveamento(atual()));
    emit CameraTrocada(atual());
}

void TCicloCameras::Seleciona(int Camera)
{
    // Setting Camera-1 and advancing lands on Camera itself when it is ticked, otherwise on the
    // next ticked one: Seleciona(3) checks 3 first.
    atual() = Camera - 1;
    tmChaveamentoTimer();
    // The timer is restarted so the chosen camera gets its full period.
    if (tmChaveamento.isActive())
        tmChaveamento.start();
}

void TCicloCameras::Segue(int Camera)
{
    // Unlike Seleciona, this sets the camera directly, even one not ticked Ativar.
    atual() = Camera;
    if (tmChaveamento.isActive())
        tmChaveamento.start(cftv_.PeriodoChaveamento(Camera));
    emit CameraTrocada(atual());
}

void TCicloCameras::recebeu(const QByteArray& Jpeg)
{
    // Decoded off the window thread; a picture that comes while the last one
    // is still being decoded is skipped (the next tick brings a newer one).
    if (decodificando_)
        return;
    decodificando_ = true;
    // The camera is captured by value when the picture arrives.
    ReduzImagemAoFundo(Jpeg, Largura, this, [this, camera = cameraBaixando_](const QImage& imagem, const QString&) {
        decodificando_ = false;
        // A picture that cannot be read is skipped.
        if (imagem.isNull())
            return;
        // A good picture re-arms the failure message.
        falhaMostrada_ = false;
        emit Imagem(imagem, camera);
    });
}

void TCicloCameras::falhou(const QString& Mensagem)
{
    if (falhaMostrada_)
        return;
    falhaMostrada_ = true;
    emit Falha(TBaixaUrl::TextoFalha() + Mensagem);
}
