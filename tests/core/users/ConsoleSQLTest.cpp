#include "UsuariosTeste.h"
#include "core/db/XQuery.h"
#include "core/users/ConsoleSQL.h"
#include "core/users/Permissoes.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>
#include <QSqlQueryModel>

namespace {

class ConsoleSQLTest : public UsuariosBanco {
protected:
    void SetUp() override
    {
        UsuariosBanco::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        insereComSenha(0, "Admin", "admin", 1, 3, "abc");
        insere(1, "Oper", "oper", 3, 3);
        insere(2, "It's", "its", 3, 2);
        CarregaUsuarios();
        ASSERT_TRUE(ListaUsuarios->EfetuaLogon("admin", "abc", ""));
    }
};

} // namespace

TEST(ConsoleSQL, OnlyASingleSelectCountsAsAQuery)
{
    struct Caso { const char* sql; bool consulta; } casos[] = {
        {"SELECT * FROM USUARIOS", true},
        {"  select 1;", true},
        {"-- nota\n/* x */ SELECT 1", true},
        {"SELECT 1; DELETE FROM USUARIOS", false},
        {"DELETE FROM USUARIOS", false},
        {"WITH x AS (DELETE FROM USUARIOS RETURNING *) SELECT * FROM x", false},
        {"UPDATE USUARIOS SET CATEGORIA = 1", false},
        {"", false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TConsoleSQL::EhConsulta(c.sql), c.consulta) << c.sql;
    }
}

TEST_P(ConsoleSQLTest, RunsAndLogsEachStatement)
{
    TConsoleSQL console;
    console.Executa("");
    EXPECT_TRUE(console.Log().isEmpty());

    console.Executa("SELECT * FROM USUARIOS WHERE NOME <> 'It''s' OR NOME = 'It''s'");
    ASSERT_EQ(console.Log().size(), 2);
    EXPECT_EQ(console.Log()[0], "Comando: 'SELECT * FROM USUARIOS WHERE NOME <> ''It''''s'' OR NOME = ''It''''s'''");
    EXPECT_EQ(console.Log()[1], "OK! - Registros encontrados:3");
    EXPECT_EQ(console.Modelo()->rowCount(), 3);

    console.Executa("SELECT * FROM USUARIO");
    ASSERT_EQ(console.Log().size(), 4);
    EXPECT_EQ(console.Log()[2], "Comando: 'SELECT * FROM USUARIO'");
    EXPECT_TRUE(console.Log()[3].startsWith("ERRO! - ")) << console.Log()[3].toStdString();
    EXPECT_EQ(console.Modelo()->rowCount(), 0);
    EXPECT_TRUE(mensagens->texts().isEmpty()) << "errors go to the log only";
}

TEST_P(ConsoleSQLTest, AsksBeforeAnythingButASelectAndReadsOnlyOtherwise)
{
    TConsoleSQL console;
    mensagens->answer(MsgButton::No);
    console.Executa("UPDATE USUARIOS SET CATEGORIA = 1");
    EXPECT_EQ(mensagens->last(), TConsoleSQL::MsgConfirmaAlteracao);
    EXPECT_EQ(mensagens->shown().back().defaultButton, MsgButton::No);   // Enter changes nothing
    EXPECT_TRUE(console.Log().isEmpty());
    EXPECT_EQ(conta("USUARIOS", "CATEGORIA = 1"), 1);

    mensagens->answer(MsgButton::Yes);
    console.Executa("UPDATE USUARIOS SET NOME = 'X' WHERE CODIGO = 1");
    EXPECT_EQ(console.Log().value(1), "OK! - Registros encontrados:1");
    EXPECT_EQ(valor("SELECT NOME FROM USUARIOS WHERE CODIGO = 1").toString(), "X");

    // A query cannot write, whatever it calls.
    if (MotorDaConexao() == MotorBanco::PostgreSQL) {
        TXQuery("CREATE FUNCTION promove() RETURNS INTEGER AS 'UPDATE USUARIOS SET CATEGORIA = 1; SELECT 1' LANGUAGE SQL").exec();
        mensagens->clear();
        console.Executa("SELECT promove()");
        EXPECT_TRUE(mensagens->texts().isEmpty());
        EXPECT_TRUE(console.Log().last().startsWith("ERRO! - ")) << console.Log().last().toStdString();
        EXPECT_EQ(conta("USUARIOS", "CATEGORIA = 1"), 1);
    }
}

TEST_P(ConsoleSQLTest, OnlyAnAdministratorRunsStatements)
{
    UsuarioAtual = ListaUsuarios->LocalizaCodigo(1);
    DefinePermissoes(UsuarioAtual);
    TConsoleSQL console;
    EXPECT_FALSE(TConsoleSQL::Permitido());
    try {
        console.Executa("SELECT * FROM USUARIOS");
        ADD_FAILURE() << "not refused";
    } catch (const VekError& e) {
        EXPECT_EQ(e.message(), MsgAcaoNegada);
    }
    EXPECT_TRUE(console.Log().isEmpty());
    UsuarioAtual = nullptr;
    EXPECT_FALSE(TConsoleSQL::Permitido());
}

VEK_NOS_DOIS_MOTORES(ConsoleSQLTest);
