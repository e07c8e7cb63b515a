/*
 * Declares the desktop MessageService: ask and askDefault both forward to the private mostra, ask
 * with no default button and askDefault with the one given.
 */
#pragma once
#include "../Messages.h"

class QWidget;

// The desktop's message boxes (QMessageBox), parented to the active window.
class WidgetMessages : public MessageService {
public:
    MsgButton ask(const QString& text, MsgKind kind, MsgButtons buttons, const QString& caption = {}) override;
    MsgButton askDefault(const QString& text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                         const QString& caption = {}) override;

private:
    MsgButton mostra(const QString& text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                     const QString& caption);
};
