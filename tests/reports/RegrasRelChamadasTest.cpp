#include "reports/RegrasRelChamadas.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Extension 3 is "Recepção"; 4 has no description; logical number "2003"
// is extension 3; "61" is a group; a contact owns 33335555; code 7 is "Ana".
TNomesRelatorio nomesRegras(TModoNomes modo)
{
    TNomesRelatorio n;
    n.Modo = modo;
    n.DescricaoRamal = [](quint16 i) { return i == 3 ? QStringLiteral("Recepção") : QString(); };
    n.RamalFlexivel = [](quint16 i) { return i < 744 ? QString::number(200 + i) : QString(); };
    n.RamalFisico = [](const QString& t) -> quint16 {
        if (t == "2003" || t == "203")
            return 3;
        if (t == "204")
            return 4;
        if (t == "61")
            return 4096;
        return 0xFFFF;
    };
    n.NomeContato = [](const QString& numero) { return numero == "33335555" ? QStringLiteral("Padaria") : QString(); };
    n.NomeSenha = [](int s) { return s == 7 ? QStringLiteral("Ana") : QString(); };
    return n;
}

} // namespace

TEST(RegrasRelChamadas, TipoLinhaESenha)
{
    using namespace RegrasRelChamadas;
    EXPECT_EQ(Tipo("0"), "Interna");
    EXPECT_EQ(Tipo("1"), "Sainte");
    EXPECT_EQ(Tipo("3"), "Não Atendida");
    EXPECT_EQ(Tipo("5"), "Voice Mail");
    EXPECT_EQ(Tipo("6"), "Especial");
    EXPECT_EQ(Tipo("9"), "9");
    EXPECT_EQ(Linha("255"), "");
    EXPECT_EQ(Linha("0"), "01");
    EXPECT_EQ(Linha("11"), "12");
    const TNomesRelatorio marcado = nomesRegras(TModoNomes::Marcado);
    EXPECT_EQ(Senha(marcado, "7"), "Ana");
    EXPECT_EQ(Senha(marcado, "8"), "08");
    EXPECT_EQ(Senha(marcado, "100"), "");
    EXPECT_EQ(Senha(marcado, ""), "");
    // Without the dialog, and with the box cleared, codes print as numbers.
    EXPECT_EQ(Senha(nomesRegras(TModoNomes::SemDialogo), "7"), "07");
    EXPECT_EQ(Senha(nomesRegras(TModoNomes::Desmarcado), "7"), "07");
}

TEST(RegrasRelChamadas, RamalENumeroComNomes)
{
    using namespace RegrasRelChamadas;
    const struct {
        TModoNomes modo;
        const char* ramal;
        const char* ramalLog;
        const char* esperado;
    } ramais[] = {
        {TModoNomes::Marcado, "3", "", "Recepção"},
        {TModoNomes::SemDialogo, "3", "", "Recepção"},
        {TModoNomes::Desmarcado, "3", "", "203"},
        {TModoNomes::Marcado, "4", "", "204"},
        {TModoNomes::Marcado, "", "", ""},
        {TModoNomes::Marcado, "9", "2003", "Recepção"},   // the logical number wins
        {TModoNomes::Marcado, "9", "7777", "7777"},       // unknown logical number prints as stored
    };
    for (const auto& c : ramais)
        EXPECT_EQ(Ramal(nomesRegras(c.modo), c.ramal, c.ramalLog), QString::fromUtf8(c.esperado)) << c.ramal << c.ramalLog;

    const struct {
        TModoNomes modo;
        const char* numero;
        int tipo;
        const char* ramalALog;
        const char* esperado;
    } numeros[] = {
        {TModoNomes::Marcado, "33335555", 1, "", "Padaria"},
        {TModoNomes::Desmarcado, "33335555", 1, "", "33335555"},
        {TModoNomes::Marcado, "203", 0, "", "Recepção"},
        {TModoNomes::Marcado, "204", 0, "", "204"},
        {TModoNomes::Marcado, "999", 0, "2003", "Recepção"},   // internal call by its logical number
        {TModoNomes::Marcado, "61", 4, "", "61"},               // a group stays
        {TModoNomes::Marcado, "33335555", 3, "", "Padaria"},    // not an extension: the contact
        {TModoNomes::Marcado, "", 1, "", ""},
    };
    for (const auto& c : numeros)
        EXPECT_EQ(Numero(nomesRegras(c.modo), c.numero, c.tipo, c.ramalALog), QString::fromUtf8(c.esperado)) << c.numero;
}

TEST(RegrasRelChamadas, HorasEDinheiroExatos)
{
    using namespace RegrasRelChamadas;
    EXPECT_EQ(Horas(5400), "1,50 horas");
    const auto semEspacos = [](QString t) { return t.remove(QChar(0xA0)).remove(' '); };
    // Rounded to cents once, half a cent away from zero; the sums exact.
    EXPECT_EQ(semEspacos(Moeda(Fracoes(12.345))), "R$12,35");
    EXPECT_EQ(semEspacos(Moeda(Fracoes(0.1) + Fracoes(0.2))), "R$0,30");
    EXPECT_EQ(semEspacos(Moeda(3 * Fracoes(0.334))), "R$1,00");
    // Every digit of a large total stays (not rounded to 4 significant digits).
    EXPECT_EQ(semEspacos(Moeda(Fracoes(12345.67))), "R$12.345,67");
    // The mask "#0.00": no currency, no thousands separator.
    EXPECT_EQ(Mascara(Fracoes(9999999.99)), "9999999,99");
    EXPECT_EQ(Mascara(0), "0,00");
    EXPECT_EQ(Mascara(Fracoes(117716.465)), "117716,47");
    // A damaged cost counts as nothing or is held, never overflowing a sum.
    EXPECT_EQ(Fracoes(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_LT(Fracoes(1e300), std::numeric_limits<qint64>::max() / 1000);
}
