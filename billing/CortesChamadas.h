#pragma once
#include <QDateTime>
#include <QtGlobal>
#include <functional>
#include <map>
#include <optional>

class TChamada;

// Cut frames (0xA2) sent for calls that broke a control rule. A call is marked
// Cortada only when the PBX acknowledges its frame; a frame the link gave up
// on (its tries ran out, the link was reset) is forgotten with a trace, so the
// next control pass sends it again. The frames are followed as requests of
// the PBX link (PedidosPabx).
class TCortesChamadas {
public:
    // Queues the cut of the extension: the frame's number, or nothing when the
    // link did not take it. Default: the link's cut frame on the PBX link.
    std::function<std::optional<quint64>(quint16 Ramal)> Envia;
    // Whether the call is still a live one (its pointer may be stale).
    // Default: listed in ListaChamadas.
    std::function<bool(const TChamada*)> Viva;

    TCortesChamadas();

    // A cut of this call waits for the PBX's answer.
    bool Aguardando(const TChamada& chamada);
    // Sends the cut; false (traced) when the link did not take it.
    bool Corta(TChamada& chamada);
    int Pendentes() const { return int(pendentes_.size()); }
    void Limpa() { pendentes_.clear(); }

private:
    struct Pendente {
        TChamada* Chamada;
        quint16 Ramal;
        QDateTime Inicio;
    };
    // The PBX acknowledged the frame: its call, when still live, is cut.
    void Confirmado(quint64 Numero);
    // The link gave the frame up.
    void Perdido(quint64 Numero);
    bool Mesma(const Pendente& p, const TChamada* chamada) const;
    std::map<quint64, Pendente> pendentes_;
};

// The one set in use by ControlaChamada.
TCortesChamadas& CortesChamadas();
