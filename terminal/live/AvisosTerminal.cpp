/*
 * Sends terminal failures to the lcTerminal trace and to an optional notifier. The notifier is
 * held in a function-local static that DefineNotificadorTerminal replaces.
 */
#include "terminal/live/AvisosTerminal.h"
#include "platform/ErrorGuard.h"

Q_LOGGING_CATEGORY(lcTerminal, "vek.terminal")

namespace {
TNotificadorTerminal& notificadorTerminal()
{
    static TNotificadorTerminal n;
    return n;
}
}

void DefineNotificadorTerminal(TNotificadorTerminal Notificador)
{
    notificadorTerminal() = std::move(Notificador);
}

void AvisaTerminal(const QString& Texto)
{
    qCWarning(lcTerminal).noquote() << Texto;
    // With no notifier installed, only the trace gets the text.
    if (notificadorTerminal())
        notificadorTerminal()(Texto);
}

void RepeteAvisoTerminal(const QString& Texto)
{
    if (notificadorTerminal())
        notificadorTerminal()(Texto);
}

bool ProtegeTerminal(const QString& Texto, const std::function<void()>& Acao)
{
    try {
        Acao();
        return true;
    } catch (...) {
        AvisaTerminal(failureMessage(Texto, std::current_exception()));
        return false;
    }
}
