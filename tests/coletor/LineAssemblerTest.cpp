#include "LineAssembler.h"
#include "TicketFile.h"

#include <gtest/gtest.h>

namespace {

struct AssemblyCase {
    const char* name;
    std::vector<QByteArray> reads;
    QStringList lines;
    QString pending;
};

// Feeds the reads of the case in turn and checks the lines and what waits.
void expectAssembled(const AssemblyCase& c)
{
    SCOPED_TRACE(c.name);
    LineAssembler assembler;
    QStringList lines;
    for (const QByteArray& read : c.reads)
        lines += assembler.feed(read);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(assembler.pending(), c.pending);
}

} // namespace

TEST(LineAssembler, LineFeedEndsALineCarriageReturnIsDroppedAndTheRestWaits)
{
    const AssemblyCase cases[] = {
        {"CR LF and bare LF", {"A1\r\nB2\n"}, {"A1", "B2"}, ""},
        {"no line feed yet", {"C3"}, {}, "C3"},
        {"line split over reads", {"Bil", "hete 1\r", "\n"}, {"Bilhete 1"}, ""},
        {"CR and LF in separate reads", {"A1\r", "\nB"}, {"A1"}, "B"},
        {"two line feeds give an empty line", {"X\n\n"}, {"X", ""}, ""},
        {"CR inside a line", {"A\rB\r\r\n"}, {"AB"}, ""},
        {"only CR never ends a line", {"A\rB\r"}, {}, "AB"},
        {"empty read", {"", "Z\n", ""}, {"Z"}, ""},
        {"Windows-1252 text", {"Liga\xE7\xE3o \x80 5,00\r\n"}, {QStringLiteral("Ligação € 5,00")}, ""},
    };
    for (const AssemblyCase& c : cases)
        expectAssembled(c);
}

TEST(LineAssembler, EveryByteButTheLineEndsComesBackUnchangedInTheSavedText)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            all.append(char(b));
    }
    LineAssembler assembler;
    const QStringList lines = assembler.feed(all + "\n");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(TicketFile::encode(lines), all + "\r\n");
}

// A port that prints without line feeds (noise, a wrong speed) must neither
// pile up characters nor show nothing: a line is closed at the maximum.
TEST(LineAssembler, ALineWithoutLineFeedIsClosedAtTheMaximumLength)
{
    constexpr qsizetype max = 4096;   // a few kilobytes: longer than any ticket
    const QString full(max, u'x');
    const AssemblyCase cases[] = {
        {"longer than the maximum in one read", {QByteArray(max + 10, 'x')}, {full}, QString(10, u'x')},
        {"exactly the maximum then its line feed", {QByteArray(max, 'x') + "\r\n"}, {full}, ""},
        {"exactly the maximum, a CR, nothing more yet", {QByteArray(max, 'x') + "\r"}, {}, full},
        {"many reads", std::vector<QByteArray>(9, QByteArray(1000, 'x')), {full, full}, QString(9000 - 2 * max, u'x')},
        {"carriage returns do not count", {QByteArray(max, 'x').replace(0, 1, "\r") + "y\n"},
         {QString(max - 1, u'x') + u'y'}, ""},
    };
    for (const AssemblyCase& c : cases)
        expectAssembled(c);

    // A gigabyte of noise would have been one pending line: it stays small.
    LineAssembler assembler;
    qsizetype closed = 0;
    const QByteArray read(64 * 1024, 'z');
    for (int i = 0; i < 64; ++i)
        closed += assembler.feed(read).size();
    // The last full line waits for a character that would go beyond it.
    EXPECT_EQ(closed, 64 * read.size() / max - 1);
    EXPECT_EQ(assembler.pending().size(), max);
}
