/*
 * Shows the program's message boxes with QMessageBox. ask and askDefault both go to mostra, which
 * picks the icon from the kind, and a title too when no caption is given. It turns the MsgButton
 * flags into Qt buttons through kButtons and runs the box modally over the active window. The
 * button pressed is turned back through the same table, and any other result goes to
 * closedBoxAnswer.
 */
#include "WidgetMessages.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>

// Each box as it opens (off unless asked for: "vek.caixas.debug=true").
Q_LOGGING_CATEGORY(lcCaixas, "vek.caixas", QtInfoMsg)

namespace {
struct ButtonPair {
    MsgButton ours;
    QMessageBox::StandardButton qt;
};
// The one table read in both directions: flags to Qt buttons, the default button, and the pressed
// result back. A MsgButton with no row here is never shown.
const ButtonPair kButtons[] = {
    {MsgButton::Ok, QMessageBox::Ok},       {MsgButton::Cancel, QMessageBox::Cancel},
    {MsgButton::Yes, QMessageBox::Yes},     {MsgButton::No, QMessageBox::No},
    {MsgButton::Abort, QMessageBox::Abort}, {MsgButton::Retry, QMessageBox::Retry},
    {MsgButton::Ignore, QMessageBox::Ignore},
};
} // namespace

MsgButton WidgetMessages::ask(const QString& text, MsgKind kind, MsgButtons buttons, const QString& caption)
{
    return mostra(text, kind, buttons, MsgButton::None, caption);
}

MsgButton WidgetMessages::askDefault(const QString& text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                                     const QString& caption)
{
    return mostra(text, kind, buttons, defaultButton, caption);
}

MsgButton WidgetMessages::mostra(const QString& text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                                 const QString& caption)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = caption;
    switch (kind) {
    case MsgKind::Information: icon = QMessageBox::Information; if (title.isEmpty()) title = QStringLiteral("Informação"); break;
    case MsgKind::Warning: icon = QMessageBox::Warning; if (title.isEmpty()) title = QStringLiteral("Aviso"); break;
    case MsgKind::Error: icon = QMessageBox::Critical; if (title.isEmpty()) title = QStringLiteral("Erro"); break;
    case MsgKind::Confirmation: icon = QMessageBox::Question; if (title.isEmpty()) title = QStringLiteral("Confirmação"); break;
    }
    QMessageBox::StandardButtons qtButtons;
    for (const auto& b : kButtons)
        if (buttons.testFlag(b.ours))
            qtButtons |= b.qt;
    // When no flag has a row (buttons empty, say), the box still gets Ok, so it can be answered.
    if (!qtButtons)
        qtButtons = QMessageBox::Ok;
    QString shown = readableText(text);
    // \r\n is replaced first so that the pair becomes one break, not two; then any lone \r becomes
    // one.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    QMessageBox box(icon, title, shown, qtButtons, QApplication::activeWindow());
    // A default that is not among the shown buttons is dropped and Qt chooses. MsgButton::None,
    // which ask passes, has no row.
    for (const auto& b : kButtons)
        if (b.ours == defaultButton && qtButtons.testFlag(b.qt))
            box.setDefaultButton(b.qt);
    qCDebug(lcCaixas).noquote() << QStringLiteral("caixa:") << shown;
    const int pressed = box.exec();
    for (const auto& b : kButtons)
        if (pressed == b.qt)
            return b.ours;
    // Closing the box counts as the careful answer.
    return closedBoxAnswer(buttons);
}
