#include "messaging/FilaEstacoes.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A datagram whose bytes name its sender and its number ("a1": the first of
// station a). Stations a to d are known; x, y and z are not.
TFilaEstacoes::Datagrama datagrama(const QString& nome)
{
    const QChar quem = nome.front();
    const bool conhecido = quem < QLatin1Char('x');
    const int n = conhecido ? quem.unicode() - 'a' + 1 : 100 + quem.unicode() - 'x';
    return {nome.toLatin1(), QHostAddress(QStringLiteral("10.0.0.%1").arg(n)), conhecido};
}

// Each sends the datagrams named, in order; answers how many were given up.
int adiciona(TFilaEstacoes& fila, const QString& nomes)
{
    int cedidos = 0;
    for (const QString& n : nomes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        cedidos += fila.Adiciona(datagrama(n));
    return cedidos;
}

QString conteudo(TFilaEstacoes& fila)
{
    QStringList lidos;
    while (!fila.Vazia())
        lidos << QString::fromLatin1(fila.Retira().Dados);
    return lidos.join(QLatin1Char(' '));
}

// A full queue gives up the newest datagram of the sender that holds the
// most of it (the one arriving, when its sender is that one); a station
// that sends little keeps its place, and what stays keeps its order.
TEST(FilaEstacoes, CheiaCedeOMaisNovoDeQuemMaisTem)
{
    struct Caso {
        const char* nome;
        int maximo, maximoOutros;
        const char* antes;      // what fills the queue first
        const char* chegam;
        int cedidos;
        const char* fica;
    };
    const Caso casos[] = {
        {"quem manda pouco entra no lugar de quem manda muito", 6, 6, "a1 a2 a3 a4 b1 b2", "c1", 1, "a1 a2 a3 b1 b2 c1"},
        {"quem mais tem perde o que chega", 6, 6, "a1 a2 a3 b1 b2 c1", "a4", 1, "a1 a2 a3 b1 b2 c1"},
        {"um empate também perde o que chega", 4, 4, "a1 a2 b1 b2", "b3", 1, "a1 a2 b1 b2"},
        {"cada um cede até ficarem iguais", 6, 6, "a1 a2 a3 a4 a5 a6", "b1 c1 b2 c2", 4, "a1 a2 b1 c1 b2 c2"},
        {"os não conhecidos cedem entre si no seu teto", 8, 3, "x1 x2 y1 a1", "z1 y2", 2, "x1 y1 a1 z1"},
        {"quem não é conhecido cede antes de um conhecido que tem tanto",
         4, 4, "a1 a2 x1 x2", "b1", 1, "a1 a2 x1 b1"},
        {"um conhecido com a fila dos outros cheia entra", 4, 2, "x1 x2", "a1 a2", 0, "x1 x2 a1 a2"},
        {"abaixo do teto nada se perde", 8, 4, "a1 x1", "a2 b1 x2", 0, "a1 x1 a2 b1 x2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TFilaEstacoes fila(c.maximo, c.maximoOutros);
        adiciona(fila, QString::fromLatin1(c.antes));
        EXPECT_EQ(adiciona(fila, QString::fromLatin1(c.chegam)), c.cedidos);
        EXPECT_LE(fila.Tamanho(), c.maximo);
        EXPECT_LE(fila.Outros(), c.maximoOutros);
        EXPECT_EQ(conteudo(fila), QString::fromLatin1(c.fica));
        EXPECT_EQ(fila.Outros(), 0);
    }
}

// Taken in the order they came, a queue that empties and fills again
// weighs each sender by what it holds now, not by what it held before.
TEST(FilaEstacoes, RetiraNaOrdemEPesaSoOQueEspera)
{
    TFilaEstacoes fila(4, 4);
    adiciona(fila, QStringLiteral("a1 a2 a3 b1"));
    EXPECT_EQ(QString::fromLatin1(fila.Retira().Dados), QStringLiteral("a1"));
    EXPECT_EQ(QString::fromLatin1(fila.Retira().Dados), QStringLiteral("a2"));
    // a sent four, but holds one now; b holds two: b gives way to a.
    EXPECT_EQ(adiciona(fila, QStringLiteral("c1 b2")), 0);
    EXPECT_EQ(adiciona(fila, QStringLiteral("a4")), 1);
    EXPECT_EQ(conteudo(fila), QStringLiteral("a3 b1 c1 a4"));
    adiciona(fila, QStringLiteral("x1 x2 d1"));
    fila.Limpa();
    EXPECT_TRUE(fila.Vazia());
    EXPECT_EQ(fila.Outros(), 0);
    EXPECT_EQ(adiciona(fila, QStringLiteral("x3 x4 x5 x6")), 0);
    EXPECT_EQ(conteudo(fila), QStringLiteral("x3 x4 x5 x6"));
}

} // namespace
