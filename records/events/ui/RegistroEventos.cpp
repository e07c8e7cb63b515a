#include "records/events/ui/RegistroEventos.h"
#include "core/app/Servicos.h"
#include "records/events/FilaEventos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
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

#include <QTimer>

void RegistraServicosEventos()
{
    TServicosRegistros& r = Servicos().Registros;
    r.IniciaEventos = [] {
        IniciaEventos();
        // Events that waited for the database when the program last ended.
        if (TFilaEventos* f = FilaEventos()) {
            const QString diario = ArquivoEventosPendentes();
            f->DefineDiario(diario, AcolheDiarioCompartilhado(QStringLiteral("EventosPendentes"), diario));
        }
    };
    r.IniciaAcionamentos = [] { IniciaAcionamentos(); };
    r.BuscaInformacoesIoT = [] { MonitorIoT().BuscaInformacoes(); };
    r.ImportaPontos = [](const QString& Arquivo) { MonitorIoT().ImportaPontos(Arquivo); };
    r.RecarregaConfIoT = [] { MonitorIoT().Conf.Carrega(); };
    r.MostraEventos = [] { MostraEventos(); };
    r.MostraAcessos = [] { MostraAcessos(); };
    r.MostraAcionamentosAuto = [] { MostraAcionamentosAuto(); };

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
    c.Ganchos.VerificaAcionamentos = [] { VerificaAcionamentos(); };
    c.Ganchos.IoTAtivo = [] { return Vek && Vek->IoT.Ativo; };
    c.Ganchos.BuscaInformacoesIoT = [] { MonitorIoT().BuscaInformacoes(); };
}
