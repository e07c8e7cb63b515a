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

// A statement is opened for its rows: one that writes fails in the log,
// nothing asked and nothing changed, whatever an earlier statement set.
TEST_P(ConsoleSQLTest, AStatementThatWritesFailsInTheLog)
{
    TConsoleSQL console;
    std::vector<const char*> escritas = {"UPDATE USUARIOS SET CATEGORIA = 1", "DELETE FROM USUARIOS",
                                         "SELECT 1; DELETE FROM USUARIOS"};
    if (MotorDaConexao() == MotorBanco::PostgreSQL) {
        TXQuery("CREATE FUNCTION promove() RETURNS INTEGER AS 'UPDATE USUARIOS SET CATEGORIA = 1; SELECT 1' LANGUAGE SQL").exec();
        console.Executa("BEGIN READ WRITE");
        escritas.push_back("SELECT promove()");
    } else {
        console.Executa("PRAGMA query_only = OFF");
    }
    escritas.push_back("UPDATE USUARIOS SET CATEGORIA = 1");
    for (const char* sql : escritas) {
        SCOPED_TRACE(sql);
        console.Executa(sql);
        const QString ultima = console.Log().value(console.Log().size() - 1);
        EXPECT_TRUE(ultima.startsWith("ERRO! - ")) << ultima.toStdString();
    }
    EXPECT_TRUE(mensagens->texts().isEmpty());
    EXPECT_EQ(conta("USUARIOS"), 3);
    EXPECT_EQ(conta("USUARIOS", "CATEGORIA = 1"), 1);
}

// The console opens where the options window lets the database folder change:
// the settings right to change, or no users who log on at all.
TEST_P(ConsoleSQLTest, OpensWithTheRightToChangeTheSettingsOrWithoutUsers)
{
    const struct {
        const char* nome;
        int codigo;   // the user logged on; -1 nobody
        bool permitido;
    } casos[] = {
        {"administrador", 0, true},
        {"operador", 1, false},
        {"ninguem logado, com usuarios", -1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        UsuarioAtual = c.codigo < 0 ? nullptr : ListaUsuarios->LocalizaCodigo(c.codigo);
        if (UsuarioAtual)
            DefinePermissoes(UsuarioAtual);
        EXPECT_EQ(TConsoleSQL::Permitido(), c.permitido);
    }
    UsuarioAtual = nullptr;
    TXQuery("DELETE FROM USUARIOS").exec();
    CarregaUsuarios();
    EXPECT_TRUE(TConsoleSQL::Permitido()) << "no users";
    TConsoleSQL console;
    console.Executa("SELECT * FROM USUARIOS");
    EXPECT_EQ(console.Log().value(1), "OK! - Registros encontrados:0");
}

VEK_NOS_DOIS_MOTORES(ConsoleSQLTest);
