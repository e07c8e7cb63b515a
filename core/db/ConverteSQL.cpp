/*
 * Helpers for the SQL text the program builds itself: a hook that passes the text through, number
 * literals that ignore the locale, a check on identifiers and escaping for LIKE patterns.
 */
#include "core/db/ConverteSQL.h"
#include "platform/VekError.h"

#include <cmath>

QString ConverteSQL(const QString& SQL)
{
    return SQL;
}

QString FloatParaSQL(double Valor)
{
    if (!std::isfinite(Valor))
        return {};
    // QString::number never uses the locale, so ',' cannot appear.
    return QString::number(Valor, 'f', 5);
}

QString NomeSQL(const QString& nome)
{
    bool valido = !nome.isEmpty() && nome.size() <= 63;
    for (qsizetype i = 0; valido && i < nome.size(); ++i) {
        const char16_t c = nome.at(i).unicode();
        const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digito = c >= u'0' && c <= u'9';
        // A digit is allowed only after the first character, so "_a1" passes and "1a" fails; the
        // first bad character ends the loop.
        valido = letra || (digito && i > 0);
    }
    if (!valido)
        throw VekError(QStringLiteral("Nome inválido para o banco de dados: \"%1\".").arg(nome));
    return nome;
}

QString EscapaLike(const QString& texto)
{
    QString padrao;
    padrao.reserve(texto.size());
    // Each of the three marks gets a '!' before it, so "50%_!" becomes "50!%!_!!".
    for (QChar c : texto) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            padrao += QLatin1Char('!');
        padrao += c;
    }
    return padrao;
}
