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

bool TCicloCameras::Inicia()
{
    if (!cftv_.Ativado)
        return false;
    cftv_.MontaUrls(1);
    cameraAtual_ = 0;
    falhaMostrada_ = false;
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
    tmVideo.setInterval(TCFTV::PeriodoSnapshot(FrameRate));
    if ((Visivel && !Visivel()) || baixa_->Ocupado())
        return;
    const TCamera* c = cftv_.PegaCamera(cameraAtual_);
    const TEquipamento* e = cftv_.EquipamentoDaCamera(cameraAtual_);
    if (!c || !e)
        return;
    cameraBaixando_ = cameraAtual_;
    baixa_->BaixaCamera(*e, c->Url);
}

void TCicloCameras::tmChaveamentoTimer()
{
    cameraAtual_ = cftv_.ProximaCameraAtiva(cameraAtual_);
    tmChaveamento.setInterval(cftv_.PeriodoChaveamento(cameraAtual_));
    emit CameraTrocada(cameraAtual_);
}

void TCicloCameras::Seleciona(int Camera)
{
    cameraAtual_ = Camera - 1;
    tmChaveamentoTimer();
    if (tmChaveamento.isActive())
        tmChaveamento.start();
}

void TCicloCameras::Segue(int Camera)
{
    cameraAtual_ = Camera;
    if (tmChaveamento.isActive())
        tmChaveamento.start(cftv_.PeriodoChaveamento(Camera));
    emit CameraTrocada(cameraAtual_);
}

void TCicloCameras::recebeu(const QByteArray& Jpeg)
{
    try {
        const QImage imagem = ReduzImagem(Jpeg, Largura);
        falhaMostrada_ = false;
        emit Imagem(imagem, cameraBaixando_);
    } catch (const VekError&) {
        // A picture that cannot be read is skipped.
    }
}

void TCicloCameras::falhou(const QString& Mensagem)
{
    if (falhaMostrada_)
        return;
    falhaMostrada_ = true;
    emit Falha(TBaixaUrl::TextoFalha() + Mensagem);
}
