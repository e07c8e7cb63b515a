/*
 * Checks that IntParaBcd packs 0 to 99 into two decimal nibbles and throws VekError outside that
 * range, and that BcdParaInt decodes them back.
 */
#include "pbx/Codificacao.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>

TEST(Bcd, IntegerConversions)
{
    const struct { int valor; int bcd; } casos[] = {{0, 0x00}, {9, 0x09}, {10, 0x10}, {42, 0x42}, {99, 0x99}};
    for (const auto& c : casos) {
        EXPECT_EQ(IntParaBcd(c.valor), c.bcd) << c.valor;
        EXPECT_EQ(BcdParaInt(quint8(c.bcd)), c.valor) << c.bcd;
    }
    EXPECT_THROW(IntParaBcd(100), VekError);
    EXPECT_THROW(IntParaBcd(-1), VekError);
    // Nibbles above 9 are not rejected: 0xFF decodes as 15 × 10 + 15 = 165.
    EXPECT_EQ(BcdParaInt(0xFF), 165);
}
