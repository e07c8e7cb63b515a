/*
 * Tests the contact and attendance reports at two levels. First, MontaSQLRelContatos is checked as
 * plain text: for each set of options, a fixed "today" and a reader, it checks the WHERE text, the
 * bound values and the ORDER BY it returns. Then the RelatoriosContatos fixture fills a database
 * with four contacts, four attendances and two field titles. Each report function renders a
 * TSqlRelContatos built by consulta to PDF or CSV, and the tests search the extracted text.
 * Visibility runs through every test: user 5 owns contact 2, user 9 owns contact 3, and contacts 1
 * and 4 are shared.
 */
#include "BancoTeste.h"
#include "ChamadasTeste.h"
#include "contactlist/Contatos.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"
#include "reports/ExportaRelatorio.h"
#include "reports/RelatoriosContatos.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <functional>

namespace {

// "Today" is Wednesday 01/01/2025: its week runs from Monday 30/12/2024 to Sunday 05/01/2025.
const QDate HojeContatos(2025, 1, 1);
// Passed to every export so that the printed date and time never depend on the clock.
const QDateTime ImpressaoContatos(QDate(2025, 1, 1), QTime(10, 0));

// The first member is true only for codes zero and up, so -1 builds the reader the tests call
// "nobody logged on". The third member is the right over private contacts that the " (1 = 0)" case
// turns off.
TLeitorAgenda leitor(qint32 codigo, bool particulares = true)
{
    return {codigo >= 0, codigo, particulares};
}

// User 5 by default owns contact 2 in the fixture but not contact 3, so the database tests can
// tell the user's own private contacts from another user's.
TContextoRelContatos contextoContatos(qint32 usuario = 5, bool particulares = true)
{
    return {HojeContatos, leitor(usuario, particulares)};
}

// Starts from default-built options and lets a lambda change only the fields a case needs. With an
// empty function the defaults stand, and the first test shows they add no filter at all.
TOpcoesRelContatos opcoesContatos(const std::function<void(TOpcoesRelContatos&)>& ajusta = {})
{
    TOpcoesRelContatos o;
    if (ajusta)
        ajusta(o);
    return o;
}

// Always uses user 5's context. It returns the VekError message, or an empty string when building
// succeeds, so a case can check both a message prefix and the lack of an error. Other exception
// types propagate.
QString erroDe(const TOpcoesRelContatos& o, const QString& tipo)
{
    try {
        MontaSQLRelContatos(o, contextoContatos(), tipo);
    } catch (const VekError& e) {
        return e.message();
    }
    return {};
}

// The expected text for shared contacts. The COALESCE counts a NULL TIPO_CONTATO as shared, which
// is why contact 4, which sets none, is listed even with nobody logged on.
const QString Compartilhados = QStringLiteral("COALESCE(TIPO_CONTATO, FALSE) = FALSE");

} // namespace

// The expected strings are compared blank for blank, so any spacing change in the builder breaks
// them. Attendance reports wrap the contact visibility in a COD_CONTATO subquery, while contact
// lists put it straight into the condition.
TEST(MontaSQLRelContatos, SemCondicoesOsAtendimentosVemDosContatosQueOLeitorVe)
{
    // Nobody logged on: no private contact, whoever owns it.
    const TSqlRelContatos a = MontaSQLRelContatos(opcoesContatos(), contextoContatos(-1), "Atendimentos");
    // With no reader and no options, the attendance part is the neutral " ( 1 = 1 )" and nothing
    // is bound. The visibility keeps only the shared test, with no owner placeholder.
    EXPECT_EQ(a.Condicao, " ( 1 = 1 ) AND COD_CONTATO IN( SELECT CODIGO FROM CONTATOS WHERE  (" + Compartilhados + " )) ");
    EXPECT_EQ(a.Ordem, "");
    // The attendance SQL names its columns and appends only the condition; the empty Ordem adds
    // nothing.
    EXPECT_EQ(a.SQL, "SELECT CODIGO,DESCRICAO,TITULO,ATENDEDOR,DATA,HORA,CAMPO1,CAMPO2,CAMPO3,COD_CONTATO FROM "
                     "ATENDIMENTOS WHERE " + a.Condicao);

    // A logged-on user with the right over private contacts: the own ones too.
    const TSqlRelContatos c = MontaSQLRelContatos(opcoesContatos(), contextoContatos(5), "Agenda");
    // The owner code is bound as :rct0 rather than written into the text; placeholders are
    // numbered from 0 in the order they appear.
    EXPECT_EQ(c.Condicao, " (USUARIO_DONO = :rct0 OR " + Compartilhados + " )");
    EXPECT_EQ(c.Valores.value(":rct0"), 5);
    EXPECT_EQ(c.Ordem, " ORDER BY NOME");
    EXPECT_EQ(c.SQL, "SELECT * FROM CONTATOS WHERE " + c.Condicao + c.Ordem);

    // "Somente particulares": the own ones only; nobody's without the right.
    auto particulares = opcoesContatos([](auto& o) { o.SomenteParticulares = true; });
    // SomenteParticulares turns the OR into an AND with TIPO_CONTATO = TRUE, so the shared
    // contacts drop out.
    EXPECT_EQ(MontaSQLRelContatos(particulares, contextoContatos(5), "Fones").Condicao,
              " (USUARIO_DONO = :rct0 AND TIPO_CONTATO = TRUE )");
    // Without the right, the whole condition becomes " (1 = 0)", which matches no row even for the
    // owner.
    EXPECT_EQ(MontaSQLRelContatos(particulares, contextoContatos(5, false), "Fones").Condicao, " (1 = 0)");
}

