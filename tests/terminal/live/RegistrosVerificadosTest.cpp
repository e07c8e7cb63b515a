#include "terminal/live/RegistrosVerificados.h"
#include "QuadrosFalsos.h"

#include <gtest/gtest.h>

namespace {

// What a record holds, without the bytes of a mark.
QByteArray conteudo(int n, qsizetype tamanho)
{
    QByteArray c(tamanho, Qt::Uninitialized);
    for (qsizetype i = 0; i < tamanho; ++i)
        c[i] = char('a' + (n * 7 + i) % 26);
    return c;
}

// A file of a few megabytes mostly made of false frames is read in a few
// times its size: the records between them are found, each once, and the
// damage is told where it begins.
TEST(RegistrosVerificados, QuadrosFalsosNaoMultiplicamALeitura)
{
    std::mt19937 sorte(20261216);
    std::vector<QByteArray> reais;
    for (int i = 0; i < 6; ++i)
        reais.push_back(conteudo(i, 150 + 40 * i));
    QByteArray d = QByteArrayLiteral("cabecalho");
    std::vector<qint64> posicoes;
    qint64 falsos = -1;
    for (int i = 0; i < 6; ++i) {
        if (i == 2 || i == 4) {
            if (falsos < 0)
                falsos = d.size();
            d += QuadrosFalsos(3 * TRegistrosVerificados::Maximo / 2, sorte);
        }
        posicoes.push_back(d.size());
        d += TRegistrosVerificados::Emoldura(reais[size_t(i)]);
    }
    ASSERT_GT(d.size(), 3 * TRegistrosVerificados::Maximo);
    const TRegistrosVerificados::Leitura l = TRegistrosVerificados::Le(d, 9);
    ASSERT_EQ(l.Registros.size(), reais.size());
    for (size_t i = 0; i < reais.size(); ++i) {
        EXPECT_EQ(l.Registros[i].Posicao, posicoes[i]) << i;
        EXPECT_EQ(l.Registros[i].Conteudo, reais[i]) << i;
    }
    EXPECT_EQ(l.PrimeiroDanificado, falsos);
    EXPECT_FALSE(l.CortadoAoFim);
    EXPECT_LE(l.Verificados, 8 * d.size());
}

// A record that holds the bytes of a mark, even of a whole record, is read
// as one record: in its place and as the first whole record after damage.
TEST(RegistrosVerificados, RegistroQueGuardaUmaMarcaELidoInteiro)
{
    const QByteArray a = conteudo(1, 300);
    const QByteArray b = QByteArrayLiteral("antes") + TRegistrosVerificados::Emoldura(conteudo(2, 40))
                         + QByteArrayLiteral("VReg\x00\x00\x00\x10") + conteudo(3, 500);
    const QByteArray c = conteudo(4, 200);
    struct Caso {
        const char* nome;
        QByteArray entre;   // between a and b
    };
    const Caso casos[] = {{"em seu lugar", {}},
                          {"apos bytes danificados", QByteArrayLiteral("xxVReg\x00\x00\x01\x00zzzz") + conteudo(5, 700)}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QByteArray d = TRegistrosVerificados::Emoldura(a) + caso.entre + TRegistrosVerificados::Emoldura(b)
                             + TRegistrosVerificados::Emoldura(c);
        const TRegistrosVerificados::Leitura l = TRegistrosVerificados::Le(d, 0);
        ASSERT_EQ(l.Registros.size(), 3u);
        EXPECT_EQ(l.Registros[0].Conteudo, a);
        EXPECT_EQ(l.Registros[1].Conteudo, b);
        EXPECT_EQ(l.Registros[1].Posicao, 12 + a.size() + caso.entre.size());
        EXPECT_EQ(l.Registros[2].Conteudo, c);
        EXPECT_EQ(l.PrimeiroDanificado, caso.entre.isEmpty() ? -1 : 12 + a.size());
    }
}

} // namespace
