#pragma once
#include <QDialog>

class QPushButton;
class TGradeFeriados;

// "Configura Tarifação": the holiday dates of FERIADOS. Each row is saved as
// soon as it is complete and deleted at once; "&OK" reloads the holiday list.
class TfrmConfFeriados : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfFeriados(QWidget* parent = nullptr);

    TGradeFeriados* dbgFeriados;
    QPushButton *bbtnNovo, *bbtnApagar, *btnOK, *bbtnCancelar;

protected:
    void hideEvent(QHideEvent* e) override;
};

// The holiday editor, modal. Changing holidays changes call prices too: it
// needs right 1, action 1.
void MostraConfFeriados();
