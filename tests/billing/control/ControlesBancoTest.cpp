/*
 * Checks call control against a real database on each engine the fixture runs. Rules are written
 * to CONTROLES and past calls to CHAMADAS, then ControlaChamada is asked about a live call made by
 * AmbienteControle, whose fake link records the extension of each cut frame. Other tests cover
 * loading and ordering rules in the global ListaControles, the filter text MontaFiltroControle
 * builds, the department registry with its error texts, and the rule editor's save. SetUp creates
 * the tables and hooks Qt's message handler, so messages of the "vek.controles" category land in
 * the fixture's list; TearDown puts the old handler back.
 */
#include "AmbienteControle.h"
#include "BancoTeste.h"
#include "billing/CadastroControles.h"
#include "billing/ControlaChamada.h"
#include "billing/Departamentos.h"
#include "billing/ListaControles.h"
#include "core/db/Transaction.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"
#include "calls/Chamadas.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Points at the running fixture's message list between SetUp and TearDown; while it is null the
// handler keeps nothing.
QStringList* rastro = nullptr;
void GuardaRastro(QtMsgType, const QMessageLogContext& ctx, const QString& texto)
{
    // Only messages whose category is exactly "vek.controles" are kept. Every other message is
    // dropped here rather than passed to the replaced handler, so the list holds just the control
    // trace.
    if (rastro && ctx.category && QByteArray(ctx.category) == "vek.controles")
        rastro->append(texto);
}

class ControlesBancoTest : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        // A skipped engine or a failed base setup leaves the tables and the message handler alone.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The stored-call and control tables must exist before any test inserts rows or drops one
        // of them.
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        AtualizaTabelasControles();
        // The list pointer is set before the handler goes in, so no control message is lost
        // between the two steps.
        rastro = &mensagens;
        anteriorHandler = qInstallMessageHandler(GuardaRastro);
    }
    void TearDown() override
    {
        // This is the reverse order of SetUp. Installing a null previous handler puts Qt's default
        // handler back.
        qInstallMessageHandler(anteriorHandler);
        rastro = nullptr;
        BancoParam::TearDown();
    }

    // A stored call of extension `ramal`.
    void Armazenada(quint8 tipo, quint16 ramal, const QDate& data, qint64 duracao, double custo, quint8 categoria = 0)
    {
        // Every stored call has trunk 0, RAMALA 65535, the same number and a 9:00 start; only
        // type, category, extension, day, length and cost vary. CODIGO comes from ++codigo, so
        // each test's rows are numbered 1, 2, 3 and so on.
        TXQuery q(QStringLiteral("INSERT INTO CHAMADAS (CODIGO, TIPO, CATEGORIA, TRONCO, RAMAL, RAMALA, NUMERO, DATA, "
                                 "HORA, DURACAO, CUSTO) VALUES (:c, :t, :cat, 0, :r, 65535, '33334444', :d, :h, :dur, "
                                 ":custo)"));
        q.bind("c", ++codigo).bind("t", tipo).bind("cat", categoria).bind("r", ramal).bind("d", data);
        q.bind("h", QTime(9, 0)).bind("dur", duracao).bind("custo", custo);
        q.exec();
    }
    // A rule written to CONTROLES and read back as the rules editor leaves it.
    void Grava(const QString& colunas, const QString& valores)
    {
        // The transaction is needed because NovoCodigo throws without one, as
        // CarregaAtualizaECodigos checks. The code taken and the row are committed together.
        Transaction t;
        const int c = ListaControles->NovoCodigo();
        // colunas and valores are pasted into the SQL as given, so the two lists must match in
        // count and order. The three day flags are always ticked.
        TXQuery q(QStringLiteral("INSERT INTO CONTROLES (CODIGO, SEG_SEXTA, SABADO, DOMINGO, %1) VALUES (:c, TRUE, "
                                 "TRUE, TRUE, %2)")
                      .arg(colunas, valores));
        q.bind("c", c);
        q.exec();
        t.commit();
        // The rule is read back only after the commit, so the list sees the stored row.
        ListaControles->AtualizaControle(c);
    }

    QStringList mensagens;
    QtMessageHandler anteriorHandler = nullptr;
    int codigo = 0;
    const QDate hoje = QDate(2024, 12, 11);
};
VEK_NOS_DOIS_MOTORES(ControlesBancoTest);

} // namespace

