#pragma once
#include <QDialog>
#include <QTimer>

class QTableWidget;
class QStatusBar;

// "Ligações em Andamento": the calls in progress, refreshed every second and
// priced again every 6 seconds while open.
class TfrmLigacoes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLigacoes(QWidget* parent = nullptr);

    QTableWidget* stgLigacoes;
    QStatusBar* sbStatus;
    QTimer tmLigacoes;
    QTimer tmTarifacao;

    void AtualizaLigacoes();
    void TarifaLigacoes();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
};

// Opens the window modally (right 5) and frees it when it closes.
void MostraTelaLigacoes();