// Each case checks one fragment of the condition and only some bound values, so the parts it does
// not name may change freely. Text fields are bound twice, as typed and in capitals: for example,
// "joão d'a_" becomes "%joão d'a!_%", with the underscore escaped by '!' and wrapped in %. The
// capital form "%JOãO D'A!_%" leaves "ã" as it is, so only a–z are raised. The apostrophe passes
// through binding unchanged.
TEST(MontaSQLRelContatos, CadaCampoDoContatoAcrescentaSuaCondicaoComOValorVinculado)
{
    // The cases also show other forms. The code is bound as the integer 12. Phones use a prefix
    // match such as "3333%" over five columns, while CNPJ and home page use "%…%". State and field
    // 4 use equality instead of LIKE. The person kind is written as a literal 0 or 1 with nothing
    // bound. With CampoFiltro -1 the typed text is ignored, and the condition starts directly with
    // visibility.
    const struct {
        const char* nome;
        std::function<void(TOpcoesRelContatos&)> ajusta;
        // A substring of Condicao, not the whole text. In the area-code case it shows the five DDD
        // alternatives in their own brackets, so their ORs do not mix with the AND before the
        // city.
        const char* trecho;
        // Only the keys listed here are compared; placeholders that are not listed are not
        // checked.
        QVariantMap valores;
    } casos[] = {
        {"name, as typed and a-z in capitals", [](auto& o) { o.Filtro = "joão d'a_"; },
         " (NOME LIKE :rct0 ESCAPE '!' OR UPPER(NOME) LIKE :rct1 ESCAPE '!') AND",
         {{":rct0", "%joão d'a!_%"}, {":rct1", "%JOãO D'A!_%"}}},
        {"code", [](auto& o) { o.CampoFiltro = TOpcoesRelContatos::Codigo; o.Filtro = "12"; }, " CODIGO = :rct0 AND",
         {{":rct0", 12}}},
        {"phone", [](auto& o) { o.CampoFiltro = TOpcoesRelContatos::Telefone; o.Filtro = "3333"; },
         " (TEL_PRINCIPAL LIKE :rct0 ESCAPE '!' OR TEL_COMERCIAL LIKE :rct1 ESCAPE '!' OR TEL_RESIDENCIAL LIKE :rct2"
         " ESCAPE '!' OR TEL_FAX LIKE :rct3 ESCAPE '!' OR TEL_CELULAR LIKE :rct4 ESCAPE '!')",
         {{":rct0", "3333%"}, {":rct4", "3333%"}}},
        {"taxpayer number", [](auto& o) { o.CampoFiltro = TOpcoesRelContatos::CpfCnpj; o.Filtro = "123"; },
         " (CNPJ LIKE :rct0 ESCAPE '!' OR UPPER(CNPJ) LIKE :rct1 ESCAPE '!')", {{":rct0", "%123%"}}},
        {"home page", [](auto& o) { o.CampoFiltro = TOpcoesRelContatos::HomePage; o.Filtro = "x"; },
         " (PAG_WEB LIKE :rct0 ESCAPE '!' OR UPPER(PAG_WEB) LIKE :rct1 ESCAPE '!')", {{":rct1", "%X%"}}},
        {"no field chosen", [](auto& o) { o.CampoFiltro = -1; o.Filtro = "x"; }, " (USUARIO_DONO = :rct0 OR", {{":rct0", 5}}},
        {"the area code alternatives stay grouped before the city",
         [](auto& o) { o.DDD = "11"; o.Cidade = "Santos"; },
         " ( DDD_PRINCIPAL = :rct0 OR DDD_CELULAR = :rct1 OR DDD_FAX = :rct2 OR DDD_RESIDENCIAL = :rct3 OR"
         " DDD_COMERCIAL = :rct4) AND (CIDADE LIKE :rct5 ESCAPE '!' OR UPPER(CIDADE) LIKE :rct6 ESCAPE '!') AND",
         {{":rct0", "11"}, {":rct4", "11"}, {":rct6", "%SANTOS%"}}},
        {"state and field 4", [](auto& o) { o.Estado = "sp"; o.Campo4 = "Vip"; },
         " (ESTADO = :rct0 OR UPPER(ESTADO) = :rct1) AND (DESC_CONTATO = :rct2 OR UPPER(DESC_CONTATO) = :rct3)",
         {{":rct0", "sp"}, {":rct1", "SP"}, {":rct3", "VIP"}}},
        {"a person", [](auto& o) { o.Pessoa = "Física"; }, " AND (TIPO_PESSOA = 0 )", {}},
        {"a company", [](auto& o) { o.Pessoa = "Jurídica"; }, " AND (TIPO_PESSOA = 1 )", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TSqlRelContatos s = MontaSQLRelContatos(opcoesContatos(caso.ajusta), contextoContatos(), "Agenda");
        // fromUtf8 is needed because the fragments hold non-ASCII text such as "joão".
        EXPECT_TRUE(s.Condicao.contains(QString::fromUtf8(caso.trecho))) << s.Condicao.toStdString();
        for (auto it = caso.valores.cbegin(); it != caso.valores.cend(); ++it)
            EXPECT_EQ(s.Valores.value(it.key()), it.value()) << it.key().toStdString();
    }
}

// Runs with no reader so the visibility subquery is always the same, and only the attendance part
// before it is compared.
TEST(MontaSQLRelContatos, CondicoesDoAtendimentoEPeriodos)
{
    // The periods are worked from HojeContatos. Dia binds 01/01/2025 itself. Semana goes from
    // Monday 30/12/2024 to Sunday 05/01/2025, across the year. Mes goes from 01/01 to 31/01. Typed
    // ranges are parsed as dd/MM/yyyy, and an hour such as "1230" becomes 12:30. A period needs
    // both dates; with only DataDe the part stays " ( 1 = 1 )".
    const struct {
        const char* nome;
        std::function<void(TOpcoesRelContatos&)> ajusta;
        const char* condicao;   // the attendance part, before " AND COD_CONTATO IN("
        QVariantMap valores;
    } casos[] = {
        {"subject, code, attendant and fields",
         [](auto& o) { o.Campo6 = "venda"; o.CodigoAtendimento = "7"; o.Campo5 = "ana"; o.Campo1 = "a"; o.Campo3 = "c"; },
         " (TITULO LIKE :rct0 ESCAPE '!' OR UPPER(TITULO) LIKE :rct1 ESCAPE '!') AND CODIGO = :rct2 AND"
         " (ATENDEDOR = :rct3 OR UPPER(ATENDEDOR) = :rct4) AND (CAMPO1 = :rct5 OR UPPER(CAMPO1) = :rct6) AND"
         " (CAMPO3 = :rct7 OR UPPER(CAMPO3) = :rct8)",
         {{":rct2", 7}, {":rct4", "ANA"}, {":rct8", "C"}}},
        {"today", [](auto& o) { o.Periodo = TOpcoesRelContatos::Dia; }, " (DATA = :rct0)", {{":rct0", HojeContatos}}},
        {"the week across the year", [](auto& o) { o.Periodo = TOpcoesRelContatos::Semana; },
         " (DATA >= :rct0 AND DATA <= :rct1)", {{":rct0", QDate(2024, 12, 30)}, {":rct1", QDate(2025, 1, 5)}}},
        {"the month", [](auto& o) { o.Periodo = TOpcoesRelContatos::Mes; }, " (DATA >= :rct0 AND DATA <= :rct1)",
         {{":rct0", QDate(2025, 1, 1)}, {":rct1", QDate(2025, 1, 31)}}},
        {"a range and hours, two blanks after AND",
         [](auto& o) { o.DataDe = "01/02/2024"; o.DataAte = "29/02/2024"; o.HoraDe = "08:00"; o.HoraAte = "1230"; },
         " (DATA >= :rct0 AND  DATA <= :rct1) AND (HORA >= :rct2 AND  HORA <= :rct3)",
         {{":rct0", QDate(2024, 2, 1)}, {":rct1", QDate(2024, 2, 29)}, {":rct2", QTime(8, 0)}, {":rct3", QTime(12, 30)}}},
        {"one date alone selects no period", [](auto& o) { o.DataDe = "01/02/2024"; }, " ( 1 = 1 )", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TSqlRelContatos s = MontaSQLRelContatos(opcoesContatos(caso.ajusta), contextoContatos(-1), "AtendimentosDesc");
        // section(…, 0, 0) keeps the text before the first " AND COD_CONTATO IN(", which is the
        // attendance part alone.
        EXPECT_EQ(s.Condicao.section(" AND COD_CONTATO IN(", 0, 0).toStdString(), caso.condicao);
        for (auto it = caso.valores.cbegin(); it != caso.valores.cend(); ++it)
            EXPECT_EQ(s.Valores.value(it.key()), it.value()) << it.key().toStdString();
    }
}

// For contacts, Ordem 0–3 give the four listed orders, and both 4 and -1 give none. For
// attendances, Ordem2 0–6 each have an order and -1 has none. Most attendance orders break ties by
// DATA,HORA, but the date and hour orders use TITULO last.
TEST(MontaSQLRelContatos, OrdensDasListas)
{
    const char* contatos[] = {" ORDER BY NOME", " ORDER BY EMPRESA,NOME", " ORDER BY CIDADE,NOME", " ORDER BY ESTADO,NOME",
                              "", ""};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(MontaSQLRelContatos(opcoesContatos([i](auto& o) { o.Ordem = i < 5 ? i : -1; }), contextoContatos(),
                                      "Email").Ordem.toStdString(),
                  contatos[i]);
    const char* atendimentos[] = {" ORDER BY TITULO,DATA,HORA", " ORDER BY ATENDEDOR,DATA,HORA", " ORDER BY DATA,HORA,TITULO",
                                  " ORDER BY HORA,DATA,TITULO", " ORDER BY CAMPO1,DATA,HORA", " ORDER BY CAMPO2,DATA,HORA",
                                  " ORDER BY CAMPO3,DATA,HORA", ""};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(MontaSQLRelContatos(opcoesContatos([i](auto& o) { o.Ordem2 = i < 7 ? i : -1; }), contextoContatos(),
                                      "Atendimentos").Ordem.toStdString(),
                  atendimentos[i]);
}

// Each failure is a VekError whose message begins with a fixed first line and "\r\n", followed by
// the field's reason. The cases are: "1a" is not an integer code, "1'" is not a DDD, "x" is not an
// attendance code, 31/02/2024 is not a date, and 25:00 is not an hour.
TEST(MontaSQLRelContatos, UmCampoQueNaoConverteParaORelatorioComSuaMensagem)
{
    const struct {
        std::function<void(TOpcoesRelContatos&)> ajusta;
        const char* tipo;
        const char* motivo;
    } casos[] = {
        {[](auto& o) { o.CampoFiltro = TOpcoesRelContatos::Codigo; o.Filtro = "1a"; }, "Agenda", "O valor do campo Código"},
        {[](auto& o) { o.DDD = "1'"; }, "Fones", "O valor do campo DDD"},
        {[](auto& o) { o.CodigoAtendimento = "x"; }, "Atendimentos", "O valor do campo Cod"},
        {[](auto& o) { o.DataDe = "31/02/2024"; o.DataAte = "01/03/2024"; }, "Atendimentos",
         "O valor do campo Data não é uma data válida."},
        {[](auto& o) { o.HoraDe = "25:00"; o.HoraAte = "26:00"; }, "GrafAtendimentos",
         "O valor do campo Hora não é uma hora válida."},
    };
    // The last check after this loop shows that attendance fields are not converted for the
    // contact list types, so a bad attendance code there raises nothing.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.motivo);
        const QString m = erroDe(opcoesContatos(caso.ajusta), caso.tipo);
        EXPECT_TRUE(m.startsWith("Erro ao montar sql do relatório dos contatos.\r\n" + QString::fromUtf8(caso.motivo)))
            << m.toStdString();
    }
    // The attendance conditions do not reach the contact lists.
    EXPECT_EQ(erroDe(opcoesContatos([](auto& o) { o.CodigoAtendimento = "x"; }), "Agenda"), "");
}

// RetiraDoisPontos drops only the first colon ("Hora: do dia:" keeps its second one) and leaves
// text without a colon unchanged. ColunaGraficoAtendimentos maps 0–2 to CAMPO1–CAMPO3; both 3 and
// -1 give ATENDEDOR.
TEST(RotulosCampos, TitulosSemDoisPontosEColunaDoGrafico)
{
    EXPECT_EQ(RetiraDoisPontos("Atendente:"), "Atendente");
    EXPECT_EQ(RetiraDoisPontos("Hora: do dia:"), "Hora do dia:");
    EXPECT_EQ(RetiraDoisPontos("Campo5"), "Campo5");
    EXPECT_EQ(ColunaGraficoAtendimentos(0), "CAMPO1");
    EXPECT_EQ(ColunaGraficoAtendimentos(2), "CAMPO3");
    EXPECT_EQ(ColunaGraficoAtendimentos(3), "ATENDEDOR");
    EXPECT_EQ(ColunaGraficoAtendimentos(-1), "ATENDEDOR");
}

// The reports over a small phone book: user 5's private contact, user 9's
// private one, shared ones, their attendances and the custom fields.
class RelatoriosContatos : public BancoParam {
protected:
    // When the base setup skips or fails, it returns before touching the database. Contact 1 is
    // shared, contact 2 is user 5's own, contact 3 belongs to user 9, and contact 4 leaves
    // TIPO_CONTATO unset. Attendance 3 is for contact 3, so user 5 never sees it. CAMPO1 holds
    // "A%" and "AB" so that a LIKE match would count them together. Only fields 1 and 5 get titles
    // in CAMPOS.
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AtualizaTabelaContatos();
        contato({{"CODIGO", 1}, {"NOME", "Ana D'Ávila"}, {"EMPRESA", "Padaria"}, {"CNPJ", "123.456.789-01"},
                 {"DDD_PRINCIPAL", "11"}, {"TEL_PRINCIPAL", "33334444"}, {"DDD_CELULAR", "011"}, {"TEL_CELULAR", "999998888"},
                 {"CIDADE", "Santos"}, {"ESTADO", "SP"}, {"EMAIL", "ana@padaria.com"}, {"TIPO_CONTATO", false},
                 {"DESC_CONTATO", "Cliente"}, {"ENC_TIPO", 2}, {"ENC_PARA", 5}, {"TIPO_PESSOA", 0}, {"CARGO", "Dona"}});
        contato({{"CODIGO", 2}, {"NOME", "Bruno"}, {"DDD_PRINCIPAL", "21"}, {"TEL_PRINCIPAL", "22223333"},
                 {"TIPO_CONTATO", true}, {"USUARIO_DONO", 5}, {"EMAIL", "bruno@x.com"}, {"TIPO_PESSOA", 1}});
        contato({{"CODIGO", 3}, {"NOME", "Carla Segredo"}, {"TEL_PRINCIPAL", "5555"}, {"TIPO_CONTATO", true},
                 {"USUARIO_DONO", 9}});
        contato({{"CODIGO", 4}, {"NOME", "Davi"}, {"TEL_PRINCIPAL", "7777"}, {"CIDADE", "Campinas"}});
        atendimento(1, 1, "Venda", "Rita", QDate(2024, 12, 30), QTime(9, 0), "Pediu pães.\nVoltará amanhã.", "A%");
        atendimento(2, 1, "Troca", "Rita", QDate(2025, 1, 1), QTime(14, 0), "", "AB");
        atendimento(3, 3, "Segredo", "Rita", QDate(2025, 1, 1), QTime(15, 0), "", "AB");
        atendimento(4, 4, "Venda", "Zé", QDate(2025, 1, 1), QTime(16, 0), "", "A%");
        campo(1, "Produto:");
        campo(5, "Atendente:");
    }

    // Builds the INSERT from the map keys, using each column name as its placeholder. Both loops
    // walk the same map in the same key order, so names and values line up; any column left out
    // keeps the table's default.
    void contato(const QVariantMap& colunas)
    {
        QStringList nomes, marcas;
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
            nomes << it.key();
            marcas << ":" + it.key();
        }
        TXQuery q("INSERT INTO CONTATOS (" + nomes.join(',') + ") VALUES (" + marcas.join(',') + ")");
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
    }
    // CAMPO2 and CAMPO3 are left unset, which the attendance report shows as empty captions.
    void atendimento(int codigo, int contato, const QString& titulo, const QString& atendedor, const QDate& data,
                     const QTime& hora, const QString& descricao, const QString& campo1)
    {
        TXQuery q("INSERT INTO ATENDIMENTOS (CODIGO,COD_CONTATO,TITULO,ATENDEDOR,DATA,HORA,DESCRICAO,CAMPO1)"
                  " VALUES (:c,:ct,:t,:a,:d,:h,:desc,:c1)");
        q.bind("c", codigo).bind("ct", contato).bind("t", titulo).bind("a", atendedor).bind("d", data).bind("h", hora);
        q.bind("desc", descricao).bind("c1", campo1);
        q.exec();
    }
    void campo(int numero, const QString& titulo)
    {
        TXQuery q("INSERT INTO CAMPOS (CAMPO,TITULO,DESCRICAO) VALUES (:n,:t,'')");
        q.bind("n", numero).bind("t", titulo);
        q.exec();
    }
    // Always writes the same file, so each call overwrites the previous PDF. It checks the page
    // count returned by the export against the one read back from the file, then returns the
    // extracted text.
    QString pdf(const TRelatorio& r, int* paginas = nullptr)
    {
        const QString arquivo = dir.filePath("r.pdf");
        const int n = ExportaRelatorio(r, TFormatoExportacao::Pdf, arquivo, ImpressaoContatos);
        if (paginas)
            *paginas = n;
        EXPECT_EQ(PaginasPdf(arquivo), n);
        return TextoPdfSimples(arquivo);
    }
    TSqlRelContatos consulta(const QString& tipo, qint32 usuario, const std::function<void(TOpcoesRelContatos&)>& ajusta = {})
    {
        return MontaSQLRelContatos(opcoesContatos(ajusta), contextoContatos(usuario), tipo);
    }
    // Removed with the fixture, along with every exported file.
    QTemporaryDir dir;
};
VEK_NOS_DOIS_MOTORES(RelatoriosContatos);

