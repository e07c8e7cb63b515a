#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

class TBuffer;
class TChamada;
class TListaChamadas;

// Calls in progress, followed from the extension and trunk states of the
// mirror, timed by the trunk progress message and ended into the call log.

// Resets the tracking tables and the counter of calls (start-up).
void IniciaLigacoes();
// Resets the tracking tables alone (the link starts again): a ringing or a
// call attempt seen before it is not ended by the states after it, which
// would stamp it with the moment the link came back.
void ReiniciaRastreioLigacoes();
// The tracking step of the refresh chain: acts on the extension of the last
// state received.
void AtualizaLigacoesTerminal();
// 0xA3: trunk call progress.
void RecebeProgressoChamada(const TBuffer& Buffer);

// The ticket reading after a connection is over: the calls held from before
// that were found ended, and that no ticket of the PBX stood for, are stored,
// ending when they were last seen alive.
void EncerraRetidasSemBilhete();

// End one live call: store it (or keep it for later when the database cannot
// take it), add it to the running log and take it off the list.
void FinalizaChamadaRamal(quint16 Ramal);
void FinalizaChamadaTronco(quint8 Tronco);
void FinalizaChamada(TChamada* Chamada);

// The number of a trunk arrived: the outgoing and incoming calls on it still
// without a number take it.
void NumeroTroncoChamada(quint8 Tronco, const QString& Numero);

// Extension text of the two text files: a group number for 4096 onwards, the
// flexible number otherwise, "Inválido" at or past the extension count.
QString RamalFlexivelSemAster(quint16 Ramal);

// What the tracking calls in the parts built on it (call recording, events);
// empty entries are skipped.
struct TGanchosLigacoes {
    // A new live call starts: its recording by the voice settings.
    std::function<void(TChamada&)> IniciaGravacaoChamada;
    // Non-call stored ticket (events).
    std::function<void(const TBuffer&)> RecebeBilheteEvento;
};
TGanchosLigacoes& GanchosLigacoes();

// Tracking tables, for the windows and tests.
qint32 ChamadorInterno(quint16 Ramal);
qint32 ChamadoInterno(quint16 Ramal);
quint16 RamalDoTronco(quint8 Tronco);
QString NumeroDoTronco(quint8 Tronco);
// The trunks ringing at an extension and not answered yet.
struct TToqueTronco {
    quint8 Tronco;
    quint16 Ramal;
};
QList<TToqueTronco> ToquesTroncos();
