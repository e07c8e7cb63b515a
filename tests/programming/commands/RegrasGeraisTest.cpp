/*
 * Tests the general-settings rules: times checked against ranges, extensions and groups for the
 * programmer, attendants and syndic, the external follow-me, and the night period. Each Altera
 * returns whether it took the text and queues packets only when it did, so the queue shows exactly
 * what was sent.
 */
#include "CenarioComandos.h"
#include "programming/commands/RegrasGerais.h"

namespace {

// The bounds these rows set: loop 200 to 2000, interface up to 5000, external flash from 100.
// Remote call refuses 9 and takes 160. Empty text and the stored 800 are refused.
TEST(RegrasGerais, TemposNaFaixa)
{
    struct {
        bool (*altera)(TContextoComandos&, const QString&);
        const char* texto;
        bool aceito;
    } casos[] = {
        {AlteraTempoLoop, "199", false},         {AlteraTempoLoop, "200", true},
        {AlteraTempoLoop, "2001", false},        {AlteraTempoLoop, "", false},
        {AlteraTempoLoop, "800", false},          // the stored value
        {AlteraTempoLigacaoRemota, "9", false},  {AlteraTempoLigacaoRemota, "160", true},
        {AlteraTempoInterface, "5000", true},    {AlteraTempoInterface, "5001", false},
        {AlteraFlashExterno, "99", false},       {AlteraFlashExterno, "100", true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        TCenario c;
        EXPECT_EQ(k.altera(c.C, QString::fromLatin1(k.texto)), k.aceito);
        EXPECT_EQ(c.Fila.Entradas.size(), k.aceito ? 1 : 0);
    }
}

// Group 61 is accepted because Grupos[0] has a type, and it is stored as 4096. Attendant index 0
// sets both day and night, and TextoAtendedor(0) reads Nenhum once they differ. Indexes 1 and 2
// read day and night. Extension 203 (Ramais[3]) is refused for its hot line. The four packets
// carry selector digits after 04: 0 for both, 1 for day, 3 for syndic.
TEST(RegrasGerais, RamaisEGrupos)
{
    TCenario c;
    c.E().Grupos[0].fbTipo = 1;   // group 61 in use
    c.E().Ramais[3].fbTipoHotLine = 2;

    EXPECT_TRUE(AlteraRamalProgramador(c.C, QStringLiteral("61")));
    EXPECT_EQ(c.E().fwProgramador, 4096);
    EXPECT_FALSE(AlteraRamalProgramador(c.C, QStringLiteral("62")));   // group not in use
    EXPECT_FALSE(AlteraRamalProgramador(c.C, QStringLiteral("999")));

    EXPECT_TRUE(AlteraAtendedor(c.C, QStringLiteral("61"), 0));
    EXPECT_EQ(c.E().fwAtendedorNoturno, 4096);
    EXPECT_EQ(TextoAtendedor(c.C, 0), QStringLiteral("61"));
    EXPECT_FALSE(AlteraAtendedor(c.C, QStringLiteral("203"), 1));     // hot line
    EXPECT_TRUE(AlteraAtendedor(c.C, QStringLiteral("202"), 1));
    EXPECT_EQ(TextoAtendedor(c.C, 0), QStringLiteral("Nenhum"));
    EXPECT_EQ(TextoAtendedor(c.C, 1), QStringLiteral("202"));
    EXPECT_EQ(TextoAtendedor(c.C, 2), QStringLiteral("61"));

    EXPECT_FALSE(AlteraRamalSindico(c.C, QStringLiteral("61")));       // no groups
    EXPECT_TRUE(AlteraRamalSindico(c.C, QStringLiteral("204")));
    EXPECT_EQ(c.Fila.Hex(), (QStringList{"0561CFFF", "04061CFF", "041202CFFF", "043204CFFF"}));
}

// A repeated follow-me number is refused. A two-digit entry is taken as a cancel, which empties
// the field. For the night period the start is fixed at 22:00, so 22:30 breaks the one-hour
// minimum and a blank hour is refused. Ending at 06:00 queues one packet with both times.
TEST(RegrasGerais, SigameENoturno)
{
    TCenario c;
    EXPECT_TRUE(AlteraSigameExterno(c.C, QStringLiteral("3322")));
    EXPECT_FALSE(AlteraSigameExterno(c.C, QStringLiteral("3322")));
    EXPECT_TRUE(AlteraSigameExterno(c.C, QStringLiteral("33")));
    EXPECT_TRUE(c.E().fsSigameExterno.isEmpty());
    EXPECT_EQ(c.Fila.Descricoes().last(), QStringLiteral("Sigame Externo foi alterado para: Calcelado"));

    c.E().fbHoraInicial = 22;
    c.E().fbMinInicial = 0;
    c.Fila.Entradas.clear();
    EXPECT_FALSE(AlteraNoturno(c.C, false, QStringLiteral("22:00"), QStringLiteral("22:30")));
    EXPECT_EQ(c.Mensagens.last(), QStringLiteral("Noturno não pode ter menos que 1 hora de duração"));
    EXPECT_FALSE(AlteraNoturno(c.C, false, QStringLiteral("22:00"), QStringLiteral("  :30")));
    EXPECT_TRUE(AlteraNoturno(c.C, false, QStringLiteral("22:00"), QStringLiteral("06:00")));
    EXPECT_EQ(c.Fila.Hex(), QStringList{"1522000600CFFF"});
    // The hours shown again, either field: nothing is queued twice.
    EXPECT_FALSE(AlteraNoturno(c.C, false, QStringLiteral("22:00"), QStringLiteral("06:00")));
    EXPECT_FALSE(AlteraNoturno(c.C, true, QStringLiteral("22:00"), QStringLiteral("06:00")));
    EXPECT_EQ(c.Fila.Hex(), QStringList{"1522000600CFFF"});
    // Hours and minutes go as typed, past 23:59 as well, with no message.
    c.Mensagens.clear();
    // The flag picks the edited field: true takes the first text as the new start. So 25:99 then
    // 06:75 give 1525990600 and 1525990675, each packet restating both times.
    EXPECT_TRUE(AlteraNoturno(c.C, true, QStringLiteral("25:99"), QStringLiteral("06:00")));
    EXPECT_TRUE(AlteraNoturno(c.C, false, QStringLiteral("25:99"), QStringLiteral("06:75")));
    EXPECT_EQ(c.Fila.Hex(), (QStringList{"1522000600CFFF", "1525990600CFFF", "1525990675CFFF"}));
    EXPECT_TRUE(c.Mensagens.texts().isEmpty());
}
}
