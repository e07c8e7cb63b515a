#pragma once
#include <QLoggingCategory>
#include <QString>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcTerminal)

// Failures of frame handlers and timers of the terminal: they go to the trace
// and to a notice that does not wait for the user (no modal box may run
// inside a frame handler). The main window installs the notice.
void AvisaTerminal(const QString& Texto);
// Runs Acao; an exception becomes AvisaTerminal(Texto + message). False on failure.
bool ProtegeTerminal(const QString& Texto, const std::function<void()>& Acao);
// The notice again, not the trace: a state that lasts stays in sight.
void RepeteAvisoTerminal(const QString& Texto);

// Where notices go besides the trace (empty: the trace only).
using TNotificadorTerminal = std::function<void(const QString&)>;
void DefineNotificadorTerminal(TNotificadorTerminal Notificador);
