/*
 * Routes every message box through one replaceable MessageService: inform, warn, error, confirm
 * and confirmDestructive all reduce to the virtual ask or askDefault. Mensagens() returns the
 * installed service, or a static logging one that writes to the Qt warning log and never blocks.
 * endingMessages() gives a logging variant that answers as if each box were closed.
 * ScriptedMessages installs itself on construction, records every call and answers from a queue
 * filled by answer(), in the order questions are asked.
 */
#include "Messages.h"

#include <QDebug>

void MessageService::inform(const QString& text, const QString& caption)
{
    ask(text, MsgKind::Information, MsgButton::Ok, caption);
}

void MessageService::warn(const QString& text, const QString& caption)
{
    ask(text, MsgKind::Warning, MsgButton::Ok, caption);
}

void MessageService::error(const QString& text, const QString& caption)
{
    ask(text, MsgKind::Error, MsgButton::Ok, caption);
}

bool MessageService::confirm(const QString& text, const QString& caption)
{
    // Any answer but Yes counts as false; the logging fallback answers Yes|No with Yes (the first
    // offered), so a headless confirm returns true.
    return ask(text, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No, caption) == MsgButton::Yes;
}

bool MessageService::confirmDestructive(const QString& text, const QString& caption)
{
    // With No as the default, the logging fallback answers No, so a headless confirmDestructive
    // returns false where confirm returns true; ScriptedMessages records the default but answers
    // as ask does.
    return askDefault(text, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No, MsgButton::No, caption)
           == MsgButton::Yes;
}

QString readableText(const QString& text)
{
    constexpr qsizetype maxLine = 300;
    constexpr qsizetype maxLines = 60;
    const QChar ellipsis(0x2026);
    // Fast path: at most 300 characters and no break comes back unchanged; a single 301-character
    // line goes through the loop and returns as 300 characters plus the ellipsis.
    if (text.size() <= maxLine && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // A line ends at "\n", "\r\n" or a lone "\r" (older texts break lines with "\r" alone).
    QString out;
    qsizetype lines = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // Checked before each line: 60 lines are kept whole and one ellipsis stands for everything
        // from the 61st on, while a text of exactly 60 lines ends at i == n without one.
        if (lines == maxLines) {
            out += ellipsis;
            break;
        }
        qsizetype fim = i;
        while (fim < n && text[fim] != u'\n' && text[fim] != u'\r')
            ++fim;
        const qsizetype tamanho = fim - i;
        out += QStringView(text).mid(i, qMin(tamanho, maxLine));
        if (tamanho > maxLine)
            out += ellipsis;
        // The break is copied as it was: "\r\n" counts as one break, but "\n\r" ends one line at
        // "\n" and an empty one at "\r".
        qsizetype quebra = fim;
        if (quebra < n && text[quebra] == u'\r')
            ++quebra;
        if (quebra < n && text[quebra] == u'\n')
            ++quebra;
        out += QStringView(text).mid(fim, quebra - fim);
        ++lines;
        i = quebra;
    }
    return out;
}

namespace {
// The list order decides: Yes|No gives Yes, No|Cancel gives No, and no flag set gives None.
MsgButton firstButton(MsgButtons buttons)
{
    for (MsgButton b : {MsgButton::Ok, MsgButton::Yes, MsgButton::Retry, MsgButton::Ignore, MsgButton::No,
                        MsgButton::Cancel, MsgButton::Abort})
        if (buttons.testFlag(b))
            return b;
    return MsgButton::None;
}

// Used before any window exists and by headless programs: logs, never blocks.
class LoggingMessages : public MessageService {
public:
    MsgButton ask(const QString& text, MsgKind, MsgButtons buttons, const QString& caption) override
    {
        qWarning().noquote() << (caption.isEmpty() ? QString() : caption + QStringLiteral(": ")) + text;
        return firstButton(buttons);
    }
    // Nobody to press a button: the default one is the answer.
    MsgButton askDefault(const QString& text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                         const QString& caption) override
    {
        const MsgButton b = ask(text, kind, buttons, caption);
        // The default wins only when it is among the buttons offered; otherwise the first offered
        // one does.
        return buttons.testFlag(defaultButton) ? defaultButton : b;
    }
};

// Logs too, but the program is ending: nothing asked is taken up.
class EndingMessages : public LoggingMessages {
public:
    MsgButton ask(const QString& text, MsgKind kind, MsgButtons buttons, const QString& caption) override
    {
        LoggingMessages::ask(text, kind, buttons, caption);
        // Yes|No gets No and Retry|Cancel gets Cancel, so nothing asked on the way out is
        // confirmed.
        return closedBoxAnswer(buttons);
    }
    MsgButton askDefault(const QString& text, MsgKind kind, MsgButtons buttons, MsgButton,
                         const QString& caption) override
    {
        return ask(text, kind, buttons, caption);
    }
};

LoggingMessages g_logging;
EndingMessages g_ending;
// Not owned; null means the logging fallback.
MessageService* g_service = nullptr;
} // namespace

MsgButton closedBoxAnswer(MsgButtons buttons)
{
    if (buttons.testFlag(MsgButton::Cancel))
        return MsgButton::Cancel;
    if (buttons.testFlag(MsgButton::No))
        return MsgButton::No;
    return MsgButton::Ok;
}

MessageService& endingMessages()
{
    return g_ending;
}

MessageService& Mensagens()
{
    return g_service ? *g_service : g_logging;
}

void setMessageService(MessageService* service)
{
    // The pointer is kept as given, so a service must be uninstalled before it is destroyed, or
    // Mensagens() would hand out a destroyed object.
    g_service = service;
}

// Replaces any installed service; the destructor goes back to the logging fallback, not to
// whatever was installed before.
ScriptedMessages::ScriptedMessages() { setMessageService(this); }

ScriptedMessages::~ScriptedMessages()
{
    // Only when still current, so a service installed after this one stays installed.
    if (&Mensagens() == this)
        setMessageService(nullptr);
}

MsgButton ScriptedMessages::ask(const QString& text, MsgKind kind, MsgButtons buttons, const QString& caption)
{
    shown_.push_back({text, kind, buttons, caption});
    // A box with only Ok, or with no buttons, answers Ok without using a queued answer or counting
    // as unanswered.
    if (buttons == MsgButtons(MsgButton::Ok) || buttons == MsgButtons(MsgButton::None))
        return MsgButton::Ok;
    if (answers_.empty()) {
        ++unanswered_;
        // The last button offered is the careful answer (No, Cancel).
        MsgButton last = MsgButton::None;
        // Keeps the last flag set in list order: Yes|No gives No, Ok|Cancel gives Cancel,
        // Retry|Abort gives Abort.
        for (MsgButton b : {MsgButton::Ok, MsgButton::Yes, MsgButton::Retry, MsgButton::Ignore, MsgButton::No,
                            MsgButton::Cancel, MsgButton::Abort})
            if (buttons.testFlag(b))
                last = b;
        return last;
    }
    // Queued answers are returned as they are, whether or not that button was offered.
    const MsgButton b = answers_.front();
    answers_.pop_front();
    return b;
}

MsgButton ScriptedMessages::askDefault(const QString& text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                                       const QString& caption)
{
    const MsgButton b = ask(text, kind, buttons, caption);
    // ask has just pushed this question's record, so back() is it.
    shown_.back().defaultButton = defaultButton;
    return b;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto& s : shown_)
        out << s.text;
    return out;
}
