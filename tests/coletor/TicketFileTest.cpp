#include "TicketFile.h"

#include <gtest/gtest.h>

TEST(TicketFile, AddsTheDefaultSuffixOnlyWhenTheNameHasNone)
{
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
    EXPECT_EQ(TicketFile::encode({}), QByteArray());
    EXPECT_EQ(TicketFile::encode({""}), QByteArray("\r\n"));
    EXPECT_EQ(TicketFile::encode({"", "A1", "", "B2"}), QByteArray("\r\nA1\r\n\r\nB2\r\n"));
}
