#include "core/app/programa/Programa.h"
#include "core/app/Instancia.h"
#include "core/app/ManutencaoAcessos.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/Backup.h"
#include "core/db/BancoDados.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/users/ui/FrmUsuarios.h"
#include "platform/AvisosUnicos.h"
#include "platform/InstanceLock.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "platform/ui/TraducaoQt.h"

#include <QApplication>
#include <QDialog>

#ifdef VEK_COM_MENSAGENS
#include "messaging/LigacaoMensagens.h"
#include "messaging/MensagensRede.h"
#include "messaging/RegistroServicos.h"
#include "messaging/ui/RegistroMensagens.h"
#endif
#ifdef VEK_COM_PROGRAMACAO
#include "core/app/RegistroProgramacao.h"
#endif
#ifdef VEK_COM_TERMINAL
#include "terminal/RegistroServicos.h"
#include "terminal/ui/RegistroJanelas.h"
#endif
#ifdef VEK_COM_CFTV
#include "terminal/cctv/ui/RegistroCFTV.h"
#endif
#ifdef VEK_COM_REGISTROS
#include "records/RegistroServicos.h"
#endif
#ifdef VEK_COM_EVENTOS
#include "records/events/ui/RegistroEventos.h"
#endif
#ifdef VEK_COM_CONTATOS
#include "records/contacts/ui/RegistroContatos.h"
#endif
#ifdef VEK_COM_PONTO
#include "records/timeclock/ui/RegistroPonto.h"
#endif
#ifdef VEK_COM_TARIFACAO
#include "billing/RegistroServicos.h"
#endif
#ifdef VEK_COM_JANELAS_TARIFACAO
#include "billing/ui/RegistroJanelas.h"
#endif
#ifdef VEK_COM_RELATORIOS
#include "reports/PluginsRelatorio.h"
#include "reports/ui/RegistroRelatorios.h"
#endif
#ifdef VEK_COM_WEB
#include "web/RegistroServicos.h"
#endif

void PreparaAplicacao()
{
    QApplication::setApplicationName(QStringLiteral("VEK - NORLIT"));
    QApplication::setOrganizationName(QStringLiteral("Norlit"));
    // The program lives on in the tray; only its main window's close ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The program speaks Brazilian Portuguese: Qt's own dialogs too.
    InstalaTraducaoQt();
    // A notice of the link waits for the logon and any box open.
    DefineJanelaModalAberta([] { return QApplication::activeModalWidget() != nullptr; });
}

std::optional<int> ExecutaComoAuxiliar(int argc, char** argv)
{
#ifdef VEK_COM_RELATORIOS
    if (argc == 3 && qstrcmp(argv[1], OpcaoExameRelatorio) == 0)
        return ExaminaRelatorioAParte(QString::fromLocal8Bit(argv[2]));
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
    return std::nullopt;
}

void UsaProgramaComoAuxiliar(const QString& Programa)
{
#ifdef VEK_COM_RELATORIOS
    DefineProgramaExameRelatorios(Programa);
#else
    Q_UNUSED(Programa);
#endif
}

void RegistraServicosPrograma()
{
    // Registered anew at each start: the areas' menus and pages once each.
    RegistroPrincipal() = TRegistroPrincipal{};
#ifdef VEK_COM_MENSAGENS
    RegistraServicosMensagens();
    RegistraJanelasMensagens();
#endif
#ifdef VEK_COM_PROGRAMACAO
    RegistraServicosProgramacao();
#endif
#ifdef VEK_COM_TERMINAL
    RegistraServicosTerminal();
    RegistraJanelasTerminal();
#endif
#ifdef VEK_COM_CFTV
    RegistraServicosCFTV();
#endif
#ifdef VEK_COM_REGISTROS
    RegistraServicosRegistros();
#endif
#ifdef VEK_COM_EVENTOS
    RegistraServicosEventos();
#endif
#ifdef VEK_COM_CONTATOS
    RegistraServicosContatos();
#endif
#ifdef VEK_COM_PONTO
    RegistraServicosPonto();
#endif
#ifdef VEK_COM_TARIFACAO
    RegistraServicosTarifacao();
#endif
#ifdef VEK_COM_JANELAS_TARIFACAO
    RegistraJanelasTarifacao();
#endif
#ifdef VEK_COM_WEB
    RegistraServicosWeb();
#endif
#ifdef VEK_COM_RELATORIOS
    RegistraServicosRelatorios();
#endif
    AjudaUsuarios = [](int Topico) { MostraAjuda(Topico); };
}

