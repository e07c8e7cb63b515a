#pragma once
#include "Messages.h"
#include "VekError.h"
#include <QString>
#include <exception>
#include <utility>

// Runs a user action; an exception is shown as failureText + message in an
// error box and the program goes on. failureText is the action's own text,
// e.g. "Erro ao salvar configurações do VEK.\r\nErro: ". Returns false when
// the action failed; an action the user cancelled (VekCancelamento) ends
// with no box. Nothing escapes, so this is the entry of every slot,
// timer and event handler that can fail.
QString exceptionMessage(std::exception_ptr e);
// What the user is shown of a failure: failureText (which ends in "Erro: ")
// and the message; a refusal of rights (VekRecusa) alone.
QString failureMessage(const QString& failureText, std::exception_ptr e);
// Inside a catch: raises failureMessage's text as a VekError; a refusal or a
// cancellation goes on unchanged, so that the outermost guard still shows the
// refusal alone and the cancellation not at all.
[[noreturn]] void rethrowWith(const QString& failureText);

template <class F>
bool guard(const QString& failureText, F&& action) noexcept
{
    try {
        std::forward<F>(action)();
        return true;
    } catch (const VekCancelamento&) {
        return false;
    } catch (...) {
        try {
            Mensagens().error(failureMessage(failureText, std::current_exception()));
        } catch (...) {
        }
        return false;
    }
}

// As guard, but a refusal of rights is shown inside failureText too, as any
// other failure of the action: the reports' "&Visualizar" and "&Imprimir".
template <class F>
bool GuardaComRecusa(const QString& failureText, F&& action) noexcept
{
    return guard(failureText, [&action] {
        try {
            std::forward<F>(action)();
        } catch (const VekRecusa& recusa) {
            throw VekError(recusa.message());
        }
    });
}
