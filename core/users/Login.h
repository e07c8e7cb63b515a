#pragma once
#include <QLocale>
#include <QString>

// Logins compare without regard to case, in the Brazilian upper-casing.
inline QString MaiusculaLogin(const QString& texto)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(texto);
}

inline bool MesmoLogin(const QString& a, const QString& b)
{
    return !a.isEmpty() && MaiusculaLogin(a) == MaiusculaLogin(b);
}
