#pragma once
#include "reports/RelatoriosContatos.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The one dialog of the contact and attendance reports. Lives while it is
// shown; each opening starts from its initial state.
class TfrmRelParamContato : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRelParamContato(QWidget* parent = nullptr);

    // What "&Visualizar" runs for a kind (the chart's column too); tests put
    // their own.
    using RotinaRelatorio = std::function<void(const QString& Tipo, const TSqlRelContatos& Consulta,
                                               const QString& ColunaGrafico)>;
    RotinaRelatorio Rotina;
    // Who asks (today, the reader of the phone book); the program's by default.
    std::function<TContextoRelContatos()> Contexto;

    // The kind, then the window's start: its groups, caption and height, the
    // custom fields and the order lists.
    void Prepara(const QString& Tipo);
    const QString& Tipo() const { return tipo_; }
    TOpcoesRelContatos Opcoes() const;
    void LimparCampos(bool Tudo);
    void Visualizar();

    QComboBox* cmbFiltro;
    QLineEdit* eFiltro;
    QLineEdit* eEmpresa;
    QLineEdit* eDDD;
    QLabel* lbCampo4;
    QComboBox* cmbCampo4;
    QComboBox* cmbPessoa;
    QLineEdit* eCidade;
    QComboBox* cmbEstado;
    QCheckBox* ckbParticular;
    QComboBox* cmbOrdem;
    QGroupBox* gbAtendimentos;
    QLabel* lbCampos[6];        // custom fields 1 to 6; 4 is the contact's
    QComboBox* cmbCampos[6];    // cmbCampo1 ... cmbCampo6 (cmbCampo4 above)
    QLineEdit* eCodigo2;
    QComboBox* cmbOrdem2;
    QGroupBox* gbPeriodo;
    QRadioButton *rbtnDia, *rbtnSemana, *rbtnMes, *rbtnData;
    QLineEdit *eData1, *eData2, *eHora1, *eHora2;
    QGroupBox* gbGrafico;
    QComboBox* cmbCampo;
    QPushButton *btnVisualizar, *btnLimpar, *btnAjuda, *btnSair;

private:
    void filtroEscolhido(int indice);
    void valida(QLineEdit* e, const QString& nome, int tipo);
    void carregaCampos();

    QString tipo_;
    bool ocupado_ = false;
};

// Opens the dialog for a kind, modally, and frees it afterwards.
void MostraParametrosRelContatos(const QString& Tipo);
