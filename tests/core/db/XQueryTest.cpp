/*
 * Exercises TXQuery on each database engine. It covers binding by name, with or without a leading
 * colon, and by zero-based position, reading typed fields by name or position, and raising engine
 * errors as VekError. SetUp creates a VALORES table with one column per type. insere writes a
 * code, a text, a date and a time, and codigos opens a query and collects the CODIGO of every row.
 * A query goes through bind, then open or exec, then field, eof and next, and binding again and
 * reopening runs the same statement with new values. Further tests cover the ConsultaPreparada
 * cache across a reconnect, a closed database, ConverteSQL and the text ValorParaBanco gives dates
 * and times.
 */
#include "BancoTeste.h"
#include "core/db/ConsultasPreparadas.h"
#include "core/db/ConverteSQL.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>

namespace {

class XQueryTest : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        // A skipped engine or a fatal failure in the base setup leaves no database, so the table
        // is not created.
        if (IsSkipped() || HasFatalFailure())
            return;
        TAtualizaEsquema e(QStringLiteral("TESTE"));
        e.criaTabela(QStringLiteral("VALORES"),
                     QStringLiteral("CODIGO INTEGER NOT NULL PRIMARY KEY, GRANDE BIGINT, PEQUENO SMALLINT, "
                                    "TEXTO VARCHAR(80), REAL_ DOUBLE PRECISION, LOGICO BOOLEAN, DATA DATE, "
                                    "HORA TIME, MOMENTO TIMESTAMP, DADOS BLOB"));
        e.conclui();
    }

    void insere(int codigo, const QString& texto, const QDate& data, const QTime& hora)
    {
        TXQuery q(QStringLiteral("INSERT INTO VALORES (CODIGO, TEXTO, DATA, HORA) VALUES (:c, :t, :d, :h)"));
        q.bind(QStringLiteral("c"), codigo).bind(QStringLiteral("t"), texto);
        q.bind(QStringLiteral("d"), data).bind(QStringLiteral("h"), hora);
        q.exec();
    }

    // Opens the query itself, so callers only bind, then reads CODIGO by name until eof.
    QList<int> codigos(TXQuery& q)
    {
        QList<int> r;
        q.open();
        while (!q.eof()) {
            r << q.field(QStringLiteral("CODIGO")).asInteger();
            q.next();
        }
        return r;
    }
};

