/*
 * Tests TNumeracao, which turns extension and group indexes into dialled numbers and back, on a
 * model 0x21 record. Each TNumeracao is built from the live record and an edit copy. The
 * expectations show that numbering entries and the count come from the copy, while the model and
 * blocked flags come from the live record.
 */
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class NumeracaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        pabx = std::make_unique<TRPabx>();
        IniciaProgramacao(*pabx, 0x21);   // 72 extensions from 200
        edicao = std::make_unique<TRProgramacoes>(pabx->Programacoes);
        // The count TNumeracao uses is the edit copy's, so it is set here explicitly to 72.
        edicao->fwNumRamais = 72;
    }
    TNumeracao numeracao() const { return TNumeracao(*pabx, *edicao); }

    std::unique_ptr<TRPabx> pabx;
    std::unique_ptr<TRProgramacoes> edicao;
};

// Indexes from 4096 up are groups: 4096 is "61", 4103 is "68", and 4104 has no number. Plain
// indexes below the count give their numbering entry; at or above 72, or at 0xFFFF, they give
// nothing.
TEST_F(NumeracaoTeste, RamalFlexivel)
{
    edicao->fsNumeracao[71] = QStringLiteral("3071");
    EXPECT_EQ(numeracao().RamalFlexivel(4096), QStringLiteral("61"));
    EXPECT_EQ(numeracao().RamalFlexivel(4103), QStringLiteral("68"));
    EXPECT_EQ(numeracao().RamalFlexivel(4104), QString());
    EXPECT_EQ(numeracao().RamalFlexivel(71), QStringLiteral("3071"));
    EXPECT_EQ(numeracao().RamalFlexivel(72), QString());
    EXPECT_EQ(numeracao().RamalFlexivel(0xFFFF), QString());
}

TEST_F(NumeracaoTeste, RamalFixo)
{
    edicao->fsNumeracao[3] = QStringLiteral("5000");
    // The fixed number is 200 plus the index whatever the edited numbering says, so index 5 gives
    // "205". Group index 4097 gives "62".
    EXPECT_EQ(numeracao().RamalFixo(5), QStringLiteral("205"));
    EXPECT_EQ(numeracao().RamalFixo(4097), QStringLiteral("62"));
    // With a text, RamalFixo looks up that flexible number and answers the fixed number of the
    // entry holding it: "5000" is at index 3, so it gives "203". An unknown text gives nothing.
    EXPECT_EQ(numeracao().RamalFixo(0, QStringLiteral("5000")), QStringLiteral("203"));
    EXPECT_EQ(numeracao().RamalFixo(0, QStringLiteral("9999")), QString());
    EXPECT_EQ(numeracao().RamalFixo(72), QString());
    edicao->fwNumRamais = 0;
    EXPECT_EQ(numeracao().RamalFixo(5), QString());
    // A count from outside above the table stays inside it.
    edicao->fwNumRamais = 60000;
    EXPECT_EQ(numeracao().RamalFixo(0, QStringLiteral("nenhum")), QString());
}

TEST_F(NumeracaoTeste, RamalFisico)
{
    edicao->fsNumeracao[10] = QStringLiteral("69");
    edicao->fsNumeracao[11] = QStringLiteral("61");
    EXPECT_EQ(numeracao().RamalFisico(QStringLiteral("61")), 4096);   // groups first
    EXPECT_EQ(numeracao().RamalFisico(QStringLiteral("69")), 10);     // no ninth group
    EXPECT_EQ(numeracao().RamalFisico(QStringLiteral("200")), 0);
    // Unusable text gives 0xFFFF: empty text, a non-digit, or a number matching nothing.
    EXPECT_EQ(numeracao().RamalFisico(QString()), 0xFFFF);
    EXPECT_EQ(numeracao().RamalFisico(QStringLiteral("2x")), 0xFFFF);
    EXPECT_EQ(numeracao().RamalFisico(QStringLiteral("999")), 0xFFFF);
    // Longer than the model's digits, even when it is a flexible number.
    edicao->fsNumeracao[12] = QStringLiteral("123456");
    EXPECT_EQ(numeracao().RamalFisico(QStringLiteral("123456")), 0xFFFF);
}

// The answer depends on the model in the live record. On 0x20 the blocked flag makes extension 2
// invalid, while on 0x22 the same flag is ignored.
TEST_F(NumeracaoTeste, RamalValido)
{
    EXPECT_TRUE(numeracao().RamalValido(71));
    EXPECT_FALSE(numeracao().RamalValido(72));
    EXPECT_FALSE(numeracao().RamalValido(0xFFFF));
    // On the compact models a blocked extension is not offered.
    IniciaProgramacao(*pabx, 0x20);
    pabx->Programacoes.Ramais[2].fbBloqueado = 1;
    EXPECT_FALSE(numeracao().RamalValido(2));
    EXPECT_TRUE(numeracao().RamalValido(3));
    IniciaProgramacao(*pabx, 0x22);
    pabx->Programacoes.Ramais[2].fbBloqueado = 1;
    EXPECT_TRUE(numeracao().RamalValido(2));
}

// A group number counts only when its group's type is neither 0 nor 255. Text outside "61" to
// "68", including "69", is refused.
TEST_F(NumeracaoTeste, GrupoValidoSoParaGrupoEmUso)
{
    edicao->Grupos[0].fbTipo = 2;
    EXPECT_TRUE(numeracao().GrupoValido(QStringLiteral("61")));
    EXPECT_FALSE(numeracao().GrupoValido(QStringLiteral("62")));   // unused: type 0
    edicao->Grupos[1].fbTipo = 255;
    EXPECT_FALSE(numeracao().GrupoValido(QStringLiteral("62")));
    EXPECT_FALSE(numeracao().GrupoValido(QStringLiteral("*1")));
    EXPECT_FALSE(numeracao().GrupoValido(QStringLiteral("123")));
    EXPECT_FALSE(numeracao().GrupoValido(QStringLiteral("69")));
    EXPECT_FALSE(numeracao().GrupoValido(QString()));
    EXPECT_FALSE(numeracao().GrupoValido(QStringLiteral("ab")));
}

TEST(Numeracao, ConversoesDeCombos)
{
    // Model codes map to combo indexes: 0x26 is 6, 0x21 is 1, and 0x20 and 0x16 are both 0.
    EXPECT_EQ(ModeloParaIndice(0x26), 6);
    EXPECT_EQ(ModeloParaIndice(0x21), 1);
    EXPECT_EQ(ModeloParaIndice(0x20), 0);
    EXPECT_EQ(ModeloParaIndice(0x16), 0);
    // Alarm index i maps to type i-1 for 1 to 4, and any other index maps to 255. The reverse adds
    // one, and 255 maps to 0.
    EXPECT_EQ(IndiceParaTipoDespertador(0), 255);
    EXPECT_EQ(IndiceParaTipoDespertador(1), 0);
    EXPECT_EQ(IndiceParaTipoDespertador(4), 3);
    EXPECT_EQ(IndiceParaTipoDespertador(5), 255);
    EXPECT_EQ(TipoDespertadorParaIndice(0), 1);
    EXPECT_EQ(TipoDespertadorParaIndice(3), 4);
    EXPECT_EQ(TipoDespertadorParaIndice(255), 0);
    EXPECT_TRUE(ProgramacaoDisponivel(0x21));
}

}
