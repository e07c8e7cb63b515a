/*
 * Turns a caught exception into the text the user sees: exceptionMessage picks the message by the
 * exception's type, and failureMessage puts the action's text before it, except for a refusal.
 * rethrowWith wraps that text in a VekError, while refusals and cancellations pass on unchanged.
 */
#include "ErrorGuard.h"

#include <new>

QString exceptionMessage(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const VekError& err) {
        return err.message();
    } catch (const std::bad_alloc&) {
        // A fixed text, since the what() of std::bad_alloc is implementation-defined.
        return QStringLiteral("Memória insuficiente.");
    } catch (const std::exception& err) {
        return QString::fromUtf8(err.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

QString failureMessage(const QString& failureText, std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const VekRecusa& recusa) {
        return recusa.message();
    } catch (...) {
        return failureText + exceptionMessage(std::current_exception());
    }
}

void rethrowWith(const QString& failureText)
{
    const std::exception_ptr e = std::current_exception();
    try {
        std::rethrow_exception(e);
    } catch (const VekRecusa&) {
        throw;
    } catch (const VekCancelamento&) {
        throw;
    } catch (...) {
        throw VekError(failureText + exceptionMessage(e));
    }
}
