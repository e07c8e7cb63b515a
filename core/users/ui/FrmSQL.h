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

    // Runs the text of eSQL.
    void Executa();
    TConsoleSQL& Console() { return console_; }

    // Closing hides the window (it is kept) and closes the console's
    // connection: nothing it opened outlives it on the server.
    void done(int resultado) override;

protected:
    // Esc empties, as "Limpa" does.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void limpa();
    TConsoleSQL console_;
};

extern QPointer<TfrmSQL> frmSQL;

// Shows the console without blocking (brought to the front when already
// shown); created on first use and kept. Only for an administrator: anyone
// else gets the refusal of NegaAcao (raised).
void MostraConsoleSQL();
