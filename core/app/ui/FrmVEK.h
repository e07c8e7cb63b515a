#pragma once
#include "core/app/ComandosArquivo.h"
#include "core/app/Inicializacao.h"
#include "core/app/Instancia.h"

#include <QCoreApplication>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QToolButton;
class QWidget;
class TAtualizacoes;
class TLampada;
class TRegistroPrincipal;
class TVek;
class TfrmComunicacao;
class TfrmOpcoes;

// The main window: tool bar, menus, status bar with the link lamps, logo and
// tray icon. Inicia runs the program's start-up behind the splash; closing
// asks the shutdown questions. Commands of parts of the program that are not
// built are disabled.
class TfrmVEK : public QMainWindow, public TJanelaInicio {
    Q_OBJECT
public:
    // Settings in IniFile (empty: the default file), arguments as the
    // program's (its own path first).
    TfrmVEK(const QString& IniFile, const QStringList& Parametros);
    ~TfrmVEK() override;

    // The start-up. Encerrar: the program must end now.
    TInicializacao::Resultado Inicia();
    // The communication object is there: lamps, toggle and handlers.
    void LigaComunicacao(TfrmComunicacao* Comunicacao);
    TfrmComunicacao* Comunicacao() const;

    // Routines other parts of the program call.
    void AtualizaBotoesConexao(bool Desconectado, bool Avisar);
    void ConectaDesconecta();
    // A state that lasts, in the status bar until it changes (calls waiting
    // for the database); Dica is its tip, Alerta shows it as a fault. An
    // empty text hides it. The status bar shows one text at a time, whole:
    // an alert holds its place while it lasts (a passing notice meanwhile
    // joins its tip); otherwise the newest: a passing notice (showMessage)
    // hides the state until the notice ends, a new state ends the notice.
    void MostraAviso(const QString& Texto, const QString& Dica = {}, bool Alerta = false);
    void RestauraJanelaPrincipal();
    void MostraScreenPop();
    void MostraContatoAcesso(const QString& Numero);
    void MontaMenuRelatoriosDLL();
    // Ends at once with the settings and the trace saved and no question (end
    // of the desktop session, a trusted station's stop request). During the
    // start-up nothing is saved: the start-up stops at its next step and the
    // settings stay as they were read.
    void EncerraSemPerguntas();
    // Restarts the program (settings dialogs); false when the user kept it
    // running to look after unsaved programming (asked unless told not to).
    bool ReiniciaPrograma(bool VerificarAlteracoes = true);

    // Components, named as the window's parts.
    QToolButton *sbtnNovo, *sbtnAbrir, *sbtnSalvar, *sbtnConecta, *sbtnInformacoes, *sbtnProgramacoes, *sbtnTerminal2,
        *sbtnAgenda, *sbtnTarifacao, *sbtnOpcoes, *sbtnKiv, *sbtnAciona1, *sbtnAciona5, *sbtnHelp;
    QWidget* plLogoZumo;
    QLabel* imLogo;
    QLabel* lbPainelHint;
    QLabel* lbPainelEstado;
    QLabel* lbAviso;     // a state that lasts (MostraAviso)
    QWidget* plLed;
    TLampada* hhLedTX;
    TLampada* hhLedRX;
    QSystemTrayIcon* Icone;
    QMenu* pmenuBarra;
    QMenu* menuAcessos;
    QMenu* menuUsuarios;
    QMenu* menuRelatorios;
    QMenu* menuRelOutros;

    // The menu item of a handler name ("menuNovo", "menuConectarse"...).
    QAction* Acao(const QString& Nome) const;
    // The tool bar's entry of a button (its visibility is the entry's).
    QAction* AcaoBarra(QToolButton* Botao) const { return barra_.value(Botao); }
    TComandosArquivo& Arquivo() { return arquivo_; }
    TAtualizacoes* Atualizacoes() const { return atualizacoes_.get(); }
    const TInstancia& Instancia() const { return instancia_; }

    // TJanelaInicio
    void MostraSplash() override;
    void MostraAcaoSplash(const QString& Acao) override;
    void FechaSplash() override;
    void PosicionaJanela() override;
    void DefineTitulo(const QString& Titulo) override;
    void VisibilidadeInicial() override;
    void CriaVek() override;
    void CarregaLogo() override;
    void MostraDesconectado() override;
    bool IniciaBanco() override;
    void CriaAtualizacoes(bool Agendar) override;
    void MontaMenuRelatorios() override;
    void MostraAlteracoesInicio() override;
    void ConfiguraMenusAcesso() override;
    void SolicitaLogin() override;
    void MostraIconeBandeja(const QString& Dica, const QString& Icone) override;
    JanelaProgresso ProgressoUsuarios() override;
    bool Encerrando() const override { return fechando_; }

    // What the start-up steps lend, for tests and the benchmark.
    std::function<bool()> IniciaBancoPersonalizado;
    bool MostrarSplash = true;
    // Ends the application's event loop once the window closed.
    std::function<void()> Sair = [] { QCoreApplication::exit(0); };

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The status tips of every window of the program reach the hint routine.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void montaComponentes();
    // The window's own menus and commands, beside the areas'.
    void registraComandos(TRegistroPrincipal& Registro);
    void montaMenus();
    QAction* item(QMenu* menu, const QString& nome, const QString& texto, const std::function<void()>& acao,
                  bool disponivel = true);
    QToolButton* botao(const QString& nome, const QString& dica, const QIcon& icone, const std::function<void()>& acao,
                       bool disponivel = true);
    void comando(const QString& falha, const std::function<void()>& acao);
    void MostraHint(const QString& Texto);
    void EscondeJanelaVek();
    void menuUsuariosAbre();
    void menuLoginLogout();
    void menuTrocarSenha();
    void ReceberProgsPabx();
    static void ExigePermissao(quint8 Direito, quint8 Acao);
    void AtualizaIconeLogo();
    void salvaAoSair();
    // The database the start went on without: waited for, and opened by its watch.
    void aguardaBanco();
    void bancoAberto();
    // The lasting state shows while no passing notice does.
    void alternaAviso();
    // The alert's tip, and the notices it held back after it.
    void dicaComRetidos();
    bool avisoAlerta_ = false;
    QString dicaAviso_;
    QStringList retidos_;

    QString iniFile_;
    QStringList parametros_;
    TInstancia instancia_;
    std::unique_ptr<TVek> vek_;
    std::unique_ptr<TAtualizacoes> atualizacoes_;
    TComandosArquivo arquivo_;
    QPointer<TfrmComunicacao> comunicacao_;
    QPixmap logo_;
    QHash<QToolButton*, QAction*> barra_;
    bool semPerguntas_ = false;
    bool fechando_ = false;
    // The start-up ran to its end: from here on the settings in memory are
    // the program's, and an end saves them.
    bool iniciado_ = false;
    // The start-up's steps, kept for a database that opens later.
    std::unique_ptr<TInicializacao> inicio_;
    QMetaObject::Connection aberturaBanco_;
};

// The one main window, nullptr outside its life.
extern QPointer<TfrmVEK> frmVEK;
// The last application hint (the operator terminal shows it too).
extern QString UltimoHint;

// The routines of the main window's unit, for the other windows.
void PosicionaJanela(QWidget* Janela);
void RestauraJanelaPrincipal();
void MostraScreenPop();
void MostraContatoAcesso(const QString& Numero);
void AtualizaBotoesConexao(bool Desconectado, bool Avisar);
// The help page of a topic, in the browser.
void MostraAjuda(int Topico);
// Opens an address in the browser (the shell's "open").
bool AbreNoNavegador(const QUrl& Endereco);