TEST_P(XQueryTest, ValoresVoltamComoForamGravados)
{
    // Quotes, a backslash and SQL keywords must come back as plain data; the last check, that
    // VALORES still exists, shows the text was never run.
    const QString texto = QStringLiteral("Conceição d'Ávila \\ '; DROP TABLE VALORES; --");
    const QDateTime momento(QDate(2024, 2, 29), QTime(23, 59, 58, 120));
    // The explicit length of 8 keeps the embedded zero byte and every byte after it; without it,
    // the literal would stop at the first zero.
    const QByteArray dados("\x00\x01\xff\x27\x5c" "fim", 8);

    TXQuery ins(QStringLiteral("INSERT INTO VALORES (CODIGO, GRANDE, PEQUENO, TEXTO, REAL_, LOGICO, DATA, HORA, MOMENTO, DADOS) "
                               "VALUES (:codigo, :grande, :pequeno, :texto, :real, :logico, :data, :hora, :momento, :dados)"));
    // A name given with its leading colon binds the same as one given without.
    ins.bind(QStringLiteral("codigo"), 1).bind(QStringLiteral(":grande"), Q_INT64_C(9000000000));
    ins.bind(QStringLiteral("pequeno"), -7).bind(QStringLiteral("texto"), texto);
    ins.bind(QStringLiteral("real"), 2048.75).bind(QStringLiteral("logico"), true);
    ins.bind(QStringLiteral("data"), momento.date()).bind(QStringLiteral("hora"), QTime(0, 0, 1));
    ins.bind(QStringLiteral("momento"), momento).bind(QStringLiteral("dados"), dados);
    ins.exec();
    EXPECT_EQ(ins.rowsAffected(), 1);

    // A row of NULLs reads as the neutral values.
    TXQuery nulos(QStringLiteral("INSERT INTO VALORES (CODIGO) VALUES (:codigo)"));
    // Only CODIGO is set, so every other column of row 2 is NULL.
    nulos.bind(QStringLiteral("codigo"), 2).exec();

    TXQuery q(QStringLiteral("SELECT * FROM VALORES ORDER BY CODIGO"));
    q.open();
    ASSERT_FALSE(q.eof());
    // The lower-case name finds GRANDE, because field names are matched without regard to case.
    EXPECT_EQ(q.field(QStringLiteral("grande")).asLargeInt(), Q_INT64_C(9000000000));
    EXPECT_EQ(q.field(QStringLiteral("PEQUENO")).asInteger(), -7);
    EXPECT_EQ(q.field(QStringLiteral("TEXTO")).asString(), texto);
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("REAL_")).asFloat(), 2048.75);
    EXPECT_TRUE(q.field(QStringLiteral("LOGICO")).asBoolean());
    EXPECT_EQ(q.field(QStringLiteral("DATA")).asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(q.field(QStringLiteral("HORA")).asTime(), QTime(0, 0, 1));
    EXPECT_EQ(q.field(QStringLiteral("MOMENTO")).asDateTime(), momento);
    // asDate on a timestamp column returns just its date part.
    EXPECT_EQ(q.field(QStringLiteral("MOMENTO")).asDate(), momento.date());
    EXPECT_EQ(q.field(QStringLiteral("DADOS")).asBlob(), dados);
    EXPECT_FALSE(q.field(QStringLiteral("TEXTO")).isNull());

    q.next();
    ASSERT_FALSE(q.eof());
    // Each NULL column reads as an empty string, 0, 0.0, false and an invalid date-time, and
    // isNull is true.
    for (const char* campo : {"GRANDE", "TEXTO", "REAL_", "LOGICO", "DATA", "HORA", "MOMENTO", "DADOS"}) {
        SCOPED_TRACE(campo);
        const TXField f = q.field(QLatin1String(campo));
        EXPECT_TRUE(f.isNull());
        EXPECT_EQ(f.asString(), QString());
        EXPECT_EQ(f.asInteger(), 0);
        EXPECT_EQ(f.asFloat(), 0.0);
        EXPECT_FALSE(f.asBoolean());
        EXPECT_FALSE(f.asDateTime().isValid());
    }
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(TabelaExiste(QStringLiteral("VALORES"))) << "the text bound as a value must not run";
}

TEST_P(XQueryTest, MarcadoresEConsultaPreparadaReusada)
{
    TXQuery ins(QStringLiteral("INSERT INTO VALORES (CODIGO, TEXTO, REAL_) VALUES (?, ?, ?)"));
    for (int i = 1; i <= 50; ++i) {
        // Positions count from 0. REAL_ takes i/2.0, so row i holds i/2.
        ins.bind(0, i).bind(1, QStringLiteral("linha %1").arg(i)).bind(2, i / 2.0);
        ins.exec();
    }
    TXQuery q(QStringLiteral("SELECT COUNT(*), SUM(CODIGO), MAX(TEXTO) FROM VALORES WHERE REAL_ >= ?"));
    // REAL_ >= 5 holds for i from 10 to 50, which gives 41 rows with a CODIGO sum of (10+50)*41/2
    // = 1230.
    q.bind(0, 5.0);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 41);
    EXPECT_EQ(q.field(1).asLargeInt(), (10 + 50) * 41 / 2);
    EXPECT_EQ(q.field(2).asString(), QStringLiteral("linha 50"));
    // The same prepared statement with a new value.
    q.bind(0, 25.0);
    // After the rebind to 25.0, only row 50 (REAL_ 25) qualifies.
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);

    // One name used twice takes one value.
    TXQuery dois(QStringLiteral("SELECT CODIGO FROM VALORES WHERE CODIGO = :c OR REAL_ = :c ORDER BY CODIGO"));
    // :c appears twice and one bind fills both, matching CODIGO 4 and REAL_ 4, which is row 8.
    dois.bind(QStringLiteral("c"), 4);
    EXPECT_EQ(codigos(dois), (QList<int>{4, 8}));
}

