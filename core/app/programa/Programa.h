#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class InstanceLock;
class TfrmComunicacao;
class TfrmVEK;

// The application's names, the tray life (only the main window's close ends
// the program) and Qt's own dialogs in Portuguese.
void PreparaAplicacao();

// The program started as a helper of itself (a report plug-in examined apart,
// with no window): its exit code; nothing for an ordinary start.
std::optional<int> ExecutaComoAuxiliar(int argc, char** argv);
// At an ordinary start: the helpers are this program, Programa.
void UsaProgramaComoAuxiliar(const QString& Programa);

// Every area in the build registers its services and windows with the
// program's core.
void RegistraServicosPrograma();

// The program as `vek` runs it and the journey tests drive it: the
// single-instance lock, every area registered, the main window's start-up,
// the link with every area's handlers on it, and the main window shown. The
// message service and the application are the caller's.
class TPrograma {
public:
    enum class Inicio {
        Pronto,        // running: the main window is shown
        JaExecutando,  // another ordinary instance runs (the user was told)
        Encerrar,      // the database start refused to go on (the user was told)
        Falhou,        // the build cannot run (two parts claim one PBX frame)
        Encerrado      // the session ended during the start-up: end quietly
    };
    // The process's exit code for a start that did not reach Pronto: only a
    // build that cannot run is an error.
    static int CodigoSaida(Inicio Resultado) { return Resultado == Inicio::Falhou ? 1 : 0; }

    // Parametros as the program's arguments (its own path first); settings in
    // ArquivoIni (empty: the user's settings file).
    explicit TPrograma(QStringList Parametros, QString ArquivoIni = {});
    ~TPrograma();
    TPrograma(const TPrograma&) = delete;
    TPrograma& operator=(const TPrograma&) = delete;

    Inicio Inicia();
    // The session ends: settings saved, nothing asked, and no box may hold the
    // exit (messages only go to the log from here on, each question answered
    // as a closed box), not even the one that refuses a second start. During
    // the start-up it stops the start-up and nothing is saved.
    void EncerraSemPerguntas();

    // The main window and the link once started (nullptr before, and the link
    // when the start-up made none).
    TfrmVEK* Janela() const { return janela_.get(); }
    TfrmComunicacao* Comunicacao() const { return comunicacao_.get(); }

private:
    void ligaComunicacao();

    QStringList parametros_;
    QString arquivoIni_;
    std::unique_ptr<InstanceLock> trava_;
    std::unique_ptr<TfrmVEK> janela_;
    std::unique_ptr<TfrmComunicacao> comunicacao_;
    bool encerrado_ = false;
};