// The rule allows extension 20 three calls a day. Two of its calls stored today do not pass the
// limit, and yesterday's call and extension 21's call are not counted. A third call stored today
// makes the very next check of the same live call send the cut. The check returns 0 both times
// because the rule reaches the call.
TEST_P(ControlesBancoTest, QuantidadeDoDiaCortaNaPrimeiraVerificacao)
{
    AmbienteControle a;
    ListaControles = std::make_unique<TListaControles>();
    Grava("RAMAL, TODAS, QUANTIDADE, DIARIO", "20, TRUE, 3, TRUE");
    Armazenada(TipoEfetuada, 20, hoje, 60, 0);
    Armazenada(TipoEfetuada, 20, hoje, 60, 0);
    Armazenada(TipoEfetuada, 20, hoje.addDays(-1), 60, 0);   // yesterday: not counted
    Armazenada(TipoEfetuada, 21, hoje, 60, 0);               // another extension
    TChamada& ch = a.Chamada(TipoEfetuada, 20, a.agora, "33334444");
    EXPECT_EQ(ControlaChamada(ch, *ListaControles), 0);
    EXPECT_TRUE(a.enviados.empty());
    Armazenada(TipoEfetuada, 20, hoje, 60, 0);
    EXPECT_EQ(ControlaChamada(ch, *ListaControles), 0);
    EXPECT_EQ(a.enviados, std::vector<quint16>{20});
}

// DUR_MENSAL 00:30:00 is 1800 s. The counted calls are 600 s outgoing plus 600 s received, which
// is 1200 s. The live call at 600 s brings this to 1800, which is at the limit, so nothing is
// sent. One more second makes 1801 and the cut goes. Summing the internal or last-month 6000 s
// would cut at once.
TEST_P(ControlesBancoTest, DuracaoECustoDoPeriodo)
{
    AmbienteControle a;
    ListaControles = std::make_unique<TListaControles>();
    // 30 min a month, received calls counted too.
    Grava("RAMAL, TODAS, RECEBIDAS, MENSAL, DUR_MENSAL", "20, TRUE, TRUE, TRUE, '00:30:00'");
    Armazenada(TipoEfetuada, 20, QDate(2024, 12, 1), 600, 0);
    Armazenada(TipoRecebida, 20, QDate(2024, 12, 5), 600, 0);
    Armazenada(TipoInterna, 20, QDate(2024, 12, 5), 6000, 0);   // internal: not counted
    Armazenada(TipoEfetuada, 20, QDate(2024, 11, 30), 6000, 0); // last month
    TChamada& ch = a.Chamada(TipoEfetuada, 20, a.agora, "33334444");
    a.agora = a.agora.addSecs(600);
    ControlaChamada(ch, *ListaControles);
    EXPECT_TRUE(a.enviados.empty());
    a.agora = a.agora.addSecs(1);
    ControlaChamada(ch, *ListaControles);
    EXPECT_EQ(a.enviados.size(), 1u);

    // A period cost: the stored sum plus the live call's cost.
    AmbienteControle b;
    ListaControles = std::make_unique<TListaControles>();
    // With SEMANAL, the CUSTO_MENSAL limit of 5 is taken over the week.
    Grava("RAMAL, TODAS, SEMANAL, CUSTO_MENSAL", "30, TRUE, TRUE, 5");
    Armazenada(TipoEfetuada, 30, QDate(2024, 12, 9), 60, 2.5);    // Monday of the week
    Armazenada(TipoEfetuada, 30, QDate(2024, 12, 8), 60, 100);    // the Sunday before
    TChamada& c2 = b.Chamada(TipoEfetuada, 30, b.agora, "33334444");
    // Only the Monday's 2.5 counts. The Sunday before, at 100, lies outside the week, or this
    // check would already cut.
    ControlaChamada(c2, *ListaControles);
    EXPECT_TRUE(b.enviados.empty());
    // 2.5 + 2.6 = 5.1, which passes 5, so the week runs through this Sunday.
    Armazenada(TipoEfetuada, 30, QDate(2024, 12, 15), 60, 2.6);   // Sunday of the week
    ControlaChamada(c2, *ListaControles);
    EXPECT_EQ(b.enviados.size(), 1u);
}

