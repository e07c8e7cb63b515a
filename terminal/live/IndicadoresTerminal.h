#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

class TChamada;

// Icons, function keys, camera lamps and tool tips of the operator terminal,
// computed from the mirror (Qor) into its fields.

// Terminal functions (function keys).
enum TFuncaoTerminal : int {
    FuncaoFlash = 0,
    FuncaoCaptura,
    FuncaoConferencia,
    FuncaoRetencao,
    FuncaoRechamada,
    FuncaoMute,
    FuncaoGravar,
    FuncaoLigacoes,
    FuncaoChamadas,
    FuncaoAgenda,
    FuncaoMensagens,
    FuncaoContatos,
    FuncaoProgRamal,
    FuncaoGancho,
    FuncaoBotaoGancho,
};

// Names of the functions 0 to 13 as the window's function list shows them.
QString NomeFuncaoTerminal(int Funcao);
inline constexpr int FuncoesDaLista = 14;

// Steps of the refresh chain: icon images; the recall and mute flags the own
// state sets, then the enabled flags (and the hold positions whose trunk is
// no longer held are emptied).
void AtualizaIconesTerminal();
// The same for these extensions only (and every trunk): what a state frame changed.
void AtualizaIconesTerminal(const std::vector<quint16>& Ramais);
void HabilitaFuncoesTerminal();
// Active state and toolbar caption of a function; they read the mirror only.
bool FuncaoAtivaTerminal(int Funcao);
QString TextoFuncaoTerminal(int Funcao);
// Camera lamps (after 0xA6 and after each CCTV camera switch). Indexes past
// the 40 lamps are left out; no camera groups means no PBX cameras to show.
void AtualizaLedsCameras();
// Tool tips of the icons (at most 50 characters).
QString MostraHintRamal(quint16 Ramal);
QString MostraHintTronco(quint8 Tronco);
// The station's live call (as the other party first) is being recorded:
// marked recording and the recorder still records. A recording the recorder
// ended by itself (its limit) no longer counts.
bool GravandoChamadaTerminal();
// The same test for one call (null: false).
bool ChamadaSendoGravada(const TChamada* Chamada);

struct TGanchosIndicadores {
    // CCTV cameras in use: their count and the current one; false when the
    // CCTV settings are off or have no camera.
    std::function<bool(int& Quantidade, int& Atual)> CamerasCFTV;
    // The sound recorder exists and is recording; empty: no recorder.
    std::function<bool()> GravadorGravando;
};
TGanchosIndicadores& GanchosIndicadores();
