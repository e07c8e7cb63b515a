/*
 * Wires the terminal's windows into the program's hook tables and main registry. It fills the
 * TServicosTerminal entries, the mirror, action and call-service hooks, the recording notice and
 * the terminal notifier with lambdas. Most lambdas look up their window or hook only when called,
 * so an entry that is empty at that moment does nothing. It then adds menu items under Pabx,
 * Ferramentas and an Acessos/Aciona submenu for the door outputs, and finally registers the
 * Chamadas and Voz options pages. The notifier is installed only when a QApplication runs.
 */
#include "terminal/ui/RegistroJanelas.h"
#include "calls/Chamadas.h"
#include "calls/ServicosChamada.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/ui/FrmVerificacao.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/AvisoGravacaoChamadas.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/ui/FrmChamadasDB.h"
#include "terminal/ui/FrmDifusao.h"
#include "terminal/ui/FrmLigacoes.h"
#include "terminal/ui/FrmScreenPop.h"
#include "terminal/ui/FrmTecladoVirtual.h"
#include "terminal/ui/FrmTerminal.h"
#include "terminal/ui/FrmVolume.h"
#include "terminal/ui/PaginaChamadas.h"
#include "terminal/ui/PaginaVoz.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace {

// A notice of the terminal shows in the main window's status bar, after the
// handler that raised it has finished (not in another main window of the
// program that happens to come first, such as the hidden station messages).
void notificaJanelaPrincipal(const QString& texto)
{
    // The single shot with delay 0 runs on a later turn of the event loop. texto is captured by
    // value, so the caller's string may be gone by then.
    QTimer::singleShot(0, qApp, [texto] {
        QMainWindow* alvo = nullptr;
        // A TfrmVEK wins as soon as it is met. Otherwise the first visible QMainWindow is kept,
        // but the scan goes on in case a TfrmVEK follows. For example, windows ordered [visible
        // other window, TfrmVEK] give the TfrmVEK.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<TfrmVEK*>(w)) {
                alvo = p;
                break;
            }
            if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible() && !alvo)
                alvo = m;
        }
        // Line breaks become spaces for the one-line status bar. The message stays for 15000 ms,
        // that is 15 s. With no main window, the notice is dropped.
        if (alvo && alvo->statusBar())
            alvo->statusBar()->showMessage(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral(" ")), 15000);
    });
}

} // namespace

void AtualizaVisoesChamadasTerminal()
{
    const TfrmChamadasDB* chamadas = JanelaChamadas();
    // The calls window counts as it lists; otherwise the count is taken for
    // the terminal's display, whether or not it shows now.
    if (chamadas && chamadas->isVisible())
        AtualizaTelaChamadas();
    else
        ContaChamadas();
    // The billing hook is optional and is called only when it is set.
    if (const auto& tarifacao = Servicos().Tarifacao.AtualizaTelaTarifacao)
        tarifacao();
}

// Returns an empty TMostraContato when the contacts hook is unset, so callers can test it.
TMostraContato EditorContatos()
{
    const auto& mostra = Servicos().Registros.MostraContato;
    if (!mostra)
        return {};
    // The wrapper holds its own copy of the hook, so replacing Servicos().Registros.MostraContato
    // later does not change an editor already handed out.
    return [mostra](int codigo, bool atendimentos) { mostra(codigo, atendimentos); };
}

TEditorOcupado EditorContatosOcupado()
{
    // Returned as it stands; this may be an empty function.
    return Servicos().Registros.ContatoEmEdicao;
}

