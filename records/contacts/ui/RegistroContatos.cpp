#include "records/contacts/ui/RegistroContatos.h"

#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/link/FormComunicacao.h"
#include "core/util/TimerTarefa.h"
#include "platform/ErrorGuard.h"
#include "records/contacts/CamposContato.h"
#include "records/contacts/EnvioAgenda.h"
#include "records/contacts/Lembretes.h"
#include "records/contacts/Recados.h"
#include "records/contacts/ui/FrmAgendaDB.h"
#include "records/contacts/ui/FrmContatosDB.h"
#include "records/contacts/ui/FrmRecados.h"
#include "terminal/voz/Sons.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace {
Q_LOGGING_CATEGORY(lcLembretes, "vek.lembretes")

// Index of "Lembrete" in the sound table.
constexpr int SomLembrete = 4;

TVerificaLembretes& Verificador()
{
    static TVerificaLembretes v;
    return v;
}

void VerificaLembretes()
{
    // Opened after the tick: the window never runs inside the timer.
    if (const std::optional<qint32> codigo = Verificador().VerificaAvisando(ListaRecados(), LeitorRecadosAtual()))
        QTimer::singleShot(0, [codigo = *codigo] { MostraLembrete(codigo); });
}
}

void MostraLembrete(int codigo)
{
    MostraRecados(codigo);
    // A station without a sound device still gets the reminder on screen.
    try {
        TocaSomTabela(SomLembrete);
    } catch (const std::exception& e) {
        qCWarning(lcLembretes, "%s", e.what());
    }
}

void RegistraServicosContatos()
{
    TServicosRegistros& r = Servicos().Registros;
    r.MostraContato = [](int Codigo, bool Atendimentos) { MostraContato(Codigo, Atendimentos); };
    r.ContatoEmEdicao = [] { return ContatoEmEdicao(); };
    r.MostraAgenda = [] { MostraAgenda(); };
    // Reported, not fatal: a damaged CAMPOS must not stop the program from starting.
    r.VerificaCampoAssunto = [] {
        guard(QStringLiteral("Erro ao verificar o campo Assunto dos contatos.\r\nErro: "), [] { VerificaCampoAssunto(); });
    };
    r.IniciaRecados = [] {
        AtualizaTabelaRecados();
        CarregaRecados();
    };

    namespace M = MenuPrincipal;
    TRegistroPrincipal& m = RegistroPrincipal();
    m.Item(M::Acessos, 50, QStringLiteral("menuAgendaAcessos"), QStringLiteral("Agenda"), [] { MostraAgenda(); });
    m.Item(M::Ferramentas, 40, QStringLiteral("menuRecados"), QStringLiteral("&Recados/Lembretes"),
           [] { MostraRecados(-1); });
    m.Item(M::Ferramentas, 70, QStringLiteral("menuAgenda"), QStringLiteral("&Agenda"), [] { MostraAgenda(); });
}

void LigaContatosComunicacao(TfrmComunicacao& c)
{
    // Every second; off while it runs and on again afterwards, also after a failure.
    QTimer* lembretes = CriaTimerTarefa(c, [](QTimer& t) {
        t.stop();
        SemFalhas(VerificaLembretes);
        t.start();
    });
    // What falls due from the start on comes up, however late the first tick.
    Verificador().Inicia();
    lembretes->start(1000);
    // The check waits while the window is shown, so that a reminder falling
    // due then does not take the window from the message being read.
    DefineLigaLembretes([lembretes = QPointer<QTimer>(lembretes)](bool ligado) {
        if (!lembretes)
            return;
        if (ligado)
            lembretes->start();
        else
            lembretes->stop();
    });
}
