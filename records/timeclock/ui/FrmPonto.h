#pragma once
#include "core/state/ConfPontos.h"
#include "core/users/Usuario.h"
#include "records/timeclock/Ponto.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class TFiltrosPonto;

// "Controle de Pontos": the users who punch, the days of the selected user
// under a period filter, with the count of days and hours.
class TfrmPonto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPonto(QWidget* parent = nullptr);

    QPushButton *bbtnSair, *bbtnAjuda, *bbtnAtualizar, *bbtnLocalizar, *bbtnDigitar, *btnConfigurar, *bbtnImprimir,
        *bbtnCalcular, *bbtnCriar, *bbtnApagar;
    QLineEdit* eLocalizar;
    QCheckBox* ckbBusca;
    QTableWidget* dbgListaUsuarios;
    QTableWidget* dbgListaPontos;
    QLabel *stbDias, *stbHoras;
    QRadioButton *rbtnDia, *rbtnSemana, *rbtnMes, *rbtnDe;
    QLineEdit *eDe, *eAte;
    QCheckBox *ckbAtrasado, *ckbAdiantado;
    QTimer* tmAtualiza;

    void AtualizaUsuarios();
    void AtualizaPontos();
    // The filter of the controls (the selected user, period and flags).
    TRConfPontos Filtro() const;
    void Digita();
    void Cria();
    void Apaga();
    void Calcula();
    // "&Imprimir": the selected user's time sheet under the filter.
    void Imprime();
    // The code of the selected day, 0 when none.
    qint32 PontoSelecionado() const;
    const std::vector<TPonto>& Pontos() const { return pontos_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    const TUsuario* usuarioSelecionado() const;
    TFiltrosPonto* filtros_;
    std::vector<TUsuario> usuarios_;
    std::vector<TPonto> pontos_;
    bool imprimindo_ = false;
};

// Right 11, action 0: the time-clock window, modal.
void MostraPonto();
// The window, while it is open (the punches refresh it).
TfrmPonto* JanelaPonto();