// Extension 40 belongs to department 7 through RAMAIS_DEPTO, while 41 belongs to none. The rule
// does not reach 41, so the check returns -1. For 40, its one stored call today meets QUANTIDADE 1
// and the cut goes.
TEST_P(ControlesBancoTest, RegraDeDepartamento)
{
    AmbienteControle a;
    ListaControles = std::make_unique<TListaControles>();
    TXQuery(QStringLiteral("INSERT INTO DEPARTAMENTOS (CODIGO, NOME) VALUES (7, 'Vendas')")).exec();
    TXQuery(QStringLiteral("INSERT INTO RAMAIS_DEPTO (CODIGO, RAMAL, COD_DEP) VALUES (1, 40, 7)")).exec();
    Grava("DEPARTAMENTO, TODAS, DIARIO, QUANTIDADE", "7, TRUE, TRUE, 1");
    Armazenada(TipoEfetuada, 40, hoje, 60, 0);
    TChamada& fora = a.Chamada(TipoEfetuada, 41, a.agora, "33334444");
    TChamada& dentro = a.Chamada(TipoEfetuada, 40, a.agora, "33334444");
    EXPECT_EQ(ControlaChamada(fora, *ListaControles), -1);
    EXPECT_EQ(ControlaChamada(dentro, *ListaControles), 0);
    EXPECT_EQ(a.enviados, std::vector<quint16>{40});
}

TEST_P(ControlesBancoTest, FalhaDaSomaERastreadaSemCorte)
{
    AmbienteControle a;
    ListaControles = std::make_unique<TListaControles>();
    Grava("RAMAL, TODAS, DIARIO, QUANTIDADE", "20, TRUE, TRUE, 1");
    // Without CHAMADAS the stored sum fails. The check then returns -1, sends nothing and writes
    // one trace message naming the extension.
    TXQuery(QStringLiteral("DROP TABLE CHAMADAS")).exec();
    TChamada& ch = a.Chamada(TipoEfetuada, 20, a.agora, "33334444");
    EXPECT_EQ(ControlaChamada(ch, *ListaControles), -1);
    EXPECT_TRUE(a.enviados.empty());
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("ramal 20")) << mensagens[0].toStdString();
}

TEST_P(ControlesBancoTest, CarregaAtualizaECodigos)
{
    ListaControles = std::make_unique<TListaControles>();
    Grava("RAMAL, BLOQUEAR", "20, TRUE");
    Grava("LIBERAR, RAMAL", "TRUE, 21");
    Grava("TODOS", "TRUE");
    CarregaControles();
    ASSERT_EQ(ListaControles->Count(), 3);
    EXPECT_EQ(ListaControles->PegaControle(0)->RAMAL, 21);   // release: 51
    EXPECT_EQ(ListaControles->PegaControle(1)->RAMAL, 20);   // block: 21
    EXPECT_TRUE(ListaControles->PegaControle(2)->TODOS);
    EXPECT_EQ(ListaControles->PegaControle(2)->TRONCO, 255); // NULL columns: none
    EXPECT_EQ(ListaControles->PegaControle(2)->SENHA, 65535);
    EXPECT_EQ(ListaControles->PegaControle(2)->DEPARTAMENTO, -1);
    EXPECT_EQ(ListaControles->PegaControle(2)->CATEGORIA, -1);

    // A deleted row leaves the list; codes are never taken twice.
    const int codigo = ListaControles->PegaControle(1)->CODIGO;
    TXQuery q(QStringLiteral("DELETE FROM CONTROLES WHERE CODIGO = :c"));
    q.bind("c", codigo);
    q.exec();
    // AtualizaControle with the code of a row gone from the table takes the rule out of the list.
    ListaControles->AtualizaControle(codigo);
    EXPECT_EQ(ListaControles->Count(), 2);
    EXPECT_THROW(ListaControles->NovoCodigo(), VekError) << "needs the insert's transaction";
    Transaction t;
    // Three codes were already taken. With one row deleted the next code is still above 3, so a
    // deleted code is not reused.
    EXPECT_GT(ListaControles->NovoCodigo(), 3);
}

