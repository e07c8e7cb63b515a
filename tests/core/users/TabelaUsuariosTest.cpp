/*
 * Tests the users-table upgrade step on a test database, once per database engine the suite is
 * instantiated for. Each test starts after the general schema upgrade. The fixture can also build
 * a users table in the oldest layout and then run the step on it. Results are read back through
 * `linhas` as trimmed strings, with SQL nulls kept apart from empty text, so one expected list
 * serves every engine.
 */
#include "BancoTeste.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Senha.h"
#include "core/users/TabelaUsuarios.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>

namespace {

class TabelaUsuariosTest : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        // A skipped or failed base set-up leaves no database to upgrade, so the test body then
        // sees no tables from this fixture.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AtualizaTabelasBanco();
    }

    // A table as the oldest versions left it: clear passwords, the type as
    // four flags, no shift, a 13-character scrambled column nowhere yet.
    static void criaTabelaAntiga()
    {
        // Clear passwords sit in a 12-character SENHA column, and the type lives in four boolean
        // flags that the upgrade must fold into TIPO and then drop.
        TXQuery("CREATE TABLE USUARIOS (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), CATEGORIA SMALLINT,"
                " TIPO SMALLINT, LOGIN VARCHAR(15), SENHA CHAR(12), RAMAL INTEGER, USUARIO INTEGER,"
                " IDENTIDADE INTEGER, TIPOAWAY VARCHAR(64), AWAYMSG VARCHAR(64), CODIGOVEK INTEGER, CONTATO BOOLEAN,"
                " PONTO BOOLEAN, BLOQUEADO BOOLEAN, VEK BOOLEAN, VEK_PONTO BOOLEAN)")
            .exec();
        // TIPO is always bound as 0, so any type seen after the upgrade comes from the flags
        // alone.
        TXQuery q("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, LOGIN, SENHA, PONTO, BLOQUEADO, VEK, VEK_PONTO)"
                  " VALUES (:c, :n, :cat, 0, :l, :s, :p, :b, :v, :vp)");
        struct Linha { int codigo; const char* nome; QVariant categoria; const char* senha; bool p, b, v, vp; };
        // Expected after the upgrade (see the check below): Ana with VEK_PONTO and Edu with no
        // flag get type 1, Bia with VEK gets 2, Caio with BLOQUEADO gets 3 and Duda with PONTO
        // gets 4. Bia's category 5 and Caio's null category become 0. Bia's empty password and
        // Caio's accented one cover the edge cases of hashing.
        const Linha linhas[] = {
            {0, "Ana", 1, "segredo", false, false, false, true},
            {1, "Bia", 5, "", false, false, true, false},
            {2, "Caio", QVariant(), "pão", false, true, false, false},
            {3, "Duda", 3, "x", true, false, false, false},
            {4, "Edu", 2, "y", false, false, false, false},
        };
        for (const auto& l : linhas) {
            // One prepared statement is rebound for each row, and the login is the lower-cased
            // name.
            q.bind("c", l.codigo).bind("n", QString::fromUtf8(l.nome)).bind("cat", l.categoria)
                .bind("l", QString::fromUtf8(l.nome).toLower()).bind("s", QString::fromUtf8(l.senha))
                .bind("p", l.p).bind("b", l.b).bind("v", l.v).bind("vp", l.vp);
            q.exec();
        }
    }

    static QList<QVariantList> linhas(const QString& sql)
    {
        QList<QVariantList> r;
        TXQuery q(sql);
        for (q.open(); !q.eof(); q.next()) {
            QVariantList l;
            for (int i = 0; i < q.fieldCount(); ++i) {
                // Trimming removes the padding a CHAR column may return. A null becomes an invalid
                // QVariant, so it never equals an empty string.
                l << (q.field(i).isNull() ? QVariant() : QVariant(q.field(i).asString().trimmed()));
            }
            r << l;
        }
        return r;
    }
};

} // namespace

