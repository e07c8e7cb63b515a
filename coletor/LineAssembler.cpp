#include "LineAssembler.h"

#include <utility>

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

void LineAssembler::appendToPending(QStringView text, QStringList& lines)
{
    qsizetype at = 0;
    while (at < text.size()) {
        if (pending_.size() >= MaxLineLength) {
            // A full line is closed only when a character comes for it: a
            // line of just the maximum followed by its line feed stays one.
            while (at < text.size() && text[at] == u'\r')
                ++at;
            if (at == text.size())
                break;
            lines.append(pending_);
            pending_.clear();
        }
        const QStringView piece = text.mid(at, MaxLineLength - pending_.size());
        at += piece.size();
        if (!piece.contains(u'\r')) {
            pending_.append(piece);
            continue;
        }
        for (QChar c : piece) {
            if (c != u'\r')
                pending_.append(c);
        }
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
            appendToPending(QStringView(text).mid(start), lines);
            break;
        }
        appendToPending(QStringView(text).mid(start, lf - start), lines);
        lines.append(pending_);
        pending_.clear();
        start = lf + 1;
    }
    return lines;
}

QString LineAssembler::takePending()
{
    return std::exchange(pending_, QString());
}
