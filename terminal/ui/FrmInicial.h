#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

// "Aguarde...": a label and a bar while the terminal window builds its icons.
class TfrmInicial : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInicial(QWidget* parent = nullptr);

    QLabel* lbIniciar;
    QProgressBar* psbIniciar;
};

// Creates the window on first use, sets the bar to 0 and shows it at once.
void MostraTelaInicial();
// The text and the bar (0-100), painted at once; nothing without the window.
void AtualizaTelaInicial(int Posicao, const QString& Texto);
// Frees the window when it exists.
void FechaTelaInicial();
// The window while it exists (tests); null otherwise.
TfrmInicial* JanelaInicial();