// User 5 sees Ana, Bruno and Davi, so the total is 03. With nobody logged on, only the shared Ana
// and Davi remain, for 02. The count is printed with two digits.
TEST_P(RelatoriosContatos, ListaGeralMostraOsContatosDoLeitorComTodosOsDados)
{
    int paginas = 0;
    const QString t = pdf(RelAgenda(consulta("Agenda", 5)), &paginas);
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(t.contains("Relatório de Contatos - Geral"));
    EXPECT_TRUE(t.contains("Cod. 1")) << t.toStdString();
    EXPECT_TRUE(t.contains("Nome: Ana D'Ávila"));
    EXPECT_TRUE(t.contains("CNPJ/CPF: 123.456.789-01"));
    EXPECT_TRUE(t.contains("Fones : Principal: (11)33334444")) << t.toStdString();
    EXPECT_TRUE(t.contains("Celular: (011)999998888"));
    EXPECT_TRUE(t.contains("Cidade: Santos"));
    EXPECT_TRUE(t.contains("Email: ana@padaria.com"));
    EXPECT_TRUE(t.contains("Nome: Bruno"));
    EXPECT_FALSE(t.contains("Carla"));
    EXPECT_TRUE(t.contains("Total: 03 Contatos"));
    EXPECT_TRUE(t.contains("Pagina - 1"));

    // Nobody logged on: the private contacts stay out, whoever owns them.
    const QString ninguem = pdf(RelAgenda(consulta("Agenda", -1)));
    EXPECT_FALSE(ninguem.contains("Bruno"));
    EXPECT_FALSE(ninguem.contains("Carla"));
    EXPECT_TRUE(ninguem.contains("Total: 02 Contatos"));
}

