#pragma once
#include "core/app/Instalacao.h"

#include <QDialog>
#include <QTimer>

class QGroupBox;
class QLabel;
class QPushButton;

// "Instalação do VEK": the station's binding to a PBX extension, and the
// button that starts a new one.
class TfrmInstalaVek : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInstalaVek(QWidget* parent = nullptr);

    QGroupBox* gbInstalacao;
    QLabel* lbStatus;
    QLabel* lbRamal;
    QLabel* lbUsuario;
    QLabel* lbCodigo;
    QPushButton* btnOK;
    QPushButton* btnSair;
    QPushButton* btnInstala;
    QPushButton* btnAjuda;

    // Shows the binding held now.
    void Atualiza();

protected:
    void showEvent(QShowEvent* event) override;
};

// "Instalando Vek ...": waits for the PBX's answer to "#91" and asks to
// confirm the extension it names.
class TfrmInstalando : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInstalando(QWidget* parent = nullptr);

    QLabel* lbTexto;
    QLabel* lbInstalando;
    QPushButton* btnCancelar;
    QTimer tmInstala;
    TEsperaInstalacao Espera;

    void tmInstalaTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;
};

// Text of an extension for the user (its number in the live programming).
QString TextoRamal(int Indice);

// Configuração / "&Instalação": needs right 1 to open.
void MostraInstalacao();
void MostraInstalando(QWidget* parent = nullptr);
