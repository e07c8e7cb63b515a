#pragma once
#include <QDateTime>
#include <QList>
#include <QtGlobal>

#include <optional>

// What a run leaves the next of the PBX's clock: the offsets it saw, the
// offset now first, and when the program last read or set the PBX's clock
// (by the program's clock, moved by its steps since; invalid: never).
struct TLembrancaRelogioPabx {
    QList<qint64> Desvios;
    QDateTime Momento;
    bool operator==(const TLembrancaRelogioPabx&) const = default;
};

// How far the program's clock runs ahead of the PBX's, in whole seconds, as
// the program last read the PBX's clock (the programming's clock block, the
// clock answer) or set it, moved by the steps the program's own clock took
// since (an NTP step, a person setting the time: told from the monotonic
// clock). The PBX times its tickets by its own clock; a ticket is brought to
// the program's clock before it is compared with what the program followed
// live. The offsets seen before in this run are kept too: a ticket may have
// been timed before the clock was last read, set or stepped. An offset
// learnt from the calls themselves (the PBX's clock never read, or moved at
// the PBX since) stands until the clock is read or set again; a ticket of a
// call that began before that reading or setting was timed by the clock
// before it, and teaches nothing. The offsets and that moment outlive the
// run (Lembranca, Recorda).
class TRelogioPabx {
public:
    static constexpr int Lembrados = 3;
    // A difference between the wall and the monotonic clock that grows by
    // this much is a step of the wall clock, not its slow correction.
    static constexpr qint64 PassoMinimoMs = 1500;

    // The offset now first (0 while the PBX's clock was never read), then
    // the earlier ones of this run, newest first.
    QList<qint64> Desvios();
    // A time of the PBX's clock in the program's clock.
    static QDateTime NoPrograma(const QDateTime& Pabx, qint64 Desvio) { return Pabx.addSecs(Desvio); }
    // Which run stored the row a ticket lines up with: this one (a call it
    // followed live), one before it (a row that waited for its ticket across
    // a restart), or one not known.
    enum class Execucao { Desconhecida, Esta, Anterior };
    // The offset now, as a call and its ticket showed it: the ticket, begun
    // at InicioNoPabx by the PBX's clock, lines up with the call at Desvio.
    // Unless the call began (the ticket at Desvio) before the program last
    // read or set the PBX's clock: the ticket was timed by the clock before
    // that, and the offset now stays. A call of a run before this one began
    // before a reading of this run; one this run followed from its start
    // began after the moment a run before left, whatever the program's own
    // clock did while it was off (Linha tells which). Whether the offset
    // was taken.
    bool Aprende(qint64 Desvio, const QDateTime& InicioNoPabx, Execucao Linha = Execucao::Desconhecida);
    // A ticket lined up exactly with its call followed live at Desvio, one of
    // the offsets seen: the PBX's clock is there now, as Aprende takes it.
    // Whether the offset now changed.
    bool Confirma(qint64 Desvio, const QDateTime& InicioNoPabx, Execucao Linha = Execucao::Desconhecida);
    // Forgets what was seen and starts over from the clocks as they are now
    // (the program starts).
    void Esquece();
    // What this run leaves the next one.
    TLembrancaRelogioPabx Lembranca();
    // What a run before this one left. Its offsets come after this run's
    // own and only let a ticket meet a row already made (the PBX's clock may
    // have been moved since; the offset now stays this run's). Its moment
    // stands until this run reads or sets the PBX's clock: a ticket of a call
    // of that run that began before it teaches nothing after a restart
    // either, even when the program's clock was set back while it was off
    // (the moment is then still to come by the clock now, but the rows of
    // that run were timed by the same clock as the moment).
    void Recorda(const TLembrancaRelogioPabx& Anterior);

private:
    // A reading or setting of the PBX's clock, as the record holds it.
    struct Leitura {
        double Diferenca = 0;
        double DataPabx = 0;
        double Momento = 0;
        bool operator==(const Leitura&) const = default;
    };

    // The live record's, none while the PBX's clock was never read or set.
    static std::optional<Leitura> leitura();
    static qint64 desvio(const Leitura& l);
    // Whether a call that began at Inicio (the program's clock) began before
    // momento_.
    bool comecouAntes(const QDateTime& Inicio, Execucao Linha) const;

    QList<qint64> vistos_;
    std::optional<Leitura> leitura_;   // the last one
    QDateTime momento_;                // when, by the program's clock (moved by its steps since),
                                       // or the one a run before left
    bool momentoAnterior_ = false;     // momento_ is the one a run before left, on its clock
    QDateTime inicio_;                 // when this run began, by its clock (moved by its steps since)
    std::optional<qint64> aprendido_;   // from the calls, since that reading
    std::optional<qint64> deriva_;   // wall clock less monotonic clock when last looked at, ms
    qint64 passos_ = 0;              // steps of the program's clock since the reading, s
};

TRelogioPabx& RelogioPabx();
