#include "BancoTeste.h"
#include "core/db/ConsultaTipada.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>
#include <functional>
#include <tuple>

namespace {

class ConsultaTipadaTest : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TAtualizaEsquema e(QStringLiteral("TESTE"));
        e.criaTabela(QStringLiteral("VALORES"),
                     QStringLiteral("CODIGO INTEGER NOT NULL PRIMARY KEY, GRANDE BIGINT, PEQUENO SMALLINT, "
                                    "TEXTO VARCHAR(80), FIXO CHAR(6), REAL_ DOUBLE PRECISION, DATA DATE, HORA TIME"));
        e.conclui();
    }
};

// Every reading agrees with TXField's reading of the same value, whatever the
// row holds: ordinary values, NULLs, extremes and text with accents.
TEST_P(ConsultaTipadaTest, LeOsValoresComoTXQuery)
{
    TXQuery ins(QStringLiteral("INSERT INTO VALORES (CODIGO, GRANDE, PEQUENO, TEXTO, FIXO, REAL_, DATA, HORA) "
                               "VALUES (:c, :g, :p, :t, :f, :r, :d, :h)"));
    ins.bind(QStringLiteral("c"), 1).bind(QStringLiteral("g"), Q_INT64_C(9000000000)).bind(QStringLiteral("p"), -7);
    ins.bind(QStringLiteral("t"), QStringLiteral("São João d'El-Rei")).bind(QStringLiteral("f"), QStringLiteral("ab"));
    ins.bind(QStringLiteral("r"), 12.345).bind(QStringLiteral("d"), QDate(2024, 2, 29));
    ins.bind(QStringLiteral("h"), QTime(23, 59, 58, 120));
    ins.exec();
    TXQuery(QStringLiteral("INSERT INTO VALORES (CODIGO) VALUES (2)")).exec();
    ins.bind(QStringLiteral("c"), 3).bind(QStringLiteral("g"), Q_INT64_C(-9223372036854775807) - 1);
    ins.bind(QStringLiteral("p"), 0).bind(QStringLiteral("t"), QString()).bind(QStringLiteral("f"), QString());
    ins.bind(QStringLiteral("r"), 3.0).bind(QStringLiteral("d"), QDate(1900, 1, 1));
    ins.bind(QStringLiteral("h"), QTime(0, 0));
    ins.exec();

    const QString sql = QStringLiteral("SELECT CODIGO, GRANDE, PEQUENO, TEXTO, FIXO, REAL_, DATA, HORA FROM VALORES ORDER BY CODIGO");
    // Read apart: PostgreSQL's driver keeps one result at a time.
    QList<QList<TXField>> esperadas;
    TXQuery q(sql);
    for (q.open(); !q.eof(); q.next()) {
        esperadas.append(QList<TXField>());
        for (int c = 0; c < 8; ++c)
            esperadas.last().append(q.field(c));
    }
    ASSERT_EQ(esperadas.size(), 3);
    TConsultaTipada t(sql);
    int linhas = 0;
    for (t.open(); !t.eof() && linhas < esperadas.size(); t.next(), ++linhas) {
        for (int c = 0; c < 8; ++c) {
            SCOPED_TRACE(testing::Message() << "linha " << linhas << " coluna " << c);
            const TXField& f = esperadas[linhas][c];
            EXPECT_EQ(t.isNull(c), f.isNull());
            EXPECT_EQ(t.asString(c), f.asString());
            if (c == 6) {
                EXPECT_EQ(t.asDate(c), f.asDate());
            } else if (c == 7) {
                EXPECT_EQ(t.asTime(c), f.asTime());
            } else if (c == 5) {
                EXPECT_DOUBLE_EQ(t.asFloat(c), f.asFloat());
                EXPECT_EQ(t.asLargeInt(c), f.asLargeInt());
            } else if (c != 3 && c != 4) {
                EXPECT_EQ(t.asLargeInt(c), f.asLargeInt());
                EXPECT_DOUBLE_EQ(t.asFloat(c), f.asFloat());
            }
        }
    }
    EXPECT_EQ(linhas, 3);
    EXPECT_TRUE(t.eof());
    EXPECT_THROW(t.asInteger(0), VekError) << "no current row";
}

