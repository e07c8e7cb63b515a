#pragma once
#include "reports/ParametrosRelChamadas.h"
#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Parâmetros - Relatórios de Chamadas": the one dialog of the call and
// billing reports. Created on first use and kept, so the choices stay from
// one report to the next.
class TfrmRelChamParametros : public QDialog {
    Q_OBJECT
public:
    // The dialog, created when it does not exist yet.
    static TfrmRelChamParametros& Instancia();
    // nullptr while it was never opened.
    static TfrmRelChamParametros* Existente();

    // What "&Visualizar" runs for a kind; tests put their own.
    using RotinaRelatorio = std::function<void(const QString& Tipo, const TSqlRelChamadas& Consulta)>;
    RotinaRelatorio Rotina;
    // The program's routine: each kind's report or chart; other kinds nothing.
    static void RotinaDoTipo(const QString& Tipo, const TSqlRelChamadas& Consulta);
    // Who asks (today, the user, the rights); the program's by default.
    std::function<TContextoRelChamadas()> Contexto;

    // The kind, then the window's start (rights, boxes of the kind, departments).
    void Prepara(const QString& Tipo);
    const QString& Tipo() const { return tipo_; }
    bool MostrarNomes() const;
    TOpcoesRelChamadas Opcoes() const;
    void Preenche(const TOpcoesRelChamadas& Opcoes);
    void AtualizaDepartamentos();
    void Limpar();
    void Visualizar();

    QCheckBox *ckbEfetuadas, *ckbRecebidas, *ckbInternas, *ckbConsultas, *ckbNaoAtendidas, *ckbTerminal;
    QCheckBox *ckbLocal, *ckbDDD, *ckbDDI, *ckbCelular, *ckbACobrar, *ckbOutras;
    QRadioButton *rbtnDia, *rbtnSemana, *rbtnMes, *rbtnDe;
    QLineEdit *eDe, *eAte, *eInicial, *eFinal;
    QRadioButton *rbCrescente, *rbDecrescente;
    QLabel* lbRamal;
    QLineEdit *eRamal, *eNumero, *eDDD, *eLinha, *eOperadora, *eSenha;
    QComboBox* cmbDepartamentos;
    QCheckBox* ckbNomes;
    QPushButton *btnVisualizar, *btnLimpar, *btnAjuda, *btnSair;

private:
    explicit TfrmRelChamParametros(QWidget* parent = nullptr);
    void somenteUsuarioClicado(bool marcado);
    void efetuadasClicado(bool marcado);
    // A field left: a valid text completed, an invalid one cleared after
    // its message (false).
    bool valida(QLineEdit* e, const QString& nome, int tipo);

    QString tipo_;
    bool ocupado_ = false;
};

// Opens the dialog for a report kind (right 12 first: the refusal is raised).
void MostraParametrosRelChamadas(const QString& Tipo);
