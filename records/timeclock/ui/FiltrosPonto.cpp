/*
 * Builds the filter group's controls in one horizontal row and turns their state into a
 * TRConfPontos on request. The controls stay public so the windows that use this group can place
 * and read them.
 */
#include "records/timeclock/ui/FiltrosPonto.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TFiltrosPonto::TFiltrosPonto(QWidget* parent) : QGroupBox(QStringLiteral(" Filtros "), parent)
{
    // The four radio buttons share this group box as parent, so Qt keeps at most one of them
    // checked; none starts checked.
    rbtnDia = new QRadioButton(QStringLiteral("Dia atual"), this);
    rbtnSemana = new QRadioButton(QStringLiteral("Semana atual"), this);
    rbtnMes = new QRadioButton(QStringLiteral("Mês atual"), this);
    rbtnDe = new QRadioButton(QStringLiteral("De"), this);
    eDe = new QLineEdit(this);
    eAte = new QLineEdit(this);
    for (QLineEdit* e : {eDe, eAte})
        e->setMaxLength(10);
    ckbAtrasado = new QCheckBox(QStringLiteral("Atrasado"), this);
    ckbAdiantado = new QCheckBox(QStringLiteral("Adiantado"), this);
    auto* l = new QHBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{rbtnDia, rbtnSemana, rbtnMes, rbtnDe, eDe})
        l->addWidget(w);
    l->addWidget(new QLabel(QStringLiteral("até"), this));
    l->addWidget(eAte);
    l->addSpacing(12);
    l->addWidget(ckbAtrasado);
    l->addWidget(ckbAdiantado);
    l->addStretch();
}

TRConfPontos TFiltrosPonto::Filtro(qint32 Usuario) const
{
    TRConfPontos f;
    f.Usuario = Usuario;
    // With no radio button checked, all four period flags come out false.
    f.DiaAtual = rbtnDia->isChecked();
    f.SemanaAtual = rbtnSemana->isChecked();
    f.MesAtual = rbtnMes->isChecked();
    f.Periodo = rbtnDe->isChecked();
    // The cut at 20 leaves the text whole, since the edits hold at most 10 characters.
    f.DataDe = eDe->text().left(20);
    f.DataAte = eAte->text().left(20);
    f.Atrasado = ckbAtrasado->isChecked();
    f.Adiantado = ckbAdiantado->isChecked();
    return f;
}
