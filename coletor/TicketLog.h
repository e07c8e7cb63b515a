#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QStringList>
#include <vector>

// Every line collected, held as the bytes of the file it is saved as
// (Windows-1252, CR LF after each line): about one byte a character, where a
// text area takes several. Kept in blocks of about a megabyte, so that days
// of collection never need one huge allocation.
class TicketLog {
public:
    void append(const QStringList& lines);
    void clear();

    qint64 lineCount() const { return lines_; }
    qint64 byteCount() const { return bytes_; }

    // Writes every line; false when the device did not take it all.
    bool writeTo(QIODevice& device) const;

private:
    std::vector<QByteArray> blocks_;
    qint64 lines_ = 0;
    qint64 bytes_ = 0;
};
