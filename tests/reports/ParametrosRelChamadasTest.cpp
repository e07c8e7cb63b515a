/*
 * Tests MontaSQLRelatorio, which turns report options and a context into a WHERE condition, an
 * ORDER BY clause, the values bound to its placeholders, and the complete SQL text. Helpers build
 * a fixed context and default options that a lambda may adjust. mensagemDe captures the VekError
 * message. The plain tests compare exact SQL fragments and bound values. The database fixture
 * writes eight calls, runs the built SQL with its values bound, and compares the sorted CODIGO
 * lists. For fields that do not convert, the test checks the messages collected by
 * ScriptedMessages.
 */
#include "BancoTeste.h"
#include "ChamadasTeste.h"
#include "core/db/XQuery.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "reports/ParametrosRelChamadas.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace {

// "Today" is Wednesday 11/12/2024: the week runs from Monday 09/12 to Sunday 15/12.
const QDate Hoje(2024, 12, 11);

// Every test starts from this context; tests that need another user or day copy it and change
// single fields.
TContextoRelChamadas contexto()
{
    TContextoRelChamadas c;
    c.Hoje = Hoje;
    // Extension 6 comes back as the bound value of the "own calls" placeholders, and the
    // department filter below also uses 6.
    c.RamalUsuario = 6;
    // Resolves typed text to an extension number: "61" gives 4096, numbers below 744 give
    // themselves ("5" gives 5), and anything else gives 0xFFFF ("9999" or "abc"). The cases show
    // that both 4096 and 0xFFFF make an extension search go through NUMERO instead of RAMAL.
    c.RamalFisico = [](const QString& t) -> quint16 {
        if (t == "61")
            return 4096;   // a group
        bool ok = false;
        const int n = t.toInt(&ok);
        return ok && n < 744 ? quint16(n) : quint16(0xFFFF);
    };
    // The filter returns its text starting with a blank and its own placeholder values. The
    // builder is expected to wrap the text as " AND ( ... )". The EXPECT checks that the
    // department name reaches the filter unchanged.
    c.FiltroDepartamento = [](const QString& nome, QString& texto, QVariantMap& valores) {
        texto = QStringLiteral(" (RAMAL = :dep0) OR (RAMALA = :dep1)");
        valores = {{":dep0", 6}, {":dep1", 6}};
        EXPECT_EQ(nome, QStringLiteral("Vendas"));
    };
    return c;
}

// An empty function leaves a default-constructed TOpcoesRelChamadas untouched.
TOpcoesRelChamadas opcoes(const std::function<void(TOpcoesRelChamadas&)>& ajusta = {})
{
    TOpcoesRelChamadas o;
    if (ajusta)
        ajusta(o);
    return o;
}

