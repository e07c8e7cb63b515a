#pragma once
#include <QString>
#include <QStringList>

// Where a report plug-in goes in the "&Relatórios" menu: the submenu whose
// caption equals its category, ignoring the '&' marker and letter case;
// -1 when none does (the plug-in then goes under "&Outros").
int SubmenuDaCategoria(const QStringList& Titulos, const QString& Categoria);
// A caption as the menu compares it.
QString TituloComparavel(const QString& Titulo);