TEST_P(TabelaUsuariosTest, FreshDatabaseGetsTheTablesQuietly)
{
    ScriptedMessages mensagens;
    // Two runs on a fresh database must both stay silent: the second run finds everything already
    // in place.
    AtualizaTabelaUsuarios("4.3.1-Beta");
    AtualizaTabelaUsuarios("4.3.1-Beta");
    EXPECT_TRUE(mensagens.texts().isEmpty());
    for (const char* coluna : {"CODIGO", "NOME", "CATEGORIA", "TIPO", "LOGIN", "SENHACRY", "RAMAL", "USUARIO",
                               "IDENTIDADE", "TIPOAWAY", "AWAYMSG", "CODIGOVEK", "CONTATO", "TURNO", "TOKENAUTOLOGIN",
                               "SELO"}) {
        EXPECT_TRUE(ColunaExiste("USUARIOS", coluna)) << coluna;
    }
    // `value(1)` is the second row in code order, here code 1.
    EXPECT_EQ(linhas("SELECT CODIGO, DESCRICAO FROM CATEGORIASUSUARIO ORDER BY CODIGO").value(1),
              (QVariantList{"1", "Administrador"}));
    EXPECT_EQ(linhas("SELECT CODIGO, DECRICAO FROM TIPOSUSUARIO ORDER BY CODIGO").size(), 5);
    // The misspelt name of older tables is mended.
    TXQuery("UPDATE CATEGORIASUSUARIO SET DESCRICAO = 'Admininstrador' WHERE CODIGO = 1").exec();
    // A rerun on a table that already exists still rewrites the misspelt description.
    AtualizaTabelaUsuarios("4.3.1-Beta");
    EXPECT_EQ(linhas("SELECT CODIGO, DESCRICAO FROM CATEGORIASUSUARIO ORDER BY CODIGO").value(1),
              (QVariantList{"1", "Administrador"}));
    // The column holds a whole hash.
    TXQuery q("INSERT INTO USUARIOS (CODIGO, SENHACRY) VALUES (1, :s)");
    // The column must hold a whole argon2id hash. If it were too narrow, the insert would throw.
    q.bind("s", CriptografaSenha("abc"));
    EXPECT_NO_THROW(q.exec());
}

TEST_P(TabelaUsuariosTest, OldTableIsUpgradedOnceWithHashedPasswordsAndTypes)
{
    criaTabelaAntiga();
    ScriptedMessages mensagens;
    std::vector<std::pair<QString, int>> passos;
    // The close callback records "fecha" with -1, so the checks below can see that the window
    // opened with its text first and was closed last.
    JanelaProgresso progresso{[&](const QString& t, int p) { passos.emplace_back(t, p); }, [&] { passos.emplace_back("fecha", -1); }};
    AtualizaTabelaUsuarios("2.5.0", progresso);
    // An upgrade that did real work reports exactly one message.
    EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8("Atualização Concluída!")});
    ASSERT_FALSE(passos.empty());
    EXPECT_EQ(passos.front().first, "Aguarde. Atualizando ...");
    EXPECT_EQ(passos.back().first, "fecha");

    for (const char* velha : {"SENHA", "PONTO", "BLOQUEADO", "VEK", "VEK_PONTO"}) {
        EXPECT_FALSE(ColunaExiste("USUARIOS", velha)) << velha;
    }
    // Types from the old flags, categories above 4 (or none) cleared.
    EXPECT_EQ(linhas("SELECT CODIGO, TIPO, CATEGORIA FROM USUARIOS ORDER BY CODIGO"),
              (QList<QVariantList>{{"0", "1", "1"}, {"1", "2", "0"}, {"2", "3", "0"}, {"3", "4", "3"}, {"4", "1", "2"}}));
    UsuariosScope escopo;
    CarregaUsuarios();
    // The clear SENHA value was turned into a hash that still validates.
    EXPECT_TRUE(ValidaSenha("segredo", ListaUsuarios->LocalizaCodigo(0)->SenhaCry));
    EXPECT_TRUE(ListaUsuarios->LocalizaCodigo(0)->SenhaCry.startsWith("$argon2id$"));
    EXPECT_TRUE(ValidaSenha(QString::fromUtf8("pão"), ListaUsuarios->LocalizaCodigo(2)->SenhaCry));
    // An empty old password stays empty rather than becoming a hash of "".
    EXPECT_TRUE(ListaUsuarios->LocalizaCodigo(1)->SenhaCry.isEmpty()) << "no password stays none";

    // Every row gets a stamp of its own.
    const QList<QVariantList> selos = linhas("SELECT DISTINCT SELO FROM USUARIOS ORDER BY SELO");
    // Five distinct values for five rows means no two rows share a stamp.
    EXPECT_EQ(selos.size(), 5);
    for (const QVariantList& selo : selos)
        EXPECT_EQ(selo.value(0).toString().size(), 32);

    // Twice changes nothing and says nothing.
    mensagens.clear();
    // The same version again takes no old step: no message, and the stamps stay as they were.
    AtualizaTabelaUsuarios("2.5.0");
    EXPECT_TRUE(mensagens.texts().isEmpty());
    EXPECT_EQ(linhas("SELECT DISTINCT SELO FROM USUARIOS ORDER BY SELO"), selos);
}

