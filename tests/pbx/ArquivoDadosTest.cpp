/*
 * Tests the fixed-size record file reader against a real file in a temporary folder. Records are
 * counted, read and positioned in units of the record size given at construction. The tests also
 * cover opening a missing file with and without creation, and a record size that is refused at
 * construction.
 */
#include "platform/VekError.h"
#include "pbx/ArquivoDados.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ArquivoDados, RegistrosDeTamanhoFixo)
{
    QTemporaryDir pasta;
    const QString base = pasta.path() + QLatin1Char('/');
    {
        QFile f(base + QStringLiteral("Agenda.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 1000 bytes: one whole 818-byte record plus a 182-byte tail.
        f.write(QByteArray(818, 'a') + QByteArray(182, 'b'));
    }
    TArquivoDados arquivo(base, QStringLiteral("Agenda.dat"), 818);
    EXPECT_EQ(arquivo.Registro, -1);
    EXPECT_EQ(arquivo.NumRegistros, -1);
    EXPECT_TRUE(arquivo.Existe());
    EXPECT_TRUE(arquivo.Abre(false));
    EXPECT_TRUE(arquivo.Abre(false));
    EXPECT_EQ(arquivo.Conta(), 1);   // a partial last record does not count
    EXPECT_EQ(arquivo.Posiciona(0), 0);
    QByteArray registro;
    EXPECT_EQ(arquivo.Le(registro), 818);
    EXPECT_EQ(registro, QByteArray(818, 'a'));
    EXPECT_EQ(arquivo.Registro, 1);
    // The second read returns only the 182 bytes left, short of a whole record.
    EXPECT_EQ(arquivo.Le(registro), 182);
    EXPECT_EQ(arquivo.Posiciona(-1), 818);
    EXPECT_TRUE(arquivo.Fecha());
    // Closing a file that is already closed reports false.
    EXPECT_FALSE(arquivo.Fecha());
}

TEST(ArquivoDados, ArquivoAusente)
{
    QTemporaryDir pasta;
    const QString base = pasta.path() + QLatin1Char('/');
    TArquivoDados arquivo(base, QStringLiteral("Nada.dat"), 10);
    EXPECT_FALSE(arquivo.Existe());
    EXPECT_FALSE(arquivo.Abre(false));
    EXPECT_FALSE(arquivo.Existe());
    // Abre(true) creates the absent file, which then holds no records.
    EXPECT_TRUE(arquivo.Abre(true));
    EXPECT_EQ(arquivo.Conta(), 0);
    // A record size of 4005 is refused at construction with VekError.
    EXPECT_THROW(TArquivoDados(base, QStringLiteral("x"), 4005), VekError);
}

}
