/*
 * Creates the four closing buttons of a report-parameter dialog as children of Pai, makes
 * "&Visualizar" the default so Enter triggers it, and adds them to Layout in order.
 */
#include "reports/ui/BotoesParametros.h"

#include <QBoxLayout>
#include <QPushButton>

TBotoesParametros CriaBotoesParametros(QWidget* Pai, QBoxLayout* Layout)
{
    const TBotoesParametros b{new QPushButton(QStringLiteral("&Visualizar"), Pai),
                              new QPushButton(QStringLiteral("&Limpar"), Pai),
                              new QPushButton(QStringLiteral("&Ajuda"), Pai),
                              new QPushButton(QStringLiteral("Sai&r"), Pai)};
    b.Visualizar->setDefault(true);
    for (QPushButton* botao : {b.Visualizar, b.Limpar, b.Ajuda, b.Sair})
        Layout->addWidget(botao);
    return b;
}