// DDD "011" finds Ana only through DDD_CELULAR, because her principal code is "11": a match on any
// of the five columns is enough. "Recife" matches no city, and the total shows 00.
TEST_P(RelatoriosContatos, ListasDeTelefonesEEmailsComFiltros)
{
    const QString fones = pdf(RelContatoFones(consulta("Fones", 5, [](auto& o) { o.DDD = "011"; })));
    EXPECT_TRUE(fones.contains("Relatório de Contatos - Telefones Principais"));
    EXPECT_TRUE(fones.contains("Código Nome Fones : Principal Celular Comercial Residencial")) << fones.toStdString();
    // Only a two-character area code goes in brackets.
    EXPECT_TRUE(fones.contains("1 Ana D'Ávila (11) 33334444 011 999998888")) << fones.toStdString();
    EXPECT_TRUE(fones.contains("Total: 01 Contatos"));

    // A name with an apostrophe is searched as typed.
    const QString emails = pdf(RelAgendaEmail(consulta("Email", 5, [](auto& o) { o.Filtro = "d'Áv"; })));
    EXPECT_TRUE(emails.contains("Relatório de Contatos - Lista de E-mails"));
    EXPECT_TRUE(emails.contains("1 Ana D'Ávila ana@padaria.com")) << emails.toStdString();
    EXPECT_TRUE(emails.contains("Total: 01 Contatos"));

    const QString vazio = pdf(RelAgendaEmail(consulta("Email", 5, [](auto& o) { o.Cidade = "Recife"; })));
    EXPECT_TRUE(vazio.contains("Total: 00 Contatos"));
}

