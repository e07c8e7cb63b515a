#pragma once
#include <QString>
#include <functional>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The parts the report-parameter dialogs share. Their captions differ from
// dialog to dialog, so each passes its own.

// "&Visualizar" (the default button), "&Limpar", "&Ajuda" and "Sai&r",
// children of Pai, added in that order to Layout.
void CriaBotoesParametros(QWidget* Pai, QBoxLayout* Layout, QPushButton*& Visualizar, QPushButton*& Limpar,
                          QPushButton*& Ajuda, QPushButton*& Sair);

struct TLegendasPeriodo {
    QString Titulo, Dia, Semana, Mes, De, Ate;
};

// The day, week and month choices on the first row, the "from … to" dates on
// the second (no caption between them when Ate is empty); rows from 2 on are
// the dialog's own. None is chosen.
struct TGrupoPeriodo {
    QGroupBox* Grupo;
    QGridLayout* Grade;
    QRadioButton *Dia, *Semana, *Mes, *De;
};
TGrupoPeriodo CriaGrupoPeriodo(QWidget* Pai, const TLegendasPeriodo& Legendas, QLineEdit* DataDe, QLineEdit* DataAte);

// "Crescente" and "Decrescente", the latter chosen.
QGroupBox* CriaGrupoOrdenacao(QWidget* Pai, const QString& Titulo, QRadioButton*& Crescente,
                              QRadioButton*& Decrescente);

// Runs Valida when the focus leaves Campo for another control of its window
// (Tab, a click): not when another window takes the focus (the validator's
// own message, the report's preview) nor on Enter or a button's shortcut,
// which leave the field where it is. Valida answers false when it refused the
// text, after its message: a click that left the field still ends as a click,
// though the message box took the release of the mouse.
void ValidaAoSair(QLineEdit* Campo, std::function<bool()> Valida);
