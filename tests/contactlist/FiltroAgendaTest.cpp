/*
 * Checks MontaFiltroAgenda, which turns a TRConfAgenda filter and a reader into a WHERE text, its
 * bound values and the name of the table to read, by running that result against seeded contacts
 * on each engine. Every case goes through seleciona, which checks the shape of the text, checks
 * that no bound string was spliced into it, runs it and returns the sorted codes. The cases cover
 * reader rights over private contacts, the search fields, quotes and LIKE wildcards taken
 * literally, the trigram search index kept up by triggers on SQLite, and when the list index is
 * named as the table to read.
 */
#include "ContatosTeste.h"
#include "contactlist/Contatos.h"
#include "contactlist/FiltroAgenda.h"
#include "core/db/XQuery.h"
#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

// Named: its helpers share a compilation unit with other tests.
namespace filtro_agenda {

class FiltroAgenda : public ContatosParam {
protected:
    void SetUp() override
    {
        ContatosParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Builds QString values from UTF-8 literals so that accented and non-ASCII names keep
        // their letters.
        auto s = [](const char* t) { return QVariant(QString::fromUtf8(t)); };
        // Row 1 is a collective contact owned by user 3 and is the only one with CNPJ, EMAIL,
        // CIDADE and TEL_PRINCIPAL.
        insere({{"CODIGO", 1}, {"NOME", s("Loja do Zé")}, {"ESTADO", s("SP")}, {"TIPO_CONTATO", false},
                {"USUARIO_DONO", 3}, {"EMPRESA", s("ACME")}, {"CIDADE", s("São Paulo")},
                {"DDD_PRINCIPAL", s("11")}, {"TEL_PRINCIPAL", s("33334444")}, {"CNPJ", s("12.345.678/0001-90")},
                {"EMAIL", s("ze@loja.com")}});
        // Row 2 is the only private contact (TIPO_CONTATO true), owned by user 3, in RJ, with the
        // only DESC_CONTATO and DDD 21.
        insere({{"CODIGO", 2}, {"NOME", s("MINHA LOJA")}, {"ESTADO", s("RJ")}, {"TIPO_CONTATO", true},
                {"USUARIO_DONO", 3}, {"DDD_COMERCIAL", s("21")}, {"TEL_COMERCIAL", s("33335555")},
                {"DESC_CONTATO", s("VIP")}});
        insere({{"CODIGO", 3}, {"NOME", s("Mercado d'Ávila")}, {"ESTADO", s("SP")}, {"TIPO_CONTATO", false},
                {"USUARIO_DONO", 4}, {"TEL_CELULAR", s("999998888")}, {"PAG_WEB", s("www.davila.com.br")}});
        // Rows 4 and 5 differ by a literal "%" in the name and a literal "_" where row 5 has "X".
        // A search that treated these as wildcards would match both rows.
        insere({{"CODIGO", 4}, {"NOME", s("100% Natural")}, {"TIPO_CONTATO", false}, {"EMPRESA", s("Natural_SA")},
                {"TEL_RESIDENCIAL", s("44445555")}});
        // Row 5 leaves TIPO_CONTATO, ESTADO and USUARIO_DONO unset. It still counts as collective
        // in every case below.
        insere({{"CODIGO", 5}, {"NOME", s("100 Naturais")}, {"EMPRESA", s("NaturalXSA")}});
    }

