#pragma once
#include "core/users/ConsoleSQL.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The SQL console: one statement at a time, its rows in a grid and a log.
class TfrmSQL : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSQL(QWidget* parent = nullptr);

    QLineEdit* eSQL;
    QPlainTextEdit* memLog;
    QTableView* dbgDados;
    QPushButton* btnExecuta;
    QPushButton* bbtnCancelar;
    QPushButton* BitBtn1;

    // Starts the text of eSQL; its line comes to the log when it ends.
    void Executa();
    TConsoleSQL& Console() { return console_; }

    // Closing hides the window at once (it is kept), stops the statement
    // that runs and closes the console's connection: nothing it opened
    // outlives it on the server.
    void done(int resultado) override;

protected:
    // Esc empties, as "Limpa" does.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void limpa();
    // The log as the console has it; "Executa" only when nothing runs.
    void mostra();
    TConsoleSQL console_;
};

extern QPointer<TfrmSQL> frmSQL;

// Shows the console without blocking (brought to the front when already
// shown); created on first use and kept. Only for an administrator: anyone
// else gets the refusal of NegaAcao (raised).
void MostraConsoleSQL();
