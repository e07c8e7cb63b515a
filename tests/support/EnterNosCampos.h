#pragma once
// Enter pressed in each field of a window, one field at a time, as a person
// does it (the field focused, Return typed), and what came of it: the buttons
// pressed, whether the window closed, the windows that opened. And the window
// classes a program's sources declare, so that a table of windows can be
// checked against them.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <vector>

namespace EnterNosCampos {

// A text, number or date field, a choice, or a text area Enter passes
// through (read-only); a field inside another (a spin box's edit) or inside a
// grid is part of that one.
inline bool EhCampo(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return false;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
        return true;
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->isReadOnly();
    return false;
}

// The fields of Janela, on every tab, in creation order.
inline QList<QWidget*> Campos(QWidget* Janela)
{
    QList<QWidget*> campos;
    for (QWidget* w : Janela->findChildren<QWidget*>())
        if (w->window() == Janela && EhCampo(w))
            campos << w;
    return campos;
}

// The name a table gives a field: its object name, else the text of its
// label, else its class and place among the window's fields.
inline QString Nome(QWidget* Campo)
{
    if (!Campo->objectName().isEmpty())
        return Campo->objectName();
    for (QLabel* l : Campo->window()->findChildren<QLabel*>())
        if (l->buddy() == Campo)
            return l->text().remove(QLatin1Char('&'));
    for (QFormLayout* f : Campo->window()->findChildren<QFormLayout*>())
        if (QWidget* rotulo = f->labelForField(Campo))
            if (auto* l = qobject_cast<QLabel*>(rotulo))
                return l->text().remove(QLatin1Char('&'));
    const QList<QWidget*> todos = Campos(Campo->window());
    return QString::fromLatin1(Campo->metaObject()->className()) + QLatin1Char('#') +
           QString::number(todos.indexOf(Campo));
}

// The tab or page holding Campo is brought up.
inline void Mostra(QWidget* Campo)
{
    for (QWidget* w = Campo; w && !w->isWindow(); w = w->parentWidget()) {
        auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!pilha)
            continue;
        if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
            abas->setCurrentWidget(w);
        else
            pilha->setCurrentWidget(w);
    }
}

struct Resultado {
    QStringList botoes;      // captions of the buttons pressed
    bool fechou = false;     // the window is gone or hidden
    QStringList janelas;     // classes of the windows that opened (closed again)
};

inline QSet<QWidget*> JanelasVisiveis()
{
    QSet<QWidget*> v;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            v.insert(w);
    return v;
}

// Enter in Campo of Janela. Events run for Depois ms afterwards: what Enter
// does comes with it or at once after it, and this only sees nothing more comes.
inline Resultado Enter(QWidget* Janela, QWidget* Campo, int Depois = 60)
{
    Resultado r;
    const QPointer<QWidget> janela(Janela);
    std::vector<QMetaObject::Connection> ligacoes;
    for (QAbstractButton* b : Janela->findChildren<QAbstractButton*>())
        if (b->window() == Janela)
            ligacoes.push_back(QObject::connect(b, &QAbstractButton::clicked, b, [&r, b] { r.botoes << b->text(); }));
    const QSet<QWidget*> antes = JanelasVisiveis();
    // A window Enter opened modally is closed from inside its own loop.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == janela || antes.contains(modal))
            return;
        r.janelas << QString::fromLatin1(modal->metaObject()->className());
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        if (modal->isVisible())
            modal->hide();
    });
    vigia.start(10);
    Janela->activateWindow();
    Campo->setFocus(Qt::TabFocusReason);
    QWidget* alvo = QApplication::focusWidget();
    if (!alvo || (alvo != Campo && !Campo->isAncestorOf(alvo)))
        alvo = Campo;
    QTest::keyClick(alvo, Qt::Key_Return);
    QTest::qWait(Depois);
    vigia.stop();
    for (QWidget* w : JanelasVisiveis() - antes) {
        r.janelas << QString::fromLatin1(w->metaObject()->className());
        w->close();
    }
    for (const auto& l : ligacoes)
        QObject::disconnect(l);
    r.fechou = !janela || !janela->isVisible();
    return r;
}

// The window classes declared in the headers under Pastas (relative to
// Raiz, searched whole; with Subpasta, only in folders of that name): classes
// made on QDialog or QMainWindow, or named as forms (Tfrm...), and those made
// on them; a class others are made on is counted through them.
inline QSet<QString> ClassesDeJanelas(const QString& Raiz, const QString& Subpasta, const QStringList& Pastas)
{
    static const QRegularExpression declaracao(
        QStringLiteral(R"(^class\s+(\w+)(?:\s+final)?\s*:\s*public\s+(\w+))"), QRegularExpression::MultilineOption);
    QMap<QString, QString> base;
    for (const QString& pasta : Pastas) {
        QDirIterator it(QDir(Raiz).filePath(pasta), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!Subpasta.isEmpty() && QFileInfo(f.fileName()).dir().dirName() != Subpasta)
                continue;
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString texto = QString::fromUtf8(f.readAll());
            for (auto m = declaracao.globalMatch(texto); m.hasNext();) {
                const auto c = m.next();
                base.insert(c.captured(1), c.captured(2));
            }
        }
    }
    const std::function<bool(const QString&)> janela = [&](const QString& c) -> bool {
        if (c.startsWith(QLatin1String("Tfrm")))
            return true;
        const QString b = base.value(c);
        if (b == QLatin1String("QDialog") || b == QLatin1String("QMainWindow"))
            return true;
        return base.contains(b) && janela(b);
    };
    QSet<QString> classes;
    for (auto it = base.begin(); it != base.end(); ++it)
        if (janela(it.key()))
            classes.insert(it.key());
    for (auto it = base.begin(); it != base.end(); ++it)
        classes.remove(it.value());
    return classes;
}

} // namespace EnterNosCampos
