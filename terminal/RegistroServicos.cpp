#include "terminal/RegistroServicos.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "terminal/Chamadas.h"
#include "terminal/ListaChamadas.h"
#include "terminal/ServicosChamada.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/live/TerminalAoVivo.h"
#include "terminal/live/TextosTerminal.h"
#include "terminal/ui/FrmChamadasDB.h"
#include "terminal/ui/FrmDifusao.h"
#include "terminal/ui/FrmLigacoes.h"
#include "terminal/ui/FrmScreenPop.h"
#include "terminal/ui/FrmTecladoVirtual.h"
#include "terminal/ui/FrmTerminal.h"
#include "terminal/ui/FrmVolume.h"
#include "terminal/voz/Difusao.h"
#include "terminal/voz/GravacaoChamada.h"
#include "terminal/voz/GravacoesPendentes.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace {

// A notice of the terminal shows in the main window's status bar, after the
// handler that raised it has finished.
void notificaJanelaPrincipal(const QString& texto)
{
    QTimer::singleShot(0, qApp, [texto] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMainWindow*>(w); m && m->statusBar()) {
                m->statusBar()->showMessage(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral(" ")), 15000);
                return;
            }
    });
}

} // namespace

TMostraContato EditorContatos()
{
    const auto& mostra = Servicos().Registros.MostraContato;
    if (!mostra)
        return {};
    return [mostra](int codigo, bool atendimentos) { mostra(codigo, atendimentos); };
}

void RegistraJanelasTerminal()
{
    TServicosTerminal& t = Servicos().Terminal;
    t.MostraTelaLigacoes = [] { MostraTelaLigacoes(); };
    t.MostraTelaTerminal = [] { MostraTelaTerminal(); };
    t.MostraTelaTecladoVirtual = [] { MostraTelaTecladoVirtual(); };
    t.AbreJanelaScreenPop = [] {
        if (Qor)
            Qor->MostrarPopup = true;
        AbreJanelaScreenPop();
    };
    t.LocalizaContatoTerminal = [] { return LocalizaContatoTerminal(); };
    t.MostraContatoTerminal = [] { return MostraContatoTerminal(EditorContatos()); };
    t.CadastraNumeroTerminal = [] { CadastraNumeroTerminal(EditorContatos()); };
    // The windows of the function keys; a window not built yet opens nothing.
    GanchosAcoes().AbreJanelaFuncao = [](int funcao) {
        const TServicos& s = Servicos();
        const auto abre = [](const std::function<void()>& f) {
            if (f)
                f();
        };
        switch (funcao) {
        case FuncaoLigacoes: MostraTelaLigacoes(); break;
        case FuncaoChamadas: abre(s.Terminal.MostraTelaChamadas); break;
        case FuncaoAgenda: abre(s.Registros.MostraAgenda); break;
        case FuncaoMensagens: abre(s.Terminal.MostraKiv); break;
        case FuncaoContatos:
            if (s.Registros.MostraContato)
                s.Registros.MostraContato(-2, false);
            break;
        case FuncaoProgRamal: abre(s.Programacao.MostraProgramacoesRamal); break;
        default: break;
        }
    };
    GanchosEspelho().FechaJanelasChamada = [] {
        FechaTelaTecladoVirtual();
        FechaJanelaScreenPop();
    };
    t.MostraTelaChamadas = [] { MostraTelaChamadas(); };
    t.CopiaPainelKiv = [](const QTextDocument& painel) { CopiaPainelMensagens(painel); };
}

void RegistraServicosTerminal()
{
    TServicosTerminal& t = Servicos().Terminal;
    t.CriaListaChamadas = [] {
        CriaListaChamadas();
        guard(QStringLiteral("Erro ao criar tabela de difusão.\r\nErro: "), [] { AtualizaTabelaDifusao(); });
    };
    t.RecriaListaChamadas = [] { RecriaListaChamadas(); };
    t.LiberaListaChamadas = [] { LiberaListaChamadas(); };
    // Both report their own failures.
    t.ContaChamadas = [] { ContaChamadas(); };
    t.ApagaChamadasExcedentes = [] { ApagaChamadasExcedentes(); };

    // The live terminal.
    InstalaTerminalAoVivo();
    RegistraGravacaoChamadas();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        DefineNotificadorTerminal(notificaJanelaPrincipal);
    // The screen pop may ask a question: it runs after the frame handler.
    GanchosEspelho().MostraScreenPop = [] { QTimer::singleShot(0, qApp, [] { MostraScreenPop(); }); };
    t.IniciaTerminal = [] { IniciaTerminal(); };
    t.AtualizaTerminal = [] { AtualizaTerminal(); };
    t.IniciaLigacoes = [] {
        IniciaLigacoes();
        // Calls that waited for the database when the program last ended.
        ChamadasPendentes().DefineDiario(ArquivoChamadasPendentes());
        // Recordings that waited for room in the VOZ folder.
        GravacoesPendentes().DefineDiario(ArquivoGravacoesPendentes());
    };
    t.LigaComunicacao = [](TfrmComunicacao& c) { LigaTerminalComunicacao(c); };
    t.EstadoChamada = [] {
        TEstadoChamadaTerminal e;
        if (Qor) {
            e.Estado = Qor->Estado;
            e.SubEstado = Qor->SubEstado;
            e.Linha = Qor->Linha;
        }
        return e;
    };
    t.PegaNumeroExterno = [] { return PegaNumeroExterno(); };
    RegistraJanelasTerminal();
    t.MostraTelaDifusao = [] { MostraTelaDifusao(); };
    t.MostraTelaVolume = [] { MostraTelaVolume(); };
    GanchosEspelho().RegistraDifusao = [](quint8 estado, const QList<quint16>& alcancados) {
        RegistraDifusaoPabx(estado, alcancados);
    };
    ServicosChamada().AtualizaVisoesChamadas = [] { AtualizaTelaChamadas(); };
    // The main window's lock buttons name no door phone: the first one
    // programmed is opened.
    t.AcionaSaida = [](quint8 saida, quint8 porteiro) {
        guard(QStringLiteral("Erro ao receber informações discagem terminal. Erro:"), [&] {
            const quint8 p = porteiro == 255 ? PorteiroPadrao() : porteiro;
            if (p == 255)
                throw VekError(QStringLiteral("Nenhum porteiro programado."));
            AcionaSaida(saida, p);
        });
    };
}
