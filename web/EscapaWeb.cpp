#include "web/EscapaWeb.h"

QString EscapaJs(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': r += QLatin1String("\\\\"); break;
        case u'"': r += QLatin1String("\\\""); break;
        case u'\'': r += QLatin1String("\\'"); break;
        case u'\n': r += QLatin1String("\\n"); break;
        case u'\r': r += QLatin1String("\\r"); break;
        case u'\t': r += QLatin1String("\\t"); break;
        default:
            if (u < 0x20 || u == 0x7F || u == u'<' || u == u'>' || u == u'&' || u == 0x2028 || u == 0x2029)
                r += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            else
                r += c;
        }
    }
    return r;
}

QString EscapaHtml(const QString& texto)
{
    QString r = texto.toHtmlEscaped();
    r.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return r;
}
