#include "terminal/cctv/ui/RegistroCFTV.h"

#include "terminal/cctv/CapturaVideo.h"
#include "terminal/cctv/ConfigCFTV.h"
#include "terminal/cctv/ui/FrmCameras.h"
#include "terminal/cctv/ui/FrmEquipamentosCFTV.h"
#include "terminal/cctv/ui/FrmMonitoramento.h"

#include "core/app/Servicos.h"
#include "core/state/Vek.h"
#include "core/util/TimerTarefa.h"

void RegistraServicosCFTV()
{
    TServicosTerminal& t = Servicos().Terminal;
    t.CriaCFTV = [] { CriaCFTV(); };
    t.MostraTelaEquipamentosCFTV = [] { MostraTelaEquipamentosCFTV(); };
    t.MostraTelaCameras = [] { MostraTelaCameras(); };
    t.MostraTelaMonitoramento = [] { MostraTelaMonitoramento(); };
    t.DispositivosVideo = [] { return CapturaVideo().Dispositivos(); };
    t.FontesVideo = [](int Dispositivo) { return CapturaVideo().Fontes(Dispositivo); };
    t.CodecsVideo = [] { return TCapturaVideo::Codecs(); };
    t.ConfiguraCapturaVideo = [](int Dispositivo, int Fonte, int Frames, int Resolucao, int Codec) {
        CapturaVideo().ConfiguraCapturaVideo(Dispositivo, Fonte, Frames, Resolucao, Codec);
    };
    t.IniciaVideo = [] { CapturaVideo().IniciaVideo(); };
    t.ParaVideo = [] { CapturaVideo().ParaVideo(); };
    t.MostraVideoEm = [](QWidget* Painel) { MostraVideoEm(Painel); };
}

void LigaVideoSessao(QObject& Dono)
{
    auto inicia = [] {
        if (Vek->ConfVideo.Ativo)
            CapturaVideo().IniciaVideo();
    };
    inicia();
    CriaTimerTarefa(Dono, [inicia](QTimer&) { inicia(); })->start(10 * 60 * 1000);
}
