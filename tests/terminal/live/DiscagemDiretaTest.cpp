/*
 * Checks the direct-dial list: loading number and name line pairs from a file, saving and reading
 * back, validating numbers and names, and adding and removing entries. Each test uses its own
 * temporary directory, and grava writes to one fixed file name in it, so each call replaces what
 * the previous one wrote.
 */
#include "platform/VekError.h"
#include "terminal/live/DiscagemDireta.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes the bytes unchanged, with no encoding or line-ending conversion, so the tests control
// exactly what Carrega reads.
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
    // Five lines give two complete pairs; the lone 999 has no name and is not kept.
    ASSERT_EQ(d.Entradas().size(), 2);
    // The file holds the single byte \xe3 for each ã, and the name must come back as São João, so
    // the file is decoded one byte per character.
    EXPECT_EQ(d.Entradas()[1].Nome, QStringLiteral("Portaria São João"));
    // Bare newlines are read too, and reading stops at the empty number on the third line, so the
    // 3 / Três pair after it is lost.
    d.Carrega(grava(dir, "1\nUm\n\nVazio\n3\nTrês\n"));
    ASSERT_EQ(d.Entradas().size(), 1);
    // A missing file does not throw, and it still empties the list loaded before.
    d.Carrega(dir.filePath(QStringLiteral("nao-existe.dat")));
    EXPECT_TRUE(d.Entradas().isEmpty());
}

TEST(DiscagemDireta, SalvaELeDeVolta)
{
    QTemporaryDir dir;
    TDiscagemDireta d;
    for (int i = 0; i < TDiscagemDireta::Maximo + 2; ++i)
        d.Adiciona(QString::number(4000 + i), QStringLiteral("Nome ção %1").arg(i));
    // The two adds past Maximo are dropped.
    EXPECT_EQ(d.Entradas().size(), TDiscagemDireta::Maximo);
    const QString arquivo = dir.filePath(QStringLiteral("Disc.dat"));
    d.Salva(arquivo);
    TDiscagemDireta lido;
    lido.Carrega(arquivo);
    EXPECT_EQ(lido.Entradas(), d.Entradas());
    // Unlike Carrega on a missing file, Salva throws VekError when the folder cannot hold the
    // file.
    EXPECT_THROW(d.Salva(dir.filePath(QStringLiteral("sem/pasta/Disc.dat"))), VekError);
}

TEST(DiscagemDireta, ValidaAdicionaERemove)
{
    // The refusal says what is wrong: a character that is no digit or "*"
    // (checked first), or too many.
    const QString caracteres = QStringLiteral("Esse não é um número de telefone válido\r\nErro: caracteres não numéricos");
    const QString excesso = QStringLiteral("Esse não é um número de telefone válido\r\nErro: excesso de caracteres");
    const struct {
        QString texto;
        QString recusa;   // empty: taken
    } numeros[] = {
        {QStringLiteral("*55"), {}},
        {QString(26, u'9'), {}},
        {QString(27, u'9'), excesso},
        {QStringLiteral("ab12b"), caracteres},
        {QStringLiteral("41 3333-x"), caracteres},
        {QString(27, u'x'), caracteres},
        {QStringLiteral("٣"), caracteres},   // a digit, not ASCII
    };
    // Twenty-six characters is the longest number taken; twenty-seven x's report the bad
    // characters, not the length.
    for (const auto& n : numeros)
        EXPECT_EQ(TDiscagemDireta::RecusaNumero(n.texto), n.recusa) << n.texto.toStdString();
    // Names have the same 26-character limit.
    EXPECT_TRUE(TDiscagemDireta::RecusaNome(QString(26, u'a')).isEmpty());
    EXPECT_EQ(TDiscagemDireta::RecusaNome(QString(27, u'a')),
              QStringLiteral("Essa não é uma descrição/nome válida\r\nErro: excesso de caracteres"));

    TDiscagemDireta d;
    EXPECT_FALSE(d.Adiciona(QStringLiteral("1"), QString()));   // an empty name adds nothing
    for (int i = 1; i <= 5; ++i)
        d.Adiciona(QString::number(i), QStringLiteral("E%1").arg(i));
    d.Remove(2);                                               // entry 3 of 5: entry 5 takes its place
    ASSERT_EQ(d.Entradas().size(), 4);
    EXPECT_EQ(d.Entradas()[2].Nome, QStringLiteral("E5"));
    d.Remove(3);                                               // the last just goes
    EXPECT_EQ(d.Entradas().last().Nome, QStringLiteral("E5"));
    // An index past the end removes nothing.
    d.Remove(7);
    EXPECT_EQ(d.Entradas().size(), 3);
}

} // namespace
