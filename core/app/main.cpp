#include "core/app/Instancia.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmKiv.h"
#include "core/app/ui/FrmVEK.h"
#include "core/app/ui/SinaisEncerramento.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/users/ui/FrmUsuarios.h"
#include "platform/InstanceLock.h"
#include "platform/Messages.h"
#include "platform/ui/TraducaoQt.h"
#include "platform/ui/WidgetMessages.h"

#include "platform/Clock.h"

#include <QApplication>
#include <QSessionManager>
#include <memory>

#ifdef VEK_COM_PROGRAMMING
#include "core/app/RegistroProgramacao.h"
#endif
#if defined(VEK_COM_TERMINAL) && __has_include("terminal/RegistroServicos.h")
#include "terminal/RegistroServicos.h"
#define VEK_REGISTRA_TERMINAL
#endif
#ifdef VEK_COM_CFTV
#include "terminal/cctv/ui/RegistroCFTV.h"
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
#if defined(VEK_COM_RECORDS) && __has_include("records/RegistroServicos.h")
#include "records/RegistroServicos.h"
#define VEK_REGISTRA_REGISTROS
#endif
#if defined(VEK_COM_BILLING) && __has_include("billing/RegistroServicos.h")
#include "billing/RegistroServicos.h"
#define VEK_REGISTRA_TARIFACAO
#endif
#if defined(VEK_COM_BILLING) && __has_include("billing/ui/RegistroJanelas.h")
#include "billing/ui/RegistroJanelas.h"
#define VEK_REGISTRA_JANELAS_TARIFACAO
#endif
#ifdef VEK_COM_RELATORIOS
#include "reports/ui/RegistroRelatorios.h"
#endif
#if defined(VEK_COM_WEB) && __has_include("web/RegistroServicos.h")
#include "web/RegistroServicos.h"
#define VEK_REGISTRA_WEB
#endif

namespace {

// The parts of the program built on the core fill their services.
void registraServicos()
{
    RegistraServicosKiv();
#ifdef VEK_COM_PROGRAMMING
    RegistraServicosProgramacao();
#endif
#ifdef VEK_REGISTRA_TERMINAL
    RegistraServicosTerminal();
#endif
#ifdef VEK_COM_CFTV
    RegistraServicosCFTV();
#endif
#ifdef VEK_REGISTRA_REGISTROS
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
#ifdef VEK_REGISTRA_TARIFACAO
    RegistraServicosTarifacao();
#endif
#ifdef VEK_REGISTRA_JANELAS_TARIFACAO
    RegistraJanelasTarifacao();
#endif
#ifdef VEK_REGISTRA_WEB
    RegistraServicosWeb();
#endif
#ifdef VEK_COM_RELATORIOS
    RegistraServicosRelatorios();
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    Clock::fixSystemZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VEK - NORLIT"));
    QApplication::setOrganizationName(QStringLiteral("Norlit"));
    // The program lives on in the tray; only its main window's close ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The program speaks Brazilian Portuguese: Qt's own dialogs too.
    InstalaTraducaoQt();
    WidgetMessages mensagens;
    setMessageService(&mensagens);
    TSinaisEncerramento sinais;

    const QStringList parametros = QApplication::arguments();
    const TInstancia instancia(parametros);
    InstanceLock trava;
    const QString reinicio = qEnvironmentVariable("VEK_REINICIO");
    qunsetenv("VEK_REINICIO");
    if (!instancia.AdquireTrava(trava, reinicio)) {
        Mensagens().inform(instancia.MensagemJaExecutando());
        return 0;
    }

    registraServicos();
    AjudaUsuarios = [](int Topico) { MostraAjuda(Topico); };

    TfrmVEK janela(QString(), parametros);
    bool encerrado = false;
    // The session ends: the settings are kept; nothing is asked, and no box
    // (a failed save, say) may hold the exit: from here on messages only go
    // to the log, and the boxes already open close with the event loops.
    const auto encerra = [&] {
        encerrado = true;
        setMessageService(nullptr);
        janela.EncerraSemPerguntas();
    };
    QObject::connect(&sinais, &TSinaisEncerramento::Encerrar, &janela, encerra);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &janela, [encerra](QSessionManager&) { encerra(); });
    const TInicializacao::Resultado inicio = janela.Inicia();
    // The session ended during the start-up: settings saved, nothing asked.
    if (encerrado)
        return 0;
    if (inicio == TInicializacao::Resultado::Encerrar)
        return 1;

    std::unique_ptr<TfrmComunicacao> comunicacao;
    if (Vek) {
        comunicacao = std::make_unique<TfrmComunicacao>();
        janela.LigaComunicacao(comunicacao.get());
#ifdef VEK_COM_PROGRAMMING
        LigaProgramacao(*comunicacao);
#endif
        if (Servicos().Terminal.LigaComunicacao)
            Servicos().Terminal.LigaComunicacao(*comunicacao);
#ifdef VEK_COM_EVENTOS
        LigaEventosComunicacao(*comunicacao);
#endif
#ifdef VEK_COM_CONTATOS
        LigaContatosComunicacao(*comunicacao);
#endif
#ifdef VEK_COM_PONTO
        LigaPontoComunicacao(*comunicacao);
#endif
        if (Servicos().Tarifacao.LigaComunicacao)
            Servicos().Tarifacao.LigaComunicacao(*comunicacao);
        // The local video starts with the communication object and again on its restart timer.
        if (const auto& iniciaVideo = Servicos().Terminal.IniciaVideo) {
            comunicacao->Ganchos.IniciaVideo = iniciaVideo;
            if (Vek->ConfVideo.Ativo)
                iniciaVideo();
        }
    }
    if (Servicos().Terminal.CriaJanelaKiv)
        Servicos().Terminal.CriaJanelaKiv();

    janela.showMaximized();
    const int codigo = app.exec();
    comunicacao.reset();
    return codigo;
}
