#pragma once
#include "records/contacts/Recados.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <functional>
#include <optional>

// The reminder check, run once a second. A reminder is due when it is unread,
// still to be shown, and its time fell since the check started (a late tick,
// or a pause while the messages window was shown, only delays it). Only the
// reminders that concern the reader open: to all, to the reader, or the
// reader's own with no addressee. One for a single user is marked shown in
// the table before it opens, so it never opens again, not after a restart
// either; one to all keeps its mark and opens once in this run.
class TVerificaLembretes {
public:
    std::function<QDateTime()> Agora = [] { return Clock::now(); };

    // From now on: what falls due after this second is shown even when the
    // first check comes late. Without it the first check starts the count.
    void Inicia();
    // The first reminder that is due, in list order, already marked as shown;
    // the others wait for the next check (the window shows one at a time).
    // Throws VekError when the table cannot be written.
    std::optional<qint32> Verifica(TListaRecados& Lista, const TLeitorRecados& Leitor);
    // Verifica as the timer runs it: a failure is shown ("Erro ao verificar
    // recados.\r\nErro: " and the message) once while it lasts, not at every
    // tick; a check that succeeds ends it. Nothing is due after a failure.
    std::optional<qint32> VerificaAvisando(TListaRecados& Lista, const TLeitorRecados& Leitor);

private:
    bool falhando_ = false;
    QDateTime inicio_;
    QSet<QPair<qint32, qint64>> abertos_;   // reminders opened in this run: code, due time
};

// Whether the reminder concerns the reader.
bool LembreteDoLeitor(const TRecado& Recado, const TLeitorRecados& Leitor);