// Without an argument, CarregaRotulosCampos gives the lists' "Campo2:"; with
// RotulosPadraoAtendimentos it gives "Campo02:". The CAMPOS titles replace only indices 0 and 4.
// The nomes lambda names only client 1, so client 4 prints its code.
TEST_P(RelatoriosContatos, AtendimentosComRotulosDosCamposEDescricao)
{
    auto nomes = [](qint32 c) { return c == 1 ? QStringLiteral("Ana D'Ávila") : QString(); };
    // Fields without a CAMPOS row keep the lists' captions, not the editor's.
    EXPECT_EQ(CarregaRotulosCampos()[1], "Campo2:");
    const TRotulosCampos rotulos = CarregaRotulosCampos(RotulosPadraoAtendimentos());
    EXPECT_EQ(rotulos[0], "Produto:");
    EXPECT_EQ(rotulos[1], "Campo02:");
    EXPECT_EQ(rotulos[2], "Campo03:");
    EXPECT_EQ(rotulos[4], "Atendente:");

    // Ordem2 2 is " ORDER BY DATA,HORA,TITULO", which the final index check relies on. User 5 sees
    // attendances 1, 2 and 4, for a total of 03.
    const auto porData = [](TOpcoesRelContatos& o) { o.Ordem2 = 2; };
    const QString t = pdf(RelAtendimentos(consulta("AtendimentosDesc", 5, porData), rotulos, true, nomes));
    EXPECT_TRUE(t.contains("Relatório de Atendimentos"));
    EXPECT_TRUE(t.contains("Cod: 1 Cliente: Ana D'Ávila Assunto: Venda")) << t.toStdString();
    EXPECT_TRUE(t.contains("Data: 30/12/2024 Hora: 09:00:00 Atendente: Rita"));
    EXPECT_TRUE(t.contains("Produto: A% Campo02: Campo03:"));
    EXPECT_TRUE(t.contains("Descrição: Pediu pães."));
    EXPECT_TRUE(t.contains("Voltará amanhã."));
    // A client without a name shows its code; another user's private contact stays out.
    EXPECT_TRUE(t.contains("Cod: 4 Cliente: 4 Assunto: Venda"));
    EXPECT_FALSE(t.contains("Segredo"));
    EXPECT_TRUE(t.contains("Total: 03 Atendimentos"));
    EXPECT_LT(t.indexOf("30/12/2024"), t.indexOf("01/01/2025"));

    // Without descriptions, for today, by attendant; with no field titles the
    // attendant's caption is the list's own "Campo5".
    const QString hoje = pdf(RelAtendimentos(consulta("Atendimentos", 5, [](auto& o) {
                                                 o.Periodo = TOpcoesRelContatos::Dia;
                                                 o.Campo5 = "rita";
                                             }),
                                             RotulosPadraoAtendimentos(), false, nomes));
    // "rita" matches "Rita" through the upper-case comparison. Today's visible attendances are
    // Troca by Rita and Venda by Zé, and only Troca passes, leaving 01.
    EXPECT_TRUE(hoje.contains("Campo5 Rita")) << hoje.toStdString();
    EXPECT_FALSE(hoje.contains("Campo5:"));
    EXPECT_FALSE(hoje.contains("Descrição"));
    EXPECT_TRUE(hoje.contains("Assunto: Troca"));
    EXPECT_TRUE(hoje.contains("Total: 01 Atendimentos")) << hoje.toStdString();
}

