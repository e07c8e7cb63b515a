/*
 * Small widget helpers that share no state: a picture into a label, a printer check, enabling
 * submenus by what they hold, and detaching line fields from a window's handlers.
 */
#include "UtilUi.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPrinterInfo>

void CarregaImagem(QLabel* Imagem, const QString& Arquivo)
{
    if (!Imagem || !QFileInfo(Arquivo).isFile())
        return;
    QPixmap figura;
    if (figura.load(Arquivo))
        Imagem->setPixmap(figura);
    else
        Imagem->clear();
}

bool ExisteImpressora()
{
    try {
        return !QPrinterInfo::availablePrinterNames().isEmpty();
    } catch (...) {
        return false;
    }
}

bool HabilitaSubmenus(QMenu* Menu)
{
    bool usavel = false;
    for (QAction* a : Menu->actions()) {
        // Separators and hidden actions never make a menu usable.
        if (a->isSeparator() || !a->isVisible())
            continue;
        // A submenu counts only through its own items, whatever its action's current state. For
        // example, a submenu holding one disabled item is disabled and adds nothing.
        if (QMenu* sub = a->menu()) {
            const bool temItem = HabilitaSubmenus(sub);
            a->setEnabled(temItem);
            usavel = usavel || temItem;
        } else {
            usavel = usavel || a->isEnabled();
        }
    }
    return usavel;
}

void DesligaCamposDaJanela(QWidget* Janela)
{
    for (QLineEdit* campo : Janela->findChildren<QLineEdit*>())
        QObject::disconnect(campo, nullptr, Janela, nullptr);
}
