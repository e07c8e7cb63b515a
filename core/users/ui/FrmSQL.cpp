/*
 * Implements the SQL console window on top of the TConsoleSQL it owns. The grid views the
 * console's model, and the log box shows the console's log. Executa starts the typed statement;
 * when the console's Terminou signal arrives, the log is refreshed, columns are sized and Executa
 * is enabled again. A single window is kept in frmSQL: MostraConsoleSQL creates it and deletes it
 * when the application quits. done closes the console before the window hides.
 */
#include "core/users/ui/FrmSQL.h"

#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

// The QPointer goes null when the window is deleted, so the next MostraConsoleSQL builds a new
// one.
QPointer<TfrmSQL> frmSQL;

TfrmSQL::TfrmSQL(QWidget* parent)
    : QDialog(parent)
    , eSQL(new QLineEdit)
    , memLog(new QPlainTextEdit)
    , dbgDados(new QTableView)
    , btnExecuta(new QPushButton(QStringLiteral("Executa")))
    , bbtnCancelar(new QPushButton(QStringLiteral("Limpa")))
    , BitBtn1(new QPushButton(QStringLiteral("&Fechar")))
{
    setObjectName(QStringLiteral("frmSQL"));
    setWindowTitle(QStringLiteral("VEK SQL - "));
    resize(720, 480);
    eSQL->setObjectName(QStringLiteral("eSQL"));
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbgDados->setObjectName(QStringLiteral("dbgDados"));
    // The grid shows the console's own model; the window keeps no rows of its own.
    dbgDados->setModel(console_.Modelo());
    dbgDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btnExecuta->setObjectName(QStringLiteral("btnExecuta"));
    bbtnCancelar->setObjectName(QStringLiteral("bbtnCancelar"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    auto* linha = new QHBoxLayout;
    auto* rotuloSQL = new QLabel(QStringLiteral("SQL:"));
    rotuloSQL->setBuddy(eSQL);
    linha->addWidget(rotuloSQL);
    linha->addWidget(eSQL, 1);
    linha->addWidget(btnExecuta);
    auto* log = new QWidget;
    auto* layoutLog = new QVBoxLayout(log);
    layoutLog->setContentsMargins(0, 0, 0, 0);
    auto* rotuloLog = new QLabel(QStringLiteral("Log de execução:"));
    rotuloLog->setBuddy(memLog);
    layoutLog->addWidget(rotuloLog);
    layoutLog->addWidget(memLog);
    auto* divisor = new QSplitter(Qt::Vertical);
    divisor->addWidget(dbgDados);
    divisor->addWidget(log);
    // On resize, the grid gets three parts of the height for each part given to the log.
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtnCancelar);
    botoes->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linha);
    layout->addWidget(divisor, 1);
    layout->addLayout(botoes);

    connect(btnExecuta, &QPushButton::clicked, this, [this] { Executa(); });
    connect(eSQL, &QLineEdit::returnPressed, this, [this] { Executa(); });
    connect(bbtnCancelar, &QPushButton::clicked, this, [this] { limpa(); });
    // Fechar goes through done(), so the console is closed as well.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(&console_, &TConsoleSQL::Terminou, this, [this] {
        mostra();
        // Columns are sized once the statement has ended, when its rows are in the model.
        dbgDados->resizeColumnsToContents();
    });
}

void TfrmSQL::Executa()
{
    // Even when starting fails, mostra runs so the log and the button show the console's state.
    guard(QString(), [this] { console_.Executa(eSQL->text()); });
    mostra();
}

void TfrmSQL::mostra()
{
    memLog->setPlainText(console_.Log().join(QLatin1Char('\n')));
    // Scrolls to the newest line.
    memLog->moveCursor(QTextCursor::End);
    // One statement at a time: the next once this one's line is in the log.
    btnExecuta->setEnabled(!console_.EmExecucao());
}

void TfrmSQL::limpa()
{
    console_.Limpa();
    memLog->clear();
    eSQL->clear();
}

void TfrmSQL::done(int resultado)
{
    // The console is stopped and closed before the dialog hides.
    console_.Fecha();
    QDialog::done(resultado);
}

void TfrmSQL::keyPressEvent(QKeyEvent* evento)
{
    // Esc would otherwise reject the dialog; here it only empties, and the window stays open.
    if (evento->key() == Qt::Key_Escape) {
        limpa();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void MostraConsoleSQL()
{
    if (!TConsoleSQL::Permitido()) {
        NegaAcao();
    }
    if (!frmSQL) {
        // Built without a parent, as a window of its own.
        frmSQL = new TfrmSQL;
        // Its statement is stopped and its thread ends with the event loop.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, frmSQL, [] { delete frmSQL.data(); });
    }
    // show, not exec: the console does not block the rest of the program.
    frmSQL->show();
    frmSQL->raise();
    frmSQL->activateWindow();
}
