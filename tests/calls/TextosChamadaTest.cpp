#include "calls/TextosChamada.h"
#include "core/state/Vek.h"
#include "pbx/ModeloPabx.h"
#include "programming/ProgramacoesEdicao.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>

namespace {

class TextosChamadaTest : public ::testing::Test {
protected:
    void TearDown() override { ProgramacoesEdicao = TRProgramacoes{}; }
};

// Billing's windows, the calls window and the web list name extensions with
// no live terminal behind them: the programming alone decides.
TEST_F(TextosChamadaTest, RamalPeloNomeDaProgramacaoDentroDaContagem)
{
    EXPECT_EQ(NomeRamal(3), QString()) << "no central state";
    QTemporaryDir dir;
    VekScope vek(dir.filePath(QStringLiteral("Vek.ini")));
    IniciaProgramacao(vek->Pabx, 0x22);
    TRProgramacoes& p = vek->Pabx.Programacoes;
    p.fwNumRamais = 16;
    p.Ramais[3].fsNomeUsuario = QStringLiteral("  Portaria ");
    p.Ramais[20].fsNomeUsuario = QStringLiteral("Antigo");
    // The numbers come from the programming's working copy.
    ProgramacoesEdicao = p;

    EXPECT_EQ(MostraNomeOuRamal(3), QStringLiteral("Portaria"));
    EXPECT_EQ(MostraNomeOuRamal(4), QStringLiteral("204")) << "no name: the number";
    // A name left in the table past the extension count is not shown.
    EXPECT_EQ(NomeRamal(20), QStringLiteral("Antigo"));
    EXPECT_EQ(MostraNomeOuRamal(20), QStringLiteral("220"));
    EXPECT_EQ(NomeRamal(Pabx::Ramais), QString());
}

TEST_F(TextosChamadaTest, TempoEmHorasMinutosESegundos)
{
    const struct {
        qint64 segundos;
        const char* texto;
    } casos[] = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {61, "00:01:01"},
        {3600, "01:00:00"},
        {86399, "23:59:59"},
        {360000, "100:00:00"},   // hours past 99 as they come
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoTempo(c.segundos), QString::fromLatin1(c.texto)) << c.segundos;
}

} // namespace