// User 9 sees contacts 1, 3 and 4, and so all four attendances: A% twice (1 and 4) and AB twice (2
// and 3). User 5 loses attendance 3 and counts Rita 2, Zé 1.
TEST_P(RelatoriosContatos, GraficoContaCadaValorExatamente)
{
    // "A%" and "AB" are counted apart: the values are compared, not matched.
    const auto pontos = ContaAtendimentos(ColunaGraficoAtendimentos(0), consulta("GrafAtendimentos", 9));
    const QList<std::pair<QString, int>> esperado{{"A%", 2}, {"AB", 2}};
    EXPECT_EQ(pontos, esperado);
    const auto atendentes = ContaAtendimentos(ColunaGraficoAtendimentos(3), consulta("GrafAtendimentos", 5));
    const QList<std::pair<QString, int>> porAtendente{{"Rita", 2}, {"Zé", 1}};
    EXPECT_EQ(atendentes, porAtendente);
    // A column text that is not a known column makes ContaAtendimentos throw instead of running.
    EXPECT_ANY_THROW(ContaAtendimentos("CAMPO1; DROP TABLE ATENDIMENTOS", consulta("GrafAtendimentos", 5)));

    const QString t = pdf(RelGraficoAtendimentos(ColunaGraficoAtendimentos(0), consulta("GrafAtendimentos", 9)));
    EXPECT_TRUE(t.contains("Gráfico Comparativo de Atendimentos"));
    // Two of four gives 50%, printed with a comma and one decimal.
    EXPECT_TRUE(t.contains("A% 50,0%")) << t.toStdString();
    EXPECT_TRUE(t.contains("AB 50,0%"));
}

