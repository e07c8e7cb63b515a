/*
 * Tests the report of users. The category boxes of TRConfUsuarios become a SQL condition and order
 * through MontaSQLRelUsuarios, and those feed RelUsuarios, which ExportaRelatorio writes as PDF or
 * spreadsheet. GraficoUsuarios and PontosUsuarios build the comparison chart from the same filter.
 * The database cases seed five users with categories and types, some outside the named ranges, and
 * read back the text or cells of the exported file.
 */
#include "BancoTeste.h"
#include "ChamadasTeste.h"
#include "core/db/XQuery.h"
#include "core/users/TabelaUsuarios.h"
#include "reports/ExportaRelatorio.h"
#include "reports/RelatoriosUsuarios.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// Argument order matches the conditions expected below: admin, supervisor, operador, consulta and
// nenhum become CATEGORIA '1', '2', '3', '4' and '0'.
TRConfUsuarios categorias(bool admin, bool supervisor, bool operador, bool consulta, bool nenhum)
{
    TRConfUsuarios f;
    f.Admin = admin;
    f.Supervisor = supervisor;
    f.Operador = operador;
    f.Consulta = consulta;
    f.Nenhum = nenhum;
    return f;
}

} // namespace

TEST(RelatoriosUsuarios, CondicaoPorCategoria)
{
    struct Caso {
        TRConfUsuarios filtro;
        const char* condicao;
    };
    const Caso casos[] = {
        {categorias(false, false, false, false, false), " ( 1 = 1 )"},
        {categorias(true, false, true, false, false), " ( CATEGORIA = '1' OR CATEGORIA = '3') "},
        {categorias(false, false, false, false, true), " ( CATEGORIA = '0') "},
        {categorias(true, true, true, true, true),
         " ( CATEGORIA = '1' OR CATEGORIA = '2' OR CATEGORIA = '3' OR CATEGORIA = '4' OR CATEGORIA = '0') "},
    };
    for (const Caso& c : casos) {
        const TSqlRelUsuarios s = MontaSQLRelUsuarios(c.filtro);
        EXPECT_EQ(s.Condicao, QString::fromUtf8(c.condicao));
        EXPECT_EQ(s.Ordem, QStringLiteral(" ORDER BY NOME"));
        // The full statement is exactly the fixed prefix, then Condicao, then Ordem.
        EXPECT_EQ(s.SQL, QStringLiteral("SELECT * FROM USUARIOS WHERE ") + s.Condicao + s.Ordem);
    }
}

TEST(RelatoriosUsuarios, FatiasSoDasCategoriasMarcadasNaOrdemDosCodigos)
{
    // Slices come in category-code order, so "Nenhum" (code 0) comes first although it is the last
    // flag. Each value is the list entry at the slice's code: Nenhum takes index 0 (1),
    // Operadores, code 3, takes 4.
    const auto p = PontosUsuarios(categorias(true, false, true, false, true), {1, 2, 3, 4, 5});
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].Rotulo, QStringLiteral("Nenhum"));
    EXPECT_EQ(p[0].Valor, 1);
    EXPECT_EQ(p[1].Rotulo, QStringLiteral("Administradores"));
    EXPECT_EQ(p[2].Rotulo, QStringLiteral("Operadores"));
    EXPECT_EQ(p[2].Valor, 4);
    EXPECT_TRUE(PontosUsuarios(TRConfUsuarios(), {1, 2, 3, 4, 5}).isEmpty());
}

class RelatoriosUsuariosBanco : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AtualizaTabelaUsuarios(QString());
        // One prepared statement is rebound and executed for each user; bind returns the query, so
        // the calls chain.
        TXQuery q(QStringLiteral("INSERT INTO USUARIOS (CODIGO,NOME,CATEGORIA,TIPO,LOGIN,SENHACRY) VALUES (:c,:n,:cat,:t,:l,'segredo')"));
        // Carla is the only admin, Ana and Bruno are operators. Mestre has category 5, and Bruno's
        // type 9 and Zé's category 7 fall outside the named ranges.
        const struct {
            int codigo;
            const char* nome;
            int categoria, tipo;
            const char* login;
        } usuarios[] = {
            {1, "Carla", 1, 3, "carla"}, {2, "Ana", 3, 1, "ana"}, {3, "Bruno", 3, 9, "bruno"},
            {4, "Mestre", 5, 3, "mestre"}, {5, "Zé", 7, 2, "ze"},
        };
        for (const auto& u : usuarios)
            q.bind("c", u.codigo).bind("n", QString::fromUtf8(u.nome)).bind("cat", u.categoria).bind("t", u.tipo)
                .bind("l", QString::fromUtf8(u.login)).exec();
    }
    QTemporaryDir dir;
};
VEK_NOS_DOIS_MOTORES(RelatoriosUsuariosBanco);