// Logical values read as TXField reads them: numbers, NULL, the texts of
// true and false, and a text that is neither is refused by both.
TEST_P(ConsultaTipadaTest, LeValoresLogicosComoTXField)
{
    TXQuery ins(QStringLiteral("INSERT INTO VALORES (CODIGO, GRANDE, TEXTO, REAL_) VALUES (:c, :g, :t, :r)"));
    const QList<std::tuple<QVariant, QVariant, QVariant>> valores{
        {0, QStringLiteral("true"), 0.0}, {1, QStringLiteral(" F "), 2.5}, {7, QStringLiteral("0"), 0.4},
        {QVariant(), QString(), QVariant()}, {-1, QStringLiteral("talvez"), 1.0}};
    for (int i = 0; i < valores.size(); ++i) {
        ins.bind(QStringLiteral("c"), i).bind(QStringLiteral("g"), std::get<0>(valores[i]));
        ins.bind(QStringLiteral("t"), std::get<1>(valores[i])).bind(QStringLiteral("r"), std::get<2>(valores[i]));
        ins.exec();
    }
    const QString sql = QStringLiteral("SELECT GRANDE, TEXTO, REAL_ FROM VALORES ORDER BY CODIGO");
    // -1 stands for a refusal.
    QList<int> esperados;
    TXQuery q(sql);
    for (q.open(); !q.eof(); q.next())
        for (int c = 0; c < 3; ++c)
            try {
                esperados << int(q.field(c).asBoolean());
            } catch (const VekError&) {
                esperados << -1;
            }
    QList<int> lidos;
    TConsultaTipada t(sql);
    for (t.open(); !t.eof(); t.next())
        for (int c = 0; c < 3; ++c)
            try {
                lidos << int(t.asBoolean(c));
            } catch (const VekError&) {
                lidos << -1;
            }
    EXPECT_EQ(lidos, esperados);
    EXPECT_EQ(esperados, (QList<int>{0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, -1, 1}));
}

// What is not the asked type is refused as TXField refuses it, and a number
// beyond 32 bits is not cut to fit.
TEST_P(ConsultaTipadaTest, RecusaOQueNaoEDoTipoPedido)
{
    TXQuery(QStringLiteral("INSERT INTO VALORES (CODIGO, GRANDE, TEXTO) VALUES (1, 9000000000, 'doze')")).exec();
    TConsultaTipada t(QStringLiteral("SELECT GRANDE, TEXTO, DATA FROM VALORES"));
    t.open();
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.asLargeInt(0), Q_INT64_C(9000000000));
    EXPECT_THROW(t.asInteger(0), VekError);
    EXPECT_THROW(t.asLargeInt(1), VekError);
    EXPECT_THROW(t.asFloat(1), VekError);
    EXPECT_THROW(t.asString(3), VekError) << "no such column";
    if (motor() == MotorBanco::SQLite) {
        // SQLite keeps whatever was written: text in a number column is read
        // as a number when it is one, and a date that is none is refused.
        TXQuery(QStringLiteral("INSERT INTO VALORES (CODIGO, GRANDE, PEQUENO, DATA) VALUES (2, ' 42 ', 'x', '2024-02-30')"))
            .exec();
        TConsultaTipada s(QStringLiteral("SELECT GRANDE, PEQUENO, DATA FROM VALORES WHERE CODIGO = 2"));
        s.open();
        EXPECT_EQ(s.asInteger(0), 42);
        EXPECT_THROW(s.asInteger(1), VekError);
        EXPECT_THROW(s.asDate(2), VekError);
        // Dates and times in other forms than the program writes read as
        // TXField reads them.
        TXQuery(QStringLiteral("INSERT INTO VALORES (CODIGO, DATA, HORA) VALUES (3, '2024-03-01 10:00', '7:05')")).exec();
        TXQuery(QStringLiteral("INSERT INTO VALORES (CODIGO, DATA, HORA) VALUES (4, ' 2024-03-01', '2024-03-01T10:05:06')"))
            .exec();
        TConsultaTipada formas(QStringLiteral("SELECT DATA, HORA FROM VALORES WHERE CODIGO >= 3 ORDER BY CODIGO"));
        formas.open();
        EXPECT_EQ(formas.asDate(0), QDate(2024, 3, 1));
        EXPECT_THROW(formas.asTime(1), VekError);
        formas.next();
        EXPECT_EQ(formas.asDate(0), QDate(2024, 3, 1));
        EXPECT_EQ(formas.asTime(1), QTime(10, 5, 6));
        // A name the statement lacks is refused when bound.
        EXPECT_THROW(s.bind(QStringLiteral("nenhum"), 1), VekError);
    }
}

