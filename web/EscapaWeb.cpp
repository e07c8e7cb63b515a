/*
 * Escapes outside text for a JavaScript string literal and for HTML markup; EscapaJs builds on
 * AcrescentaJs, and EscapaHtml builds on Qt's own escaping.
 */
#include "web/EscapaWeb.h"

namespace {

bool precisaEscapeJs(char16_t u)
{
    return u < 0x20 || u == 0x7F || u == u'\\' || u == u'"' || u == u'\'' || u == u'<' || u == u'>' || u == u'&'
           || u == 0x2028 || u == 0x2029;
}

} // namespace

void AcrescentaJs(QString& destino, QStringView texto)
{
    // Most values need no escape: they go in whole.
    qsizetype limpo = 0;
    // Finds the first character that needs an escape; text with none is appended whole and the
    // loop below does nothing.
    while (limpo < texto.size() && !precisaEscapeJs(texto[limpo].unicode()))
        ++limpo;
    destino += texto.first(limpo);
    for (const QChar c : texto.sliced(limpo)) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': destino += QLatin1String("\\\\"); break;
        case u'"': destino += QLatin1String("\\\""); break;
        case u'\'': destino += QLatin1String("\\'"); break;
        case u'\n': destino += QLatin1String("\\n"); break;
        case u'\r': destino += QLatin1String("\\r"); break;
        case u'\t': destino += QLatin1String("\\t"); break;
        default:
            if (precisaEscapeJs(u))
                destino += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            else
                destino += c;
        }
    }
}

QString EscapaJs(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    AcrescentaJs(r, texto);
    return r;
}

QString EscapaHtml(const QString& texto)
{
    QString r = texto.toHtmlEscaped();
    // toHtmlEscaped leaves the single quote alone, so it is replaced here to keep single-quoted
    // attribute values closed.
    r.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return r;
}
