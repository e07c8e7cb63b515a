#include "LineAssembler.h"

LineAssembler::LineAssembler()
    : decoder_("windows-1252")
{
}

QString LineAssembler::decode(QByteArrayView bytes)
{
    // Without ICU there is no Windows-1252 decoder; Latin-1 still keeps every
    // byte, it only shows the 0x80-0x9F range differently.
    if (!decoder_.isValid())
        return QString::fromLatin1(bytes);
    return decoder_.decode(bytes);
}

void LineAssembler::appendToPending(QStringView text)
{
    if (!text.contains(u'\r')) {
        pending_.append(text);
        return;
    }
    for (QChar c : text) {
        if (c != u'\r')
            pending_.append(c);
    }
}

QStringList LineAssembler::feed(QByteArrayView bytes)
{
    QStringList lines;
    if (bytes.isEmpty())
        return lines;
    const QString text = decode(bytes);
    qsizetype start = 0;
    for (;;) {
        const qsizetype lf = text.indexOf(u'\n', start);
        if (lf < 0) {
            appendToPending(QStringView(text).mid(start));
            break;
        }
        appendToPending(QStringView(text).mid(start, lf - start));
        lines.append(pending_);
        pending_.clear();
        start = lf + 1;
    }
    return lines;
}