// Values bound by name are written as TXQuery writes them, and the
// statement runs again with new values; it shares the connection's
// transaction, so a rollback takes its writes too.
TEST_P(ConsultaTipadaTest, GravaComValoresLigadosNaTransacaoDaConexao)
{
    {
        TConsultaTipada ins(QStringLiteral("INSERT INTO VALORES (CODIGO, GRANDE, TEXTO, REAL_, DATA, HORA) "
                                           "VALUES (:c, :g, :t, :r, :d, :h)"));
        for (int i = 1; i <= 3; ++i) {
            ins.bind(QStringLiteral("c"), i).bind(QStringLiteral(":g"), Q_INT64_C(5000000000) + i);
            ins.bind(QStringLiteral("t"), QStringLiteral("ação %1").arg(i)).bind(QStringLiteral("r"), i / 4.0);
            ins.bind(QStringLiteral("d"), QVariant(QDate(2024, 3, i))).bind(QStringLiteral("h"), QVariant(QTime(8, i)));
            ins.exec();
        }
        Transaction t;
        ins.bind(QStringLiteral("c"), 4).bind(QStringLiteral("t"), QVariant());
        ins.exec();
        t.rollback();
    }
    TXQuery q(QStringLiteral("SELECT CODIGO FROM VALORES WHERE DATA = :d AND HORA = :h AND TEXTO = :t"));
    q.bind(QStringLiteral("d"), QDate(2024, 3, 2)).bind(QStringLiteral("h"), QTime(8, 2));
    q.bind(QStringLiteral("t"), QStringLiteral("ação 2"));
    q.open();
    ASSERT_FALSE(q.eof()) << "dates, times and text must compare as TXQuery binds them";
    EXPECT_EQ(q.field(0).asInteger(), 2);

    TXQuery todas(QStringLiteral("SELECT CODIGO, GRANDE, REAL_ FROM VALORES ORDER BY CODIGO"));
    int n = 0;
    for (todas.open(); !todas.eof(); todas.next()) {
        ++n;
        EXPECT_EQ(todas.field(1).asLargeInt(), Q_INT64_C(5000000000) + n);
        EXPECT_DOUBLE_EQ(todas.field(2).asFloat(), n / 4.0);
    }
    EXPECT_EQ(n, 3) << "the row written in the rolled-back transaction must be gone";
}

// Rows read in one pass while other rows of the same table are written on
// the connection, as the recalculation of stored calls does on SQLite.
TEST_P(ConsultaTipadaTest, LeEGravaNaMesmaPassada)
{
    if (motor() != MotorBanco::SQLite)
        GTEST_SKIP() << "PostgreSQL reads in pages";
    TConsultaTipada ins(QStringLiteral("INSERT INTO VALORES (CODIGO, GRANDE) VALUES (:c, :g)"));
    for (int i = 1; i <= 500; ++i)
        ins.bind(QStringLiteral("c"), i).bind(QStringLiteral("g"), i).exec();
    Transaction t;
    TConsultaTipada le(QStringLiteral("SELECT CODIGO, GRANDE FROM VALORES ORDER BY CODIGO"));
    TConsultaTipada grava(QStringLiteral("UPDATE VALORES SET GRANDE = :g WHERE CODIGO = :c"));
    int lidas = 0;
    for (le.open(); !le.eof(); le.next(), ++lidas)
        grava.bind(QStringLiteral("g"), le.asLargeInt(1) * 2).bind(QStringLiteral("c"), le.asInteger(0)).exec();
    t.commit();
    EXPECT_EQ(lidas, 500);
    TXQuery soma(QStringLiteral("SELECT SUM(GRANDE) FROM VALORES"));
    soma.open();
    EXPECT_EQ(soma.field(0).asLargeInt(), 500 * 501);
}

TEST_P(ConsultaTipadaTest, FalhasChegamComoVekError)
{
    EXPECT_THROW(
        {
            TConsultaTipada q(QStringLiteral("SELECT NADA FROM LUGAR_NENHUM"));
            q.open();
        },
        VekError);
    TXQuery(QStringLiteral("INSERT INTO VALORES (CODIGO) VALUES (1)")).exec();
    TConsultaTipada dup(QStringLiteral("INSERT INTO VALORES (CODIGO) VALUES (:c)"));
    dup.bind(QStringLiteral("c"), 1);
    EXPECT_THROW(dup.exec(), VekError) << "a repeated key";
    FechaBanco();
    EXPECT_THROW(TConsultaTipada(QStringLiteral("SELECT 1")), VekError);
}

VEK_NOS_DOIS_MOTORES(ConsultaTipadaTest);

} // namespace
