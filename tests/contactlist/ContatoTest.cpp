/*
 * Checks the phone rules of the contact list: when a stored DDD and number match a searched
 * number, how the dialling text is built, and how a number is found among a contact's phones.
 */
#include "contactlist/Contato.h"
#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nome;
    const char* ddd;
    const char* numero;
    const char* procurado;
    CasamentoTelefone esperado;
};

// Prints just the case name, so gtest messages show it rather than raw bytes.
std::ostream& operator<<(std::ostream& os, const Caso& c) { return os << c.nome; }

class Casamento : public ::testing::TestWithParam<Caso> {};

TEST_P(Casamento, RegraDoTelefone)
{
    const Caso& k = GetParam();
    TRTelefoneContato t;
    t.DDD = QString::fromLatin1(k.ddd);
    t.Numero = QString::fromLatin1(k.numero);
    EXPECT_EQ(CasaTelefone(t, QString::fromLatin1(k.procurado)), k.esperado);
}

// Contencao: DDD plus number appears inside the searched text, even after "015". Igualdade: the
// searched text equals the number, whatever the DDD. A mere start such as "3333", an empty number
// or an empty search match nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, Casamento,
    ::testing::Values(
        Caso{"DddENumeroContidos", "11", "33334444", "1133334444", CasamentoTelefone::Contencao},
        Caso{"ComOperadoraNaFrente", "11", "33334444", "0151133334444", CasamentoTelefone::Contencao},
        Caso{"NumeroInteiroIgual", "", "1133334444", "1133334444", CasamentoTelefone::Igualdade},
        Caso{"IgualIgnoraODdd", "41", "33334444", "33334444", CasamentoTelefone::Igualdade},
        Caso{"ComecoDoNumeroNaoCasa", "11", "33334444", "3333", CasamentoTelefone::Nenhum},
        Caso{"OutroDdd", "21", "33334444", "1133334444", CasamentoTelefone::Nenhum},
        Caso{"TelefoneVazio", "", "", "1133334444", CasamentoTelefone::Nenhum},
        Caso{"SoDddNaoCasaNada", "11", "", "1133334444", CasamentoTelefone::Nenhum},
        Caso{"ProcuradoVazio", "", "", "", CasamentoTelefone::Nenhum}),
    [](const auto& info) { return std::string(info.param.nome); });

// An empty or one-character operator gives the bare number; "15" and "41" give "0" + "15" + "41" +
// "33334444".
TEST(Contato, TextoDeDiscagem)
{
    EXPECT_EQ(TextoDiscagem({QStringLiteral(""), QStringLiteral("41"), QStringLiteral("33334444")}),
              QStringLiteral("33334444"));
    EXPECT_EQ(TextoDiscagem({QStringLiteral("1"), QStringLiteral("41"), QStringLiteral("33334444")}),
              QStringLiteral("33334444"));
    EXPECT_EQ(TextoDiscagem({QStringLiteral("15"), QStringLiteral("41"), QStringLiteral("33334444")}),
              QStringLiteral("0154133334444"));
    // The result stops at 22 characters here, cutting the 19-digit number after its 15th digit.
    EXPECT_EQ(TextoDiscagem({QStringLiteral("015"), QStringLiteral("041"), QStringLiteral("1234567890123456789")}),
              QStringLiteral("0015041123456789012345"));
}

TEST(Contato, TelefoneDeUmContato)
{
    TContato c;
    c.Telefones[TelefoneFax] = {QString(), QStringLiteral("11"), QStringLiteral("22223333")};
    c.Telefones[TelefoneCelular] = {QString(), QStringLiteral("11"), QStringLiteral("999998888")};
    int indice = -1;
    // "11999998888" matches the cellular phone by containment and "22223333" the fax by equality;
    // "11" alone and a null contact find nothing.
    EXPECT_TRUE(LocalizaTelefoneContato(&c, QStringLiteral("11999998888"), indice));
    EXPECT_EQ(indice, TelefoneCelular);
    EXPECT_TRUE(LocalizaTelefoneContato(&c, QStringLiteral("22223333"), indice));
    EXPECT_EQ(indice, TelefoneFax);
    EXPECT_FALSE(LocalizaTelefoneContato(&c, QStringLiteral("11"), indice));
    EXPECT_FALSE(LocalizaTelefoneContato(nullptr, QStringLiteral("22223333"), indice));
    EXPECT_EQ(PegaTelefoneContato(&c, TelefoneCelular).Numero, QStringLiteral("999998888"));
    // Index 5 gives a default-constructed record.
    EXPECT_EQ(PegaTelefoneContato(&c, 5), TRTelefoneContato{});
}

} // namespace