// The lambda turns ENC_PARA 5 into 200 + 5, printed as "Ramal 205". Without default captions,
// DESC_CONTATO is shown as "Campo4:". Ana prints as Física (0) and Bruno as Jurídica (1), while
// user 9's Carla stays out.
TEST_P(RelatoriosContatos, RelatoriosDoEditorDeContatos)
{
    const QString dados = pdf(RelContDados(leitor(5), CarregaRotulosCampos(),
                                           [](quint16 i) { return QString::number(200 + i); }));
    EXPECT_TRUE(dados.contains("Relatório de Contato"));
    EXPECT_TRUE(dados.contains("Código : 1 Nome : Ana D'Ávila Empresa : Padaria")) << dados.toStdString();
    EXPECT_TRUE(dados.contains("Campo4: Cliente Cargo : Dona"));
    EXPECT_TRUE(dados.contains("Operadora : DDD : Telefone :"));
    EXPECT_TRUE(dados.contains("Principal : 11 33334444"));
    EXPECT_TRUE(dados.contains("Tipo : Encaminha p/ Ramal 205"));
    EXPECT_TRUE(dados.contains("Pessoa: Física CNPJ/CPF: 123.456.789-01"));
    EXPECT_TRUE(dados.contains("Pessoa: Jurídica"));
    EXPECT_FALSE(dados.contains("Carla"));

    // Contact 1's attendances are listed newest first: Troca of 01/01/2025 comes before Venda of
    // 30/12/2024.
    const QString atend = pdf(RelContAtendimento(1, leitor(5), CarregaRotulosCampos()));
    EXPECT_TRUE(atend.contains("Relatório de Atendimento"));
    EXPECT_TRUE(atend.contains("Código : 1 Nome : Ana D'Ávila Campo4: Cliente")) << atend.toStdString();
    EXPECT_TRUE(atend.contains("Código : 2 Assunto : Troca Data : 01/01/2025 Horário : 14:00:00"));
    EXPECT_LT(atend.indexOf("Troca"), atend.indexOf("Venda"));
    // Another user's private contact prints nothing.
    EXPECT_FALSE(pdf(RelContAtendimento(3, leitor(5), CarregaRotulosCampos())).contains("Segredo"));
}

