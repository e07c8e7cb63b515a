#pragma once
#include <QPointer>
#include <QtGlobal>
#include <functional>
#include <map>

class QTimer;
class TBuffer;

// What a command sent to the PBX does with its acknowledgement (0x83): when
// the PBX answers it, and when the link gives it up unanswered (its tries
// spent, the link stopped, or dropped in listen-only mode); and each time the
// link writes it (its first try and every repeat). Any may be empty.
struct TPedidoPabx {
    std::function<void(const TBuffer& Resposta)> Respondido;
    std::function<void()> Abandonado;
    std::function<void()> Escrito = nullptr;
};

// The PBX commands that wait for an acknowledgement, by the number of their
// frame: an acknowledgement goes to the request of the frame it answers and
// to no other. A request whose frame the link no longer holds is given up,
// on the next check (every IntervaloVerificacao ms while requests wait, or
// when an owner asks for one).
class TPedidosPabx {
public:
    TPedidosPabx();
    ~TPedidosPabx();

    // Whether the link still holds the frame. Default: the PBX link's queue.
    std::function<bool(quint64 Numero)> NaFila;

    static constexpr int IntervaloVerificacao = 250;

    // Follows the frame Numero, already queued on the PBX link.
    void Acompanha(quint64 Numero, TPedidoPabx Pedido);
    // The acknowledgement Resposta came for the frame Numero: its request is
    // answered; false when no request follows that frame. A Respondido that
    // throws leaves the request waiting, for the answer to a repeat.
    bool Responde(quint64 Numero, const TBuffer& Resposta);
    // The link wrote the frame Numero.
    void Escreveu(quint64 Numero);
    // Gives up the requests whose frame the link no longer holds.
    void Verifica();

    bool Aguarda(quint64 Numero) const { return pedidos_.count(Numero) > 0; }
    int Pendentes() const { return int(pedidos_.size()); }
    // Forgets every request, calling nothing.
    void Limpa();

private:
    void AgendaVerificacao();

    std::map<quint64, TPedidoPabx> pedidos_;
    QPointer<QTimer> verificacao_;
};

// The requests of the PBX link, answered from its acknowledgements.
TPedidosPabx& PedidosPabx();
