#pragma once
#include "programming/ui/PaginaProgramacao.h"

class QTimer;

// "Gerais": model, profile and counts; the PBX-wide settings; call tickets,
// night service and clock; the smart-route switch.
class TPaginaGerais : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaGerais(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    QComboBox* cmbTipoPabx;
    QComboBox* cmbPerfil;
    QLineEdit* eRalCapacidade;
    QLineEdit* eTcoCapacidade;
    QPushButton* btnConfigurarCapacidade;
    QLineEdit* eSenha;
    QLineEdit* eConfSenha;
    QLabel* lbConfSenha;
    QLineEdit* eProgramador;
    QComboBox* cmbMusica;
    QLineEdit* eSenhaExterna;
    QLineEdit* eConfSenhaExterna;
    QLabel* lbconfSenhaExterna;
    QLineEdit* eSigameExterno;
    QLineEdit* eTempoLoop;
    QComboBox* cmbBilhetagem;
    QLineEdit* eAtendedor;
    QComboBox* cmbTipoAtendedor;
    QLineEdit* eTempoExterna;
    QLineEdit* eTempoInterface;
    QLineEdit* leRamalSindico;
    QCheckBox* ckbEfetuadas;
    QCheckBox* ckbRecebidas;
    QCheckBox* ckbInternas;
    QCheckBox* ckbEspeciais;
    QCheckBox* ckbBilBina;
    QCheckBox* ckbBilNaoAtendidas;
    QLineEdit* meNotInicial;
    QLineEdit* meNotFinal;
    QLineEdit* leFlashExterno;
    QLabel* lbRelogio;
    QPushButton* btnSincronizar;
    QCheckBox* ckbAtivarRotasInteligentes;
    QTimer* tmRelogio;

    // The confirmation edits are hidden on every show of the editor.
    void EscondeConfirmacoes();
    // The extension-number edits take the model's digit count.
    void DefineDigitos(int Digitos);
    void tmRelogioTimer();

signals:
    // "Configurar" of the model group: the capacity page.
    void MostraCapacidade();
    // A new model: the editor gates its controls again and refills.
    void ModeloAlterado();

private:
    void eSenhaExit();
    void eConfSenhaExit();
    void eSenhaExternaExit();
    void eConfSenhaExternaExit();
    void eAtendedorExit();
    void cmbTipoAtendedorChange();
    void Bilhetagem();
    void MostraContagens();
};
