#pragma once
#include "core/state/ConfPontos.h"

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// The time clock's " Filtros ": the period (today, this week, this month or a
// typed range "De" ... "até") and the late and early boxes, in one row.
// Shared by the time-clock window and the time-clock report's dialog.
class TFiltrosPonto : public QGroupBox {
public:
    explicit TFiltrosPonto(QWidget* parent = nullptr);

    QRadioButton *rbtnDia, *rbtnSemana, *rbtnMes, *rbtnDe;
    QLineEdit *eDe, *eAte;
    QCheckBox *ckbAtrasado, *ckbAdiantado;

    // The filter the controls make for a user (-1: every user); the typed
    // dates as typed, at most 20 characters.
    TRConfPontos Filtro(qint32 Usuario) const;
};
