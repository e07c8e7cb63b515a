#pragma once
#include <QFlags>
#include <QString>
#include <QStringList>
#include <deque>

// Every message box and question of the program goes through this interface,
// so that tests can answer them. The windows install the widget-based service;
// tests install ScriptedMessages.
enum class MsgKind { Information, Warning, Error, Confirmation };

enum class MsgButton : unsigned {
    None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8, Abort = 16, Retry = 32, Ignore = 64,
};
Q_DECLARE_FLAGS(MsgButtons, MsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgButtons)

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows text (with an optional caption) and answers the button pressed.
    virtual MsgButton ask(const QString& text, MsgKind kind, MsgButtons buttons,
                          const QString& caption = {}) = 0;
    // As ask, with defaultButton the one that Enter presses (where the box
    // would otherwise pick the first, e.g. Yes).
    virtual MsgButton askDefault(const QString& text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                                 const QString& caption = {})
    {
        (void)defaultButton;
        return ask(text, kind, buttons, caption);
    }

    void inform(const QString& text, const QString& caption = {});
    void warn(const QString& text, const QString& caption = {});
    void error(const QString& text, const QString& caption = {});
    // Yes/No question; true on Yes.
    bool confirm(const QString& text, const QString& caption = {});
    // Yes/No question about deleting or overwriting: "No" is the default, so
    // that Enter (or a held Enter) never destroys anything. True on Yes.
    bool confirmDestructive(const QString& text, const QString& caption = {});
};

// The text as a box shows it: a line longer than a few hundred characters
// (a damaged value quoted whole) is cut, and so is a text of very many lines,
// so that laying out a box never takes long.
QString readableText(const QString& text);

// The service in use. Until one is installed, a service that writes to the log
// and answers the first button is used, so headless code never blocks.
MessageService& Mensagens();
// Installs a service (not owned); nullptr goes back to the default.
void setMessageService(MessageService* service);

// The answer of a box closed without a button pressed: the careful one
// (Cancel, else No, else Ok).
MsgButton closedBoxAnswer(MsgButtons buttons);
// The service of a program that is ending: it writes to the log and answers
// every question as a closed box, so that no question asked on the way out
// (a start-up still running, say) is answered Yes.
MessageService& endingMessages();

// Test answerer: answers from a queue (the button for each question in turn);
// information boxes take no answer. Every text shown is kept.
class ScriptedMessages : public MessageService {
public:
    struct Shown {
        QString text;
        MsgKind kind;
        MsgButtons buttons;
        QString caption;
        MsgButton defaultButton = MsgButton::None;   // askDefault's choice
    };

    ScriptedMessages();             // installs itself
    ~ScriptedMessages() override;   // uninstalls itself

    void answer(MsgButton button) { answers_.push_back(button); }
    MsgButton ask(const QString& text, MsgKind kind, MsgButtons buttons,
                  const QString& caption = {}) override;
    MsgButton askDefault(const QString& text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                         const QString& caption = {}) override;

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    QString last() const { return shown_.empty() ? QString() : shown_.back().text; }
    void clear() { shown_.clear(); }
    // Questions asked with no scripted answer left (answered with the last button offered).
    int unanswered() const { return unanswered_; }

private:
    std::deque<MsgButton> answers_;
    std::vector<Shown> shown_;
    int unanswered_ = 0;
};
