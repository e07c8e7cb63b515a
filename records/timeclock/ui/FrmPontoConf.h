#pragma once
#include "records/timeclock/Ponto.h"

#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Configuração de Ponto": the shifts of PONTOCONF, one at a time. The shift
// array is reloaded when the window closes, from what was saved.
class TfrmPontoConf : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPontoConf(QWidget* parent = nullptr);

    // Per weekday, Monday first as the window shows them: Entrada1, Saída1,
    // Entrada2, Saída2 and Total (eSegEnt1 ... eDomTotal).
    std::array<std::array<QLineEdit*, 5>, 7> eDias{};
    std::array<QCheckBox*, 7> ckbDias{};   // ckbSegunda ... ckbDomingo
    QLineEdit *eTolAcima, *eTolAbaixo;
    QCheckBox* ckbFeriados;
    QLabel* eTurno;
    QGroupBox* gbHorarios;
    QLabel *lbIguais, *lbFeriados;
    QPushButton *btnPrimeiro, *btnAnterior, *btnProximo, *btnUltimo;
    QPushButton *bbtnSair, *bbtnSalvar, *bbtnCancelar, *bbtnAjuda, *bbtnNovo, *bbtnApagar;

    void Lista();
    void Mostra(int Indice);
    void Novo();
    bool Salva();
    void Cancela();
    void Apaga();
    void CopiaPrimeiro();
    // Enables a weekday's edits by its box; a cleared box empties them.
    void AtualizaDia(int Linha);
    // The total of the weekday row from its four times.
    void CalculaTotal(int Linha);
    const std::vector<TPontoConf>& Turnos() const { return turnos_; }
    int Atual() const { return atual_; }
    bool Editando() const { return editando_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void edita();
    void habilita();
    // The shift of the edits; false, with the reason shown, on a bad time.
    bool leTela(TPontoConf& Conf) const;
    std::vector<TPontoConf> turnos_;
    int atual_ = -1;
    bool novo_ = false;
    bool editando_ = false;
    bool preenchendo_ = false;
    bool podeEditar_ = false;
};

// Right 1, action 0: the shift editor, kept and shown without waiting.
void MostraPontoConf();
TfrmPontoConf* JanelaPontoConf();
