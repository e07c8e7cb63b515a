/*
 * Tests how call-list settings turn into a row filter, using six calls with codes 1 to 6 that
 * SetUp stores around a fixed Wednesday. Each case changes a default TRConfChamadas,
 * MontaFiltroChamadas builds the SQL text and its bound values, and codigos runs them and returns
 * the codes of the rows selected. Other tests cover a week that crosses the year, counting with
 * the live record's settings, and the department filter and department lookup.
 */
#include "ChamadasTeste.h"
#include "calls/Chamadas.h"
#include "calls/FiltroChamadas.h"
#include "calls/ListaChamadas.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include <functional>

// Named: its helpers share a compilation unit with other tests.
namespace filtro_chamadas {

class FiltroChamadas : public ChamadasParam {
protected:
    void SetUp() override
    {
        ChamadasParam::SetUp();
        // A skipped or failed base SetUp means there is no usable database, so nothing is stored.
        if (IsSkipped() || HasFatalFailure())
            return;
        // With today fixed on Wednesday 15 May, the default week runs from Monday 13 to Sunday 19
        // May. That week holds calls 1, 2 and 6 and leaves out call 3 on Sunday the 12th.
        agora = QDateTime(QDate(2024, 5, 15), QTime(12, 0)); // a Wednesday
        auto em = [](int d, int m) { return QDateTime(QDate(2024, m, d), QTime(10, 0)); };
        grava(chamada(TipoEfetuada, QStringLiteral("1"), em(15, 5), 60, 10));        // 1 today
        grava(chamada(TipoRecebida, QStringLiteral("2"), em(13, 5), 60, 12));        // 2 Monday
        TChamada interna = chamada(TipoInterna, QStringLiteral("3"), em(12, 5), 60, 12); // 3 last Sunday
        // With RamalA set to 10, call 3 matches extension 10 on its other side, so "ramal nos dois
        // lados" selects calls 1 and 3.
        interna.RamalA = 10;
        grava(interna);
        TChamada consulta = chamada(TipoConsulta, QStringLiteral("4"), em(1, 5), 60, 11); // 4 this month
        // Logical number 2001 is set on RamalLog for call 4 and on RamalALog for call 6, so a
        // filter on 2001 selects both calls through either column.
        consulta.RamalLog = QStringLiteral("2001");
        grava(consulta);
        grava(chamada(TipoNaoAtendida, QStringLiteral("5"), em(30, 4), 60, 11));     // 5 last month
        TChamada voz = chamada(TipoVoiceMail, QStringLiteral("6"), em(19, 5), 60, 13); // 6 next Sunday
        voz.RamalALog = QStringLiteral("2001");
        grava(voz);
    }

