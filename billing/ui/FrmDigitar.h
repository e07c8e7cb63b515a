#pragma once
#include "billing/ui/EdicaoRegistro.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Digitar valor da chamada": the tariff code and the cost of one stored call.
class TfrmDigitar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDigitar(qint32 Codigo, QWidget* parent = nullptr);

    qint32 Codigo;
    QLabel* lbDados;
    QLineEdit* eTarifa;
    QLineEdit* eCusto;
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;
    QPushButton* btnFechar;

    // Writes TARIFA and CUSTO; false (shown) when a value does not convert.
    bool Salva();

private:
    // The call's stored values into the window. Throws VekError.
    void Mostra();
    TEdicaoRegistro edicao_;
};

// Guarded by right 1 action 1 (the billing window's "&Digitar" asks right 3
// action 1 besides).
void MostraDigitar(qint32 Codigo);
