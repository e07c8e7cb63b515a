#include "core/link/Buffer.h"
#include "programming/commands/BootLoader.h"

#include <gtest/gtest.h>

namespace {

TEST(BootLoader, QuadroCurtoSemResposta)
{
    const auto b = QuadroBootLoader();
    const QByteArray q = b->Quadro();
    ASSERT_EQ(q.size(), 7);
    EXPECT_EQ(q.left(5), QByteArray::fromHex("FA0792006C"));
    EXPECT_EQ(b->Resposta, TBuffer::SemResposta);
    EXPECT_FALSE(b->Estendido);
    // The checksum is the one the link computes for these bytes.
    EXPECT_EQ(b->LeChecksum(), b->CalculaChecksum(5));
}

TEST(BootLoader, SemLinkNadaEnvia)
{
    EXPECT_FALSE(EnviaProgBootLoader());
}
}