TEST_P(RelatoriosUsuariosBanco, ListaPorNomeComNomesDeTipoECategoria)
{
    const QString pdf = dir.filePath("usuarios.pdf");
    const QDateTime impressao(QDate(2024, 12, 11), QTime(9, 0));
    TSqlRelUsuarios s = MontaSQLRelUsuarios(categorias(false, false, true, false, false));
    // Only the operators Ana and Bruno pass, in name order, on one page.
    EXPECT_EQ(ExportaRelatorio(RelUsuarios(s.Condicao, s.Ordem), TFormatoExportacao::Pdf, pdf, impressao), 1);
    QString t = TextoPdfSimples(pdf);
    EXPECT_TRUE(t.contains("Relatório de Usuários")) << t.toStdString();
    EXPECT_TRUE(t.contains("Código Nome Tipo Categoria Login"));
    EXPECT_TRUE(t.contains("2 Ana Vek/Ponto/Central Operador ana"));
    // A type outside 1 to 4 prints as type 0.
    EXPECT_TRUE(t.contains("3 Bruno Nenhum Operador bruno"));
    EXPECT_LT(t.indexOf("Ana"), t.indexOf("Bruno"));
    EXPECT_FALSE(t.contains("Carla"));
    EXPECT_TRUE(t.contains("Total: 02 Usuarios"));
    // The password column is selected by SELECT * but never printed.
    EXPECT_FALSE(t.contains("segredo"));

    // No box: everyone, the master too; a category outside 1 to 5 prints as 0.
    s = MontaSQLRelUsuarios(TRConfUsuarios());
    // The second export overwrites the first file.
    ExportaRelatorio(RelUsuarios(s.Condicao, s.Ordem), TFormatoExportacao::Pdf, pdf, impressao);
    t = TextoPdfSimples(pdf);
    EXPECT_TRUE(t.contains("4 Mestre Vek Master mestre")) << t.toStdString();
    EXPECT_TRUE(t.contains("5 Zé Ponto/Central Nenhum ze"));
    EXPECT_TRUE(t.contains("Total: 05 Usuarios"));
}

TEST_P(RelatoriosUsuariosBanco, GraficoContaAsCategoriasMarcadasENuncaOMaster)
{
    const TRConfUsuarios f = categorias(true, true, true, false, false);
    // Carla counts as 1 admin, no supervisor, Ana and Bruno as 2 operators; Mestre, category 5, is
    // in no slice.
    const TGrafico g = GraficoUsuarios(MontaSQLRelUsuarios(f).Condicao, f);
    ASSERT_EQ(g.Pontos.size(), 3);
    EXPECT_EQ(g.Pontos[0].Rotulo, QStringLiteral("Administradores"));
    EXPECT_EQ(g.Pontos[0].Valor, 1);
    EXPECT_EQ(g.Pontos[1].Rotulo, QStringLiteral("Supervisores"));
    EXPECT_EQ(g.Pontos[1].Valor, 0);
    EXPECT_EQ(g.Pontos[2].Valor, 2);

    const QString pdf = dir.filePath("grafico.pdf");
    ExportaRelatorio(RelGraficoUsuarios(g), TFormatoExportacao::Pdf, pdf, QDateTime(QDate(2024, 12, 11), QTime(9, 0)));
    const QString t = TextoPdfSimples(pdf);
    EXPECT_TRUE(t.contains("Gráfico Comparativo de Usuários")) << t.toStdString();
    // Operators hold 2 of the 3 counted users: 66,7%.
    EXPECT_TRUE(t.contains("Operadores 66,7%"));
}

// In the spreadsheet the user codes and the count are numbers.
TEST_P(RelatoriosUsuariosBanco, PlanilhaComCodigosEContagemComoNumeros)
{
    const QString xlsx = dir.filePath("usuarios.xlsx");
    const TSqlRelUsuarios s = MontaSQLRelUsuarios(categorias(false, false, true, false, false));
    ExportaRelatorio(RelUsuarios(s.Condicao, s.Ordem), TFormatoExportacao::Planilha, xlsx,
                     QDateTime(QDate(2024, 12, 11), QTime(9, 0)));
    // Each line is a row; "n:" cells are numbers and "s:" cells are text. The bracket holds the
    // number format, so the total is the number 2 shown as "02 Usuarios".
    const QStringList folha = CelulasPlanilha(xlsx).split(QLatin1Char('\n'));
    for (const char* l : {"A=n:2[0]|B=s:Ana|C=s:Vek/Ponto/Central|D=s:Operador|E=s:ana",
                          "A=n:3[0]|B=s:Bruno|C=s:Nenhum|D=s:Operador|E=s:bruno", "A=s:Total:|B=n:2[00\" Usuarios\"]"})
        EXPECT_TRUE(folha.contains(QString::fromUtf8(l))) << l << "\n" << folha.join('\n').toStdString();
}
