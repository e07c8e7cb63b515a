#include "platform/VekError.h"
#include "terminal/live/DiscagemDireta.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString grava(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString arquivo = dir.filePath(QStringLiteral("Disc.dat"));
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return arquivo;
}

TEST(DiscagemDireta, LeParesCompletosAteONumeroVazio)
{
    QTemporaryDir dir;
    TDiscagemDireta d;
    // A damaged file with an odd line count: the last single line is dropped.
    d.Carrega(grava(dir, "*55\r\nCaptura\r\n41333333\r\nPortaria S\xe3o Jo\xe3o\r\n999"));
    ASSERT_EQ(d.Entradas().size(), 2);
    EXPECT_EQ(d.Entradas()[1].Nome, QStringLiteral("Portaria São João"));
    d.Carrega(grava(dir, "1\nUm\n\nVazio\n3\nTrês\n"));
    ASSERT_EQ(d.Entradas().size(), 1);
    d.Carrega(dir.filePath(QStringLiteral("nao-existe.dat")));
    EXPECT_TRUE(d.Entradas().isEmpty());
}

TEST(DiscagemDireta, SalvaELeDeVolta)
{
    QTemporaryDir dir;
    TDiscagemDireta d;
    for (int i = 0; i < TDiscagemDireta::Maximo + 2; ++i)
        d.Adiciona(QString::number(4000 + i), QStringLiteral("Nome ção %1").arg(i));
    EXPECT_EQ(d.Entradas().size(), TDiscagemDireta::Maximo);
    const QString arquivo = dir.filePath(QStringLiteral("Disc.dat"));
    d.Salva(arquivo);
    TDiscagemDireta lido;
    lido.Carrega(arquivo);
    EXPECT_EQ(lido.Entradas(), d.Entradas());
    EXPECT_THROW(d.Salva(dir.filePath(QStringLiteral("sem/pasta/Disc.dat"))), VekError);
}

TEST(DiscagemDireta, ValidaAdicionaERemove)
{
    EXPECT_NO_THROW(TDiscagemDireta::ValidaNumero(QStringLiteral("*55")));
    EXPECT_NO_THROW(TDiscagemDireta::ValidaNumero(QString(26, u'9')));
    EXPECT_THROW(TDiscagemDireta::ValidaNumero(QString(27, u'9')), VekError);
    EXPECT_THROW(TDiscagemDireta::ValidaNumero(QStringLiteral("41-3333")), VekError);
    EXPECT_THROW(TDiscagemDireta::ValidaNumero(QStringLiteral("٣")), VekError);   // a digit, not ASCII
    EXPECT_NO_THROW(TDiscagemDireta::ValidaNome(QString(26, u'a')));
    EXPECT_THROW(TDiscagemDireta::ValidaNome(QString(27, u'a')), VekError);

    TDiscagemDireta d;
    EXPECT_FALSE(d.Adiciona(QStringLiteral("1"), QString()));   // an empty name adds nothing
    for (int i = 1; i <= 5; ++i)
        d.Adiciona(QString::number(i), QStringLiteral("E%1").arg(i));
    d.Remove(2);                                               // entry 3 of 5: entry 5 takes its place
    ASSERT_EQ(d.Entradas().size(), 4);
    EXPECT_EQ(d.Entradas()[2].Nome, QStringLiteral("E5"));
    d.Remove(3);                                               // the last just goes
    EXPECT_EQ(d.Entradas().last().Nome, QStringLiteral("E5"));
    d.Remove(7);
    EXPECT_EQ(d.Entradas().size(), 3);
}

} // namespace
