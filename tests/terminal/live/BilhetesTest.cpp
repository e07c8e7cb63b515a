#include "TerminalAoVivoTeste.h"
#include "core/db/XQuery.h"
#include "terminal/Chamada.h"
#include "terminal/live/LeituraBilhetes.h"

#include "tools/pbxsim/SimuladorPabx.h"

#include <QSet>

namespace {

using Bilhetes = TerminalAoVivoParam;

// A ticket frame: the count left, then the ticket.
TBuffer bilhete(quint8 restantes, const QByteArray& dados)
{
    return Quadro(0xA5, QByteArray(1, char(restantes)) + dados);
}

TEST_P(Bilhetes, DecodificaEGuardaComoAsRegrasMandam)
{
    const QDateTime inicio(QDate(2024, 3, 30), QTime(14, 5, 7));
    struct Caso {
        quint8 tipo;
        bool naoAtendida;
        int tipoGuardado;
        QString numero;
    };
    const Caso casos[] = {
        {0, false, TipoEfetuada, QStringLiteral("4133334444")},
        {252, false, TipoRecebida, QStringLiteral("4133334444")},
        {252, true, TipoNaoAtendida, QStringLiteral("4133334444")},
        {1, false, TipoInterna, QStringLiteral("215")},   // extension index 15, logical 215
    };
    int i = 0;
    for (const Caso& c : casos) {
        const QByteArray d = TSimuladorPabx::Bilhete(c.tipo, quint16(10 + i), 2,
                                                      c.tipo == 1 ? QStringLiteral("15") : c.numero, c.naoAtendida,
                                                      inicio.addSecs(600 * i), 95);
        LeituraBilhetes().RecebeBilhete(bilhete(9, d));
        ++i;
    }
    EXPECT_EQ(Vek->BilhetesPendentes, 9);
    ASSERT_TRUE(LeituraBilhetes().GravaLote());
    const auto r = chamadas();
    ASSERT_EQ(r.size(), 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r[k].tipo, casos[k].tipoGuardado);
        EXPECT_EQ(r[k].ramal, 10 + k);
        EXPECT_EQ(r[k].tronco, 2);
        EXPECT_EQ(r[k].numero, casos[k].numero);
        EXPECT_EQ(r[k].inicio, inicio.addSecs(600 * k));
        EXPECT_EQ(r[k].duracao, 95);
    }

    // The same tickets again (a reading repeated): nothing twice.
    i = 0;
    for (const Caso& c : casos) {
        LeituraBilhetes().RecebeBilhete(bilhete(
            1, TSimuladorPabx::Bilhete(c.tipo, quint16(10 + i), 2, c.tipo == 1 ? QStringLiteral("15") : c.numero,
                                       c.naoAtendida, inicio.addSecs(600 * i), 95)));
        ++i;
    }
    LeituraBilhetes().GravaLote();
    EXPECT_EQ(chamadas().size(), 4);
}

TEST_P(Bilhetes, DataInvalidaNaoGuardaMasContaEOFimEncerraALeitura)
{
    QByteArray d = TSimuladorPabx::Bilhete(0, 10, 1, QStringLiteral("33445566"), false,
                                           QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 30);
    d[16] = char(31);   // day 31 of February
    d[17] = char(2);
    LeituraBilhetes().RecebeBilhete(bilhete(5, d));
    EXPECT_EQ(Vek->BilhetesPendentes, 5);
    EXPECT_EQ(LeituraBilhetes().Pendentes(), 0);

    // The last ticket cannot be decoded: the reading still ends.
    LeituraBilhetes().RecebeBilhete(bilhete(0, d.left(10)));
    EXPECT_EQ(Vek->BilhetesPendentes, 0);
    EXPECT_EQ(Vek->LeituraBilhetesConcluida, 1);
    EXPECT_FALSE(mensagens->shown().size() > 0) << "no box inside a frame handler";

    // Afterwards call tickets are decoded and dropped.
    LeituraBilhetes().RecebeBilhete(bilhete(
        0, TSimuladorPabx::Bilhete(0, 10, 1, QStringLiteral("33445566"), false,
                                   QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 30)));
    LeituraBilhetes().GravaLote();
    EXPECT_TRUE(chamadas().isEmpty());
}

TEST_P(Bilhetes, LeituraInterrompidaERepetidaNaoPerdeNemDuplica)
{
    const int total = 650;
    const QDateTime inicio(QDate(2024, 3, 1), QTime(8, 0));
    const auto frame = [&](int i) {
        return bilhete(quint8(qMin(total - 1 - i, 255)),
                       TSimuladorPabx::Bilhete(0, quint16(i % 50), 0, QStringLiteral("3344%1").arg(i, 4, 10, QLatin1Char('0')),
                                               false, inicio.addSecs(60 * i), 30));
    };
    for (int i = 0; i < 450; ++i)
        LeituraBilhetes().RecebeBilhete(frame(i));
    // The program is killed: the batch not yet written is gone.
    LeituraBilhetes().DescartaLote();
    const int gravadas = int(chamadas().size());
    EXPECT_EQ(gravadas, 2 * TLeituraBilhetes::TamanhoLote);

    // The next connection reads every ticket again.
    Vek->LeituraBilhetesConcluida = 0;
    for (int i = 0; i < total; ++i)
        LeituraBilhetes().RecebeBilhete(frame(i));
    EXPECT_EQ(Vek->LeituraBilhetesConcluida, 1);
    EXPECT_EQ(LeituraBilhetes().Pendentes(), 0);
    const auto r = chamadas();
    ASSERT_EQ(r.size(), total);
    QSet<QString> numeros;
    for (const auto& l : r)
        numeros.insert(l.numero);
    EXPECT_EQ(numeros.size(), total);
}

VEK_NOS_DOIS_MOTORES(Bilhetes);

} // namespace
