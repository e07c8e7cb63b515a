#pragma once
#include "billing/CadastroTarifas.h"
#include "billing/ui/EdicaoRegistro.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

// "Cadastro de Tarifas": the carriers and the tariffs of each.
class TfrmTarifas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTarifas(QWidget* parent = nullptr);

    QTabWidget* pcTarifas;
    // "Operadoras"
    QTableWidget* dbgOperadoras;
    QGroupBox* gbOperadora;
    QLineEdit* eNome;
    QComboBox* cbEstado;
    QLineEdit* eCodOpe;
    QLineEdit* eHomePage;
    QPushButton* btnIr;
    QPlainTextEdit* mObs;
    // "Tarifas"
    QLabel* lbOperadora;
    QLabel* lbCodigo;
    QLabel* lbEstado;
    QTableWidget* dbgTarifas;
    QGroupBox* gbTarifa;
    QLineEdit* eDescricao;
    QComboBox* cbCategoria;
    QComboBox* cbDegrau;
    QComboBox* cbSistema;
    QLineEdit* eValor;
    QLineEdit* ePrefixo;
    QCheckBox* ckbDesativada;
    QLineEdit* eDataIni;
    QLineEdit* eDataFim;
    QLineEdit* eHoraIni;
    QLineEdit* eHoraFim;
    QCheckBox* ckbSegSexta;
    QCheckBox* ckbSabado;
    QCheckBox* ckbDomingo;

    QPushButton* btnAtualizar;
    QPushButton* btnNovo;
    QPushButton* btnApagar;
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;
    QPushButton* btnSair;

    TEdicaoRegistro EdicaoOperadora;
    TEdicaoRegistro EdicaoTarifa;
    TDadosOperadora Operadora;   // the carrier shown
    TTarifa Tarifa;              // the tariff shown

    bool PaginaTarifas() const;
    void Atualizar();
    // Both records: Yes saves, No drops, Cancel throws "Operação Cancelada!".
    void VerificaAlteracoes();

    void NovoClick();
    void SalvarClick();
    void CancelarClick();
    void ApagarClick();

    // "Ir", and a double click on the home page, open it in the browser.
    void AbreHomePage();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void AtualizaOperadoras();
    void AtualizaTarifas();
    void MostraOperadoraDaGrade();
    void MostraTarifaDaGrade();
    void MostraOperadora(const TDadosOperadora& o);
    void MostraTarifa(const TTarifa& t);
    void SalvaOperadora();
    void SalvaTarifa();
    void MudouPagina(int pagina);
    void Move(QTableWidget* grade, int passo);
    void AtualizaBotoes();
    int pagina_ = 0;
    bool voltando_ = false;
};

// Right 1 action 0; shown modally (or brought to the front) and freed after.
void MostraTarifas();