// This runs without a database. The WHERE text gets placeholders :fct0, :fct1 and so on, numbered
// in the order the conditions appear, and valores is filled with their values.
TEST(MontaFiltroControleTest, TextoEValores)
{
    TControle r = RegraVazia();
    r.RAMAL = 20;
    r.CATEGORIA = 1;
    r.DIARIO = true;
    QString texto;
    QVariantMap valores;
    MontaFiltroControle(r, QDate(2024, 12, 13), texto, valores);
    EXPECT_EQ(texto, " (1=1) AND RAMAL = :fct0 AND (TIPO = 1 AND CATEGORIA = :fct1) AND DATA = :fct2");
    EXPECT_EQ(valores.value(":fct0").toInt(), 20);
    EXPECT_EQ(valores.value(":fct2").toDate(), QDate(2024, 12, 13));

    // With RECEBIDAS and INTERNAS set, the type test becomes an OR of the outgoing condition, TIPO
    // = 2 and TIPO = 0. The number condition shifts the day's placeholder from :fct2 to :fct3.
    r.RECEBIDAS = r.INTERNAS = true;
    r.NUMERO = "5%";
    MontaFiltroControle(r, QDate(2024, 12, 13), texto, valores);
    EXPECT_EQ(texto, " (1=1) AND RAMAL = :fct0 AND ((TIPO = 1 AND CATEGORIA = :fct1 AND NUMERO LIKE :fct2 ESCAPE '!') "
                     "OR TIPO = 2 OR TIPO = 0) AND DATA = :fct3");
    // The typed "5%" is matched as contained text: its '%' is escaped with '!' and the whole value
    // is wrapped in '%'.
    EXPECT_EQ(valores.value(":fct2").toString(), "%5!%%");
}

TEST_P(ControlesBancoTest, Departamentos)
{
    const qint32 vendas = IncluiDepartamento("Vendas");
    // Names are compared trimmed and without case, so " VENDAS " clashes with "Vendas".
    EXPECT_THROW(IncluiDepartamento(" VENDAS "), VekError);
    // A name left blank is taken as typed, once.
    const qint32 semNome = IncluiDepartamento("   ");
    // The empty name is refused while the blank one exists.
    EXPECT_THROW(IncluiDepartamento(""), VekError);
    ApagaDepartamento(semNome);
    const qint32 acoes = IncluiDepartamento("Ações");
    EXPECT_THROW(IncluiDepartamento("AÇÕES"), VekError) << "accented capitals too";
    // A name wider than the column is never cut: SQLite keeps it whole,
    // PostgreSQL refuses it with its own message and nothing is written.
    const QString longo = QStringLiteral("Departamento de Atendimento ao Cliente Corporativo");
    ASSERT_GT(longo.size(), 40);
    if (motor() == MotorBanco::SQLite) {
        const qint32 c = IncluiDepartamento(longo);
        const auto lista = Departamentos();
        EXPECT_TRUE(std::any_of(lista.begin(), lista.end(),
                                [&](const TDepartamento& d) { return d.Codigo == c && d.Nome == longo; }));
        ApagaDepartamento(c);
    } else {
        EXPECT_THROW(IncluiDepartamento(longo), VekError);
    }
    // The two left are Vendas and Ações, since the blank and long names were removed.
    EXPECT_EQ(Departamentos().size(), 2u);

    IncluiRamalDepartamento(vendas, 25);
    try {
        IncluiRamalDepartamento(vendas, 25);
        ADD_FAILURE() << "twice in one department";
    } catch (const VekError& e) {
        EXPECT_EQ(e.message(), "Já existe este ramal cadastrado neste departamento!");
    }
    // The same extension may sit in another department.
    IncluiRamalDepartamento(acoes, 25);
    IncluiRamalDepartamento(vendas, 26);
    ASSERT_EQ(RamaisDepartamento(vendas).size(), 2u);
    EXPECT_EQ(PegaDepartamentoRamal(25), vendas) << "the first row decides";

    Grava("DEPARTAMENTO, BLOQUEAR", QString::number(vendas) + ", TRUE");
    // Counts the rules whose DEPARTAMENTO is this department.
    EXPECT_EQ(RegrasDoDepartamento(vendas), 1);
    // Deleting vendas also deletes its extension rows, so extension 25 now resolves to Ações.
    ApagaDepartamento(vendas);
    EXPECT_TRUE(RamaisDepartamento(vendas).empty());
    ASSERT_EQ(Departamentos().size(), 1u);
    EXPECT_EQ(Departamentos()[0].Nome, "Ações");
    EXPECT_EQ(PegaDepartamentoRamal(25), acoes);
    ApagaRamalDepartamento(RamaisDepartamento(acoes)[0].Codigo);
    EXPECT_EQ(PegaDepartamentoRamal(25), -1);
}