    // Runs the filter and also checks that no non-integer value is written into the SQL text, so
    // strings reach the query only as bound values. Integers are skipped because their digits can
    // show up elsewhere in the text by chance.
    QList<int> seleciona(const TRConfChamadas& f)
    {
        QString texto;
        QVariantMap valores;
        MontaFiltroChamadas(f, texto, valores);
        for (const QVariant& v : valores) {
            if (v.typeId() != QMetaType::Int) {
                EXPECT_FALSE(texto.contains(v.toString())) << texto.toStdString();
            }
        }
        return codigos(texto, valores);
    }
};

// An empty ajusta leaves the default settings untouched.
struct Caso {
    const char* nome;
    std::function<void(TRConfChamadas&)> ajusta;
    QList<int> esperado;
};

TEST_P(FiltroChamadas, SelecionaAsLinhasDoFiltro)
{
    auto nenhumTipo = [](TRConfChamadas& f) {
        f.ExibirSaintes = f.ExibirEntrantes = f.ExibirInternas = false;
        f.ExibirConsultas = f.ExibirNaoAtendidas = f.ExibirVoiceMail = false;
    };
    const Caso casos[] = {
        {"padrao: semana de segunda a domingo", {}, {1, 2, 6}},
        {"hoje", [](TRConfChamadas& f) { f.ExibirPeriodo = 0; }, {1}},
        {"mes", [](TRConfChamadas& f) { f.ExibirPeriodo = 2; }, {1, 2, 3, 4, 6}},
        {"de-ate", [](TRConfChamadas& f) {
             // Dates are in dd/MM/yyyy form, and the end date covers its whole day. Call 3 at
             // 10:00 on 12 May is selected along with call 4 on 1 May, while call 5 on 30 April is
             // not.
             f.ExibirPeriodo = 3;
             f.PeriodoDe = QStringLiteral("01/05/2024");
             f.PeriodoAte = QStringLiteral("12/05/2024");
         }, {3, 4}},
        {"so de", [](TRConfChamadas& f) { f.ExibirPeriodo = 3; f.PeriodoDe = QStringLiteral("13/05/2024"); }, {1, 2, 6}},
        {"datas invalidas nao filtram", [](TRConfChamadas& f) {
             // An impossible date and a word both give no date condition, so every row is
             // selected.
             f.ExibirPeriodo = 3;
             f.PeriodoDe = QStringLiteral("31/02/2024");
             f.PeriodoAte = QStringLiteral("amanhã");
         }, {1, 2, 3, 4, 5, 6}},
        {"nenhum tipo e periodo 4", [&](TRConfChamadas& f) { nenhumTipo(f); f.ExibirPeriodo = 4; }, {1, 2, 3, 4, 5, 6}},
        {"efetuadas e recebidas", [&](TRConfChamadas& f) {
             nenhumTipo(f);
             f.ExibirSaintes = f.ExibirEntrantes = true;
             f.ExibirPeriodo = 4;
         }, {1, 2}},
        {"voice mail", [&](TRConfChamadas& f) { nenhumTipo(f); f.ExibirVoiceMail = true; f.ExibirPeriodo = 4; }, {6}},
        {"ramal nos dois lados", [](TRConfChamadas& f) {
             // ExibirRamal filters only when ExibirSomenteRamal is set; the next case shows the
             // same extension with it off selecting everything.
             f.ExibirPeriodo = 4;
             f.ExibirSomenteRamal = true;
             f.ExibirRamal = 10;
         }, {1, 3}},
        {"ramal desligado nao filtra", [](TRConfChamadas& f) { f.ExibirPeriodo = 4; f.ExibirRamal = 10; }, {1, 2, 3, 4, 5, 6}},
        {"ramal logico", [](TRConfChamadas& f) {
             f.ExibirPeriodo = 4;
             f.ExibirSomenteRamal = true;
             f.ExibirRamalLogico = QStringLiteral("2001");
         }, {4, 6}},
        {"ramal logico com SQL", [](TRConfChamadas& f) {
             f.ExibirPeriodo = 4;
             f.ExibirSomenteRamal = true;
             // The quoted text is matched as a plain value, which no row holds, so nothing is
             // selected.
             f.ExibirRamalLogico = QStringLiteral("' OR 1=1 --");
         }, {}},
        {"ramal marcado e vazio nao filtra", [](TRConfChamadas& f) {
             f.ExibirPeriodo = 4;
             f.ExibirSomenteRamal = true;
         }, {1, 2, 3, 4, 5, 6}},
        // A user held to his own extension who has none sees no call, not
        // every call; a logical number left in the filter does not widen it.
        {"preso ao ramal proprio sem ramal", [](TRConfChamadas& f) {
             // Without an extension, a user held to his own extension gets an empty result rather
             // than the unfiltered one.
             f.ExibirPeriodo = 4;
             f.ExibirSomenteRamal = true;
             f.SomenteRamalProprio = true;
         }, {}},
        {"preso ao ramal proprio sem ramal, com logico", [](TRConfChamadas& f) {
             f.ExibirPeriodo = 4;
             f.ExibirSomenteRamal = true;
             f.SomenteRamalProprio = true;
             f.ExibirRamalLogico = QStringLiteral("2001");
         }, {}},
        {"preso ao ramal proprio", [](TRConfChamadas& f) {
             f.ExibirPeriodo = 4;
             f.ExibirSomenteRamal = true;
             f.SomenteRamalProprio = true;
             // Once an extension is set, the logical number does not widen the result: only 1 and
             // 3, not 4 and 6.
             f.ExibirRamal = 10;
             f.ExibirRamalLogico = QStringLiteral("2001");
         }, {1, 3}},
        {"exemplo: efetuadas e recebidas do ramal 12 hoje", [&](TRConfChamadas& f) {
             // Extension 12 has calls 2 and 3, but both fall before today, so the result is empty.
             nenhumTipo(f);
             f.ExibirSaintes = f.ExibirEntrantes = true;
             f.ExibirSomenteRamal = true;
             f.ExibirRamal = 12;
             f.ExibirPeriodo = 0;
         }, {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TRConfChamadas f;
        if (k.ajusta)
            k.ajusta(f);
        EXPECT_EQ(seleciona(f), k.esperado);
    }
}

TEST_P(FiltroChamadas, SemanaQueCruzaOMesEOAno)
{
    // The rows are recreated on 29 Dec, 30 Dec, 5 Jan and 6 Jan; only the middle two fall in the
    // week.
    agora = QDateTime(QDate(2025, 1, 1), QTime(8, 0)); // a Wednesday: week of 30/12 to 05/01
    TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
    for (const QDate& d : {QDate(2024, 12, 29), QDate(2024, 12, 30), QDate(2025, 1, 5), QDate(2025, 1, 6)})
        grava(chamada(TipoRecebida, QStringLiteral("1"), QDateTime(d, QTime(9, 0))));
    TRConfChamadas f;
    // Codes are taken by position because deleting rows does not reset the codes, so the new rows
    // do not start at 1.
    const QList<int> todos = codigos();
    EXPECT_EQ(seleciona(f), (QList<int>{todos[1], todos[2]}));
}

TEST_P(FiltroChamadas, ContaComOFiltroDoVek)
{
    (*vek)->ConfChamadas.ExibirPeriodo = 2;
    (*vek)->ConfChamadas.ExibirInternas = false;
    // The count is preset to -1, so a run that never writes it cannot pass. The month with
    // internal calls hidden leaves calls 1, 2, 4 and 6.
    ContadorChamadas = -1;
    ASSERT_TRUE(ContaChamadas());
    EXPECT_EQ(ContadorChamadas, 4);
}

TEST_P(FiltroChamadas, Departamento)
{
    {
        TAtualizaEsquema e(QStringLiteral("TESTE_DEPARTAMENTOS"));
        e.criaTabela(QStringLiteral("DEPARTAMENTOS"), QStringLiteral("CODIGO INTEGER PRIMARY KEY, NOME VARCHAR(40)"));
        e.criaTabela(QStringLiteral("RAMAIS_DEPTO"),
                     QStringLiteral("CODIGO INTEGER PRIMARY KEY, RAMAL INTEGER, COD_DEP INTEGER"));
        e.conclui();
    }
    TXQuery(QStringLiteral("INSERT INTO DEPARTAMENTOS VALUES (1, 'Vendas')")).exec();
    TXQuery(QStringLiteral("INSERT INTO DEPARTAMENTOS VALUES (2, 'Vazio')")).exec();
    TXQuery(QStringLiteral("INSERT INTO RAMAIS_DEPTO VALUES (1, 10, 1)")).exec();
    TXQuery(QStringLiteral("INSERT INTO RAMAIS_DEPTO VALUES (2, 13, 1)")).exec();
    TXQuery(QStringLiteral("INSERT INTO RAMAIS_DEPTO VALUES (3, 13, 2)")).exec();
    // Deleting row 3 leaves department 2 with no extension, and extension 13 only in department 1.
    TXQuery(QStringLiteral("DELETE FROM RAMAIS_DEPTO WHERE CODIGO = 3")).exec();

    // The department condition comes without WHERE, so it is wrapped here before codigos runs it.
    auto seleciona = [](const QString& nome, qint32 codigo) {
        QString texto;
        QVariantMap valores;
        MontaFiltroDepartamento(nome, codigo, texto, valores);
        return codigos(QStringLiteral("WHERE (") + texto + QStringLiteral(")"), valores);
    };
    // Vendas holds extensions 10 and 13, which selects call 1 (Ramal 10), call 3 (RamalA 10) and
    // call 6 (Ramal 13). The department can be given by name or by code.
    EXPECT_EQ(seleciona(QStringLiteral("Vendas"), -1), (QList<int>{1, 3, 6}));
    EXPECT_EQ(seleciona(QString(), 1), (QList<int>{1, 3, 6}));
    // A department with no extensions, or a name that matches none, adds no restriction.
    EXPECT_EQ(seleciona(QStringLiteral("Vazio"), -1), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(seleciona(QStringLiteral("' OR 1=1 --"), -1), (QList<int>{1, 2, 3, 4, 5, 6}));

    // Returns the department code of an extension, or -1 when the extension is in no department.
    EXPECT_EQ(PegaDepartamentoRamal(13), 1);
    EXPECT_EQ(PegaDepartamentoRamal(12), -1);
}

VEK_NOS_DOIS_MOTORES(FiltroChamadas);

} // namespace
