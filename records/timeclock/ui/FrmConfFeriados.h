#pragma once
#include "billing/ConfiguracaoTarifacao.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTableWidget;

// "Configura Tarifação": the holiday dates of FERIADOS. Each row is saved as
// soon as it is complete; "&OK" reloads the holiday list.
class TfrmConfFeriados : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfFeriados(QWidget* parent = nullptr);

    QTableWidget* dbgFeriados;
    QPushButton *bbtnNovo, *bbtnApagar, *btnOK, *bbtnCancelar;

    void Lista();
    void Novo();
    void Apaga();
    // Saves the row of the grid; false, with the reason shown, on a bad date.
    bool SalvaLinha(int Linha);
    void Cancela();

private:
    // Each row with the stored date it replaces (invalid for a new row).
    struct Linha {
        TFeriado Feriado;
        QDate Original;
    };
    std::vector<Linha> feriados_;
    bool preenchendo_ = false;
};

// The holiday editor, modal. Changing holidays changes call prices too: it
// needs right 1, action 1.
void MostraConfFeriados();