// A failing step of the department work is told by its own text in front of
// the database's message, and leaves the tables as they were.
TEST_P(ControlesBancoTest, DepartamentosFalhaComOTextoDoPasso)
{
    // Each case gives the step's name, the table dropped before it, the step itself, and the text
    // its VekError must begin with.
    const struct {
        const char* passo;
        const char* tabela;   // dropped before the step
        std::function<void(qint32)> faz;
        const char* texto;
    } casos[] = {
        {"department name check", "DEPARTAMENTOS", [](qint32) { IncluiDepartamento("Compras"); },
         "Erro ao filtrar nome do departamento repetido em departamento.\r\nErro: "},
        {"extension check", "RAMAIS_DEPTO", [](qint32 d) { IncluiRamalDepartamento(d, 25); },
         "Erro ao filtrar ramal repetido em departamento.\r\nErro: "},
        {"extensions of a department deleted", "RAMAIS_DEPTO", [](qint32 d) { ApagaDepartamento(d); },
         "Erro ao apagar os ramais do departamento.\r\nErro: "},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.passo);
        // Brings back the table the previous case dropped, so each case starts with every table
        // present.
        AtualizaTabelasControles();
        // ++n keeps each name distinct, so the duplicate-name check never refuses a name on its
        // own account.
        const qint32 vendas = IncluiDepartamento(QStringLiteral("Vendas %1").arg(++n));
        TXQuery(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(c.tabela))).exec();
        try {
            c.faz(vendas);
            ADD_FAILURE() << "no failure";
        } catch (const VekError& e) {
            const QString texto = QString::fromUtf8(c.texto);
            // The database's message must follow the step's text, so the whole message must be
            // longer than that text.
            EXPECT_TRUE(e.message().startsWith(texto) && e.message().size() > texto.size()) << e.message().toStdString();
        }
        // When RAMAIS_DEPTO was the dropped table, the department row must still be there after
        // the failure.
        if (QLatin1String(c.tabela) == QLatin1String("RAMAIS_DEPTO")) {
            TXQuery q(QStringLiteral("SELECT COUNT(*) FROM DEPARTAMENTOS WHERE CODIGO = :c"));
            q.bind("c", vendas);
            q.open();
            EXPECT_EQ(q.field(0).asInteger(), 1);
        }
    }
}

