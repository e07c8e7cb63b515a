/*
 * Finds the report submenu whose caption matches a category, ignoring '&' markers and letter case.
 */
#include "MenuRelatorios.h"

QString TituloComparavel(const QString& Titulo)
{
    QString t = Titulo;
    t.remove(QLatin1Char('&'));
    return t.toCaseFolded();
}

int SubmenuDaCategoria(const QStringList& Titulos, const QString& Categoria)
{
    const QString procurado = TituloComparavel(Categoria);
    // The first match wins when captions repeat.
    for (int i = 0; i < Titulos.size(); ++i)
        if (TituloComparavel(Titulos.at(i)) == procurado)
            return i;
    return -1;
}
