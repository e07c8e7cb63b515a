#pragma once
#include "core/users/JanelaProgresso.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TInstancia;

// The start-up of the program as a list of steps run in order behind the
// splash window. A step of a subsystem that is not part of the build is not
// in the list at all.
class TInicializacao {
public:
    enum class Protecao {
        // A failure shows "Erro ao iniciar recursos VEK\r\nErro: " + message
        // and the remaining steps are skipped.
        Nenhuma,
        // A failure is swallowed; the next step runs.
        Silenciosa,
        // A failure shows the step's own text; the next step runs.
        Mensagem,
        // Swallowed too, but a false answer (or a failure) ends the program.
        Essencial,
    };
    enum class Resultado { Concluida, Interrompida, Encerrar };

    struct Passo {
        QString Nome;
        std::optional<QString> Splash;   // shown as "Inicializando " + text + "..."
        Protecao Tipo = Protecao::Nenhuma;
        QString TextoFalha;              // Protecao::Mensagem
        std::function<bool()> Acao;      // false: the program must end (Essencial)
        // What of the step is done again on a database that opened only after
        // the start went on without it (ExecutaNoBanco); empty: nothing.
        std::function<void()> NoBanco;
    };

    static const QString MsgFalhaInicio;

    void Adiciona(const QString& Nome, std::optional<QString> Splash, Protecao Tipo, std::function<void()> Acao,
                  std::function<void()> NoBanco = {});
    void AdicionaEssencial(const QString& Nome, std::optional<QString> Splash, std::function<bool()> Acao);
    void AdicionaComMensagem(const QString& Nome, std::optional<QString> Splash, const QString& TextoFalha,
                             std::function<void()> Acao);

    // Runs every step in order. Once Encerrando answers true (the program
    // was told to end while a step waited on a box), no further step runs
    // and the start-up ends as Encerrar.
    Resultado Executa();
    // The database opened after the start went on without it: what the steps
    // that ran do on a freshly opened database is done now, in their order,
    // each failure logged and the next step run.
    void ExecutaNoBanco();

    // Shows a splash text (the splash window's "Inicializando " + text + "...").
    std::function<void(const QString&)> MostraAcao;
    std::function<bool()> Encerrando;

    const std::vector<Passo>& Passos() const { return passos_; }
    QStringList Nomes() const;
    // Steps whose action ran to its end, in order.
    const QStringList& Concluidos() const { return concluidos_; }

private:
    std::vector<Passo> passos_;
    QStringList concluidos_;
    size_t executados_ = 0;   // steps reached by Executa
};

// What the start-up needs from the main window and the desktop. Tests put a
// recorder in its place.
class TJanelaInicio {
public:
    virtual ~TJanelaInicio() = default;
    virtual void MostraSplash() = 0;
    virtual void MostraAcaoSplash(const QString& Acao) = 0;
    virtual void FechaSplash() = 0;
    virtual void PosicionaJanela() = 0;
    virtual void DefineTitulo(const QString& Titulo) = 0;
    // Menus and buttons as they start.
    virtual void VisibilidadeInicial() = 0;
    // Creates the global TVek (settings file and arguments are the window's).
    virtual void CriaVek() = 0;
    virtual void CarregaLogo() = 0;
    // Both lamps off and the link panel "Desconectado".
    virtual void MostraDesconectado() = 0;
    // The database step; false ends the program.
    virtual bool IniciaBanco() = 0;
    // The update checker, checking 5 s later when Agendar.
    virtual void CriaAtualizacoes(bool Agendar) = 0;
    virtual void MontaMenuRelatorios() = 0;
    // The version history, once the start-up is over.
    virtual void MostraAlteracoesInicio() = 0;
    virtual void ConfiguraMenusAcesso() = 0;
    virtual void SolicitaLogin() = 0;
    virtual void MostraIconeBandeja(const QString& Dica, const QString& Icone) = 0;
    // The progress window of the users table's upgrade (none by default).
    virtual JanelaProgresso ProgressoUsuarios() { return {}; }
    // The program was told to end (the session's end) during the start-up.
    virtual bool Encerrando() const { return false; }
};

// The program's start-up steps, in their order, for this instance.
void MontaInicializacao(TInicializacao& Inicio, TJanelaInicio& Janela, const TInstancia& Instancia);
