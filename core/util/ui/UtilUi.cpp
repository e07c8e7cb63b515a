#include "UtilUi.h"

#include <QFileInfo>
#include <QLabel>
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
