#pragma once
#include "programming/extcommands/PlanoNumeracao.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QTableWidget;
struct TContextoComandos;

// "Plano de Numeração Automática": logical numbers for a run of extensions
// from the shape of the building; the plan can be corrected in the grid
// before it is programmed.
class TfrmPlanoNumeracaoAutomatica : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPlanoNumeracaoAutomatica(TContextoComandos& C, QWidget* parent = nullptr);

    QLineEdit* ePlanoNumeroBlocos;
    QLineEdit* ePlanoBlocoInicial;
    QLineEdit* ePlanoNumeroAndares;
    QLineEdit* ePlanoNumeroAptos;
    QLineEdit* ePlanoPriAptoPriAndar;
    QLineEdit* ePlanoPriAptoSegAndar;
    QLineEdit* ePlanoFisicoInicial;
    QTableWidget* stgNumeracao;
    QPushButton* btnGerarPlano;
    QPushButton* btnProgramar;
    QPushButton* btnFechar;

    void GerarPlano();
    void Programar();

private:
    // Reads an edit (nullptr: every edit) into the plan, an empty or
    // out-of-range one replaced.
    void leCampos(QLineEdit* Campo = nullptr);
    TContextoComandos& C;
    TPlanoNumeracao plano_;
};

// The editor's button beside the numbering grid: under the programming
// right, modally; true when the plan was programmed.
bool MostraTelaPlanoAutomatico(TContextoComandos& C, QWidget* Pai);
