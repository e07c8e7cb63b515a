/*
 * Connects the CCTV module to the program core. Each video entry in Servicos().Terminal is filled
 * with a lambda that forwards to the CapturaVideo object or to the CCTV windows. The CCTV menu
 * items are added, and the video options page is registered. LigaVideoSessao keeps the local video
 * running for a session by starting it again on a timer.
 */
#include "terminal/cctv/ui/RegistroCFTV.h"

#include "terminal/cctv/CapturaVideo.h"
#include "terminal/cctv/ConfigCFTV.h"
#include "terminal/cctv/ui/FrmCameras.h"
#include "terminal/cctv/ui/FrmEquipamentosCFTV.h"
#include "terminal/cctv/ui/FrmMonitoramento.h"
#include "terminal/cctv/ui/PaginaVideo.h"

#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/state/Vek.h"
#include "core/util/TimerTarefa.h"

void RegistraServicosCFTV()
{
    TServicosTerminal& t = Servicos().Terminal;
    t.CriaCFTV = [] { CriaCFTV(); };
    t.DispositivosVideo = [] { return CapturaVideo().Dispositivos(); };
    t.FontesVideo = [](int Dispositivo) { return CapturaVideo().Fontes(Dispositivo); };
    t.CodecsVideo = [] { return TCapturaVideo::Codecs(); };
    t.ConfiguraCapturaVideo = [](int Dispositivo, int Fonte, int Frames, int Resolucao, int Codec) {
        CapturaVideo().ConfiguraCapturaVideo(Dispositivo, Fonte, Frames, Resolucao, Codec);
    };
    t.IniciaVideo = [] { CapturaVideo().IniciaVideo(); };
    t.ParaVideo = [] { CapturaVideo().ParaVideo(); };
    t.MostraVideoEm = [](QWidget* Painel) { MostraVideoEm(Painel); };

    namespace M = MenuPrincipal;
    TRegistroPrincipal& r = RegistroPrincipal();
    // Monitoring is also reachable from the access menu, besides the CFTV submenu below.
    r.Item(M::Acessos, 100, QStringLiteral("menuMonitoramentoAcessos"), QStringLiteral("Monitoramento de Vídeo"),
           [] { MostraTelaMonitoramento(); });
    // A CFTV submenu under the tools menu, whose three items are ordered 10, 20 and 30.
    const QString cftv = M::Sub(M::Ferramentas, QStringLiteral("CFTV"));
    r.Menu({cftv, 120, QStringLiteral("menuCFTV")});
    r.Item(cftv, 10, QStringLiteral("CadastraDispositivos1"), QStringLiteral("Cadastrar Equipamentos"),
           [] { MostraTelaEquipamentosCFTV(); });
    r.Item(cftv, 20, QStringLiteral("ConfiguraCameras1"), QStringLiteral("Configurar Câmeras"),
           [] { MostraTelaCameras(); });
    r.Item(cftv, 30, QStringLiteral("MonitorarCameras1"), QStringLiteral("Monitorar Câmeras"),
           [] { MostraTelaMonitoramento(); });
    RegistraPaginaVideo();
}

void LigaVideoSessao(QObject& Dono)
{
    // The setting is read on each call, so turning it off stops further starts but does not stop a
    // capture already running.
    auto inicia = [] {
        if (Vek->ConfVideo.Ativo)
            CapturaVideo().IniciaVideo();
    };
    inicia();
    // 10 × 60 × 1000 = 600000 ms, ten minutes. The timer is tied to Dono.
    CriaTimerTarefa(Dono, [inicia](QTimer&) { inicia(); })->start(10 * 60 * 1000);
}