// Returns the VekError message if building fails, and an empty string if it succeeds. Exceptions
// of other types propagate to the test.
QString mensagemDe(const TOpcoesRelChamadas& o, const TContextoRelChamadas& c = contexto())
{
    try {
        MontaSQLRelatorio(o, c);
    } catch (const VekError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(MontaSQLRelatorio, OsPadroesDoMesAtualDaoACondicaoEAOrdem)
{
    // With the defaults, every type and category is selected, the period is the current month and
    // the order is descending. Today (11/12/2024) therefore binds 01/12 and 31/12. "(1 = 1)" holds
    // the place of the filters that stay empty.
    const TSqlRelChamadas s = MontaSQLRelatorio(opcoes(), contexto());
    EXPECT_EQ(s.Condicao,
              " ( ( TIPO = 1 AND CATEGORIA = 1) OR ( TIPO = 1 AND CATEGORIA = 2) OR ( TIPO = 1 AND CATEGORIA = 3) OR"
              " ( TIPO = 1 AND CATEGORIA = 0) OR ( TIPO = 1 AND CATEGORIA = 5) OR ( TIPO = 1 AND CATEGORIA = 4) OR"
              " TIPO = 2 OR TIPO = 0 OR TIPO = 4 OR TIPO = 3)  AND  (1 = 1) AND DATA >= :rc_de AND DATA <= :rc_ate");
    EXPECT_EQ(s.Valores.value(":rc_de").toDate(), QDate(2024, 12, 1));
    EXPECT_EQ(s.Valores.value(":rc_ate").toDate(), QDate(2024, 12, 31));
    EXPECT_EQ(s.Ordem, " ORDER BY DATA DESC,HORA DESC");
    // Ordem starts with its own blank, so the SQL is a plain concatenation with nothing in
    // between.
    EXPECT_EQ(s.SQL, "SELECT * FROM CHAMADAS WHERE " + s.Condicao + s.Ordem);
    // Crescente turns both keys, date and time, to ASC.
    EXPECT_EQ(MontaSQLRelatorio(opcoes([](auto& o) { o.Crescente = true; }), contexto()).Ordem,
              " ORDER BY DATA ASC,HORA ASC");
}

TEST(MontaSQLRelatorio, CadaCampoAcrescentaSuaCondicaoComOValorVinculado)
{
    // Each case changes one field, expects its fragment somewhere in the condition, and checks
    // only the bound values it lists.
    const struct {
        const char* nome;
        std::function<void(TOpcoesRelChamadas&)> ajusta;
        const char* trecho;
        QVariantMap valores;
    } casos[] = {
        {"Linha 1 is trunk 0", [](auto& o) { o.Linha = "1"; }, " AND TRONCO = :rc_linha", {{":rc_linha", 0}}},
        {"Linha 0 is trunk -1", [](auto& o) { o.Linha = "0"; }, " AND TRONCO = :rc_linha", {{":rc_linha", -1}}},
        {"DDD", [](auto& o) { o.DDDTexto = "11"; },
         " AND ((DDD = :rc_ddd AND TIPO = 1) OR (NUMERO LIKE :rc_ddd_numero ESCAPE '!' AND TIPO = 2))",
         {{":rc_ddd", 11}, {":rc_ddd_numero", "11%"}}},
        {"a group number searches the number", [](auto& o) { o.Ramal = "61"; },
         " AND ( NUMERO LIKE :rc_ramal_numero ESCAPE '!')", {{":rc_ramal_numero", "%61%"}}},
        {"an unknown number too", [](auto& o) { o.Ramal = "9999"; }, " AND ( NUMERO LIKE :rc_ramal_numero ESCAPE '!')",
         {{":rc_ramal_numero", "%9999%"}}},
        {"an extension", [](auto& o) { o.Ramal = "5"; }, " AND (RAMAL = :rc_ramal OR RAMALA = :rc_ramala)",
         {{":rc_ramal", 5}, {":rc_ramala", 5}}},
        {"the number, taken literally", [](auto& o) { o.Numero = "5_%"; }, " AND NUMERO LIKE :rc_numero ESCAPE '!'",
         {{":rc_numero", "%5!_!%%"}}},
        {"carrier", [](auto& o) { o.Operadora = "15"; }, " AND NUMERO LIKE :rc_operadora ESCAPE '!'",
         {{":rc_operadora", "015%"}}},
        {"carrier, taken literally", [](auto& o) { o.Operadora = "1%"; }, " AND NUMERO LIKE :rc_operadora ESCAPE '!'",
         {{":rc_operadora", "01!%%"}}},
        {"personal code", [](auto& o) { o.Senha = "7"; }, " AND SENHA = :rc_senha", {{":rc_senha", 7}}},
        {"times", [](auto& o) { o.HoraInicial = "08:00"; o.HoraFinal = "18:30:15"; },
         " AND HORA >= :rc_hora_de AND HORA <= :rc_hora_ate",
         {{":rc_hora_de", QTime(8, 0)}, {":rc_hora_ate", QTime(18, 30, 15)}}},
        {"today", [](auto& o) { o.Periodo = TOpcoesRelChamadas::Dia; }, " AND DATA = :rc_hoje", {{":rc_hoje", Hoje}}},
        {"a range, two blanks after AND", [](auto& o) { o.Periodo = TOpcoesRelChamadas::De; o.DataDe = "01/02/2024"; },
         " AND  DATA >= :rc_de", {{":rc_de", QDate(2024, 2, 1)}}},
        {"own calls", [](auto& o) { o.SomenteUsuario = true; }, " AND (RAMAL = :rc_usuario OR RAMALA = :rc_usuarioa)",
         {{":rc_usuario", 6}, {":rc_usuarioa", 6}}},
        {"department", [](auto& o) { o.Departamento = "Vendas"; }, " AND ( (RAMAL = :dep0) OR (RAMALA = :dep1))",
         {{":dep0", 6}, {":dep1", 6}}},
    };
    // SCOPED_TRACE labels every failure inside the loop with the case name.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TSqlRelChamadas s = MontaSQLRelatorio(opcoes(caso.ajusta), contexto());
        // A substring check, so the fragments of other default filters around it do not matter.
        EXPECT_TRUE(s.Condicao.contains(QString::fromUtf8(caso.trecho))) << s.Condicao.toStdString();
        // Only the keys listed for the case are compared. For example, the DDD case checks :rc_ddd
        // bound to 11 and :rc_ddd_numero bound to "11%". The Numero case "5_%" is bound as
        // "%5!_!%%", with '!' escaping the wildcards.
        for (auto it = caso.valores.cbegin(); it != caso.valores.cend(); ++it)
            EXPECT_EQ(s.Valores.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST(MontaSQLRelatorio, TiposEDepartamentoNosCasosDeBorda)
{
    // No type box at all: no type part; types 5 and 6 come too.
    const TSqlRelChamadas nenhum = MontaSQLRelatorio(opcoes([](auto& o) {
        // When all five type boxes are off, the type part disappears entirely rather than becoming
        // an empty OR. The condition then opens directly with the "(1 = 1)" placeholder.
        o.Efetuadas = o.Recebidas = o.Internas = o.Consultas = o.NaoAtendidas = false;
    }), contexto());
    EXPECT_TRUE(nenhum.Condicao.startsWith(" (1 = 1)")) << nenhum.Condicao.toStdString();
    // "Efetuadas" with no category selects no outgoing call.
    const TSqlRelChamadas semCategoria = MontaSQLRelatorio(opcoes([](auto& o) {
        // When every category is off, the outgoing-type clauses drop out and only the four other
        // types remain.
        o.Local = o.DDD = o.DDI = o.Celular = o.ACobrar = o.Outras = false;
    }), contexto());
    EXPECT_TRUE(semCategoria.Condicao.startsWith(" ( TIPO = 2 OR TIPO = 0 OR TIPO = 4 OR TIPO = 3) "));
    // A typed extension or "own calls" leave the department out.
    for (const auto& ajusta : {std::function<void(TOpcoesRelChamadas&)>([](auto& o) { o.Ramal = "5"; }),
                               std::function<void(TOpcoesRelChamadas&)>([](auto& o) { o.SomenteUsuario = true; })}) {
        // The department is set before the adjustment, so each case has both a department and an
        // extension or "own calls" flag.
        const TSqlRelChamadas s = MontaSQLRelatorio(opcoes([&](auto& o) {
            o.Departamento = "Vendas";
            ajusta(o);
        }), contexto());
        EXPECT_FALSE(s.Condicao.contains(":dep0"));
    }
    // The week runs Monday to Sunday, across a month's end.
    TContextoRelChamadas c = contexto();
    // From Sunday 1/12 the week reaches back to Monday 25/11, so the range crosses into November.
    c.Hoje = QDate(2024, 12, 1);   // a Sunday
    const TSqlRelChamadas semana = MontaSQLRelatorio(opcoes([](auto& o) { o.Periodo = TOpcoesRelChamadas::Semana; }), c);
    EXPECT_EQ(semana.Valores.value(":rc_de").toDate(), QDate(2024, 11, 25));
    EXPECT_EQ(semana.Valores.value(":rc_ate").toDate(), QDate(2024, 12, 1));
}

// Each field that does not convert says so, one message after another in
// the fields' order, and only its own condition is left out: the report is
// still made with the rest. A date that is none adds nothing and says nothing.
TEST(MontaSQLRelatorio, CadaCampoQueNaoConverteAvisaEFicaDeFora)
{
    // mensagens lists, in expected order, the field name each message must carry. fora is text
    // that must be absent from the condition.
    const struct {
        const char* nome;
        std::function<void(TOpcoesRelChamadas&)> ajusta;
        QStringList mensagens;
        const char* fora;
    } casos[] = {
        {"personal code", [](auto& o) { o.Senha = "x"; }, {"Senha"}, "SENHA"},
        {"area code with a quote", [](auto& o) { o.DDDTexto = "1'"; }, {"DDD"}, "DDD"},
        {"area code with SQL", [](auto& o) { o.DDDTexto = "1 OR 1=1"; }, {"DDD"}, "DDD"},
        {"first time", [](auto& o) { o.HoraInicial = "25:00"; }, {"HORA(inicial)"}, "HORA"},
        {"last time", [](auto& o) { o.HoraFinal = "x"; }, {"HORA(final)Nome"}, "HORA"},
        {"line", [](auto& o) { o.Linha = "a"; }, {"LINHA"}, "TRONCO"},
        {"three at once",
         [](auto& o) {
             o.Senha = "x";
             o.HoraInicial = "x";
             o.Linha = "a";
         },
         {"Senha", "HORA(inicial)", "LINHA"}, "TRONCO"},
        {"a date that is none", [](auto& o) { o.Periodo = TOpcoesRelChamadas::De; o.DataDe = "01/02/2024"; o.DataAte = "31/02/2024"; },
         {}, "DATA <="},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Collects the texts of the messages raised during the build so the test can compare them
        // afterwards.
        ScriptedMessages caixas;
        const TSqlRelChamadas s = MontaSQLRelatorio(opcoes([&](TOpcoesRelChamadas& o) {
                                                        // A number is set in every case so that at least one
                                                        // condition converts and can be checked to survive.
                                                        o.Numero = "3333";
                                                        caso.ajusta(o);
                                                    }),
                                                    contexto());
        const QStringList mensagens = caixas.texts();
        // This is an ASSERT because the indexed loop below reads both lists at the same position.
        ASSERT_EQ(mensagens.size(), caso.mensagens.size()) << mensagens.join('\n').toStdString();
        for (qsizetype i = 0; i < mensagens.size(); ++i)
            EXPECT_TRUE(mensagens[i].startsWith("Erro na seleção do campo " + caso.mensagens[i] + ".\r\nErro: '"))
                << mensagens[i].toStdString();
        // In the "three at once" case only TRONCO is checked as absent. The invalid date
        // 31/02/2024 yields no message and no "DATA <=" bound.
        EXPECT_FALSE(s.Condicao.contains(QString::fromUtf8(caso.fora))) << s.Condicao.toStdString();
        // The fields that convert keep their conditions.
        EXPECT_TRUE(s.Condicao.contains(" AND NUMERO LIKE :rc_numero")) << s.Condicao.toStdString();
        EXPECT_TRUE(s.SQL.startsWith("SELECT * FROM CHAMADAS WHERE ")) << s.SQL.toStdString();
    }
}

TEST(MontaSQLRelatorio, UsuarioRestritoSoTemAsPropriasChamadasOQueQuerQueLimpe)
{
    TContextoRelChamadas c = contexto();
    c.TodosRamais = false;
    c.RamalUsuario = 9;
    TOpcoesRelChamadas o;
    o.Ramal = "5";
    o.Departamento = "Vendas";
    // The second pass runs after Limpa and shows that clearing the options does not lift the
    // restriction.
    for (int vez = 0; vez < 2; ++vez) {
        const TSqlRelChamadas s = MontaSQLRelatorio(o, c);
        EXPECT_TRUE(s.Condicao.contains(" AND (RAMAL = :rc_usuario OR RAMALA = :rc_usuarioa)"));
        EXPECT_EQ(s.Valores.value(":rc_usuario"), 9);
        EXPECT_FALSE(s.Condicao.contains(":rc_ramal"));
        EXPECT_FALSE(s.Condicao.contains(":dep0"));
        o.Limpa();
    }
    // A restricted user without an extension gets no report at all.
    c.RamalUsuario = 0xFFFF;
    // With no extension of their own (0xFFFF), a restricted user makes the build throw, so the
    // message is not empty.
    EXPECT_FALSE(mensagemDe(o, c).isEmpty());
}

TEST(MontaSQLRelatorio, LimparDeixaSenhaACobrarPeriodoDepartamentoENomes)
{
    // The five fields expected to survive Limpa are set away from their defaults.
    TOpcoesRelChamadas o;
    o.Senha = "7";
    o.ACobrar = false;
    o.Periodo = TOpcoesRelChamadas::Dia;
    o.Departamento = "Vendas";
    o.MostrarNomes = false;
    // Every other text field and flag is also changed, so any of them that Limpa missed would show
    // up as a difference in the condition.
    o.Ramal = o.Numero = o.DDDTexto = o.Linha = o.Operadora = o.HoraInicial = o.HoraFinal = o.DataDe = o.DataAte = "1";
    o.Efetuadas = o.Recebidas = o.Internas = o.Consultas = o.NaoAtendidas = o.Local = o.DDD = o.DDI = false;
    o.Celular = o.Outras = false;
    o.SomenteUsuario = o.Crescente = true;
    o.Limpa();
    TOpcoesRelChamadas esperado;
    esperado.Senha = "7";
    esperado.ACobrar = false;
    esperado.Periodo = TOpcoesRelChamadas::Dia;
    esperado.Departamento = "Vendas";
    esperado.MostrarNomes = false;
    const TContextoRelChamadas c = contexto();
    // The result is compared through the built condition rather than field by field. MostrarNomes
    // does not enter the SQL, so it is checked directly below.
    EXPECT_EQ(MontaSQLRelatorio(o, c).Condicao, MontaSQLRelatorio(esperado, c).Condicao);
    EXPECT_EQ(o.Senha, "7");
    EXPECT_FALSE(o.MostrarNomes);
}

class RelChamadasBanco : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        // If the base setup skipped or failed, no calls are written.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The first value of each call is the CODIGO that the cases expect. Call 5 falls on 30/11,
        // outside the current month, so it appears only when the period reaches November. Call 8
        // carries a number containing "_%".
        GravaChamadas({
            {1, 1, 0, 0, 5, 65535, "33335555", 0, 255, QDate(2024, 12, 11), QTime(9, 0)},
            {2, 1, 1, 4, 6, 65535, "0152133334444", 21, 12, QDate(2024, 12, 10), QTime(10, 0)},
            {3, 2, 5, 0, 5, 65535, "2133613444", 0, 255, QDate(2024, 12, 11), QTime(12, 0)},
            {4, 0, 6, 255, 7, 5, "5", 0, 255, QDate(2024, 12, 2), QTime(11, 0)},
            {5, 3, 6, 1, 9, 65535, "1133335555", 0, 255, QDate(2024, 11, 30), QTime(23, 0)},
            {6, 4, 6, 255, 8, 5, "5", 0, 255, QDate(2024, 12, 8), QTime(8, 0)},
            {7, 5, 6, 255, 5, 65535, "", 0, 255, QDate(2024, 12, 11), QTime(7, 0)},
            {8, 1, 2, 2, 9, 65535, "0015351_%99", 0, 255, QDate(2024, 12, 1), QTime(14, 0)},
        });
    }

    // Builds the SQL, binds its values with Vincula, and collects CODIGO from each row.
    QList<qint32> seleciona(const TOpcoesRelChamadas& o, const TContextoRelChamadas& c = contexto())
    {
        const TSqlRelChamadas s = MontaSQLRelatorio(o, c);
        TXQuery q(s.SQL);
        s.Vincula(q);
        q.open();
        QList<qint32> codigos;
        for (; !q.eof(); q.next())
            codigos << q.field("CODIGO").asInteger();
        // Sorting removes the dependence on the descending date/time order of the query.
        std::sort(codigos.begin(), codigos.end());
        return codigos;
    }
};
VEK_NOS_DOIS_MOTORES(RelChamadasBanco);

TEST_P(RelChamadasBanco, AsCondicoesSelecionamAsLinhasCertas)
{
    // A restricted user on extension 9. Both restricted cases expect call 8 only, whatever
    // extension was typed.
    TContextoRelChamadas restrito = contexto();
    restrito.TodosRamais = false;
    restrito.RamalUsuario = 9;
    const struct {
        const char* nome;
        TOpcoesRelChamadas opcoes;
        QList<qint32> esperado;
        TContextoRelChamadas contexto;
    } casos[] = {
        {"defaults, this month", opcoes(), {1, 2, 3, 4, 6, 8}, contexto()},
        {"this week", opcoes([](auto& o) { o.Periodo = TOpcoesRelChamadas::Semana; }), {1, 2, 3}, contexto()},
        {"no type box: types 5 and 6 too", opcoes([](auto& o) {
             o.Efetuadas = o.Recebidas = o.Internas = o.Consultas = o.NaoAtendidas = false;
             o.Periodo = TOpcoesRelChamadas::De;
             o.DataDe = "01/11/2024";
             o.DataAte = "31/12/2024";
         }),
         {1, 2, 3, 4, 5, 6, 7, 8}, contexto()},
        {"outgoing without a category", opcoes([](auto& o) {
             o.Local = o.DDD = o.DDI = o.Celular = o.ACobrar = o.Outras = false;
         }),
         {3, 4, 6}, contexto()},
        {"extension 5", opcoes([](auto& o) { o.Ramal = "5"; }), {1, 3, 4, 6}, contexto()},
        {"a group searches the number", opcoes([](auto& o) { o.Ramal = "61"; }), {3}, contexto()},
        {"'_%' is literal", opcoes([](auto& o) { o.Numero = "_%"; }), {8}, contexto()},
        {"DDD 21", opcoes([](auto& o) { o.DDDTexto = "21"; }), {2, 3}, contexto()},
        {"Linha 1", opcoes([](auto& o) { o.Linha = "1"; }), {1, 3}, contexto()},
        {"personal code 12", opcoes([](auto& o) { o.Senha = "12"; }), {2}, contexto()},
        {"10:00 to 12:00", opcoes([](auto& o) { o.HoraInicial = "10:00"; o.HoraFinal = "12:00"; }), {2, 3, 4},
         contexto()},
        {"carrier 15", opcoes([](auto& o) { o.Operadora = "15"; }), {2}, contexto()},
        {"own calls", opcoes([](auto& o) { o.SomenteUsuario = true; }), {2}, contexto()},
        {"department", opcoes([](auto& o) { o.Departamento = "Vendas"; }), {2}, contexto()},
        {"restricted user typing another extension", opcoes([](auto& o) { o.Ramal = "5"; }), {8}, restrito},
        {"restricted user after Limpar", opcoes([](auto& o) { o.Limpa(); }), {8}, restrito},
    };
    // Every case reruns the query on the same eight calls, so the cases do not affect each other.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(seleciona(caso.opcoes, caso.contexto), caso.esperado);
    }
}
