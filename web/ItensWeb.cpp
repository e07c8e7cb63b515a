/*
 * Reads a posted body into decoded items and finds items by name. SeparaItensWeb splits the raw
 * bytes on "&" and on blank bytes, and allows quoted items. DecodificaUrl turns "+" and %XX into
 * bytes. TItensWeb::Le runs both on each item and reads it as UTF-8. Valor and DefineValor find an
 * item by the text before its first "=", without regard to case.
 */
#include "web/ItensWeb.h"
#include "platform/VekError.h"

namespace {

bool separadorBranco(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Every byte from 1 to 32 separates items; byte 0 does not.
    return u >= 1 && u <= 32;
}

int valorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QList<QByteArray> SeparaItensWeb(const QByteArray& s)
{
    QList<QByteArray> itens;
    const qsizetype n = s.size();
    qsizetype p = 0;
    const auto pulaBrancos = [&] {
        while (p < n && separadorBranco(s[p]))
            ++p;
    };
    pulaBrancos();
    while (p < n) {
        QByteArray item;
        if (s[p] == '"') {
            ++p;
            while (p < n) {
                if (s[p] == '"') {
                    // Inside quotes, a doubled quote stands for one quote and a single quote ends
                    // the item; a quote never closed takes the rest of the body.
                    if (p + 1 < n && s[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += s[p++];
            }
        } else {
            const qsizetype inicio = p;
            while (p < n && s[p] != '&' && !separadorBranco(s[p]))
                ++p;
            item = s.mid(inicio, p - inicio);
        }
        itens.append(item);
        pulaBrancos();
        // A "&" as the very last byte adds one empty item, so "a=1&" gives "a=1" and "". Two "&"
        // in a row, as in "a&&b", give an empty item between them.
        if (p < n && s[p] == '&') {
            if (p + 1 == n)
                itens.append(QByteArray());
            ++p;
            pulaBrancos();
        }
    }
    return itens;
}

QByteArray DecodificaUrl(const QByteArray& s, qsizetype inicio)
{
    QByteArray r;
    r.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = s[i];
        if (c == '+') {
            r += ' ';
        } else if (c != '%') {
            r += c;
        } else if (i + 1 < n && s[i + 1] == '%') {
            r += '%';
            ++i;
        } else if (i + 2 >= n) {
            throw VekError(QStringLiteral("Error decoding URL style (%XX) encoded string at position %1").arg(inicio + i + 1));
        } else {
            const int a = valorHex(s[i + 1]);
            const int b = valorHex(s[i + 2]);
            if (a < 0 || b < 0)
                throw VekError(QStringLiteral("Invalid URL encoded character (%1) at position %2")
                                   .arg(QString::fromLatin1(s.mid(i, 3)))
                                   .arg(inicio + i + 1));
            // Two hex digits make one byte: "%41" gives 4 * 16 + 1 = 65.
            r += char(a * 16 + b);
            i += 2;
        }
    }
    return r;
}

QStringList LinhasTexto(const QString& texto)
{
    QStringList linhas;
    const qsizetype n = texto.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c != u'\r' && c != u'\n')
            continue;
        linhas.append(texto.mid(inicio, i - inicio));
        // A CR followed by an LF ends one line, not two; a line end at the very end adds no empty
        // line.
        if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        linhas.append(texto.mid(inicio));
    return linhas;
}

TItensWeb TItensWeb::Le(const QByteArray& texto)
{
    // Each item decoded on its own: an encoded line end stays in its value
    // and never starts another item.
    QStringList itens;
    qsizetype inicio = 0;
    for (const QByteArray& item : SeparaItensWeb(texto)) {
        itens.append(QString::fromUtf8(DecodificaUrl(item, inicio)));
        inicio += item.size() + 2;
    }
    return TItensWeb(std::move(itens));
}

int TItensWeb::indice(const QString& nome) const
{
    for (int i = 0; i < itens_.size(); ++i) {
        const QString& item = itens_[i];
        const qsizetype igual = item.indexOf(u'=');
        // Only items holding an "=" are found, and the first one that matches wins.
        if (igual >= 0 && QStringView(item).left(igual).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TItensWeb::Valor(const QString& nome) const
{
    const int i = indice(nome);
    return i < 0 ? QString() : itens_[i].mid(itens_[i].indexOf(u'=') + 1);
}

void TItensWeb::DefineValor(const QString& nome, const QString& valor)
{
    const int i = indice(nome);
    // An empty value removes the item, and only the first one with that name, instead of storing
    // "name=".
    if (valor.isEmpty()) {
        if (i >= 0)
            itens_.removeAt(i);
    } else if (i >= 0) {
        // The item is rewritten with the name as spelled by the caller.
        itens_[i] = nome + u'=' + valor;
    } else {
        itens_.append(nome + u'=' + valor);
    }
}
