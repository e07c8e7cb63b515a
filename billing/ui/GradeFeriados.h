#pragma once
#include "billing/ConfiguracaoTarifacao.h"

#include <QTableWidget>
#include <vector>

// The holidays of FERIADOS as a grid of date and description. A row is stored
// as soon as its date is a date, and "Apagar" deletes the current row at once,
// so what was typed is kept however the window that holds the grid closes. The
// holiday list of billing and the time clock follows each change.
class TGradeFeriados : public QTableWidget {
    Q_OBJECT
public:
    explicit TGradeFeriados(QWidget* parent = nullptr);

    // The stored holidays again (none while the database is closed); a row
    // not stored yet is dropped.
    void Lista();
    // An empty row at the end, its date in edit.
    void Novo();
    // Deletes the current row; one not stored yet only leaves the grid.
    void Apaga();
    // Stores the row; false, with the reason shown, for a date that is not one.
    // A row without a date waits for it.
    bool SalvaLinha(int Linha);
    // The cell in edit is put into its row (stored when it is complete): a
    // window that closes from the keyboard leaves nothing typed behind.
    void ConfirmaEdicao();

private:
    // Each row with the stored date it replaces (invalid for a new row).
    struct Linha {
        TFeriado Feriado;
        QDate Original;
    };
    std::vector<Linha> linhas_;
    bool preenchendo_ = false;
};
