#pragma once
#include "programming/extcommands/TabelasEdicao.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct TContextoComandos;

// "Editar Acionamentos": the 20 times of day at which the PBX switches its
// actuator off, on, or on for some seconds.
class TfrmEditAcionamentos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditAcionamentos(TContextoComandos& C, QWidget* parent = nullptr);

    QTableWidget* stgAcionamentos;
    QLineEdit* eHorario;
    QComboBox* cmbOpcao;
    QLabel* lbTempo;
    QLineEdit* eTempo;
    QPushButton* btnAdicionar;
    QPushButton* btnApagaLinha;
    QPushButton* btnOK;
    QPushButton* btnCancelar;

    void Adiciona();
    void ApagaLinha();
    const TEdicaoAcionamentos& Tabela() const { return tabela_; }

private:
    void mostraLinha(int Linha);
    void linhaSelecionada(int Linha);
    void opcaoAlterada();
    TContextoComandos& C;
    TEdicaoAcionamentos tabela_;
};

// "Rotas Inteligentes": whether the PBX chooses the carrier itself, the
// carrier of each kind of call and the own area code.
class TfrmEditRotasInteligentes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditRotasInteligentes(TContextoComandos& C, QWidget* parent = nullptr);

    class QCheckBox* ckbAtivarRotas;
    QLineEdit* eOpPadraoRotas;
    QLineEdit* eOpDDDRotas;
    QLineEdit* eOpDDDReduzidoRotas;
    QLineEdit* eOpVC23Rotas;
    QLineEdit* eOpDDIRotas;
    QLineEdit* eCdDDDRotas;
    QPushButton* btnOK;
    QPushButton* btnCancelar;

private:
    TContextoComandos& C;
};

// The editor's buttons: under the programming right, modally.
void MostraTelaAcionamentos(TContextoComandos& C, QWidget* Pai);
void MostraTelaRotasInteligentes(TContextoComandos& C, QWidget* Pai);
