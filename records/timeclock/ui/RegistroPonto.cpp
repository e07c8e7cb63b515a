/*
 * Registers the time-clock's services, menu entries and event hooks with the application, and
 * starts the hourly check for absences on the communication form.
 */
#include "records/timeclock/ui/RegistroPonto.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/link/FormComunicacao.h"
#include "core/util/TimerTarefa.h"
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
        // Deferred to the event loop, after the punch handler returns. The window is looked up
        // again then, because it may have closed in the meantime, and is only refreshed while
        // visible.
        QTimer::singleShot(0, [] {
            if (TfrmPonto* j = JanelaPonto(); j && j->isVisible())
                j->AtualizaPontos();
        });
    };
}

void LigaPontoComunicacao(TfrmComunicacao& c)
{
    // The first check a second after start-up, then hourly; off while it runs.
    QTimer* faltas = CriaTimerTarefa(c, [](QTimer& t) {
        // The timer is stopped while VerificaFaltas runs, then restarted with the hourly interval.
        // The first run comes 1 s after start-up and the later runs 60 × 60 × 1000 ms apart.
        t.stop();
        t.setInterval(60 * 60 * 1000);
        SemFalhas([] { VerificaFaltas(Clock::now()); });
        t.start();
    });
    faltas->start(1000);
}
