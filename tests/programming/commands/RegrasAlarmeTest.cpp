/*
 * Exercises the alarm and door-phone time rules. Each Altera function takes typed text and either
 * refuses it, queuing nothing, or queues one packet. Text is refused when it is too short, out of
 * range, or equal to the stored value.
 */
#include "CenarioComandos.h"
#include "programming/commands/RegrasAlarme.h"

namespace {

// Worked bounds from the rows: the password needs four digits, so 042 fails and 0042 gives
// 1920042CFF. The number needs at least three digits, yet empty text is still sent to clear it.
// The trigger time runs from 0 to 30.
TEST(RegrasAlarme, CamposDoAlarme)
{
    struct {
        bool (*altera)(TContextoComandos&, const QString&);
        const char* texto;
        bool aceito;
        const char* pacote;
    } casos[] = {
        {AlteraSenhaAlarme, "042", false, nullptr},
        {AlteraSenhaAlarme, "0042", true, "1920042CFF"},
        {AlteraSenhaAlarme, "0000", false, nullptr},   // the stored one
        {AlteraNumeroAlarme, "", true, "194CFF"},      // sent even when already empty
        {AlteraNumeroAlarme, "19", false, nullptr},
        {AlteraNumeroAlarme, "190", true, "194190CFFF"},
        {AlteraTempoRetardoAlarme, "", false, nullptr},
        {AlteraTempoRetardoAlarme, "7", true, "19307CFF"},
        {AlteraTempoDisparoAlarme, "31", false, nullptr},
        {AlteraTempoDisparoAlarme, "30", true, "19630CFF"},
        {AlteraTempoDisparoAlarme, "0", true, "19600CFF"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        TCenario c;
        EXPECT_EQ(k.altera(c.C, QString::fromLatin1(k.texto)), k.aceito);
        EXPECT_EQ(c.Fila.Hex(), k.pacote ? QStringList{QString::fromLatin1(k.pacote)} : QStringList{});
    }
}

// The slot shown as 08:00 refuses 08:00 again and a blank hour. Typing 08:15 queues one packet
// that also restates the slot's 3 and its end, 18:30. Index 3 refuses the same text.
TEST(RegrasAlarme, HorariosDosInterfones)
{
    TCenario c;
    c.E().Horarios[0] = {3, 8, 0, 18, 30};
    EXPECT_EQ(TextoHorarioInterfone(c.E().Horarios[0], true), QStringLiteral("08:00"));
    EXPECT_EQ(TextoHorarioInterfone(c.E().Horarios[1], true), QString());
    EXPECT_FALSE(AlteraHorarioInterfone(c.C, 0, true, QStringLiteral("08:00")));
    EXPECT_FALSE(AlteraHorarioInterfone(c.C, 0, true, QStringLiteral("  :15")));
    EXPECT_TRUE(AlteraHorarioInterfone(c.C, 0, true, QStringLiteral("08:15")));
    EXPECT_EQ(c.Fila.Hex(), QStringList{"923308151830CFFF"});
    EXPECT_FALSE(AlteraHorarioInterfone(c.C, 3, true, QStringLiteral("08:15")));
}
}
