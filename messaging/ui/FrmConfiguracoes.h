#pragma once
#include "core/app/Fonte.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "Configurações": the messaging settings (nickname, pop-up, refresh time,
// message font) and those of the station link.
class TfrmConfiguracoes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfiguracoes(QWidget* parent = nullptr);

    QTabWidget* pgcConfiguracoes;
    QWidget* tsGerais;
    QWidget* tsRede;
    QLineEdit* eApelido;
    QCheckBox* ckbPopupTela;
    QCheckBox* ckbSons;
    QSpinBox* speAtualizacao;
    QPushButton* btnMensagens;
    QLineEdit* eIpMaquina;
    QSpinBox* spePortaUDP;
    QSpinBox* spePortaShocket;
    QPushButton* btnPadrao;
    QLineEdit* eIPBroadCast;
    QSpinBox* speTimeOut;
    QCheckBox* ckbForcarBroadCast;
    QPushButton* btnOK;
    QPushButton* btnCancelar;
    QPushButton* btnFechar;

    // The font the "&Mensagens" dialog would start from and "&OK" stores.
    TRFonte Fonte;

    // The controls from the settings.
    void Carrega();
    // The controls into the settings; the link is moved to a new UDP port.
    void Grava();

protected:
    void showEvent(QShowEvent* event) override;
};

// Created on first use, shown without waiting.
void MostraConfiguracoesKiv();
