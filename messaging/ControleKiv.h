#pragma once
#include <QString>
#include <QtGlobal>

class TCanal;
class TCliente;
struct TMensagem;

// What this station does on the messaging model: joining, closing and
// creating channels, private conversations and its own status. The frames
// go out through the station messages; the window is refreshed through the
// messaging entries of the services.

// Joins the channel and makes it current; the first time this station is a
// member it says so (joined, then the channel).
void EntraCanalKiv(TCanal* Canal);

enum class FechamentoCanal { Principal, Fechado };
// Leaves the channel ("Principal" cannot be closed). A private conversation,
// or a channel nobody is in any more, is removed; Canal is then nullptr.
FechamentoCanal FechaCanalKiv(TCanal*& Canal);

// A public channel created by this station, joined and announced; nullptr
// when the name is empty or taken.
TCanal* CriaCanalKiv(const QString& Nome);

// The conversation with a peer (named after its nickname): joined when it
// exists, else created, joined and announced. nullptr for this station itself.
TCanal* AbreConversaParticularKiv(const TCliente* Cliente);

// This station's status (0 entering, 2 away, 3 leaving), announced to all;
// "entering" is then kept as online.
void MudaStatusKiv(quint8 Status);

// Presence while the station link is up: at its start this station
// announces itself as entering (unless away or off line) and asks the others
// for theirs; later only asks again. Returns the ms until the next time.
int AtualizaPresencaKiv(bool Inicio);

// How a station is named on screen: its nickname; when another known
// station has the same one, with its address, and a numbered instance of
// the program with its central ("Vm (10.0.0.5 Central 2)").
QString NomeEstacaoKiv(const TCliente* Cliente);

// The line a message is shown as: "[hh:mm:ss] <nick> text", " <address> "
// for a station that has not announced itself, no name for a notice.
QString MontaMensagem(const TMensagem& Mensagem);

// The current channel's messages: the last one, or all of them.
bool ApagaUltimaMensagemKiv();
void ApagaMensagensKiv();

// Icons of the lists: 0 online, 1 away, 2 offline, 3 main or public channel,
// 4 private conversation.
int IconeStatus(quint8 Status);
int IconeCanal(quint8 Tipo);
