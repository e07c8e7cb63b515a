#pragma once
#include "pbx/Programacoes.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TChamadaEspera;

// Colour of display line 1: red while a waiting call blinks.
enum class TCorDisplay : quint8 { Marinho, Vermelho };

// Copy of the voice and broadcast state of the PBX record.
struct TVozTerminal {
    quint8 Mensagens = 0;
    quint8 EstadoDifusao = 0;      // 0 none, 1 running, 2 paused
    quint16 TotalDifusao = 0;
    quint16 DifusaoConcluida = 0;
    quint16 RamalDifusao = 0;
};

// Number of terminal functions (function keys).
inline constexpr int NumFuncoesTerminal = 15;
inline constexpr int NumLedsCameras = 40;
inline constexpr int NumRetencoes = 8;

// The one mirror of the operator terminal and of what its window shows.
struct TRQor {
    quint8 Estado = 0;
    quint8 SubEstado = 0;
    quint16 RamalA = 0;
    quint16 RamalB = 0;
    quint8 Linha = 0;
    quint8 Grupo = 0;
    quint8 Modo = 0;               // 49 room monitoring, 34 muted, 4 and 5 flash kinds
    quint16 RamalProprio = 0;
    quint16 RamalRechamada = 0;
    bool Mudo = false;
    bool Rechamada = false;
    bool Conferencia = false;
    // The trunks the PBX has (TroncosDoPabx; 0 while unknown).
    quint8 NumTroncos = 0;
    quint16 NumRamais = 0;
    quint8 NumCameras = 0;
    quint8 GruposCameras = 0;
    quint8 CameraAtual = 0;
    quint16 PrimeiroRamal = 200;
    TCorDisplay CorDisplay = TCorDisplay::Marinho;
    std::array<QString, Pabx::Troncos> NomesTroncos{};
    std::array<QString, Pabx::Troncos> BinaTroncos{};
    std::array<QString, 32> NomesCameras{};
    std::array<quint8, Pabx::Troncos> EstadoTroncos{};
    std::array<QString, Pabx::Ramais> NumerosRamais{};
    std::array<QString, Pabx::Ramais> NomesRamais{};
    // The PBX reported the extension's state (the trunks') since the mirror began.
    std::array<bool, Pabx::Ramais> RamaisInformados{};
    bool TroncosInformados = false;
    // Goes up whenever the counts, numbers or names the icons are captioned
    // with change (a received programming, the model the PBX names).
    quint32 VersaoLegendas = 0;
    std::array<QString, 2> Display{};
    std::array<QString, 6> LinhasLaterais{};
    std::array<quint8, Pabx::Troncos> IconesTroncos{};
    std::array<quint8, Pabx::Ramais> IconesRamais{};
    std::array<quint8, NumLedsCameras> LedsCameras{};
    std::array<bool, NumFuncoesTerminal> FuncoesHabilitadas{};
    std::array<QString, NumRetencoes> Retencoes{};
    std::unique_ptr<TChamadaEspera> ChamadaEspera;
    QString Dica;
    QString Status;
    QString Teclado;               // at most 26 characters
    // When the last key went into Teclado (Clock::monotonicMs).
    qint64 UltimaTecla = 0;
    bool MostrarPopup = false;
    QString NumeroDiscar;          // at most 22 characters
    quint8 MostrarIcones = 0;      // 0 spaced, 1 list, 2 automatic
    quint8 OrdenarIcones = 4;      // 4 numeric, 5 alphabetic, 6 numeric without names, 7 alphabetic without numbers
    // Stored values of "\Qor" the load could not read: the save leaves them as they are.
    QHash<QString, QVariant> NaoLidos;
    TVozTerminal Voz;
    quint8 FaseVoiceMail = 0;
    // Voice-mail deadline in ms of the monotonic clock (Clock::monotonicMs),
    // so that midnight means nothing.
    qint64 PrazoVoiceMail = 0;

    // An extension's state as the PBX last reported it: the PBX record's
    // (Vek->Pabx.EstadoTerminal), which owns it; idle without a record.
    quint8 EstadoRamal(size_t Ramal) const;

    TRQor();
    ~TRQor();
    TRQor(const TRQor&) = delete;
    TRQor& operator=(const TRQor&) = delete;
};

// The mirror; created by IniciaTerminal, null before.
extern TRQor* Qor;

// Trunk states read by the terminal.
enum : quint8 {
    TroncoLivre = 0,
    TroncoOperador = 6,
    TroncoRetido = 8,
};

// 0xF0 is valid when the PBX has trunks, 255 never, any other index below
// the trunk count.
bool TroncoValido(quint8 Tronco);
// A valid line that names one real trunk (not the "any trunk" mark 0xF0), so
// it may index the trunks' tables.
bool TroncoIndexavel(quint8 Tronco);

// How many trunks and extensions the PBX has: its programming's counts once
// received, else the capacity of its model (named by the PBX when the link
// connects). Never what a frame's length suggests: noise that passed the
// checksum must not invent trunks. -1 while no model is known either.
int TroncosDoPabx();
int RamaisDoPabx();

// Whether the PBX has this extension, this line (a trunk; 0xF0 any trunk and
// 255 none are lines too) or this party of an internal call (an extension or
// a group), by the counts above. An unknown count takes any index of the
// tables.
bool RamalExiste(quint16 Ramal);
bool TroncoExiste(quint8 Tronco);
bool LinhaExiste(quint8 Linha);
bool ParteExiste(quint16 Ramal);

// Starts the mirror again (start-up and each connection): zeroed, counts by
// default, every extension idle, the waiting call created, the icon settings
// read. A failure is reported and the previous mirror is kept.
void IniciaTerminal();
// Frees the mirror (program exit and tests).
void LiberaTerminal();

// The refresh chain: copies counts and names from the programming, then runs
// every step in order (icons, display, live calls, function keys, voice mail,
// camera follow). A step that throws is reported and the next one still runs.
// A refresh asked for while one runs is done once the running one ends.
void AtualizaTerminal();
// The same for a frame or a timer: the extension numbers and names are read
// again at most once a second (a burst of frames must not lag the console).
void AtualizaTerminalQuadro();
// The same for a frame that changed one extension's state only: the steps may
// look at the extensions changed since they last ran (RamaisDaAtualizacao).
void AtualizaTerminalRamal(quint16 Ramal);
// The extensions the running refresh is for, each once; null when it is for
// everything: any refresh but the extension frames', each reading of the names
// (a programming may have changed without a word), a new mirror or record.
const std::vector<quint16>* RamaisDaAtualizacao();

// Steps of the refresh chain, by position.
enum class TPassoTerminal : int {
    Icones = 10,
    Display = 20,
    Ligacoes = 30,
    Funcoes = 40,
    VoiceMail = 50,
    Camera = 60,
    Janelas = 100,   // windows that show the mirror
};
// Adds a step; returns its id for RemovePassoTerminal. Steps of the same
// position run in the order they were added.
int AdicionaPassoTerminal(TPassoTerminal Posicao, std::function<void()> Passo);
void RemovePassoTerminal(int Id);

// Registry values "MostrarIcones" and "OrdenarIcones" of the shared "\Qor" key.
void CarregaRegistroTerminal();
void SalvaRegistroTerminal();
