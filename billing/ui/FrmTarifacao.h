#pragma once
#include "core/state/ConfTarifacao.h"
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TModeloTarifacao;

// "Tarifação": the stored calls the filter selects with their tariff and
// cost, a count and a total; recalculation, removal and the manual cost.
class TfrmTarifacao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTarifacao(QWidget* parent = nullptr);

    QCheckBox* ckbCategorias[7];
    QRadioButton* rbDiaAtual;
    QRadioButton* rbSemanaAtual;
    QRadioButton* rbMesAtual;
    QRadioButton* rbPeriodo;
    QLineEdit* eDe;
    QLineEdit* eAte;
    QLineEdit* eInicial;
    QLineEdit* eFinal;
    QLineEdit* eRamal;
    QLineEdit* eNumero;
    QLineEdit* eDDD;
    QLineEdit* eLinha;
    QLineEdit* eOperadora;
    QLineEdit* eSenha;
    QRadioButton* rbCrescente;
    QRadioButton* rbDecrescente;
    QCheckBox* ckbMostrarNomes;
    QTableView* dbgTarifacao;
    QLabel* lbQuantidade;
    QLabel* lbTotal;
    QPushButton* btnRemover;
    QPushButton* btnDigitar;
    QPushButton* btnCalcular;
    QPushButton* btnAtualizar;
    QPushButton* btnImprimir;
    QPushButton* btnTarifas;
    QPushButton* btnConfigurar;
    QPushButton* btnAjuda;
    QPushButton* btnSair;

    // The filter from the controls, and the controls from the filter.
    TRConfTarifacao Filtro() const;
    void MostraFiltro(const TRConfTarifacao& filtro);
    void AtualizaTarifacaoClick();
    void AtualizaListaTarifacao(bool Manter);
    // CODIGO of the current row and of the selected rows.
    qint32 CodigoAtual() const;
    QList<qint32> CodigosSelecionados() const;

    void RemoverClick();
    void DigitarClick();
    void CalcularClick();
    // A recalculation cut short (its mark left in the database): says so and,
    // with right 3 action 1, offers to run it again. Runs each time the window is opened.
    void VerificaRecalculoInterrompido();
    // "&Imprimir": the billing list of the window's filter.
    void ImprimirClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool imprimindo_ = false;
    TModeloTarifacao* modelo_;
};

extern QPointer<TfrmTarifacao> frmTarifacao;
// Right 3 action 0; created on first use and kept; shown without blocking.
void MostraTarifacao();
// Reads the list again, keeping its position, when the window shows (calls
// were stored).
void AtualizaTelaTarifacao();
