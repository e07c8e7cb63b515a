#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

// The buttons every report-parameter dialog ends with.
struct TBotoesParametros {
    QPushButton* Visualizar;
    QPushButton* Limpar;
    QPushButton* Ajuda;
    QPushButton* Sair;
};

// "&Visualizar" (the default button), "&Limpar", "&Ajuda" and "Sai&r",
// children of Pai, added in that order to Layout.
TBotoesParametros CriaBotoesParametros(QWidget* Pai, QBoxLayout* Layout);
