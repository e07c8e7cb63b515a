#pragma once
#include "records/contacts/Recados.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <functional>

// The reminder check, run once a second. A reminder is due when it is unread,
// still to be shown, dated today and its time fell since the last check (so a
// late tick or a pause while the window was open loses nothing). Only the
// reminders that concern the reader open: to all, to the reader, or the
// reader's own with no addressee. One for a single user is marked shown in
// the table before it opens, so it never opens again, not after a restart
// either; one to all keeps its mark and opens once in this run.
class TVerificaLembretes {
public:
    std::function<QDateTime()> Agora = [] { return Clock::now(); };

    // The codes of the reminders that fell due, in list order, already marked
    // as shown. Throws VekError when the table cannot be written.
    QList<qint32> Verifica(TListaRecados& Lista, const TLeitorRecados& Leitor);

private:
    QDateTime ultima_;
    QSet<QPair<qint32, qint64>> abertos_;   // to-all reminders opened: code, due time
};

// Whether the reminder concerns the reader.
bool LembreteDoLeitor(const TRecado& Recado, const TLeitorRecados& Leitor);
