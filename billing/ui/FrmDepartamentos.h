#pragma once
#include <QDialog>
#include <QPointer>

class QPushButton;
class QTableWidget;

// "Departamentos": the departments and the extensions of each.
class TfrmDepartamentos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDepartamentos(QWidget* parent = nullptr);

    QTableWidget* dbgDepartamentos;
    QTableWidget* dbgRamais;
    QPushButton* btnIncluirDepto;
    QPushButton* btnExcluirDepto;
    QPushButton* btnIncluirRamal;
    QPushButton* btnExcluirRamal;
    QPushButton* btnAjuda;
    QPushButton* btnSair;

    // The current department's code; -1 none.
    qint32 DepartamentoAtual() const;
    void AtualizaDepartamentos(qint32 Selecionar = -1);
    void AtualizaRamaisDepto();

    void IncluiDepartamentoClick();
    void ExcluiDepartamentoClick();
    void IncluiRamalClick();
    void ExcluiRamalClick();

protected:
    void showEvent(QShowEvent* e) override;
};

extern QPointer<TfrmDepartamentos> frmDepartamentos;
// Right 9 action 0; created on first use and kept; shown without blocking.
void MostraDepartamentos();
