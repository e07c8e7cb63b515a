#pragma once
#include <QDateTime>
#include <QList>
#include <QtGlobal>

#include <optional>
#include <utility>

// How far the program's clock runs ahead of the PBX's, in whole seconds, as
// the program last read the PBX's clock (the programming's clock block, the
// clock answer) or set it, moved by the steps the program's own clock took
// since (an NTP step, a person setting the time: told from the monotonic
// clock). The PBX times its tickets by its own clock; a ticket is brought to
// the program's clock before it is compared with what the program followed
// live. The offsets seen before in this run are kept too: a ticket may have
// been timed before the clock was last read, set or stepped. An offset
// learnt from the calls themselves (the PBX's clock never read, or moved at
// the PBX since) stands until the clock is read or set again.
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
    // The offset now, as a call and its ticket showed it.
    void Aprende(qint64 Desvio);
    // A ticket lined up exactly with its call followed live at Desvio, one of
    // the offsets seen: the PBX's clock is there now, unless the offset now is
    // the PBX's clock as read or set (the ticket may have been timed before
    // that). Whether the offset now changed.
    bool Confirma(qint64 Desvio);
    // Forgets what was seen and starts over from the clocks as they are now
    // (the program starts).
    void Esquece();
    // The offsets a run before this one saw: after this run's own, they only
    // let a ticket meet a row already made (the PBX's clock may have been
    // moved since; the offset now stays this run's).
    void Recorda(const QList<qint64>& Anteriores);

private:
    QList<qint64> vistos_;
    // The last reading or setting of the PBX's clock, as the record holds it.
    std::optional<std::pair<double, double>> leitura_;
    std::optional<qint64> aprendido_;   // from the calls, since that reading
    std::optional<qint64> deriva_;   // wall clock less monotonic clock when last looked at, ms
    qint64 passos_ = 0;              // steps of the program's clock since the reading, s
};

TRelogioPabx& RelogioPabx();