TPrograma::TPrograma(QStringList Parametros, QString ArquivoIni)
    : parametros_(std::move(Parametros)), arquivoIni_(std::move(ArquivoIni))
{
}

TPrograma::~TPrograma()
{
#ifdef VEK_COM_MENSAGENS
    if (comunicacao_)
        LigacaoEstacoes().EncerraPrograma = {};
#endif
    comunicacao_.reset();
    const bool iniciou = janela_ != nullptr;
    janela_.reset();
    // Whichever way the program ends (even before its event loop ran), its
    // database closes here, and the background work on it stops first.
    if (iniciou) {
        ManutencaoAcessos().Para();
        EncerraBancoDados();
    }
}

TPrograma::Inicio TPrograma::Inicia()
{
    const TInstancia instancia(parametros_);
    trava_ = std::make_unique<InstanceLock>(instancia.NomeTrava());
    const QString reinicio = qEnvironmentVariable("VEK_REINICIO");
    qunsetenv("VEK_REINICIO");
    if (!instancia.AdquireTrava(*trava_, reinicio)) {
        Mensagens().inform(instancia.MensagemJaExecutando());
        return Inicio::JaExecutando;
    }

    RegistraServicosPrograma();
    janela_ = std::make_unique<TfrmVEK>(arquivoIni_, parametros_);
    const TInicializacao::Resultado inicio = janela_->Inicia();
    if (encerrado_)
        return Inicio::Encerrado;
    if (inicio == TInicializacao::Resultado::Encerrar)
        return Inicio::Encerrar;

    if (Vek) {
        try {
            ligaComunicacao();
        } catch (const VekError& e) {
            // Two parts of the build claim one PBX frame: neither may run.
            Mensagens().error(e.message());
            return Inicio::Falhou;
        }
    }
    if (Servicos().Mensagens.CriaJanela)
        Servicos().Mensagens.CriaJanela();
    janela_->showMaximized();
    return Inicio::Pronto;
}

void TPrograma::ligaComunicacao()
{
    comunicacao_ = std::make_unique<TfrmComunicacao>();
    TfrmComunicacao& c = *comunicacao_;
    janela_->LigaComunicacao(&c);
#ifdef VEK_COM_MENSAGENS
    LigaMensagensComunicacao(c);
    // A trusted station's stop request ends the program as the main window would.
    LigacaoEstacoes().EncerraPrograma = [this] { janela_->EncerraSemPerguntas(); };
#endif
#ifdef VEK_COM_PROGRAMACAO
    LigaProgramacao(c);
#endif
    if (Servicos().Terminal.LigaComunicacao)
        Servicos().Terminal.LigaComunicacao(c);
#ifdef VEK_COM_REGISTROS
    LigaRegistrosComunicacao(c);
#endif
#ifdef VEK_COM_EVENTOS
    LigaEventosComunicacao(c);
#endif
#ifdef VEK_COM_CONTATOS
    LigaContatosComunicacao(c);
#endif
#ifdef VEK_COM_PONTO
    LigaPontoComunicacao(c);
#endif
    if (Servicos().Tarifacao.LigaComunicacao)
        Servicos().Tarifacao.LigaComunicacao(c);
#ifdef VEK_COM_CFTV
    LigaVideoSessao(c);
#endif
    // After the absence check: in the same hour the backup holds its rows.
    IniciaVerificacaoBackup(c);
}

void TPrograma::EncerraSemPerguntas()
{
    encerrado_ = true;
    // A question still asked on the way out (the start-up's) gets the answer
    // of a closed box: none may start a loop that asks it again.
    setMessageService(&endingMessages());
    if (janela_) {
        janela_->EncerraSemPerguntas();
        return;
    }
    // No main window yet: the box open is the refused start's notice. It ends
    // as its OK would, so that the start-up returns and the program ends.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* caixa = qobject_cast<QDialog*>(w); caixa && caixa->isVisible() && caixa->isModal())
            caixa->reject();
}
