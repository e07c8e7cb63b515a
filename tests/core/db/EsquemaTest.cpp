/*
 * Tests the schema upgrader TAtualizaEsquema and the table-by-name TXTable on both engines, each
 * test starting from the empty database BancoParam gives it. The tests check that an upgrade run
 * twice changes nothing the second time and keeps existing rows. They check that an upgrade
 * interrupted by an exception leaves neither table nor version behind, and that table, column and
 * index names which are not plain identifiers are refused. They also check that TXTable filters,
 * orders, edits, removes and posts rows, with a post writing all its rows or none.
 */
#include "BancoTeste.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/db/XTable.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>

namespace {

class EsquemaTest : public BancoParam {};

// A module's upgrade as modules write it: create, add the newer columns,
// move data once per version.
int atualizaContatos()
{
    // passos counts only the steps that changed something: the create and index calls add their
    // own results and each branch adds one, so a run against an up-to-date schema returns 0.
    int passos = 0;
    TAtualizaEsquema e(QStringLiteral("CONTATOS"));
    passos += e.criaTabela(QStringLiteral("CONTATOS"), QStringLiteral("CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(64)"));
    if (e.adicionaColuna(QStringLiteral("CONTATOS"), QStringLiteral("FOTO"), QStringLiteral("BLOB"))) {
        ++passos;
    }
    if (e.adicionaColuna(QStringLiteral("CONTATOS"), QStringLiteral("ATIVO"), QStringLiteral("BOOLEAN"))) {
        // The data step sits inside the branch that just added the column, so existing rows are
        // set once and a rerun leaves later values of ATIVO alone.
        TXQuery(QStringLiteral("UPDATE CONTATOS SET ATIVO = TRUE")).exec();
        ++passos;
    }
    passos += e.criaIndice(QStringLiteral("CONTATOS_NOME"), QStringLiteral("CONTATOS"), QStringLiteral("NOME, CODIGO DESC"));
    if (e.versao() < 2) {
        e.defineVersao(2);
        ++passos;
    }
    // The interrupted-upgrade test below expects that an upgrade left before this call leaves no
    // table and no version.
    e.conclui();
    return passos;
}

TEST_P(EsquemaTest, AtualizacaoERepetivelEGuardaOsDados)
{
    // An older copy of the table, with a row.
    {
        TAtualizaEsquema e(QStringLiteral("CONTATOS"));
        e.criaTabela(QStringLiteral("CONTATOS"), QStringLiteral("CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(64)"));
        e.conclui();
    }
    TXQuery(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME) VALUES (1, 'Ana')")).exec();

    // The two new columns and the version step give 3, so the table and index calls must add
    // exactly 1 between them; the rerun expects 0 from every step.
    EXPECT_EQ(atualizaContatos(), 4);
    EXPECT_EQ(atualizaContatos(), 0) << "a second run changes nothing";

    // Table and column names match regardless of case: the lowercase and mixed-case names find the
    // upper-case table and column.
    EXPECT_TRUE(TabelaExiste(QStringLiteral("contatos")));
    EXPECT_TRUE(ColunaExiste(QStringLiteral("Contatos"), QStringLiteral("foto")));
    EXPECT_FALSE(ColunaExiste(QStringLiteral("CONTATOS"), QStringLiteral("FOTOS")));
    EXPECT_FALSE(ColunaExiste(QStringLiteral("NADA"), QStringLiteral("FOTO")));
    EXPECT_FALSE(TabelaExiste(QStringLiteral("NADA")));

    TXQuery q(QStringLiteral("SELECT NOME, ATIVO FROM CONTATOS WHERE CODIGO = 1"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(QStringLiteral("NOME")).asString(), QStringLiteral("Ana"));
    // The row inserted before ATIVO existed reads true, through the UPDATE that ran when the
    // column was added.
    EXPECT_TRUE(q.field(QStringLiteral("ATIVO")).asBoolean());

    TXQuery v(QStringLiteral("SELECT VERSAO FROM VERSAO WHERE MODULO = 'CONTATOS'"));
    v.open();
    ASSERT_FALSE(v.eof());
    EXPECT_EQ(v.field(0).asInteger(), 2);

    // The portable BLOB holds any bytes.
    QByteArray foto(3000, '\0');
    // i * 7 wraps modulo 256, and because 7 is odd every byte value from 0 to 255 appears (i = 37
    // gives 259, stored as 3), including zero bytes.
    for (int i = 0; i < foto.size(); ++i)
        foto[i] = char(i * 7);
    TXQuery f(QStringLiteral("UPDATE CONTATOS SET FOTO = :foto WHERE CODIGO = 1"));
    f.bind(QStringLiteral("foto"), foto).exec();
    TXQuery l(QStringLiteral("SELECT FOTO FROM CONTATOS"));
    l.open();
    EXPECT_EQ(l.field(0).asBlob(), foto);
}

TEST_P(EsquemaTest, AtualizacaoInterrompidaNaoDeixaNada)
{
    try {
        TAtualizaEsquema e(QStringLiteral("EVENTOS"));
        e.criaTabela(QStringLiteral("EVENTOS"), QStringLiteral("CODIGO INTEGER NOT NULL PRIMARY KEY"));
        e.defineVersao(1);
        // Thrown after defineVersao but before conclui, so the upgrader is destroyed with its work
        // unfinished.
        throw VekError(QStringLiteral("falha no meio da atualização"));
    } catch (const VekError&) {
    }
    EXPECT_FALSE(TabelaExiste(QStringLiteral("EVENTOS")));
    TAtualizaEsquema e(QStringLiteral("EVENTOS"));
    // A new upgrader for the same module reads version 0, so the version write was undone along
    // with the table.
    EXPECT_EQ(e.versao(), 0);
    EXPECT_THROW(e.adicionaColuna(QStringLiteral("EVENTOS"), QStringLiteral("X"), QStringLiteral("INTEGER")), VekError)
        << "no table to add to";
}

TEST_P(EsquemaTest, NomesQueNaoSaoNomesSaoRecusados)
{
    TAtualizaEsquema e(QStringLiteral("TESTE"));
    // Each name is refused alike by the existence check, table creation and column addition:
    // statement separators, empty text, a leading digit, a hyphen, quotes and a trailing comment.
    for (const char* nome : {"X; DROP TABLE VERSAO", "", "1ABC", "A-B", "\"VERSAO\"", "VERSAO --"}) {
        SCOPED_TRACE(nome);
        EXPECT_THROW(TabelaExiste(QString::fromLatin1(nome)), VekError);
        EXPECT_THROW(e.criaTabela(QString::fromLatin1(nome), QStringLiteral("A INTEGER")), VekError);
        EXPECT_THROW(e.adicionaColuna(QStringLiteral("VERSAO"), QString::fromLatin1(nome), QStringLiteral("INTEGER")), VekError);
    }
    // The index column list is checked as well, not only the index and table names.
    EXPECT_THROW(e.criaIndice(QStringLiteral("I"), QStringLiteral("VERSAO"), QStringLiteral("MODULO; DROP TABLE VERSAO")), VekError);
    e.conclui();
    // VERSAO still exists after every refused name, so none of them reached the server as SQL.
    EXPECT_TRUE(TabelaExiste(QStringLiteral("VERSAO")));
}

TEST_P(EsquemaTest, TabelaPorNome)
{
    {
        TAtualizaEsquema e(QStringLiteral("TESTE"));
        e.criaTabela(QStringLiteral("VOZ"), QStringLiteral("CODIGO INTEGER NOT NULL PRIMARY KEY, TEM_VOZ BOOLEAN, "
                                                          "NOME VARCHAR(40), VOZ BLOB"));
        e.conclui();
    }
    // Quotes and a backslash, to show that the filter binds the text as a value.
    const QString perigoso = QStringLiteral("O'Brien\\' OR '1'='1");
    {
        // The ".DB" suffix is accepted here and names the same VOZ table that the later plain
        // SELECT reads.
        TXTable t(QStringLiteral("VOZ.DB"));
        t.open();
        EXPECT_TRUE(t.eof());
        for (int c = 1; c <= 3; ++c) {
            t.append();
            t.setField(QStringLiteral("CODIGO"), c);
            t.setField(QStringLiteral("TEM_VOZ"), true);
            t.setField(QStringLiteral("NOME"), c == 2 ? perigoso : QStringLiteral("n%1").arg(c));
            t.setField(QStringLiteral("VOZ"), QByteArray(c, '\x01'));
        }
        // One post writes all three appended rows.
        t.post();
        EXPECT_EQ(t.recordCount(), 3);
    }
    {
        TXTable t(QStringLiteral("VOZ"));
        t.setFiltro(QStringLiteral("NOME"), perigoso);
        t.open();
        ASSERT_EQ(t.recordCount(), 1) << "the filter value is a value, not SQL";
        EXPECT_EQ(t.field(QStringLiteral("CODIGO")).asInteger(), 2);
        t.setField(QStringLiteral("NOME"), QStringLiteral("mudou"));
        t.post();
    }
    {
        TXTable t(QStringLiteral("VOZ"));
        t.setOrdem(QStringLiteral("CODIGO"), false);
        t.open();
        QStringList nomes;
        for (; !t.eof(); t.next())
            nomes << t.field(QStringLiteral("NOME")).asString();
        EXPECT_EQ(nomes, (QStringList{QStringLiteral("n3"), QStringLiteral("mudou"), QStringLiteral("n1")}));
        t.first();
        t.setField(QStringLiteral("NOME"), QStringLiteral("descartado"));
        // cancel drops the unposted edit, so remove deletes the current row, code 3, with its old
        // name "n3".
        t.cancel();
        t.remove(); // the row of code 3
        EXPECT_EQ(t.recordCount(), 2);
        EXPECT_THROW(t.field(QStringLiteral("NADA")), VekError);
    }
    TXQuery q(QStringLiteral("SELECT CODIGO, NOME, VOZ FROM VOZ ORDER BY CODIGO"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(QStringLiteral("NOME")).asString(), QStringLiteral("n1"));
    EXPECT_EQ(q.field(QStringLiteral("VOZ")).asBlob(), QByteArray(1, '\x01'));
    q.next();
    EXPECT_EQ(q.field(QStringLiteral("NOME")).asString(), QStringLiteral("mudou"));
    q.next();
    EXPECT_TRUE(q.eof());

    // A post writes all its rows or none, and takes part in an open transaction.
    {
        TXTable t(QStringLiteral("VOZ"));
        t.open();
        t.append();
        t.setField(QStringLiteral("CODIGO"), 10);
        t.append();
        t.setField(QStringLiteral("CODIGO"), 1); // taken
        EXPECT_THROW(t.post(), VekError);
    }
    {
        Transaction externa;
        TXTable t(QStringLiteral("VOZ"));
        t.open();
        t.append();
        t.setField(QStringLiteral("CODIGO"), 11);
        t.post();
    }
    TXQuery conta(QStringLiteral("SELECT COUNT(*) FROM VOZ"));
    conta.open();
    // A count of 2 (codes 1 and 2) means the valid code 10 was not kept when its companion row
    // collided, and code 11 went away with the transaction that ended without a commit.
    EXPECT_EQ(conta.field(0).asInteger(), 2);

    TXTable nada(QStringLiteral("NAO_EXISTE"));
    EXPECT_THROW(nada.open(), VekError);
    // The constructor itself refuses a name that is not a name, before any open.
    EXPECT_THROW(TXTable(QStringLiteral("VOZ; DROP TABLE VOZ")), VekError);
}

VEK_NOS_DOIS_MOTORES(EsquemaTest);

} // namespace
