#pragma once
#include "core/state/ConfPontos.h"
#include <QDialog>
#include <functional>

class QPushButton;
class TFiltrosPonto;

// "Relatório das Marcações de Ponto": the period and the late/early boxes of
// the time-clock report of every user.
class TfrmRelPontosParametros : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRelPontosParametros(const QString& Tipo, QWidget* parent = nullptr);

    // What "&Visualizar" runs for the kind; tests put their own.
    using RotinaRelatorio = std::function<void(const QString& Tipo, const TRConfPontos& Filtro)>;
    RotinaRelatorio Rotina;

    // The filter of the controls, every user.
    TRConfPontos CarregaParametrosPontos() const;
    void Visualizar();

    TFiltrosPonto* Filtros;   // the period ("Mês atual" at first) and the late/early boxes
    QPushButton *btnSair, *btnVisualizar, *btnLimpar, *btnAjuda;

private:
    QString tipo_;
    bool ocupado_ = false;
};

// Right 12 first (the refusal is raised), then the dialog for a kind ("Pontos"
// from the menu), modal.
void MostraParametrosRelPontos(const QString& Tipo);
// The report of every user under the filter, previewed (right 12, raised).
void MostraRelPontos(const TRConfPontos& Filtro);
// One user's sheet under the time-clock window's filter, previewed (right 12,
// raised).
void ImprimePontosUsuario(const TRConfPontos& Filtro);
