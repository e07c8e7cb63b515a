#include "records/events/ui/RegistroEventos.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "records/events/FilaEventos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/util/TimerTarefa.h"
#include "records/events/Acionamentos.h"
#include "records/events/Eventos.h"
#include "records/events/FotosEventos.h"
#include "records/events/MonitorIoT.h"
#include "records/events/PaginasAcessos.h"
#include "records/events/ui/FrmAcionamentosAuto.h"
#include "records/events/ui/JanelaEventos.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/DiarioInstancia.h"

#include <QPointer>
#include <QTimer>

void RegistraServicosEventos()
{
    TServicosRegistros& r = Servicos().Registros;
    r.AtualizaTabelaEventos = [] { IniciaEventos(frmVEK ? frmVEK->ProgressoUsuarios() : JanelaProgresso{}); };
    r.IniciaEventos = [] {
        Servicos().Registros.AtualizaTabelaEventos();
        // Events that waited for the database when the program last ended.
        if (TFilaEventos* f = FilaEventos()) {
            const QString diario = ArquivoEventosPendentes();
            f->DefineDiario(diario, AcolheDiarioCompartilhado(QStringLiteral("EventosPendentes"), diario));
        }
    };
    r.IniciaAcionamentos = [] { IniciaAcionamentos(); };
    // The settings window's "Busca Manual".
    r.BuscaInformacoesIoT = [] { MonitorIoT().BuscaManual(); };
    r.ImportaPontos = [](const QString& Arquivo) { MonitorIoT().ImportaPontos(Arquivo); };
    r.RecarregaConfIoT = [] { MonitorIoT().Conf.Carrega(); };
    // Each window is in both the access menu and the tools menu.
    namespace M = MenuPrincipal;
    TRegistroPrincipal& m = RegistroPrincipal();
    m.Item(M::Acessos, 60, QStringLiteral("menuEventosAcessos"), QStringLiteral("&Eventos"), [] { MostraEventos(); });
    m.Item(M::Acessos, 80, QStringLiteral("menuControleAcessos"), QStringLiteral("Co&ntrole de Acessos"),
           [] { MostraAcessos(); });
    m.Item(M::Acessos, 90, QStringLiteral("menuAcionamentos"), QStringLiteral("&Acionamentos Auto."),
           [] { MostraAcionamentosAuto(); });
    m.Item(M::Ferramentas, 80, QStringLiteral("menuEventos"), QStringLiteral("&Eventos"), [] { MostraEventos(); });
    m.Item(M::Ferramentas, 100, QStringLiteral("menuCtrlAcessos"), QStringLiteral("Co&ntrole de Acessos"),
           [] { MostraAcessos(); });
    m.Item(M::Ferramentas, 110, QStringLiteral("menuAcionaAuto"), QStringLiteral("Acionamentos Auto."),
           [] { MostraAcionamentosAuto(); });

    TGanchosEventos& g = GanchosEventos();
    g.CapturaFoto = [](qint32 Codigo) { FotosEventos().CapturaFoto(Codigo); };
    g.AtualizaJanelas = [] { AtualizaJanelasEventos(); };
    g.PublicaAcesso = [](const TEvento& e) { EscritorAcessos().Publica(InstantaneoAcessos(e)); };
    // The pop-up may ask a question: it runs after the frame handler.
    g.MostraContatoAcesso = [](const QString& Texto) {
        QTimer::singleShot(0, [Texto] { MostraContatoAcesso(Texto); });
    };

    // A door the PBX opened is an access at that door phone.
    GanchosAcoes().SalvaEventoAcesso = [](const TAcessoPorta& a) {
        TEvento e;
        e.TIPO = TipoEvento::Acesso;
        e.DESCRICAO = NomeTipoEvento(e.TIPO);
        e.RAMAL = a.Porteiro;
        e.RAMALA = a.RamalEstacao;
        e.DATA = a.Quando.date();
        e.HORA = a.Quando.time();
        SalvaEvento(e);
    };
    GanchosLigacoes().RecebeBilheteEvento = [](const TBuffer& b) { RecebeBilheteEvento(b); };
}

void LigaEventosComunicacao(TfrmComunicacao& c)
{
    c.Rotas.Registra(0x9A, QStringLiteral("eventos"), [](TBuffer& b) { RecebeEventoTerminal(b); });
    // Every second, on again after each check, also after a failure.
    QTimer* acionamentos = CriaTimerTarefa(c, [](QTimer& t) {
        t.stop();
        SemFalhas([] { VerificaAcionamentos(); });
        t.start();
    });
    acionamentos->start(1000);
    // The poller lives as long as this run of the program.
    IniciaMonitorIoT(&c);
    // Polls at the settings' interval whenever the switch is on.
    QTimer* iot = CriaTimerTarefa(c, [](QTimer& t) {
        if (Vek->IoT.Ativo)
            MonitorIoT().BuscaInformacoes();
        else
            t.stop();
    });
    iot->setInterval(qMax(1000, Vek->IoT.IntervaloTempo));
    Servicos().Registros.AplicaIoT = [iot = QPointer<QTimer>(iot)] {
        if (!iot)
            return;
        if (Vek->IoT.Ativo) {
            iot->setInterval(qMax(1000, Vek->IoT.IntervaloTempo));
            iot->start();
        } else {
            iot->stop();
        }
    };
    Servicos().Registros.AplicaIoT();
}
