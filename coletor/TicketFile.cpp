/*
 * Writes collected ticket lines to disk as Windows-1252 text with CR LF endings. Both public save
 * overloads wrap their data in a writer callback. They hand it to the private save, which opens,
 * writes, flushes and commits a QSaveFile.
 */
#include "TicketFile.h"

#include "TicketLog.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

QString TicketFile::withDefaultSuffix(const QString& fileName, const QString& suffix)
{
    // A name that has a suffix keeps it: "log" and "log." both become "log.txt", and "a.csv" stays
    // as it is.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    if (fileName.endsWith(u'.'))
        return fileName + suffix;
    return fileName + u'.' + suffix;
}

QByteArray TicketFile::encode(const QStringList& lines)
{
    QString text;
    qsizetype size = 0;
    // The exact length is reserved: each line plus two characters for CR LF.
    for (const QString& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : lines) {
        text.append(line);
        text.append(u"\r\n");
    }
    QStringEncoder encoder("windows-1252");
    // Without a Windows-1252 encoder the text is written as Latin-1, which puts '?' for characters
    // it cannot hold.
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

bool TicketFile::save(const QString& fileName, const QStringList& lines, QString* errorMessage)
{
    const QByteArray bytes = encode(lines);
    return save(fileName, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); }, errorMessage);
}

bool TicketFile::save(const QString& fileName, const TicketLog& log, QString* errorMessage)
{
    return save(fileName, [&log](QIODevice& file) { return log.writeTo(file); }, errorMessage);
}

bool TicketFile::save(const QString& fileName, const std::function<bool(QIODevice&)>& write, QString* errorMessage)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorMessage)
            *errorMessage = file.errorString();
        return false;
    }
    // A short write or a failed flush stops before commit.
    if (!write(file) || !file.flush()) {
        if (errorMessage)
            *errorMessage = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (errorMessage)
            *errorMessage = file.errorString();
        return false;
    }
    return true;
}
