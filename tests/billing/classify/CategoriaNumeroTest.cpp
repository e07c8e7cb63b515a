#include "AmbienteTarifacao.h"
#include "billing/PrefixosEspeciais.h"
#include "billing/classify/CategoriaNumero.h"
#include "calls/Chamada.h"

#include <gtest/gtest.h>

TEST(CategoriaNumeroTest, CategoriasDasDiscagens)
{
    AmbienteTarifacao ambiente;
    PrefixosEspeciais = {"0800", "190"};
    // Carrier and area start at 77 so that "untouched" shows.
    const struct {
        const char* numero;
        quint8 categoria;
        quint8 operadora;
        quint8 ddd;
    } casos[] = {
        {"0154133334444", CategoriaDDD, 15, 41},          // 0, carrier 15, area 41, subscriber from 3
        {"0154193334444", CategoriaCelular, 15, 41},      // subscriber from 9
        {"0154163334444", CategoriaCelular, 15, 41},      // subscriber from 6
        {"0015141555500", CategoriaDDI, 15, 77},          // 00, carrier 15: area untouched
        {"00", CategoriaDDI, 77, 77},                      // no carrier digits
        {"015", CategoriaDDD, 15, 77},                     // no area digits
        {"01541", CategoriaDDD, 15, 41},                   // no subscriber
        {"33334444", CategoriaLocal, 0, 77},               // local: carrier cleared, area untouched
        {"*123", CategoriaLocal, 0, 77},
        {"91234567", CategoriaCelular, 0, 0},             // local mobile
        {"61234567", CategoriaCelular, 0, 0},
        {"9033334444", CategoriaACobrar, 0, 0},           // collect
        {"08001234567", CategoriaOutra, 0, 77},            // special, even beginning with 0
        {"190", CategoriaOutra, 0, 77},
        {"", CategoriaNenhuma, 77, 77},
        {"0A54133334444", CategoriaNenhuma, 77, 77},      // carrier not a number
        {"00*1", CategoriaNenhuma, 77, 77},
    };
    for (const auto& c : casos) {
        quint8 operadora = 77, ddd = 77;
        EXPECT_EQ(CategoriaNumero(QString::fromLatin1(c.numero), operadora, ddd), c.categoria) << c.numero;
        EXPECT_EQ(operadora, c.operadora) << c.numero;
        EXPECT_EQ(ddd, c.ddd) << c.numero;
    }
}

TEST(CategoriaNumeroTest, NumeroEspecialPelosPrefixosDoArquivo)
{
    AmbienteTarifacao ambiente;
    CarregaPrefixosEspeciais(ambiente.pasta());
    EXPECT_EQ(PrefixosEspeciais, (QStringList{"0800", "0300", "190"})) << "the blank line is dropped";
    EXPECT_TRUE(EhNumeroEspecial("08005551234"));
    EXPECT_TRUE(EhNumeroEspecial("190"));
    EXPECT_FALSE(EhNumeroEspecial("19"));
    EXPECT_FALSE(EhNumeroEspecial("33334444"));
    EXPECT_FALSE(EhNumeroEspecial(""));
}
