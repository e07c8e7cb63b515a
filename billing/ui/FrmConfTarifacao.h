#pragma once
#include "billing/ConfiguracaoTarifacao.h"
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TGradeFeriados;

// "Configura Tarifação": the billing settings row, the holidays and the
// import of the locality register. "&OK" saves the row and restarts billing
// with it; the holidays are stored row by row, whatever closes the window.
class TfrmConfTarifacao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfTarifacao(QWidget* parent = nullptr);

    QTabWidget* pcConf;
    QCheckBox* ckbAtivar;
    QComboBox* cbOperadora;
    QLineEdit* eDDD;
    QLineEdit* eNumero;
    QLineEdit* eCidade;
    QLineEdit* eEstado;
    QCheckBox* ckbOpeAuto;
    QLineEdit* eCusto;
    QSpinBox* udLucro;
    QLineEdit* eRetardo;
    QDoubleSpinBox* udImpostos;
    QPushButton* btnImportar;
    QCheckBox* ckbSubSistema;
    QLineEdit* eExternaSub;
    QLineEdit* eOperadoraSub;
    TGradeFeriados* dbgFeriados;
    QPushButton* btnNovoFeriado;
    QPushButton* btnApagarFeriado;
    QPushButton* btnOK;
    QPushButton* btnFechar;
    QPushButton* btnCancelar;

    // Reads the row, the carriers and the holidays into the controls.
    void Carrega();
    TConfiguracaoTarifacao DosControles() const;
    void OKClick();
    // Drops what was typed in the settings row; the window stays open.
    void CancelarClick();
    void ImportarClick();

    // Closing: refused, with the reason, while the tick may not be on.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Mostra(const TConfiguracaoTarifacao& c);
    void AtualizaLocalDigitado();
    // The carrier choice from OPERADORAS, keeping the one chosen.
    void AtualizaOperadoras();
    // On leaving: the engine back to the saved settings after an import, and
    // switched as the tick says (a tick that may not be on is cleared).
    void Encerra();
    // Why the tick may not be on as the controls stand; empty when it may
    // (or is off).
    QString RecusaDoMarcado();
    // What activation depends on: the tick, the carrier and the local number.
    TConfiguracaoTarifacao AtivacaoDosControles() const;
    // The data folder whose register billing runs on.
    static QString PastaRegistro();
    bool preenchendo_ = false;
    bool importou_ = false;   // the engine was replaced and not restarted yet
};

extern QPointer<TfrmConfTarifacao> frmConfTarifacao;
// Right 1 action 0; created on first use and kept; shown modally.
void MostraConfTarifacao();
