#pragma once
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class TBuffer;
class TCanal;

Q_DECLARE_LOGGING_CATEGORY(lcEstacoes)

// Messages between stations on the local network: extended frames of opcode
// 0xA0 with the kind at byte 4, a 16-bit value at 5 and the kind's data from
// 7. A station is known by the address its datagrams come from and the
// instance number its messages carry in the 16-bit value (EnderecoEstacao): a
// record naming another address than its sender's is ignored, and so is
// every datagram from outside this station's network (TFiltroEstacoes).

// Where the messages go and come from; by default the station link of the
// communication object. Tests put their own.
struct TLigacaoEstacoes {
    std::function<bool(std::unique_ptr<TBuffer>)> Envia;
    // The address the frame being handled came from.
    std::function<QString()> OrigemRecebimento;
    // A line for the communication trace.
    std::function<void(const QString&)> RegistraLog;
    // Ends the program through the path that saves settings and trace.
    std::function<void()> EncerraPrograma;
    // Pause before a presence answer (0-299 ms by default).
    std::function<int()> PausaAnuncio;
    // Station frames waiting on the link: none is queued beyond
    // TFiltroEstacoes::MaximoFila.
    std::function<int()> NaFila;
};
TLigacaoEstacoes& LigacaoEstacoes();
// A line of the station messages' own in the log and the communication trace.
void RegistraLogEstacoes(const QString& Texto);

namespace TipoMensagemRede {
constexpr quint8 Anuncio = 0;
constexpr quint8 Texto = 1;
constexpr quint8 PedidoAnuncio = 2;
constexpr quint8 InfoCanal = 3;
constexpr quint8 Encerrar = 4;
constexpr quint8 PedidoCanais = 5;
constexpr quint8 EntrouCanal = 6;
constexpr quint8 SaiuCanal = 7;
constexpr quint8 Contato = 8;
constexpr quint8 Tarifa = 9;
constexpr quint8 Controle = 10;
constexpr quint8 Operadora = 11;
}

// The handler of every received 0xA0 frame.
void TrataMensagemRede(TBuffer& Buffer);

// Senders.
// A chat text, also filed here as sent; when it cannot go out on the station
// link nothing is filed and the reason is answered (empty: it went).
QString EnviaMensagemCanal(const QString& Destino, const QString& Canal, const QString& Texto);
// This station's presence, after a short random pause so that the answers of
// many stations to one request do not arrive together.
void AnunciaEstacao();
void SolicitaAnuncios();
void EnviaInfoCanal(const TCanal* Canal);
void EnviaCanaisPublicos();
void EnviaAcaoCanal(quint8 Acao, const TCanal* Canal);
// The stop request, signed with the shared key; false (nothing sent) without one.
bool EncerraEstacoes();

// Receivers (called by TrataMensagemRede).
void RecebeAnuncioEstacao(const TBuffer& Buffer, const QString& Origem);
void RecebeMensagemCanal(const QString& Origem, const TBuffer& Buffer);
// Origem: the station that sent it, the other party of a private conversation.
void RecebeInfoCanal(const TBuffer& Buffer, const QString& Origem = {});
void RecebeAcaoCanal(const TBuffer& Buffer, const QString& Origem);
