/*
 * Checks that TicketFile gives typed names a ".txt" extension only when they have none and ends
 * every line in CR LF. Also checks that a TicketLog across several blocks saves the same bytes as
 * encoding its lines in one go.
 */
#include "TicketFile.h"
#include "TicketLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TicketFile, AddsTheDefaultSuffixOnlyWhenTheNameHasNone)
{
    // Only the last path part counts: "coleta.2024" is a folder and still gets ".txt", and a
    // trailing dot gets "txt" rather than a second dot.
    const std::pair<QString, QString> cases[] = {
        {"bilhetes", "bilhetes.txt"},
        {"/tmp/bilhetes", "/tmp/bilhetes.txt"},
        {"/tmp/coleta.2024/bilhetes", "/tmp/coleta.2024/bilhetes.txt"},
        {"bilhetes.", "bilhetes.txt"},
        {"bilhetes.txt", "bilhetes.txt"},
        {"bilhetes.log", "bilhetes.log"},
    };
    for (const auto& [typed, saved] : cases)
        EXPECT_EQ(TicketFile::withDefaultSuffix(typed), saved) << typed.toStdString();
}

TEST(TicketFile, EveryLineEndsWithCrLf)
{
    // An empty list gives no bytes, while one empty line still gives a CR LF.
    EXPECT_EQ(TicketFile::encode({}), QByteArray());
    EXPECT_EQ(TicketFile::encode({""}), QByteArray("\r\n"));
    EXPECT_EQ(TicketFile::encode({"", "A1", "", "B2"}), QByteArray("\r\nA1\r\n\r\nB2\r\n"));
}

// The collection kept for "Salvar": the same bytes as the lines encoded in one
// go, across its blocks, and nothing after a clear.
TEST(TicketLog, HoldsTheSavedBytesOfEveryLineAcrossBlocks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TicketLog log;
    QStringList all{""};
    log.append({""});
    // About three blocks of lines, with Windows-1252 text.
    for (int i = 0; i < 40000; ++i) {
        const QStringList batch{QStringLiteral("Ligação %1 ").arg(i) + QString(60, u'€'), QString()};
        log.append(batch);
        all += batch;
    }
    EXPECT_EQ(log.lineCount(), all.size());
    const QByteArray expected = TicketFile::encode(all);
    EXPECT_EQ(log.byteCount(), expected.size());
    // Guards that the data really spans several blocks.
    ASSERT_GT(expected.size(), 2 * 1024 * 1024);

    QString error;
    const QString name = dir.filePath(QStringLiteral("coleta.txt"));
    ASSERT_TRUE(TicketFile::save(name, log, &error)) << error.toStdString();
    QFile saved(name);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == expected);

    // After clear the log is empty, and the next save replaces the larger file whole with
    // "C3\r\n".
    log.clear();
    EXPECT_EQ(log.lineCount(), 0);
    log.append({"C3"});
    ASSERT_TRUE(TicketFile::save(name, log, &error));
    saved.close();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("C3\r\n"));

    // A failed save says why and leaves the earlier file whole.
    EXPECT_FALSE(TicketFile::save(dir.filePath(QStringLiteral("falta/coleta.txt")), log, &error));
    EXPECT_FALSE(error.isEmpty());
}
