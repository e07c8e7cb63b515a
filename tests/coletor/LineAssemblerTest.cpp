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
    for (const AssemblyCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineAssembler assembler;
        QStringList lines;
        for (const QByteArray& read : c.reads)
            lines += assembler.feed(read);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(assembler.pending(), c.pending);
    }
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