// The stored version is compared with "2.6.0" as text, character by
// character: "10.0" and "2.6" come before it, a leading letter after it.
TEST_P(TabelaUsuariosTest, PreviousVersionIsComparedAsText)
{
    // `passosAntigos` marks the versions that run the old steps: PONTO dropped, SENHACRY added,
    // category 5 cleared. "10.0" sorts first because '1' < '2'. "2.6" and "" are prefixes of
    // "2.6.0". 'B' sorts after '2'.
    struct Caso { const char* versao; bool passosAntigos; } casos[] = {
        {"10.0", true},
        {"2.5.9", true},
        {"2.6", true},
        {"", true},
        {"1.9.12-Beta", true},
        {"2.6.0", false},
        {"4.3.1-Beta", false},
        {"Beta - Sem Banco de Dados", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        if (TabelaExiste("USUARIOS"))
            TXQuery("DROP TABLE USUARIOS").exec();
        criaTabelaAntiga();
        // One row, with no password to hash: enough to see the category step.
        TXQuery("DELETE FROM USUARIOS WHERE CODIGO <> 1").exec();
        ScriptedMessages mensagens;
        AtualizaTabelaUsuarios(QString::fromUtf8(c.versao));
        // TURNO is missing from the old table, so the shift step runs and reports whatever the
        // version.
        EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8("Atualização Concluída!")}) << "the shift step runs";
        EXPECT_TRUE(ColunaExiste("USUARIOS", "TURNO"));
        EXPECT_EQ(ColunaExiste("USUARIOS", "PONTO"), !c.passosAntigos);
        EXPECT_EQ(ColunaExiste("USUARIOS", "SENHACRY"), c.passosAntigos);
        EXPECT_EQ(linhas("SELECT CATEGORIA FROM USUARIOS WHERE CODIGO = 1").value(0),
                  QVariantList{c.passosAntigos ? "0" : "5"});
    }
}

TEST_P(TabelaUsuariosTest, FailedUpgradeLeavesTheTableAsItWas)
{
    // A table that cannot take the shift column (a view) makes the first step fail.
    TXQuery("CREATE TABLE USUARIOS_BASE (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), TIPO SMALLINT, CATEGORIA SMALLINT)").exec();
    // The DISTINCT view cannot take the added shift column, so the upgrade fails at its first
    // step.
    TXQuery("CREATE VIEW USUARIOS AS SELECT DISTINCT CODIGO, NOME, TIPO, CATEGORIA FROM USUARIOS_BASE").exec();
    ScriptedMessages mensagens;
    EXPECT_THROW(AtualizaTabelaUsuarios("2.0.0"), VekError);
    // The categories table is absent, so nothing from the failed run was kept.
    EXPECT_FALSE(TabelaExiste("CATEGORIASUSUARIO")) << "the whole upgrade rolled back";
    EXPECT_TRUE(mensagens.texts().isEmpty()) << "no success is claimed";
}

VEK_NOS_DOIS_MOTORES(TabelaUsuariosTest);
