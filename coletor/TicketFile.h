#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class TicketLog;

// The saved collection: a Windows-1252 text file, one ticket line each,
// every line ended by CR LF, the same bytes the PBX printed.
class TicketFile {
public:
    // Adds ".txt" (or the given suffix) when the file name typed has none.
    static QString withDefaultSuffix(const QString& fileName, const QString& suffix = QStringLiteral("txt"));

    static QByteArray encode(const QStringList& lines);

    // Writes through a temporary file that replaces the target only when
    // everything was written, so a failure never spoils an earlier file.
    // On failure answers false and the system's message in errorMessage.
    static bool save(const QString& fileName, const QStringList& lines, QString* errorMessage);
    static bool save(const QString& fileName, const TicketLog& log, QString* errorMessage);

private:
    static bool save(const QString& fileName, const std::function<bool(QIODevice&)>& write, QString* errorMessage);
};
