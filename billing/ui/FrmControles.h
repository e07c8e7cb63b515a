#pragma once
#include "billing/Controle.h"
#include "billing/ui/EdicaoRegistro.h"
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Cadastro de Controles": the call-control rules; every save or removal
// reaches the running rule list at once.
class TfrmControles : public QDialog {
    Q_OBJECT
public:
    explicit TfrmControles(QWidget* parent = nullptr);

    QTableWidget* dbgControles;
    QGroupBox* gbDados;
    QLineEdit* eCodigo;
    QLineEdit* eDescricao;
    QLineEdit* eDataIni;
    QLineEdit* eDataFim;
    QLineEdit* eHoraIni;
    QLineEdit* eHoraFim;
    QCheckBox* ckbSegSexta;
    QCheckBox* ckbSabado;
    QCheckBox* ckbDomingo;
    QComboBox* cbPeriodo;
    QLineEdit* eCustoLigacao;
    QLineEdit* eCustoMensal;
    QLineEdit* eDurLigacao;
    QLineEdit* eDurMensal;
    QLineEdit* eRamal;
    QLineEdit* eLinha;
    QComboBox* cbDepartamento;
    QLineEdit* eSenha;
    QCheckBox* ckbTodos;
    QLineEdit* eNumero;
    QComboBox* cbCategoria;
    QLineEdit* eOperadora;
    QLineEdit* eDDD;
    QCheckBox* ckbTodas;
    QCheckBox* ckbRecebidas;
    QCheckBox* ckbInternas;
    QCheckBox* ckbDesativado;
    QCheckBox* ckbLiberar;
    QLineEdit* eQuantidade;
    QCheckBox* ckbBloquear;
    QPushButton* btnAtualizar;
    QPushButton* btnNovo;
    QPushButton* btnSair;
    QPushButton* btnCancelar;
    QPushButton* btnSalvar;
    QPushButton* btnApagar;
    QPushButton* btnAjuda;

    TEdicaoRegistro Edicao;
    TControle Atual;   // the rule shown (CODIGO -1: none or a new one)

    // Re-reads the grid and returns to the rule it stood on.
    void Atualizar();
    // Yes saves, No drops the changes, Cancel throws "Operação Cancelada!".
    void VerificaAlteracoesControles();
    // Shows the rule of the grid's current row.
    void MostraControleDaGrade();
    void Move(int passo);

    void NovoClick();
    void SalvarClick();
    void CancelarClick();
    void ApagarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Mostra(const TControle& c);
    // The rule from the controls; a value that does not convert throws.
    TControle DosControles() const;
    void Salva();
    void Descarta();
    void AtualizaBotoes();
    void SaiDoEscopo(QLineEdit* e, const QString& nome, int tipo);
    void SaiDoFiltro(QLineEdit* e, const QString& nome);
};

// Right 1 action 0; shown modally (or brought to the front) and freed after.
void MostraControles();
