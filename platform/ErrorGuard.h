#pragma once
#include "Messages.h"
#include "VekError.h"
#include <QString>
#include <exception>
#include <utility>

// Runs a user action; an exception is shown as failureText + message in an
// error box and the program goes on. failureText is the action's own text,
// e.g. "Erro ao salvar configurações do VEK.\r\nErro: ". Returns false when
// the action failed. Nothing escapes, so this is the entry of every slot,
// timer and event handler that can fail.
QString exceptionMessage(std::exception_ptr e);

template <class F>
bool guard(const QString& failureText, F&& action) noexcept
{
    try {
        std::forward<F>(action)();
        return true;
    } catch (...) {
        try {
            Mensagens().error(failureText + exceptionMessage(std::current_exception()));
        } catch (...) {
        }
        return false;
    }
}
