/*
 * Checks AtualizaTabelaChamadas, which creates or upgrades the CHAMADAS, VOZ and CATLIGACOES
 * tables, on the database the ChamadasParam fixture prepares. Some tests run it on a fresh
 * database and expect a second run to change nothing. Others replace CHAMADAS with an older column
 * set through tabelaAntiga, run the upgrade, and read single cells back with valor. Outgoing rows
 * only get a category while classificacao is installed through ServicosChamadaScope, so each test
 * depends on the order of tabelaAntiga, the scope and the upgrade call.
 */
#include "ChamadasTeste.h"
#include "calls/Chamadas.h"
#include "calls/ServicosChamada.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"

namespace {

// Adds to the per-engine fixture an older CHAMADAS layout, a simple number classifier and a
// single-cell reader, all shared by the upgrade tests.
class AtualizaTabelaChamadas_ : public ChamadasParam {
protected:
    // CHAMADAS as an older layout left it: no category, carrier, area code,
    // tariff, personal code, recording mark, destination or logical numbers.
    void tabelaAntiga()
    {
        // SetUp already built the current table, so it is dropped before the older one is created
        // in its place.
        TXQuery(QStringLiteral("DROP TABLE CHAMADAS")).exec();
        TAtualizaEsquema e(QStringLiteral("TESTE_ANTIGO"));
        e.criaTabela(QStringLiteral("CHAMADAS"),
                     QStringLiteral("CODIGO INTEGER PRIMARY KEY, TIPO SMALLINT, DESCRICAO VARCHAR(20), TRONCO SMALLINT,"
                                    " RAMAL INTEGER, RAMALA INTEGER, USUARIO INTEGER, NUMERO TEXT, DATA DATE,"
                                    " HORA TIME, DURACAO INTEGER, CUSTO DOUBLE PRECISION"));
        e.conclui();
        // One prepared insert is rebound for each row, with RAMAL fixed at 10 and the same date on
        // every row. Columns left out stay NULL, and the upgrade must fill them.
        TXQuery i(QStringLiteral("INSERT INTO CHAMADAS (CODIGO, TIPO, RAMAL, RAMALA, NUMERO, DATA) VALUES (:c, :t, 10, :a, :n, :d)"));
        // Rows 1 and 3 have TIPO 1, the type the pending-category query selects. Row 2 has TIPO 0,
        // and row 4 has RamalA 300 instead of 255, so the tests can see which values the upgrade
        // rewrites.
        const struct { int codigo; int tipo; int ramalA; const char* numero; } linhas[] = {
            {1, 1, 255, "0154133334444"}, {2, 0, 255, "11"}, {3, 1, 255, "33334444"}, {4, 2, 300, "33334444"},
        };
        for (const auto& l : linhas) {
            i.bind(QStringLiteral("c"), l.codigo).bind(QStringLiteral("t"), l.tipo).bind(QStringLiteral("a"), l.ramalA);
            i.bind(QStringLiteral("n"), QString::fromLatin1(l.numero)).bind(QStringLiteral("d"), QDate(2010, 1, 1));
            i.exec();
        }
    }

    static TServicosChamada classificacao()
    {
        TServicosChamada s;
        // Numbers starting with '0' are read as carrier, then area code. For 0154133334444,
        // mid(1,2) gives 15 and mid(3,2) gives 41, and the call is DDD. Any other number is local
        // and leaves both out parameters untouched, so those columns stay NULL.
        s.CategoriaNumero = [](const QString& numero, quint8& operadora, quint8& ddd) -> quint8 {
            if (numero.startsWith(u'0')) {
                operadora = quint8(numero.mid(1, 2).toInt());
                ddd = quint8(numero.mid(3, 2).toInt());
                return CategoriaDDD;
            }
            return CategoriaLocal;
        };
        return s;
    }