    // The rows of the list's query, read from the table MontaFiltroAgenda names.
    QList<int> seleciona(const TRConfAgenda& f, const TLeitorAgenda& leitor, QString* tabelaLida = nullptr)
    {
        QString texto, tabela;
        QVariantMap valores;
        // Fills the condition text, its named values and the table expression to read from. The
        // table expression can carry an INDEXED BY clause.
        MontaFiltroAgenda(f, leitor, texto, valores, &tabela);
        if (tabelaLida)
            *tabelaLida = tabela;
        // The text is appended right after " WHERE", so it needs its own leading space.
        EXPECT_TRUE(texto.startsWith(u' '));
        EXPECT_TRUE(texto.endsWith(QStringLiteral(" ORDER BY NOME,EMPRESA")));
        // Every string value has to reach the engine as a binding. If the same text shows up
        // literally in the condition, it was pasted into the SQL.
        for (const QVariant& v : valores) {
            if (v.typeId() == QMetaType::QString) {
                EXPECT_FALSE(texto.contains(v.toString())) << texto.toStdString();
            }
        }
        // The order of names depends on the engine's collation; the rows do not.
        QList<int> r = codigos(QStringLiteral("SELECT CODIGO,NOME,TEL_PRINCIPAL,EMPRESA FROM ") + tabela
                                   + QStringLiteral(" WHERE") + texto,
                               valores);
        // Sorting makes the result comparable to the expected lists whatever collation the engine
        // applies to NOME.
        std::sort(r.begin(), r.end());
        return r;
    }
};

// One case: a display name for SCOPED_TRACE, the reader, an optional change to a default filter,
// and the expected codes in ascending order.
struct Caso {
    const char* nome;
    TLeitorAgenda leitor;
    std::function<void(TRConfAgenda&)> ajusta;
    QList<int> esperado;
};

TEST_P(FiltroAgenda, SelecionaOsContatosDoFiltro)
{
    const TLeitorAgenda ninguem;
    // The cases show that the second field is compared with USUARIO_DONO, since u4 does not see
    // row 2 owned by 3. With the third field false, even user 3 loses private row 2.
    const TLeitorAgenda u3{true, 3, true};
    const TLeitorAgenda u4{true, 4, true};
    const TLeitorAgenda semDireito{true, 3, false};
    // Returns a filter adjuster for one search field. Going by the cases, field 0 is the name, 1
    // the code, 2 any phone, 3 CNPJ, 4 e-mail and 5 the web page, and any unknown field adds no
    // condition.
    auto busca = [](quint8 campo, const char* texto) {
        return [=](TRConfAgenda& f) { f.CampoBusca = campo; f.TextoBusca = QString::fromUtf8(texto); };
    };
    // Worked example: "loja" on the name matches rows 1 and 2 case-insensitively, and ESTADO SP
    // then drops row 2, which is RJ. The Telefone field matches only at the start, so "9999" finds
    // row 3's 999998888 but "8888" finds nothing.
    const Caso casos[] = {
        {"exemplo: loja por nome em SP", u3, [](TRConfAgenda& f) {
             f.TextoBusca = QStringLiteral("loja");
             f.Estado = QStringLiteral("SP");
         }, {1}},
        {"loja por nome", u3, busca(0, "loja"), {1, 2}},
        {"so particulares do usuario", u3, [](TRConfAgenda& f) { f.SomenteParticulares = true; }, {2}},
        {"particular de outro usuario nao aparece", u4, busca(0, "loja"), {1}},
        {"sem usuario so os coletivos", ninguem, {}, {1, 3, 4, 5}},
        {"dono ve os seus e os coletivos", u3, {}, {1, 2, 3, 4, 5}},
        {"sem direito aos particulares", semDireito, {}, {1, 3, 4, 5}},
        {"sem direito e so particulares", semDireito, [](TRConfAgenda& f) { f.SomenteParticulares = true; }, {}},
        {"percentual eh texto", u3, busca(0, "100%"), {4}},
        {"aspas", u3, busca(0, "d'Ávila"), {3}},
        {"SQL na busca", u3, busca(0, "' OR 1=1 --"), {}},
        {"codigo", u3, busca(1, "3"), {3}},
        {"codigo que nao eh numero nao filtra", u3, busca(1, "3 OR 1=1"), {1, 2, 3, 4, 5}},
        {"qualquer telefone", u3, busca(2, "3333"), {1, 2}},
        {"cnpj", u3, busca(3, "345.678"), {1}},
        {"email", u3, busca(4, "LOJA"), {1}},
        {"pagina", u3, busca(5, "davila"), {3}},
        {"campo desconhecido nao filtra", u3, busca(9, "x"), {1, 2, 3, 4, 5}},
        {"empresa com sublinhado", u3, [](TRConfAgenda& f) { f.Empresa = QStringLiteral("natural_"); }, {4}},
        {"ddd", u3, [](TRConfAgenda& f) { f.DDD = QStringLiteral("21"); }, {2}},
        {"telefone comeca com", u3, [](TRConfAgenda& f) { f.Telefone = QStringLiteral("9999"); }, {3}},
        {"telefone so no meio nao", u3, [](TRConfAgenda& f) { f.Telefone = QStringLiteral("8888"); }, {}},
        {"cidade", u3, [](TRConfAgenda& f) { f.Cidade = QStringLiteral("paulo"); }, {1}},
        {"campo 4", u3, [](TRConfAgenda& f) { f.Campo4 = QStringLiteral("vip"); }, {2}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TRConfAgenda f;
        // An empty ajusta, written {}, leaves the default filter, which selects every row the
        // reader may see.
        if (k.ajusta)
            k.ajusta(f);
        EXPECT_EQ(seleciona(f, k.leitor), k.esperado);
    }
}

// The trigram index only narrows: the rows are those the LIKEs keep without
// it, for letter case, accents, quotes, wildcards and texts too short for a
// trigram; and it follows every change of CONTATOS, whoever writes it.
TEST_P(FiltroAgenda, IndiceDeBuscaNaoMudaOResultado)
{
    auto s = [](const char* t) { return QVariant(QString::fromUtf8(t)); };
    insere({{"CODIGO", 6}, {"NOME", s("JOSÉ ÁVILA")}, {"CIDADE", s("Brasília")}});
    insere({{"CODIGO", 7}, {"NOME", s("josé ávila")}, {"EMPRESA", s("Straße 10")}});
    insere({{"CODIGO", 8}, {"NOME", s("Joao \"Aspas\" Neto")}, {"EMAIL", s("joao@x.com")},
            {"TEL_COMERCIAL", s("1133337777")}});
    // Holds every trigram of "natalia" but not the word.
    insere({{"CODIGO", 10}, {"NOME", s("Natal do Lia Alice")}});
    // A letter beyond the first plane is two UTF-16 halves and one trigram letter.
    insere({{"CODIGO", 11}, {"NOME", s("Doce \U0001F600 Lar")}});
    // Only SQLite has the trigram search, so the other engines just check the same rows through
    // plain LIKE.
    if (MotorDaConexao() == MotorBanco::SQLite) {
        EXPECT_TRUE(BuscaIndexadaAgenda());
    }
    const TLeitorAgenda u3{true, 3, true};
    auto busca = [](quint8 campo, const char* texto) {
        return [=](TRConfAgenda& f) { f.CampoBusca = campo; f.TextoBusca = QString::fromUtf8(texto); };
    };
    const Caso casos[] = {
        {"minusculas acham maiusculas", u3, busca(0, "josé"), {6, 7}},
        {"acento nao eh letra sem acento", u3, busca(0, "jose"), {}},
        {"duas letras sem trigrama", u3, busca(0, "vi"), {3, 6, 7}},
        {"aspas duplas", u3, busca(0, "\"aspas\""), {8}},
        {"os trigramas sem a palavra", u3, busca(0, "natalia"), {}},
        {"a palavra inteira", u3, busca(0, "natal do lia"), {10}},
        {"letra de dois pedacos", u3, busca(0, "e \U0001F600 L"), {11}},
        {"letra de dois pedacos no fim", u3, busca(0, "ce \U0001F600"), {11}},
        {"percentual no meio", u3, busca(0, "0% n"), {4}},
        {"sublinhado literal", u3, [](TRConfAgenda& f) { f.Empresa = QStringLiteral("l_sa"); }, {4}},
        {"eszett", u3, [](TRConfAgenda& f) { f.Empresa = QString::fromUtf8("traße"); }, {7}},
        {"cidade com acento", u3, [](TRConfAgenda& f) { f.Cidade = QString::fromUtf8("asíl"); }, {6}},
        {"telefone no meio", u3, busca(2, "3337"), {8}},
        {"telefone comeca com", u3, [](TRConfAgenda& f) { f.Telefone = QStringLiteral("113333"); }, {8}},
        {"email", u3, busca(4, "JOAO@"), {8}},
        {"email e empresa juntos", u3, [](TRConfAgenda& f) {
             f.CampoBusca = 4;
             f.TextoBusca = QStringLiteral("JOAO@");
             f.Empresa = QStringLiteral("xyz");
         }, {}},
    };
    // The rows found now are kept so they can be compared later with a run that has no index.
    std::vector<QList<int>> comIndice;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TRConfAgenda f;
        k.ajusta(f);
        comIndice.push_back(seleciona(f, k.leitor));
        EXPECT_EQ(comIndice.back(), k.esperado);
    }

    // Renamed, deleted and new rows are found by what they hold now.
    TXQuery(QStringLiteral("UPDATE CONTATOS SET NOME = 'Xavier Quintal' WHERE CODIGO = 6")).exec();
    TXQuery(QStringLiteral("DELETE FROM CONTATOS WHERE CODIGO = 7")).exec();
    insere({{"CODIGO", 9}, {"NOME", s("Quintana")}});
    TRConfAgenda f;
    f.TextoBusca = QStringLiteral("quint");
    EXPECT_EQ(seleciona(f, u3), (QList<int>{6, 9}));
    f.TextoBusca = QStringLiteral("josé");
    EXPECT_EQ(seleciona(f, u3), QList<int>{});

    // Put back, through the same triggers; then without the index: the same rows.
    TXQuery(QStringLiteral("UPDATE CONTATOS SET NOME = :n WHERE CODIGO = 6")).bind(QStringLiteral("n"), s("JOSÉ ÁVILA")).exec();
    TXQuery(QStringLiteral("DELETE FROM CONTATOS WHERE CODIGO = 9")).exec();
    // Row 7 comes back with its first contents, so every case should again give the rows recorded
    // in comIndice.
    insere({{"CODIGO", 7}, {"NOME", s("josé ávila")}, {"EMPRESA", s("Straße 10")}});
    // Reruns every case and compares it with the rows recorded before the rename, delete and
    // insert.
    auto confere = [&] {
        for (size_t i = 0; i < std::size(casos); ++i) {
            SCOPED_TRACE(casos[i].nome);
            TRConfAgenda g;
            casos[i].ajusta(g);
            EXPECT_EQ(seleciona(g, casos[i].leitor), comIndice[i]);
        }
    };
    confere();
    // The index tables and triggers exist only on SQLite.
    if (MotorDaConexao() != MotorBanco::SQLite)
        return;
    // After the three triggers and CONTATOS_BUSCA are dropped, BuscaIndexadaAgenda has to report
    // false. The second confere then proves the plain LIKE path gives the same rows.
    for (const char* gatilho : {"CONTATOS_BUSCA_I", "CONTATOS_BUSCA_A", "CONTATOS_BUSCA_U"})
        TXQuery(QStringLiteral("DROP TRIGGER ") + QString::fromLatin1(gatilho)).exec();
    TXQuery(QStringLiteral("DROP TABLE CONTATOS_BUSCA")).exec();
    ASSERT_FALSE(BuscaIndexadaAgenda());
    confere();
}

// A search that the trigram index narrows, over the list's own columns, reads
// its candidates from the list index; an older database gets that index when
// brought up to date, and without it the list reads the table, with the same
// rows and the same order.
TEST_P(FiltroAgenda, ListaLidaPeloIndiceDaLista)
{
    const TLeitorAgenda u3{true, 3, true};
    TRConfAgenda nome;
    nome.TextoBusca = QStringLiteral("loja");
    // A copy of the name search plus a city filter. CIDADE is outside the list index, so the list
    // has to read the table.
    TRConfAgenda cidade = nome;
    cidade.Cidade = QStringLiteral("paulo");
    TRConfAgenda curto;
    curto.TextoBusca = QStringLiteral("lo");
    const auto tabela = [&](const TRConfAgenda& f) {
        QString t;
        seleciona(f, u3, &t);
        return t;
    };
    // Returns the codes in the list's own order, with CODIGO added as a last key. This makes ties
    // between equal names and companies come out the same way on every run and plan.
    const auto ordem = [&](const TRConfAgenda& f) {
        QString texto, t;
        QVariantMap valores;
        MontaFiltroAgenda(f, u3, texto, valores, &t);
        // Relies on the text ending in the fixed ORDER BY suffix, which seleciona asserts for this
        // same filter in tabela.
        texto.chop(QStringLiteral(" ORDER BY NOME,EMPRESA").size());
        return codigos(QStringLiteral("SELECT CODIGO FROM ") + t + QStringLiteral(" WHERE") + texto
                           + QStringLiteral(" ORDER BY NOME,EMPRESA,CODIGO"),
                       valores);
    };
    const QString lista = QStringLiteral("CONTATOS INDEXED BY CONTATOS_LISTA");
    const bool sqlite = MotorDaConexao() == MotorBanco::SQLite;
    // On SQLite a narrowed name search reads through CONTATOS_LISTA. The other engines always read
    // CONTATOS.
    EXPECT_EQ(tabela(nome), sqlite ? lista : QStringLiteral("CONTATOS"));
    EXPECT_EQ(tabela(cidade), QStringLiteral("CONTATOS")) << "CIDADE is not in the list index";
    EXPECT_EQ(tabela(curto), QStringLiteral("CONTATOS")) << "two letters are not narrowed";
    const QList<int> comIndice = ordem(nome);
    // "loja" matches rows 1 and 2.
    EXPECT_EQ(comIndice.size(), 2);
    if (!sqlite)
        return;
    // Without the index the list falls back to the table. AtualizaTabelaContatos then has to
    // recreate it, as it would when bringing an older database up to date, and the order must not
    // change either time.
    TXQuery(QStringLiteral("DROP INDEX CONTATOS_LISTA")).exec();
    EXPECT_EQ(tabela(nome), QStringLiteral("CONTATOS"));
    EXPECT_EQ(ordem(nome), comIndice);
    AtualizaTabelaContatos();
    EXPECT_EQ(tabela(nome), lista);
    EXPECT_EQ(ordem(nome), comIndice);
}

// Instantiates the parameterized tests so that each one runs on every database engine of the
// fixture.
VEK_NOS_DOIS_MOTORES(FiltroAgenda);

} // namespace