// A statement kept prepared is the same one at each ask, and goes with its
// connection: the database closed and opened again, it runs on the new one.
TEST_P(XQueryTest, ConsultaPreparadaVaiComAConexao)
{
    const QString sql = QStringLiteral("INSERT INTO VALORES (CODIGO, TEXTO) VALUES (:c, :t)");
    // Returns a reference held by the cache, so asking again with the same SQL text gives the same
    // object, as checked below.
    TXQuery& primeira = ConsultaPreparada(sql);
    primeira.bind(QStringLiteral("c"), 1).bind(QStringLiteral("t"), QStringLiteral("um"));
    primeira.exec();
    TXQuery& segunda = ConsultaPreparada(sql);
    EXPECT_EQ(&primeira, &segunda);
    segunda.bind(QStringLiteral("c"), 2).bind(QStringLiteral("t"), QStringLiteral("dois"));
    segunda.exec();

    FechaBanco();
    // The database is reopened with the same folder and config. The cached statement must then run
    // on the new connection instead of failing on the closed one.
    AbreBanco(banco->pasta(), banco->config());
    TXQuery& depois = ConsultaPreparada(sql);
    depois.bind(QStringLiteral("c"), 3).bind(QStringLiteral("t"), QStringLiteral("três"));
    ASSERT_NO_THROW(depois.exec());
    TXQuery todas(QStringLiteral("SELECT CODIGO FROM VALORES ORDER BY CODIGO"));
    EXPECT_EQ(codigos(todas), (QList<int>{1, 2, 3}));
}

TEST_P(XQueryTest, DatasEHorasSaoComparadasComoValores)
{
    const QDate dia(2023, 12, 31);
    insere(1, QStringLiteral("a"), dia, QTime(10, 0, 0));
    insere(2, QStringLiteral("b"), dia, QTime(10, 0, 12));
    insere(3, QStringLiteral("c"), dia, QTime(10, 0, 13));
    insere(4, QStringLiteral("d"), dia.addDays(1), QTime(10, 0, 0));
    insere(5, QStringLiteral("e"), QDate(2024, 1, 2), QTime(9, 59, 50));

    // The call log's look-up: the same day, within 12 seconds of a time.
    TXQuery q(QStringLiteral("SELECT CODIGO FROM VALORES WHERE DATA = :data AND HORA >= :de AND HORA <= :ate ORDER BY CODIGO"));
    // The window runs from 9:59:48 to 10:00:12 inclusive, which keeps rows 1 (10:00:00) and 2
    // (10:00:12). Row 3 falls one second outside, and rows 4 and 5 are on other days.
    q.bind(QStringLiteral("data"), dia);
    q.bind(QStringLiteral("de"), QTime(10, 0, 0).addSecs(-12)).bind(QStringLiteral("ate"), QTime(10, 0, 0).addSecs(12));
    EXPECT_EQ(codigos(q), (QList<int>{1, 2}));

    // Dates order as dates, not as day-first text.
    TXQuery p(QStringLiteral("SELECT CODIGO FROM VALORES WHERE DATA > :d ORDER BY DATA, HORA"));
    // As day-first text, "01/01/2024" and "02/01/2024" would sort before "31/12/2023" and nothing
    // would match; compared as dates, rows 4 and 5 do.
    p.bind(QStringLiteral("d"), dia);
    EXPECT_EQ(codigos(p), (QList<int>{4, 5}));

    TXQuery m(QStringLiteral("UPDATE VALORES SET MOMENTO = :m WHERE CODIGO = :c"));
    for (int c = 1; c <= 5; ++c) {
        // Row c gets noon of March c.
        m.bind(QStringLiteral("m"), QDateTime(QDate(2024, 3, c), QTime(12, 0))).bind(QStringLiteral("c"), c);
        m.exec();
    }
    TXQuery r(QStringLiteral("SELECT CODIGO FROM VALORES WHERE MOMENTO BETWEEN :a AND :b ORDER BY CODIGO"));
    r.bind(QStringLiteral("a"), QDateTime(QDate(2024, 3, 2), QTime(12, 0)));
    // An upper bound one second before noon on March 4 leaves out row 4, and row 2, sitting
    // exactly on the lower bound, stays in because BETWEEN includes its ends.
    r.bind(QStringLiteral("b"), QDateTime(QDate(2024, 3, 4), QTime(11, 59, 59)));
    EXPECT_EQ(codigos(r), (QList<int>{2, 3}));
    // A date-time given in UTC means the same instant.
    r.bind(QStringLiteral("a"), QDateTime(QDate(2024, 3, 2), QTime(12, 0)).toUTC());
    // main sets a time zone away from UTC, so the UTC form of the lower bound shows a different
    // wall clock; it still matches the same rows.
    EXPECT_EQ(codigos(r), (QList<int>{2, 3}));
}

