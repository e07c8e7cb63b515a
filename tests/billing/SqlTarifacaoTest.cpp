/*
 * Checks the SQL that MontaSqlTarifacao builds for the billing list against fixed call rows. SetUp
 * pins the clock to Wednesday 11/12/2024 15:00 and inserts nine rows, and Seleciona runs the built
 * Select with its bound values and returns the CODIGO column. The tests compare the codes each
 * filter selects, and check that a value that fails to convert is reported once and dropped while
 * the rest of the filter still applies. They also check ordering and CalculaCustoTotal, and that
 * FiltroComDatas turns today, week or month into explicit dates that select the same rows on a
 * later day and survive a text round trip.
 */
#include "BancoTeste.h"
#include "billing/FiltroTarifacao.h"
#include "billing/SqlTarifacao.h"
#include "calls/Chamadas.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>

namespace {

// One CHAMADAS row as SetUp binds it. Costs are distinct powers of two, and row 5 costs 0, so a
// total names the rows it covers: 255 is rows 1-4 and 6-9.
struct LinhaChamada {
    qint32 codigo;
    // 1 is outgoing; row 5, the only 2, is the incoming call that even the empty filter leaves
    // out.
    int tipo;
    // Category codes as the case names use them: 0 local, 1 long distance, 3 mobile, 4 collect.
    int categoria;
    int tronco;
    int ramal;
    // 65535 on every row but row 4, whose 5 here is what puts it in the extension-5 case.
    int ramalA;
    const char* numero;
    int ddd;
    int senha;
    QDate data;
    QTime hora;
    double custo;
};

// "Today" is Wednesday 11/12/2024: the week runs from Monday 09/12 to Sunday 15/12.
const LinhaChamada Linhas[] = {
    {1, 1, 0, 0, 5, 65535, "33335555", 0, 255, QDate(2024, 12, 11), QTime(9, 0), 1},
    {2, 1, 1, 4, 6, 65535, "0152133334444", 21, 12, QDate(2024, 12, 10), QTime(10, 0), 2},
    {3, 1, 3, 1, 5, 65535, "991234567", 0, 255, QDate(2024, 12, 2), QTime(11, 0), 4},
    {4, 1, 4, 2, 7, 5, "9033335555", 0, 255, QDate(2024, 11, 30), QTime(23, 0), 8},
    {5, 2, 5, 0, 5, 65535, "2133334444", 0, 255, QDate(2024, 12, 11), QTime(12, 0), 0},
    {6, 1, 2, 0, 8, 65535, "0015351_%99", 0, 255, QDate(2024, 12, 11), QTime(14, 0), 16},
    {7, 1, 5, 0, 5, 65535, "0800123", 0, 255, QDate(2024, 12, 11), QTime(8, 0), 32},
    {8, 1, 1, 0, 9, 65535, "0412199998888", 21, 255, QDate(2024, 12, 9), QTime(7, 0), 64},
    {9, 1, 2, 0, 9, 65535, "00153519999", 0, 255, QDate(2024, 11, 1), QTime(7, 0), 128},
};

// Extension converter handed to MontaSqlTarifacao. "5" gives 5 and any other text gives -1, which
// the "unknown extension" case shows adds no condition. "x" throws VekError, which the builder
// must report as one message instead of letting it escape.
int RamalDeTeste(const QString& texto)
{
    if (texto == "x")
        throw VekError(QStringLiteral("'x' não é um número"));
    return texto == "5" ? 5 : -1;
}

// A filter with what `ajusta` sets.
TRConfTarifacao FiltroAjustado(void (*ajusta)(TRConfTarifacao&))
{
    // Non-capturing lambdas convert to the function pointer, so each case's filter can be built
    // inline as a const aggregate member.
    TRConfTarifacao f;
    ajusta(f);
    return f;
}

} // namespace

