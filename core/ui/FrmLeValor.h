#pragma once
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;

// Modal prompt for one typed value.
class TfrmLeValor : public QDialog {
    Q_OBJECT
public:
    TfrmLeValor();

    QLabel* lbEscrita;
    QLineEdit* edValor;

    // Closing the window counts as "Cancelar".
    void reject() override;
};

extern QPointer<TfrmLeValor> frmLeValor;

// Asks for a value under Titulo with the label Rotulo. Answers 1 (OK: Valor :=
// the typed text) or 2 (Cancelar: Valor untouched).
int LeValor(const QString& Titulo, const QString& Rotulo, QString& Valor);