TEST_P(XQueryTest, CamposPorNomeELinhaAtual)
{
    insere(7, QStringLiteral("x"), QDate(2024, 1, 1), QTime(1, 2, 3));
    TXQuery q(QStringLiteral("SELECT CODIGO, TEXTO AS Apelido FROM VALORES"));
    q.open();
    ASSERT_FALSE(q.eof());
    // The alias Apelido is found as APELIDO, again without regard to case.
    EXPECT_EQ(q.fieldCount(), 2);
    EXPECT_EQ(q.field(QStringLiteral("codigo")).asInteger(), 7);
    EXPECT_EQ(q.field(QStringLiteral("APELIDO")).asString(), QStringLiteral("x"));
    // An unknown name, a position past the last column and a text read as an integer are all
    // refused with VekError.
    EXPECT_THROW(q.field(QStringLiteral("NADA")), VekError);
    EXPECT_THROW(q.field(2), VekError);
    EXPECT_THROW(q.field(QStringLiteral("TEXTO")).asInteger(), VekError) << "not a number";
    // By position, named by the caller: the same value, the caller's name, the same refusals.
    const TXField porPosicao = q.field(1, QStringLiteral("TEXTO"));
    EXPECT_EQ(porPosicao.asString(), QStringLiteral("x"));
    EXPECT_EQ(porPosicao.name(), QStringLiteral("TEXTO"));
    EXPECT_EQ(q.field(0, QStringLiteral("CODIGO")).asInteger(), 7);
    EXPECT_THROW(q.field(2, QStringLiteral("NADA")), VekError);
    EXPECT_THROW(q.field(-1, QStringLiteral("NADA")), VekError);
    q.next();
    EXPECT_TRUE(q.eof());
    // Past the last row there is no current row, so both kinds of lookup are refused.
    EXPECT_THROW(q.field(QStringLiteral("CODIGO")), VekError) << "no current row";
    EXPECT_THROW(q.field(0, QStringLiteral("CODIGO")), VekError) << "no current row";

    TXQuery vazia(QStringLiteral("SELECT CODIGO FROM VALORES WHERE CODIGO < 0"));
    vazia.open();
    EXPECT_TRUE(vazia.eof());
}

