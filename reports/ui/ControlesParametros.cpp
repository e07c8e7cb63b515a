#include "reports/ui/ControlesParametros.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void CriaBotoesParametros(QWidget* Pai, QBoxLayout* Layout, QPushButton*& Visualizar, QPushButton*& Limpar,
                          QPushButton*& Ajuda, QPushButton*& Sair)
{
    Visualizar = new QPushButton(QStringLiteral("&Visualizar"), Pai);
    Limpar = new QPushButton(QStringLiteral("&Limpar"), Pai);
    Ajuda = new QPushButton(QStringLiteral("&Ajuda"), Pai);
    Sair = new QPushButton(QStringLiteral("Sai&r"), Pai);
    Visualizar->setDefault(true);
    for (QPushButton* botao : {Visualizar, Limpar, Ajuda, Sair})
        Layout->addWidget(botao);
}

TGrupoPeriodo CriaGrupoPeriodo(QWidget* Pai, const TLegendasPeriodo& Legendas, QLineEdit* DataDe, QLineEdit* DataAte)
{
    TGrupoPeriodo g;
    g.Grupo = new QGroupBox(Legendas.Titulo, Pai);
    g.Grade = new QGridLayout(g.Grupo);
    g.Dia = new QRadioButton(Legendas.Dia, Pai);
    g.Semana = new QRadioButton(Legendas.Semana, Pai);
    g.Mes = new QRadioButton(Legendas.Mes, Pai);
    g.De = new QRadioButton(Legendas.De, Pai);
    g.Grade->addWidget(g.Dia, 0, 0);
    g.Grade->addWidget(g.Semana, 0, 1);
    g.Grade->addWidget(g.Mes, 0, 2, 1, 2);
    g.Grade->addWidget(g.De, 1, 0);
    g.Grade->addWidget(DataDe, 1, 1);
    g.Grade->addWidget(new QLabel(Legendas.Ate, Pai), 1, 2);
    g.Grade->addWidget(DataAte, 1, 3);
    return g;
}

QGroupBox* CriaGrupoOrdenacao(QWidget* Pai, const QString& Titulo, QRadioButton*& Crescente,
                              QRadioButton*& Decrescente)
{
    auto* grupo = new QGroupBox(Titulo, Pai);
    auto* l = new QHBoxLayout(grupo);
    Crescente = new QRadioButton(QStringLiteral("Crescente"), Pai);
    Decrescente = new QRadioButton(QStringLiteral("Decrescente"), Pai);
    Decrescente->setChecked(true);
    l->addWidget(Crescente);
    l->addWidget(Decrescente);
    return grupo;
}