void RegistraJanelasTerminal()
{
    TServicosTerminal& t = Servicos().Terminal;
    // A QCoreApplication without widgets has no status bar to show notices on, so the notifier is
    // not set then.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        DefineNotificadorTerminal(notificaJanelaPrincipal);
    // Calls waiting for the database: in the main window while they wait.
    AvisoGravacaoChamadas().DefineExibicao([](const TAvisoGravacaoChamadas::Estado& e) {
        // With no main window, the recording notice is not shown.
        if (frmVEK)
            frmVEK->MostraAviso(e.Texto, e.Detalhe, e.Alerta);
    });
    // The screen pop may ask a question: it runs after the frame handler.
    GanchosEspelho().MostraScreenPop = [] { QTimer::singleShot(0, qApp, [] { MostraScreenPop(); }); };
    t.MostraDica = [](const QString& dica) {
        // Qor may be null before the terminal starts; the tip is then dropped.
        if (Qor)
            Qor->Dica = dica;
    };
    // Gives an empty string when there is no main window.
    GanchosEspelho().StatusPrincipal = [] { return frmVEK ? frmVEK->lbPainelEstado->text() : QString(); };
    t.MostraTelaTerminal = [] { MostraTelaTerminal(); };
    t.MostraTelaTecladoVirtual = [] { MostraTelaTecladoVirtual(); };
    t.AbreJanelaScreenPop = [] {
        if (Qor)
            Qor->MostrarPopup = true;
        AbreJanelaScreenPop();
    };
    t.LocalizaContatoTerminal = [] { return LocalizaContatoTerminal(); };
    t.MostraContatoTerminal = [] { return MostraContatoTerminal(EditorContatos()); };
    t.CadastraNumeroTerminal = [] { CadastraNumeroTerminal(EditorContatos(), EditorContatosOcupado()); };
    // The windows of the function keys; a window not built yet opens nothing.
    GanchosAcoes().AbreJanelaFuncao = [](int funcao) {
        const TServicos& s = Servicos();
        const auto abre = [](const std::function<void()>& f) {
            if (f)
                f();
        };
        switch (funcao) {
        case FuncaoLigacoes: MostraTelaLigacoes(); break;
        case FuncaoChamadas: MostraTelaChamadas(); break;
        case FuncaoAgenda: abre(s.Registros.MostraAgenda); break;
        case FuncaoMensagens: abre(s.Terminal.MostraKiv); break;
        case FuncaoContatos:
            // Called directly with -2 and false, and only when the hook is set.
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
    t.CopiaPainelKiv = [](const QTextDocument& painel) { CopiaPainelMensagens(painel); };
    ServicosChamada().AtualizaVisoesChamadas = [] { AtualizaVisoesChamadasTerminal(); };
    ServicosChamada().MostraEspera = [](const QString& texto) { MostraVerificacao(texto); };
    ServicosChamada().FechaEspera = [] { FechaVerificacao(); };

    namespace M = MenuPrincipal;
    TRegistroPrincipal& r = RegistroPrincipal();
    r.Item(M::Pabx, 60, QStringLiteral("sbtnTerminal2Menu"), QStringLiteral("&Terminal Vek"),
           [] { MostraTelaTerminal(); });
    r.Item(M::Pabx, 70, QStringLiteral("DifusoControleProg1"), QStringLiteral("&Difusão Controle/Prog"),
           [] { MostraTelaDifusao(); });
    r.Item(M::Ferramentas, 10, QStringLiteral("menuChamadas"), QStringLiteral("&Chamadas"), [] { MostraTelaChamadas(); });
    r.Item(M::Ferramentas, 20, QStringLiteral("menuLigacoes"), QStringLiteral("&Ligações"), [] { MostraTelaLigacoes(); });
    // The door outputs, driven by the terminal's commands when they are in the build.
    const QString aciona = M::Sub(M::Acessos, QStringLiteral("Aciona"));
    r.Menu({aciona, 110, QStringLiteral("menuAciona")});
    // Captures r and aciona by reference. This is valid because the lambda is only used inside
    // this function.
    const auto saida = [&r, &aciona](int ordem, const QString& nome, const QString& texto, quint8 numero) {
        TItemMenu i;
        i.Menu = aciona;
        i.Ordem = ordem;
        i.Nome = nome;
        i.Texto = texto;
        // Tests the hook each time it is asked, not once at registration. The item stays disabled
        // while AcionaSaida is unset.
        i.Habilitado = [] { return bool(Servicos().Terminal.AcionaSaida); };
        i.Acao = [numero] { Servicos().Terminal.AcionaSaida(numero, 255); };
        r.Item(std::move(i));
    };
    // Orders 10 to 40, names menuFech1 to menuFech4 and outputs 1 to 4. The relay follows at order
    // 50 with output 5.
    for (int i = 1; i <= 4; ++i)
        saida(i * 10, QStringLiteral("menuFech%1").arg(i), QStringLiteral("Fech. %1").arg(i), quint8(i));
    saida(50, QStringLiteral("menuRele"), QStringLiteral("Rele"), 5);

    // The options pages come last, after the hooks that their apply steps may rely on.
    RegistraPaginaChamadas();
    RegistraPaginaVoz();
}
