#include "records/timeclock/ui/RegistroPonto.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/link/FormComunicacao.h"
#include "platform/Clock.h"
#include "records/events/Eventos.h"
#include "records/timeclock/Pontos.h"
#include "records/timeclock/TabelasPonto.h"
#include "records/timeclock/TurnosPonto.h"
#include "records/timeclock/ui/FrmPonto.h"

#include <QTimer>

void RegistraServicosPonto()
{
    TServicosRegistros& r = Servicos().Registros;
    r.IniciaPonto = [] { IniciaPonto(frmVEK ? frmVEK->ProgressoUsuarios() : JanelaProgresso{}); };
    r.LiberaTurnos = [] { TurnosDoPonto().Limpa(); };
    TRegistroPrincipal& m = RegistroPrincipal();
    m.Item(MenuPrincipal::Acessos, 70, QStringLiteral("menuPontoAcessos"), QStringLiteral("&Ponto"),
           [] { MostraPonto(); });
    m.Item(MenuPrincipal::Ferramentas, 90, QStringLiteral("menuPonto"), QStringLiteral("&Ponto"), [] { MostraPonto(); });
    GanchosEventos().SalvaPontoEvento = [](const TEvento& e) { SalvaPontoEvento(e); };
    // Punches come in frame handlers and timers: the list (which may show a
    // box) is refreshed after them.
    GanchosPonto().AtualizaJanela = [] {
        QTimer::singleShot(0, [] {
            if (TfrmPonto* j = JanelaPonto(); j && j->isVisible())
                j->AtualizaPontos();
        });
    };
}

void LigaPontoComunicacao(TfrmComunicacao& c)
{
    c.Ganchos.VerificaFaltas = [] { VerificaFaltas(Clock::now()); };
}
