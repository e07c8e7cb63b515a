#pragma once
#include "records/events/Acionamentos.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

// "Acionamentos Automaticos": the scheduled door actuations. Every change
// goes to the table and to the rules in memory at once.
class TfrmAcionamentosAuto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcionamentosAuto(QWidget* parent = nullptr);

    QTableWidget* dbgAcionamentos;
    QLineEdit* eDescricao;
    QComboBox* cbTipo;
    QDateEdit* eData;
    QTimeEdit* eHora;
    QComboBox* cbPorteiro;
    QComboBox* cbFechadura;
    QPushButton *btnNovo, *btnSalvar, *btnApagar, *btnCancelar, *btnSair, *btnAjuda;

    void Lista();
    // Saves the fields (a new rule after "&Novo"); false, with the reason
    // shown, when they cannot be saved.
    bool Salva();
    void Apaga();
    void Novo();

private:
    void mostraRegra(int linha);
    void habilita();
    std::vector<TAcionamento> regras_;
    qint32 codigo_ = 0;   // 0: a new rule
    bool editando_ = false;
    bool podeEditar_ = false;
};

// Opens the editor (right 1).
void MostraAcionamentosAuto();