    static QVariant valor(const QString& coluna, int codigo)
    {
        // The column name is pasted into the SQL text and only the code is bound, so callers pass
        // a literal column name.
        TXQuery q(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM CHAMADAS WHERE CODIGO = :c"));
        q.bind(QStringLiteral("c"), codigo);
        q.open();
        // NULL comes back as an invalid QVariant, which lets tests use isValid to tell a missing
        // value from zero or false.
        return q.field(0).isNull() ? QVariant() : q.field(0).value();
    }
};

TEST_P(AtualizaTabelaChamadas_, BancoNovoTemAsTabelasEAsCategorias)
{
    // SetUp has already run the upgrade once on a new database, so these tables and the seven
    // categories must exist before anything else happens.
    for (const char* t : {"CHAMADAS", "VOZ", "CATLIGACOES"})
        EXPECT_TRUE(TabelaExiste(QString::fromLatin1(t))) << t;
    TXQuery q(QStringLiteral("SELECT CODIGO, DESCRICAO FROM CATLIGACOES ORDER BY CODIGO"));
    QStringList nomes;
    for (q.open(); !q.eof(); q.next())
        nomes << q.field(1).asString().trimmed();
    // Descriptions are trimmed so that padding in stored text does not matter, then compared in
    // code order with NomesCategorias.
    EXPECT_EQ(nomes, NomesCategorias);

    // A stored call checks that a repeated upgrade leaves existing rows alone. A count of one
    // shows the row was neither duplicated nor dropped, and no message may be shown.
    grava(chamada(TipoRecebida, QStringLiteral("1"), agora));
    AtualizaTabelaChamadas(); // twice in a row changes nothing
    EXPECT_EQ(conta(QStringLiteral("CHAMADAS")), 1);
    EXPECT_EQ(conta(QStringLiteral("CATLIGACOES")), 7);
    EXPECT_TRUE(mensagens->texts().isEmpty());
}

TEST_P(AtualizaTabelaChamadas_, CategoriaNenhumaVoltaQuandoFalta)
{
    // With one category row missing, the upgrade must put it back under the same code with its
    // description.
    TXQuery(QStringLiteral("DELETE FROM CATLIGACOES WHERE CODIGO = 6")).exec();
    AtualizaTabelaChamadas();
    TXQuery q(QStringLiteral("SELECT DESCRICAO FROM CATLIGACOES WHERE CODIGO = 6"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asString().trimmed(), QStringLiteral("Nenhuma"));
}

TEST_P(AtualizaTabelaChamadas_, TabelaAntigaGanhaAsColunasEAsCategorias)
{
    tabelaAntiga();
    // The scope installs classificacao for this test only, so the upgrade can categorise the old
    // outgoing rows as it adds the columns.
    ServicosChamadaScope escopo(classificacao());
    AtualizaTabelaChamadas();

    // Row 1 holds 0154133334444, so the classifier yields DDD, carrier 15 and area code 41. Row 3
    // is local with its carrier left NULL.
    EXPECT_EQ(valor(QStringLiteral("CATEGORIA"), 1).toInt(), CategoriaDDD);
    EXPECT_EQ(valor(QStringLiteral("OPERADORA"), 1).toInt(), 15);
    EXPECT_EQ(valor(QStringLiteral("DDD"), 1).toInt(), 41);
    EXPECT_EQ(valor(QStringLiteral("CATEGORIA"), 3).toInt(), CategoriaLocal);
    EXPECT_FALSE(valor(QStringLiteral("OPERADORA"), 3).isValid()); // no carrier: left alone
    EXPECT_FALSE(valor(QStringLiteral("CATEGORIA"), 2).isValid());  // only outgoing calls
    // The added SENHA column is expected to hold 255 on old rows. RAMALA 255 is expected to become
    // 65535, while 300 on row 4 is kept.
    EXPECT_EQ(valor(QStringLiteral("SENHA"), 1).toInt(), 255);
    EXPECT_EQ(valor(QStringLiteral("RAMALA"), 2).toInt(), 65535);
    EXPECT_EQ(valor(QStringLiteral("RAMALA"), 4).toInt(), 300);
    // TEM_VOZ must be a real false, not NULL, which is why both toBool and isValid are checked.
    EXPECT_FALSE(valor(QStringLiteral("TEM_VOZ"), 1).toBool());
    EXPECT_TRUE(valor(QStringLiteral("TEM_VOZ"), 1).isValid());
    EXPECT_EQ(valor(QStringLiteral("RAMAL_LOG"), 1).toString().trimmed(), QString());
    // Upgrading an old table reports completion exactly once through the scripted messages.
    EXPECT_EQ(mensagens->texts(), QStringList{QStringLiteral("Atualização Concluída!")});

    // Every column the log writes is there now.
    qint32 codigo = -1;
    // InsereChamada writes every column of the current layout, so its success shows the upgrade
    // added them all. The four old rows make the new code 5.
    TChamada c = chamada(TipoEfetuada, QStringLiteral("33334444"), agora);
    EXPECT_TRUE(InsereChamada(codigo, c, true));
    EXPECT_EQ(codigo, 5);

    // Clearing the messages first lets the next check show that a second upgrade of the same table
    // reports nothing.
    mensagens->clear();
    AtualizaTabelaChamadas();
    EXPECT_TRUE(mensagens->texts().isEmpty());
}

TEST_P(AtualizaTabelaChamadas_, SemClassificacaoAsLinhasEsperamAProximaPartida)
{
    tabelaAntiga();
    // Without a classification installed, the upgrade adds the columns but leaves outgoing rows
    // with a NULL category.
    AtualizaTabelaChamadas();
    EXPECT_FALSE(valor(QStringLiteral("CATEGORIA"), 1).isValid());
    ServicosChamadaScope escopo(classificacao());
    // Once the classifier is in scope, the next upgrade fills the rows that were left pending.
    AtualizaTabelaChamadas();
    EXPECT_EQ(valor(QStringLiteral("CATEGORIA"), 1).toInt(), CategoriaDDD);
}

// The start asks whether any outgoing call lacks a category; on a log of a
// million calls reading the table for that took most of the start. An index
// of those calls alone answers it, also on a log upgraded from the older layout.
TEST_P(AtualizaTabelaChamadas_, ChamadasSemCategoriaSaoContadasPeloIndice)
{
    // The plan is checked first on a new database and then on an old table just upgraded, so both
    // ways of getting CHAMADAS must provide the index.
    for (bool antiga : {false, true}) {
        SCOPED_TRACE(antiga ? "tabela antiga" : "banco novo");
        if (antiga) {
            tabelaAntiga();
            AtualizaTabelaChamadas();
        }
        const bool sqlite = motor() == MotorBanco::SQLite;
        // On PostgreSQL, sequential scans are turned off so the planner uses the index even on a
        // table of a few rows. RESET afterwards restores the setting for the rest of the test.
        if (!sqlite)
            TXQuery(QStringLiteral("SET enable_seqscan = off")).exec();
        TXQuery q(QString::fromLatin1(sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ")
                  + QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE (CATEGORIA IS NULL) AND (TIPO = 1)"));
        QString plano;
        for (q.open(); !q.eof(); q.next())
            plano += q.field(sqlite ? 3 : 0).asString() + u'\n';
        if (!sqlite)
            TXQuery(QStringLiteral("RESET enable_seqscan")).exec();
        // The whole plan is printed on failure to show which access path was taken instead.
        EXPECT_TRUE(plano.contains(QStringLiteral("chamadas_sem_categoria"), Qt::CaseInsensitive)) << qPrintable(plano);
    }
    // The calls still waiting for a category are the ones the index holds,
    // and every one of them gets its category (PostgreSQL once stopped after
    // the first).
    ServicosChamadaScope escopo(classificacao());
    // After the loop the table is the upgraded old one, whose rows 1 and 3 are TIPO 1 with no
    // category. Both must be filled in one run, leaving the pending query empty.
    AtualizaTabelaChamadas();
    EXPECT_EQ(valor(QStringLiteral("CATEGORIA"), 1).toInt(), CategoriaDDD);
    EXPECT_TRUE(valor(QStringLiteral("CATEGORIA"), 3).isValid());
    EXPECT_EQ(valor(QStringLiteral("CATEGORIA"), 3).toInt(), CategoriaLocal);
    EXPECT_EQ(codigos(QStringLiteral("WHERE (CATEGORIA IS NULL) AND (TIPO = 1)")), QList<int>());
}

// Registers the parameterised suite so each test above runs once for each database engine.
VEK_NOS_DOIS_MOTORES(AtualizaTabelaChamadas_);

} // namespace
