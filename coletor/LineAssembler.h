#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

// Turns the bytes that come from the PBX's printer port into whole lines.
// A line feed ends a line, a carriage return is dropped anywhere, and the
// characters since the last line feed wait for the next bytes. The PBX
// prints Windows-1252 text. A line that reaches MaxLineLength characters
// without a line feed (a port that prints noise) is closed there, so that
// it is shown and waiting characters never pile up.
class LineAssembler {
public:
    static constexpr qsizetype MaxLineLength = 4096;

    LineAssembler();

    // Takes the bytes of one read and answers the lines they completed, in order.
    QStringList feed(QByteArrayView bytes);

    // Characters received since the last line feed.
    const QString& pending() const { return pending_; }
    // The characters received since the last line feed, which no line feed
    // will follow (the port is gone); nothing waits afterwards.
    QString takePending();

private:
    QString decode(QByteArrayView bytes);
    void appendToPending(QStringView text, QStringList& lines);

    QStringDecoder decoder_;
    QString pending_;
};
