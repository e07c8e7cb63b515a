#pragma once
#include <memory>
#include <optional>

class TBuffer;
class TfrmComunicacao;
#include "calls/Chamada.h"

#include <QPointer>
#include <QTimer>

// A stored call ticket (0xA5) decoded into a call; none for a non-call
// ticket. Valida tells whether its date and start time were both valid.
struct TBilheteDecodificado {
    std::unique_ptr<TChamada> Chamada;
    bool Valida = false;
};
// Throws QuadroInvalido when the frame is shorter than the ticket.
std::optional<TBilheteDecodificado> DecodificaBilhete(const TBuffer& Buffer);

// The stored tickets. The PBX deletes a ticket once it has handed it out, so
// each call ticket goes to the journal of the waiting calls as it comes; the
// calls are then stored in batches; a ticket of a call the log holds (the
// live tracking stored it, or a reading repeated after a restart handed it
// out again: MesmaChamada, at the PBX's clock offset) is joined to that row,
// so nothing is stored twice. A ticket naming an extension or trunk the
// program does not know is stored as it came, and logged.
//
// A ticket is asked for only once the journal holds room for it
// (ChamadasPendentes::ReservaBilhete; taken again after each ticket while
// more are left). When it cannot (a full disk), or a ticket that neither the
// journal nor the database could keep waits in memory, the reading is
// suspended: nothing more is asked for, the terminal's notices say why, and
// every RetomadaMs it is tried again; once the tickets are safe and there is
// room the reading goes on.
//
// Once connected a poll (Sondagem) asks for one ticket a tick: every 2 s
// while the PBX reports more left, else every 30 s with billing on for
// tickets stored since; a tick that finds the link sending or waiting for an
// answer tries again a second later. A ticket that cannot be read leaves the
// count of those left and the end of the reading to the next answer.
//
// With billing off the connection asks once and the poll stops at its first
// tick: the tickets the PBX still holds stay there for a station that bills
// (with a database of its own it would never see them otherwise). A ticket
// that comes all the same is stored like any other.
class TLeituraBilhetes {
public:
    static constexpr int RetomadaMs = 5000;
    // The poll's next tick when it found an exchange of the link under way.
    static constexpr int OcupadoMs = 1000;

    TLeituraBilhetes();
    // Reads from this link from its next connection on.
    void Liga(TfrmComunicacao& Comunicacao);
    // The link is connected: the reading starts from the PBX's first ticket.
    void AoConectar();
    // One tick of the poll.
    void Sonda();
    QTimer* Sondagem() const { return sondagem_; }
    // 0xA5.
    void RecebeBilhete(const TBuffer& Buffer);
    // Ticket frames received in this run.
    quint64 Recebidos() const { return recebidos_; }
    // Tries the waiting ticket again now; resumes the reading when it is safe.
    void TentaRetomar();
    // Whether the reading asks for the tickets left: billing on, and the poll
    // not stopped (billing was off at its first tick: nothing more until the
    // next connection).
    bool Esvazia() const;

private:
    // Asks for the next ticket once the journal holds room for it.
    void pede();
    // The reading is over.
    void conclui();
    void suspende();
    QTimer retomada_;
    QPointer<QTimer> sondagem_;
    quint64 recebidos_ = 0;
    // The connection's request is still to go (there was no room to keep its
    // ticket).
    bool pedidoDaConexao_ = false;
};

TLeituraBilhetes& LeituraBilhetes();
