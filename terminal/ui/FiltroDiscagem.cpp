/*
 * Filters the keys typed into the dial field and builds the keypad around it. The filter sends
 * accepted characters to the terminal through EnviaTeclaTerminal, and still lets the field show
 * them. Enter sends the buffer, and editing keys only edit the field. MontaTeclado installs the
 * filter on the new field and wires each button to the Tecla callback.
 */
#include "terminal/ui/FiltroDiscagem.h"
#include "terminal/live/AcoesTerminal.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

bool TFiltroDiscagem::eventFilter(QObject* o, QEvent* e)
{
    // Only key presses are filtered; every other event takes the base path.
    if (e->type() != QEvent::KeyPress)
        return QObject::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        // Returning false lets the field handle these keys as edits; nothing is sent to the
        // terminal.
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An empty character with the flag set sends the buffer. The key is consumed, so the field
        // never sees Return.
        EnviaTeclaTerminal(QChar(), true);
        return true;
    default:
        break;
    }
    const QString t = k->text();
    if (t.size() == 1 && ((t[0] >= u'0' && t[0] <= u'9') || t[0] == u'#' || t[0] == u'*' || t[0] == u'/')) {
        EnviaTeclaTerminal(t[0], false);
        // False, so the character is also typed into the field after being sent.
        return false;
    }
    // Everything else is swallowed, including letters, spaces and keys whose text is longer than
    // one character.
    return true;
}

QLineEdit* MontaTeclado(QGridLayout* Grade, QWidget* Pai, const std::function<void(QChar)>& Tecla)
{
    auto* campo = new QLineEdit(Pai);
    campo->setObjectName(QStringLiteral("eDiscar"));
    campo->setMaxLength(40);
    // The filter is a child of the field, so it is deleted with it.
    campo->installEventFilter(new TFiltroDiscagem(campo));
    Grade->addWidget(campo, 0, 0, 1, 3);
    const QString teclas = QStringLiteral("123456789*0#");
    for (int i = 0; i < teclas.size(); ++i) {
        const QChar c = teclas[i];
        auto* b = new QPushButton(QString(c), Pai);
        b->setObjectName(QStringLiteral("btnTecla%1").arg(i));
        // NoFocus, so clicking a key leaves the keyboard focus in the dial field.
        b->setFocusPolicy(Qt::NoFocus);
        QObject::connect(b, &QPushButton::clicked, Pai, [Tecla, c] { Tecla(c); });
        // Example: i = 10 (the "0" key) goes to row 1 + 10/3 = 4, column 10 % 3 = 1.
        Grade->addWidget(b, 1 + i / 3, i % 3);
    }
    return campo;
}