// When its extensions cannot be deleted the department stays too: a row left
// behind would keep extension 25 in a department that is gone, ahead of the
// one it still belongs to.
TEST_P(ControlesBancoTest, DepartamentoFicaQuandoSeusRamaisNaoSaem)
{
    if (motor() != MotorBanco::SQLite)
        GTEST_SKIP() << "the refusing trigger is written for SQLite";
    const qint32 vendas = IncluiDepartamento("Vendas");
    const qint32 compras = IncluiDepartamento("Compras");
    IncluiRamalDepartamento(vendas, 25);
    IncluiRamalDepartamento(compras, 25);
    // The trigger aborts every delete from RAMAIS_DEPTO.
    TXQuery(QStringLiteral("CREATE TRIGGER PRENDE_RAMAIS BEFORE DELETE ON RAMAIS_DEPTO "
                           "BEGIN SELECT RAISE(ABORT, 'preso'); END"))
        .exec();
    EXPECT_THROW(ApagaDepartamento(vendas), VekError);
    // Both departments remain, and extension 25 still resolves to vendas through its first row.
    EXPECT_EQ(Departamentos().size(), 2u);
    EXPECT_EQ(PegaDepartamentoRamal(25), vendas);
}

// The rule editor writes every field as it reads it back, takes a new code in
// the insert, and its save reaches the running list: the next check cuts.
TEST_P(ControlesBancoTest, EditorGravaRegraQueValeNaProximaVerificacao)
{
    AmbienteControle a;
    ListaControles = std::make_unique<TListaControles>();
    TControle r = RegraVazia();
    r.DESCRICAO = "Bloqueio do 20";
    r.RAMAL = 20;
    r.TODAS = true;
    r.BLOQUEAR = true;
    r.SEG_SEXTA = r.SABADO = r.DOMINGO = true;
    r.HORA_INI = QTime(0, 0, 1);
    r.HORA_FIM = QTime(23, 59, 59);
    r.DUR_LIGACAO = QTime(0, 5);
    r.CUSTO_MENSAL = 12.5;
    r.CATEGORIA = 2;
    r.DATA_INI = QDate(2024, 1, 1);
    // GravaControle writes the new code back into r.
    GravaControle(r);
    ASSERT_GT(r.CODIGO, 0);
    ListaControles->AtualizaControle(r.CODIGO);
    ASSERT_EQ(ListaControles->Count(), 1);
    const TControle& lido = *ListaControles->LocalizaControle(r.CODIGO);
    EXPECT_EQ(lido.DESCRICAO, "Bloqueio do 20");
    EXPECT_EQ(lido.RAMAL, 20);
    // Scope fields never set read back as the none values.
    EXPECT_EQ(lido.TRONCO, 255);
    EXPECT_EQ(lido.SENHA, 65535);
    EXPECT_EQ(lido.DEPARTAMENTO, -1);
    EXPECT_EQ(lido.CATEGORIA, 2);
    EXPECT_EQ(lido.DUR_LIGACAO, QTime(0, 5));
    EXPECT_DOUBLE_EQ(lido.CUSTO_MENSAL, 12.5);
    EXPECT_EQ(lido.DATA_INI, QDate(2024, 1, 1));
    EXPECT_FALSE(lido.DATA_FIM.isValid());
    EXPECT_EQ(lido.Prioridade, r.Prioridade);

    TControle outra = RegraVazia();
    GravaControle(outra);
    EXPECT_GT(outra.CODIGO, r.CODIGO);

    // Changed, the row is replaced, not added.
    r.CATEGORIA = -1;
    // Clearing category and hours leaves a TODAS block that reaches extension 20's outgoing call.
    r.HORA_INI = r.HORA_FIM = QTime();
    GravaControle(r);
    ListaControles->AtualizaControle(r.CODIGO);
    TChamada& ch = a.Chamada(TipoEfetuada, 20, a.agora, "33334444");
    // Read again from the table, the changed rule cuts at once.
    EXPECT_EQ(ControlaChamada(ch, *ListaControles), 0);
    EXPECT_EQ(a.enviados, std::vector<quint16>{20});

    ApagaControle(r.CODIGO);
    ListaControles->AtualizaControle(r.CODIGO);
    EXPECT_EQ(ListaControles->LocalizaControle(r.CODIGO), nullptr);
}