class SqlTarifacaoTest : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        // Returns early when the base skipped this run or failed, leaving no clock or rows set.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Pins "now" for every relative filter: the week of 11/12/2024 is 09/12-15/12 and the
        // month is 01/12-31/12.
        Clock::setSource([] { return QDateTime(QDate(2024, 12, 11), QTime(15, 0)); });
        AtualizaTabelaChamadas();
        // One prepared INSERT is reused for all rows, with every placeholder rebound before each
        // exec. OPERADORA is 0, DURACAO 60, TARIFA -1 and SUB_SISTEMA 2 on every row.
        TXQuery q(QStringLiteral("INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,USUARIO,"
                                 "OPERADORA,DDD,NUMERO,DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ,"
                                 "SUB_SISTEMA) VALUES (:c,:t,:cat,'x',:tr,:r,:ra,65535,0,:ddd,:n,'',:s,:d,:h,60,"
                                 "-1,:custo,FALSE,2)"));
        for (const LinhaChamada& l : Linhas) {
            q.bind("c", l.codigo).bind("t", l.tipo).bind("cat", l.categoria).bind("tr", l.tronco);
            q.bind("r", l.ramal).bind("ra", l.ramalA).bind("ddd", l.ddd).bind("n", QString::fromLatin1(l.numero));
            q.bind("s", l.senha).bind("d", l.data).bind("h", l.hora).bind("custo", l.custo);
            q.exec();
        }
    }
    void TearDown() override
    {
        // Clears the pinned clock so later tests do not inherit 11/12/2024.
        Clock::setSource({});
        BancoParam::TearDown();
    }

    // The codes the billing list selects, in its order.
    QList<qint32> Seleciona(const TRConfTarifacao& filtro)
    {
        // The built SQL and its values are separate: Vincula must bind sql's values into the query
        // made from sql.Select before open.
        const TSqlTarifacao sql = MontaSqlTarifacao(filtro, RamalDeTeste);
        TXQuery q(sql.Select);
        sql.Vincula(q);
        q.open();
        QList<qint32> codigos;
        // Codes are collected in the order the query returns them, which OrdemETotal depends on.
        for (; !q.eof(); q.next())
            codigos << q.field("CODIGO").asInteger();
        return codigos;
    }
    QList<qint32> SelecionaOrdenado(const TRConfTarifacao& filtro)
    {
        QList<qint32> codigos = Seleciona(filtro);
        // Sorted so the cases compare sets, independent of the list order.
        std::sort(codigos.begin(), codigos.end());
        return codigos;
    }
};
VEK_NOS_DOIS_MOTORES(SqlTarifacaoTest);