// The 120 extra shared contacts, codes 10–129, plus the 3 visible ones give 123. The names are
// zero-padded to three digits. In the CSV, the first three bytes are skipped before decoding, rows
// end with CRLF, and the cells of a printed line are separated by ';'. The filter "Ana" leaves
// contact 1 alone.
TEST_P(RelatoriosContatos, MuitosContatosOcupamVariasPaginasEOCsvSeparaAsCelulas)
{
    for (int i = 10; i < 130; ++i)
        contato({{"CODIGO", i}, {"NOME", QStringLiteral("Contato %1").arg(i, 3, 10, QLatin1Char('0'))},
                 {"TEL_PRINCIPAL", "1234"}, {"TIPO_CONTATO", false}});
    int paginas = 0;
    const QString t = pdf(RelAgenda(consulta("Agenda", 5)), &paginas);
    EXPECT_GT(paginas, 2);
    EXPECT_TRUE(t.contains("Pagina - 3"));
    EXPECT_TRUE(t.contains("Total: 123 Contatos"));
    EXPECT_TRUE(t.contains("Nome: Contato 129"));

    const QString csv = dir.filePath("r.csv");
    ExportaRelatorio(RelAgenda(consulta("Agenda", 5, [](auto& o) { o.Filtro = "Ana"; })), TFormatoExportacao::Csv, csv,
                     ImpressaoContatos);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(f.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas[0], "Cod. 1;Nome: Ana D'Ávila;Empresa: Padaria");
    EXPECT_EQ(linhas[1], "CNPJ/CPF: 123.456.789-01;Email: ana@padaria.com;Pag Web: ");
    EXPECT_EQ(linhas.last(), "Total: 01 Contatos");
}
