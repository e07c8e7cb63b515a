#pragma once
#include "calls/Chamada.h"

#include <QList>
#include <functional>
#include <optional>
#include <vector>

// A call reaches the log by two ways: followed live (the program's clock; cut
// short when the link or the program is away) and from the PBX's stored
// ticket (the PBX's clock; the whole call). Whichever comes second meets the
// row of the first here, and one row stays.

// Seconds the frames may put between what the two ways saw of one moment.
inline constexpr int ToleranciaMesmaChamada = 2;

// Whether two records, both timed by the program's clock, tell of one call:
// the same extension, trunk and type, one number holding the other (the live
// tracking may have caught fewer digits, or none), and the two overlapping in
// time, within ToleranciaMesmaChamada. Two calls of one extension and trunk
// that do not overlap are two calls, however close.
bool MesmaChamada(const TChamada& a, const TChamada& b);

// The call with its start moved by Desvio seconds (a ticket brought from the
// PBX's clock to the program's).
TChamada NoRelogioDoPrograma(const TChamada& chamada, qint64 desvio);

// Milliseconds the two calls share (negative: the gap between them).
qint64 Sobreposicao(const TChamada& a, const TChamada& b);

// The logged call that MesmaChamada pairs with `chamada` (program's clock),
// read whole; none when there is none. Of several, the one it overlaps most
// (a quick redial meets the call before it within the tolerance). Aceita,
// when given, says which logged rows may be paired at all. Throws VekError
// when the query fails.
std::optional<TChamada> LocalizaMesmaChamada(const TChamada& chamada,
                                             const std::function<bool(const TChamada&)>& Aceita = {});

// Whether a ticket (program's clock) lines up with a logged row: the same
// start and length within ToleranciaMesmaChamada (an unanswered call, logged
// live with 0 s when the ringing stopped: the same end).
bool AlinhaComALinha(const TChamada& logada, const TChamada& bilhete);

// Seconds the ticket (program's clock) would still have to move to line up
// with the logged row: their starts (an unanswered call: their ends).
qint64 DesvioAteALinha(const TChamada& logada, const TChamada& bilhete);

// Whether a ticket (program's clock) that overlaps a logged row is still
// another call: the row lasts longer than the ticket and meets it at neither
// end (a 120 s call that falls inside a 1,800 s one). A row of the same call
// shares its start or its end with the ticket, or was cut short.
bool OutraChamadaDentro(const TChamada& logada, const TChamada& bilhete);

// Whether one number holds the other, as dialled or as rewritten for pricing
// (a number the live tracking did not catch holds none and fits any).
bool NumerosDaMesmaChamada(const TChamada& a, const TChamada& b);

// A ticket's call found by everything but its time: the PBX's clock is off by
// an offset the program was never told.
struct TChamadaDeslocada {
    TChamada Guardada;
    qint64 Desvio = 0;   // seconds that bring the ticket to the program's clock
    // Another row could have taken the ticket as well (the tickets after it
    // fit as many rows either way): the one found is the likelier, but the
    // offset it shows is no more than a guess.
    bool Ambigua = false;
};
// Among the logged rows from code Desde on that Aceita takes (calls followed
// live, no ticket joined yet), the row of the ticket's extension, trunk,
// type, number and duration (an unanswered call is logged live with 0 s),
// and the offset that lines the two up (their starts; an unanswered call's
// ends, logged live when the ringing stopped).
// The PBX hands its tickets out oldest first, and the rows were logged in
// the order the calls ended: for each row that fits the ticket, the tickets
// that wait after it (Seguintes, oldest first; those of other calls are
// passed over) take the rows after that row that fit them at the same offset,
// in that order (a row passed over lost its ticket; a ticket that takes none
// is of a call not logged). The row under which the most tickets find their
// rows is the ticket's. Of rows that tie (a ticket alone, and an earlier call
// of the same length whose ticket never came), the one whose offset is
// nearest one of the offsets seen (Vistos), the oldest of equals; the match
// is then Ambigua. Throws VekError when the query fails.
std::optional<TChamadaDeslocada> LocalizaChamadaDeslocada(const TChamada& bilhete,
                                                         const std::vector<const TChamada*>& Seguintes,
                                                         qint32 Desde,
                                                         const std::function<bool(const TChamada&)>& Aceita,
                                                         const QList<qint64>& Vistos);

// What the row `guardada` keeps when `chegou` (the same call, by the other
// way, program's clock) meets it: a ticket brings the PBX's start and
// duration, and its number when it holds more digits; a live call brings its
// logical extension numbers and a cut. Answers whether start, duration or
// number changed, so that the price is worked out again.
bool UneChamadas(TChamada& guardada, const TChamada& chegou);

// Writes a joined row back: start, duration, number, logical numbers and the
// rating. Throws VekError when it cannot.
void GravaUniaoChamadas(const TChamada& guardada);

// Whether a call is one the log holds already (LocalizaMesmaChamada). A
// failure is shown and answers false.
bool ExisteChamada(const TChamada& chamada);