TEST_P(XQueryTest, FalhasDoMotorChegamComoVekError)
{
    insere(1, QStringLiteral("a"), QDate(2024, 1, 1), QTime(1, 0));
    // A missing table, a misspelled keyword and a duplicate of key 1, inserted just above, must
    // each raise a VekError with a message.
    for (const char* sql : {"SELECT * FROM TABELA_QUE_NAO_EXISTE", "SELEC CODIGO FROM VALORES",
                            "INSERT INTO VALORES (CODIGO) VALUES (1)"}) {
        SCOPED_TRACE(sql);
        TXQuery q(QString::fromLatin1(sql));
        try {
            q.exec();
            ADD_FAILURE() << "no error";
        } catch (const VekError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // A query with no SQL text fails on exec.
    TXQuery semTexto;
    EXPECT_THROW(semTexto.exec(), VekError);
}

TEST_P(XQueryTest, BancoFechadoEAvisado)
{
    // With the database closed, open throws with the MsgBancoFechado text, and VerificaBancoAberto
    // reports false and shows an error message.
    FechaBanco();
    EXPECT_FALSE(BancoAberto());
    TXQuery q(QStringLiteral("SELECT 1"));
    try {
        q.open();
        ADD_FAILURE() << "no error";
    } catch (const VekError& e) {
        EXPECT_EQ(e.message(), MsgBancoFechado);
    }
    ScriptedMessages msgs;
    EXPECT_FALSE(VerificaBancoAberto());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Erro ao acessar o banco de dados.\r\nO banco de dados não está aberto!")});
    EXPECT_EQ(msgs.shown().at(0).kind, MsgKind::Error);
}

TEST_P(XQueryTest, TextoPassaPeloGancho)
{
    const QString sql = QStringLiteral("SELECT  CODIGO FROM VALORES WHERE TEXTO = 'ação'\r\n");
    // ConverteSQL returns the text unchanged, keeping the double space, the accented literal and
    // the trailing CRLF, and TXQuery stores it exactly.
    EXPECT_EQ(ConverteSQL(sql), sql);
    EXPECT_EQ(TXQuery(sql).sql(), sql);
}

// Instantiates the parameterised tests of this fixture; in gtest, a TEST_P that is never
// instantiated does not run.
VEK_NOS_DOIS_MOTORES(XQueryTest);

// Bound dates and times take Qt's ISO text exactly, including the years and
// values Qt writes in its own way.
TEST(ValorParaBancoTest, DatasEHorasNaFormaIsoDoQt)
{
    // A date becomes ISO text, a time gets milliseconds, and a local date-time becomes ISO text
    // with milliseconds and no zone.
    const QDateTime local(QDate(2024, 2, 29), QTime(23, 59, 58, 120));
    EXPECT_EQ(ValorParaBanco(QDate(2024, 2, 29)).toString(), "2024-02-29");
    EXPECT_EQ(ValorParaBanco(QTime(7, 5, 3, 40)).toString(), "07:05:03.040");
    EXPECT_EQ(ValorParaBanco(local).toString(), "2024-02-29T23:59:58.120");
    // Year 1, three-digit, five-digit and negative years and an invalid date must each equal Qt's
    // own ISO text.
    for (const QDate& d : {QDate(1, 1, 1), QDate(987, 6, 5), QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-44, 3, 15),
                           QDate()})
        EXPECT_EQ(ValorParaBanco(d).toString(), d.toString(Qt::ISODate)) << d.toString().toStdString();
    for (const QTime& h : {QTime(0, 0), QTime(23, 59, 59, 999), QTime(12, 0, 0, 5), QTime()})
        EXPECT_EQ(ValorParaBanco(h).toString(), h.toString(Qt::ISODateWithMs)) << h.toString().toStdString();
    // A date-time in UTC or at a fixed offset is turned into local time first, so the same instant
    // always yields the same local text.
    for (const QDateTime& m : {local, local.toUTC(), QDateTime(QDate(2024, 7, 1), QTime(1, 2, 3), Qt::OffsetFromUTC, 5 * 3600),
                               QDateTime(QDate(12000, 1, 1), QTime(1, 0)), QDateTime()})
        EXPECT_EQ(ValorParaBanco(m).toString(), m.toLocalTime().toString(Qt::ISODateWithMs)) << m.toString().toStdString();
    // A null QTime inside a QVariant stays null.
    EXPECT_TRUE(ValorParaBanco(QVariant(QMetaType(QMetaType::QTime))).isNull());
}

} // namespace
