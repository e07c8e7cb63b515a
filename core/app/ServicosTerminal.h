#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

class QTextDocument;
class QWidget;
class TfrmComunicacao;

// This station's extension as the operator terminal's mirror last saw it.
struct TEstadoChamadaTerminal {
    quint8 Estado = 0;        // 3 off hook
    quint8 SubEstado = 255;   // 0 and 252: an external call
    quint8 Linha = 255;       // 0-15 a trunk
};

// What the program's core calls in the operator terminal and the live calls,
// and what the terminal and the messaging share (the messaging window, its
// pane). The terminal fills its entries when it is built; an empty entry
// means the feature is not there: its start-up step is left out and its
// command disabled.
struct TServicosTerminal {
    // Start-up, link changes and shutdown.
    std::function<void()> IniciaTerminal;
    std::function<void()> AtualizaTerminal;
    std::function<void()> CriaListaChamadas;
    // The tables CriaListaChamadas creates or brings up to date, alone (a
    // database opened after the start went on without it).
    std::function<void()> AtualizaTabelasChamadas;
    std::function<void()> RecriaListaChamadas;
    std::function<void()> IniciaLigacoes;
    std::function<void()> ContaChamadas;
    std::function<void()> LiberaListaChamadas;
    // The CCTV model and its settings file "CFTV.ini"; throws on failure.
    std::function<void()> CriaCFTV;
    // Purges the call log by the call settings (after the options are saved).
    std::function<void()> ApagaChamadasExcedentes;
    // The terminal's frame handlers and hooks into the communication object
    // (once it exists).
    std::function<void(TfrmComunicacao&)> LigaComunicacao;

    // Screen pop.
    std::function<TEstadoChamadaTerminal()> EstadoChamada;
    std::function<QString()> PegaNumeroExterno;
    // Code of the current call's contact, none when there is none.
    std::function<std::optional<int>()> LocalizaContatoTerminal;
    // False when the call has no contact to show.
    std::function<bool()> MostraContatoTerminal;
    std::function<void()> CadastraNumeroTerminal;

    // The program's hint line changed: the terminal repeats it.
    std::function<void(const QString& Dica)> MostraDica;

    // Windows.
    std::function<void()> MostraTelaTerminal;
    std::function<void()> AbreJanelaScreenPop;
    std::function<void()> MostraTelaTecladoVirtual;
    // The messaging window (filled by the messaging).
    std::function<void()> MostraKiv;
    // Door or relay output; with extension index 255 nothing is sent.
    std::function<void(quint8 Saida, quint8 IndiceRamal)> AcionaSaida;

    // The messaging pane changed (lines added, cleared): the terminal copies
    // it into its own message pane when its window is visible.
    std::function<void(const QTextDocument& Painel)> CopiaPainelKiv;

    // Video capture of the options window.
    std::function<QStringList()> DispositivosVideo;
    std::function<QStringList(int Dispositivo)> FontesVideo;
    std::function<QStringList()> CodecsVideo;
    std::function<void(int Dispositivo, int Fonte, int Frames, int Resolucao, int Codec)> ConfiguraCapturaVideo;
    std::function<void()> IniciaVideo;
    std::function<void()> ParaVideo;
    // Puts the capture preview into a panel of a window.
    std::function<void(QWidget* Painel)> MostraVideoEm;
};