TEST_P(SqlTarifacaoTest, FiltrosSelecionamAsLinhasCertas)
{
    // Collects messages over the whole loop; none are expected because every value here converts.
    ScriptedMessages mensagens;
    const auto filtro = FiltroAjustado;
    const struct {
        const char* nome;
        TRConfTarifacao filtro;
        QList<qint32> esperado;
    } casos[] = {
        {"nothing: every outgoing call", {}, {1, 2, 3, 4, 6, 7, 8, 9}},
        {"today", filtro([](TRConfTarifacao& f) { f.DiaAtual = true; }), {1, 6, 7}},
        {"this week, Monday to Sunday", filtro([](TRConfTarifacao& f) { f.SemanaAtual = true; }), {1, 2, 6, 7, 8}},
        {"this month", filtro([](TRConfTarifacao& f) { f.MesAtual = true; }), {1, 2, 3, 6, 7, 8}},
        {"date range", filtro([](TRConfTarifacao& f) {
             // 01/12-05/12 holds only row 3 (02/12); row 4 (30/11) and row 1 (11/12) fall outside.
             f.Periodo = true;
             f.TarifacaoDe = "01/12/2024";
             f.TarifacaoAte = "05/12/2024";
         }),
         {3}},
        {"an invalid date is left out", filtro([](TRConfTarifacao& f) {
             f.Periodo = true;
             f.TarifacaoDe = "01/12/2024";
             // 31/02 is not a date, so only the lower bound applies: every outgoing call from
             // 01/12 on.
             f.TarifacaoAte = "31/02/2024";
         }),
         {1, 2, 3, 6, 7, 8}},
        {"local and long distance", filtro([](TRConfTarifacao& f) { f.TarifacaoLocal = f.TarifacaoDDD = true; }),
         {1, 2, 8}},
        {"mobile and collect", filtro([](TRConfTarifacao& f) { f.TarifacaoCelular = f.TarifacaoCobrar = true; }),
         {3, 4}},
        {"categories and this week", filtro([](TRConfTarifacao& f) {
             // Categories and period are combined: local plus long distance gives 1, 2 and 8, and
             // all three fall in this week.
             f.TarifacaoLocal = f.TarifacaoDDD = true;
             f.SemanaAtual = true;
         }),
         {1, 2, 8}},
        {"extension on either side", filtro([](TRConfTarifacao& f) { f.TarifacaoRamal = "5"; }), {1, 3, 4, 7}},
        {"unknown extension: no condition", filtro([](TRConfTarifacao& f) { f.TarifacaoRamal = "77"; }),
         {1, 2, 3, 4, 6, 7, 8, 9}},
        {"number", filtro([](TRConfTarifacao& f) { f.TarifacaoNumero = "0152"; }), {2}},
        {"number with wildcards taken literally", filtro([](TRConfTarifacao& f) { f.TarifacaoNumero = "0015351_%"; }),
         {6}},
        {"carrier code", filtro([](TRConfTarifacao& f) { f.TarifacaoOperadora = "41"; }), {8}},
        {"area code of outgoing calls", filtro([](TRConfTarifacao& f) { f.TarifacaoeDDD = "21"; }), {2, 8}},
        {"account code", filtro([](TRConfTarifacao& f) { f.TarifacaoSenha = "12"; }), {2}},
        {"hours", filtro([](TRConfTarifacao& f) {
             // The start may omit seconds. The end is inclusive, so row 3 at 11:00 is in and row 1
             // at 09:00 is out.
             f.TarifacaoInicial = "09:30";
             f.TarifacaoFinal = "11:00:00";
         }),
         {2, 3}},
        {"line 5 is trunk 4", filtro([](TRConfTarifacao& f) { f.TarifacaoLinha = "5"; }), {2}},
        {"a quote in a value is data", filtro([](TRConfTarifacao& f) {
             // Must be bound as a value: no number matches it, and the count after the loop shows
             // all eight outgoing rows are still there.
             f.TarifacaoNumero = "'; DELETE FROM CHAMADAS; --";
         }),
         {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SelecionaOrdenado(c.filtro), c.esperado) << c.nome;
    // An empty list means no field failed conversion in any case, the quote case included.
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join("|").toStdString();
    EXPECT_EQ(SelecionaOrdenado({}).size(), 8) << "nothing deleted";
}

TEST_P(SqlTarifacaoTest, TextoQueNaoConverteEAvisadoEFicaDeFora)
{
    const struct {
        const char* campo;
        void (*ajusta)(TRConfTarifacao&);
    } casos[] = {
        {"RAMAL", [](TRConfTarifacao& f) { f.TarifacaoRamal = "x"; }},
        {"OPERADORA", [](TRConfTarifacao& f) { f.TarifacaoOperadora = "4%"; }},
        {"DDD", [](TRConfTarifacao& f) { f.TarifacaoeDDD = "21 OR 1=1"; }},
        {"Senha", [](TRConfTarifacao& f) { f.TarifacaoSenha = "abc"; }},
        {"HORA(inicial)", [](TRConfTarifacao& f) { f.TarifacaoInicial = "25:00"; }},
        {"HORA(final)Nome", [](TRConfTarifacao& f) { f.TarifacaoFinal = "noite"; }},
        {"LINHA", [](TRConfTarifacao& f) { f.TarifacaoLinha = "5'"; }},
    };
    // Each value fails to convert for its field. Only that condition is omitted, so DiaAtual still
    // narrows the selection to rows 1, 6 and 7.
    for (const auto& c : casos) {
        // Scoped to one case, so the count of 1 belongs to that case's field alone.
        ScriptedMessages mensagens;
        TRConfTarifacao f;
        f.DiaAtual = true;
        c.ajusta(f);
        EXPECT_EQ(SelecionaOrdenado(f), (QList<qint32>{1, 6, 7})) << c.campo;
        ASSERT_EQ(mensagens.texts().size(), 1) << c.campo;
        EXPECT_TRUE(mensagens.last().startsWith(QString::fromUtf8("Erro na seleção do campo ") + c.campo
                                                + ".\r\nErro: "))
            << mensagens.last().toStdString();
    }
}

TEST_P(SqlTarifacaoTest, OrdemETotal)
{
    TRConfTarifacao f;
    f.SemanaAtual = true;
    // The default order is newest first by date then time: 6 (11/12 14:00), 1 (09:00), 7 (08:00),
    // 2 (10/12), 8 (09/12).
    EXPECT_EQ(Seleciona(f), (QList<qint32>{6, 1, 7, 2, 8})) << "newest first";
    f.OrdemCrescente = true;
    EXPECT_EQ(Seleciona(f), (QList<qint32>{8, 2, 7, 1, 6}));

    const TSqlTarifacao semana = MontaSqlTarifacao(f, RamalDeTeste);
    // Built from the ascending filter; the order does not change the sum 1+2+16+32+64 = 115.
    EXPECT_DOUBLE_EQ(CalculaCustoTotal(semana.Where, semana.Valores), 1 + 2 + 16 + 32 + 64);
    const TSqlTarifacao todas = MontaSqlTarifacao({}, RamalDeTeste);
    // 255 covers every outgoing row. Row 5 costs 0, so this total alone does not show it was
    // excluded.
    EXPECT_DOUBLE_EQ(CalculaCustoTotal(todas.Where, todas.Valores), 255);
    TRConfTarifacao nenhuma;
    // 33335555 and 9033335555 end in 5555 yet nothing matches, so the number condition matches
    // from the start of the number.
    nenhuma.TarifacaoNumero = "5555";
    const TSqlTarifacao vazio = MontaSqlTarifacao(nenhuma, RamalDeTeste);
    EXPECT_DOUBLE_EQ(CalculaCustoTotal(vazio.Where, vazio.Valores), 0) << "no rows: 0, not NULL";

    // With the database closed, the total is 0 and no exception leaves CalculaCustoTotal.
    FechaBanco();
    EXPECT_DOUBLE_EQ(CalculaCustoTotal(todas.Where, todas.Valores), 0) << "database closed";
}

// A recalculation repeated another day must price the calls it was pricing:
// the filter with its current day, week or month fixed as dates selects, weeks
// later, what the original selected on its day; it also survives being kept
// as text.
TEST_P(SqlTarifacaoTest, FiltroComDatasSelecionaOMesmoEmOutroDia)
{
    // Collects messages for all cases; none are expected.
    ScriptedMessages mensagens;
    const auto filtro = FiltroAjustado;
    const struct {
        const char* nome;
        TRConfTarifacao filtro;
        const char* de;
        const char* ate;
    } casos[] = {
        {"today", filtro([](TRConfTarifacao& f) { f.DiaAtual = true; }), "11/12/2024", "11/12/2024"},
        {"this week", filtro([](TRConfTarifacao& f) { f.SemanaAtual = true; }), "09/12/2024", "15/12/2024"},
        {"this month", filtro([](TRConfTarifacao& f) { f.MesAtual = true; }), "01/12/2024", "31/12/2024"},
        {"this month and this week: what both hold", filtro([](TRConfTarifacao& f) { f.MesAtual = f.SemanaAtual = true; }),
         "09/12/2024", "15/12/2024"},
        {"this month within a range", filtro([](TRConfTarifacao& f) {
             // Month and range are intersected: 01/12-31/12 with 20/11-10/12 gives 01/12-10/12.
             f.MesAtual = f.Periodo = true;
             f.TarifacaoDe = "20/11/2024";
             f.TarifacaoAte = "10/12/2024";
         }),
         "01/12/2024", "10/12/2024"},
        {"a range stays as typed", filtro([](TRConfTarifacao& f) {
             // A range with an invalid end is copied as typed; selection later ignores the bad
             // bound, as in the first test.
             f.Periodo = true;
             f.TarifacaoDe = "01/12/2024";
             f.TarifacaoAte = "31/02/2024";
         }),
         "01/12/2024", "31/02/2024"},
        {"no period", filtro([](TRConfTarifacao& f) { f.TarifacaoLocal = f.TarifacaoDDD = true; }), "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QList<qint32> noDia = SelecionaOrdenado(c.filtro);
        // Resolves the relative flags against 11/12/2024. The result carries explicit De and Ate
        // strings and no relative flag.
        const TRConfTarifacao fixo = FiltroComDatas(c.filtro, Clock::today());
        EXPECT_FALSE(fixo.DiaAtual || fixo.SemanaAtual || fixo.MesAtual);
        EXPECT_EQ(fixo.TarifacaoDe, c.de);
        EXPECT_EQ(fixo.TarifacaoAte, c.ate);
        // Resolving an already resolved filter on another day changes nothing, since no relative
        // flag is left.
        EXPECT_EQ(FiltroComDatas(fixo, QDate(2025, 3, 3)), fixo) << "fixed once for good";
        // The round trip through text must give an equal filter, so every field set here has to be
        // written and read back.
        const std::optional<TRConfTarifacao> guardado = FiltroTarifacaoDoTexto(TextoFiltroTarifacao(fixo));
        ASSERT_TRUE(guardado);
        EXPECT_EQ(*guardado, fixo);
        // Moves "now" to 20/01/2025, where a relative filter would pick other rows; the stored
        // filter must still return noDia.
        Clock::setSource([] { return QDateTime(QDate(2025, 1, 20), QTime(8, 0)); });
        EXPECT_EQ(SelecionaOrdenado(*guardado), noDia);
        // Restores 11/12/2024 before the next case computes its noDia.
        Clock::setSource([] { return QDateTime(QDate(2024, 12, 11), QTime(15, 0)); });
    }
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join("|").toStdString();
    // Empty, malformed or non-filter text yields no value rather than a default filter.
    for (const char* danificado : {"", "{", "[1,2]", "nada"})
        EXPECT_FALSE(FiltroTarifacaoDoTexto(QString::fromUtf8(danificado))) << danificado;
}
