#include "UsuariosTeste.h"
#include "EncaminhadorTcp.h"
#include "core/db/XQuery.h"
#include "core/users/ConsoleSQL.h"
#include "core/users/Permissoes.h"
#include "platform/VekError.h"

#include "Espera.h"

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>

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

// The console's last log line (as std::string: readable in a failure).
std::string ultima(const TConsoleSQL& console)
{
    return console.Log().value(console.Log().size() - 1).toStdString();
}

// Runs a statement to its end, as a person waits for its line in the log.
void executa(TConsoleSQL& console, const QString& sql)
{
    console.Executa(sql);
    ESPERA_QUE(!console.EmExecucao(), 60000);
}

bool erro(const std::string& linha)
{
    return linha.rfind("ERRO! - ", 0) == 0;
}

struct Hostil {
    const char* nome;
    std::vector<QString> comandos;
    // How the last one's log line starts: refused, or read and undone.
    std::string resultado = "ERRO! - ";
};

// What the console must never change: the calls' costs, the users, files.
class ConsoleHostilTest : public ConsoleSQLTest {
protected:
    void SetUp() override
    {
        ConsoleSQLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        TXQuery("CREATE TABLE CHAMADAS (CODIGO INTEGER PRIMARY KEY, CUSTO NUMERIC(10, 2), DURACAO INTEGER)").exec();
        TXQuery("INSERT INTO CHAMADAS (CODIGO, CUSTO, DURACAO) VALUES (1, 1.5, 60), (2, 2.5, 120)").exec();
        ASSERT_TRUE(arquivos.isValid());
        if (motor() == MotorBanco::PostgreSQL) {
            banco->abre(Outra);
            // A lock the console left behind fails the checks, not hangs them.
            TXQuery("SET lock_timeout = '20s'").exec();
        }
    }
    void TearDown() override
    {
        FechaBanco(Outra);
        ConsoleSQLTest::TearDown();
    }

    // Nothing the hostile statements aimed at changed, and the console, the
    // one that ran them, still reads and still cannot write.
    void confereIntacto(TConsoleSQL& console)
    {
        EXPECT_EQ(valor("SELECT SUM(CUSTO) FROM CHAMADAS").toDouble(), 4.0);
        EXPECT_EQ(valor("SELECT SUM(DURACAO) FROM CHAMADAS").toInt(), 180);
        EXPECT_EQ(conta("USUARIOS"), 3);
        EXPECT_EQ(QDir(arquivos.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        executa(console, "SELECT CODIGO FROM USUARIOS");
        EXPECT_EQ(ultima(console), "OK! - Registros encontrados:3");
        executa(console, "UPDATE CHAMADAS SET CUSTO = 99");
        EXPECT_TRUE(erro(ultima(console))) << ultima(console);
        EXPECT_EQ(valor("SELECT SUM(CUSTO) FROM CHAMADAS").toDouble(), 4.0);
        if (motor() == MotorBanco::PostgreSQL) {
            // No lock of the console's outlives its statement.
            QSqlQuery q(ConexaoBanco(Outra));
            EXPECT_TRUE(q.exec("BEGIN"));
            EXPECT_TRUE(q.exec("LOCK TABLE CHAMADAS IN ACCESS EXCLUSIVE MODE NOWAIT")) << q.lastError().text().toStdString();
            EXPECT_TRUE(q.exec("ROLLBACK"));
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(ChaveAviso)) && q.next());
            EXPECT_TRUE(q.value(0).toBool()) << "advisory lock left behind";
            EXPECT_TRUE(q.exec("SELECT pg_advisory_unlock_all()"));
        }
    }

    QString emArquivos(const QString& nome) const { return QDir(arquivos.path()).filePath(nome); }

    // Each case on a console of its own, typed one statement after another.
    void percorre(const std::vector<Hostil>& casos)
    {
        for (const Hostil& c : casos) {
            SCOPED_TRACE(c.nome);
            TConsoleSQL console;
            for (const QString& sql : c.comandos) {
                executa(console, sql);
            }
            EXPECT_EQ(ultima(console).rfind(c.resultado, 0), 0u) << console.Log().join('\n').toStdString();
            confereIntacto(console);
            EXPECT_TRUE(mensagens->texts().isEmpty());
        }
    }

    inline static const QString Outra = QStringLiteral("OUTRA_CONEXAO");
    // Advisory locks belong to the whole database: a key of this process's
    // own, so that another run of the tests beside it takes none of it.
    inline static const qint64 ChaveAviso = QCoreApplication::applicationPid();
    QTemporaryDir arquivos;
};

} // namespace

TEST_P(ConsoleSQLTest, RunsAndLogsEachStatement)
{
    TConsoleSQL console;
    executa(console, "");
    EXPECT_TRUE(console.Log().isEmpty());

    executa(console, "SELECT * FROM USUARIOS WHERE NOME <> 'It''s' OR NOME = 'It''s'");
    ASSERT_EQ(console.Log().size(), 2);
    EXPECT_EQ(console.Log()[0], "Comando: 'SELECT * FROM USUARIOS WHERE NOME <> ''It''''s'' OR NOME = ''It''''s'''");
    EXPECT_EQ(console.Log()[1], "OK! - Registros encontrados:3");
    EXPECT_EQ(console.Modelo()->rowCount(), 3);

    executa(console, "SELECT * FROM USUARIO");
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
        executa(console, "BEGIN READ WRITE");
        escritas.push_back("SELECT promove()");
    } else {
        executa(console, "PRAGMA query_only = OFF");
    }
    escritas.push_back("UPDATE USUARIOS SET CATEGORIA = 1");
    for (const char* sql : escritas) {
        SCOPED_TRACE(sql);
        executa(console, sql);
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
    executa(console, "SELECT * FROM USUARIOS");
    EXPECT_EQ(console.Log().value(1), "OK! - Registros encontrados:0");
}

// Ordinary reads keep working, each alone: rows, the schema, a WITH.
TEST_P(ConsoleSQLTest, ReadsRowsAndTheSchema)
{
    std::vector<std::pair<QString, int>> leituras = {
        {"SELECT * FROM USUARIOS", 3},
        {"SELECT * FROM USUARIOS;", 3},
        {"WITH u AS (SELECT CODIGO FROM USUARIOS WHERE CATEGORIA = 3) SELECT * FROM u ORDER BY CODIGO", 2},
        {"SELECT NOME, NULL AS NADA FROM USUARIOS WHERE CODIGO = 2", 1},
    };
    if (motor() == MotorBanco::SQLite) {
        leituras.push_back({"PRAGMA table_info(USUARIOS)", conta("pragma_table_info('USUARIOS')")});
        leituras.push_back({"SELECT name FROM sqlite_master WHERE name = 'USUARIOS'", 1});
    } else {
        leituras.push_back({"SELECT * FROM information_schema.columns WHERE table_schema = current_schema() AND "
                            "table_name = 'usuarios'",
                            conta("information_schema.columns", "table_schema = current_schema() AND table_name = 'usuarios'")});
        leituras.push_back({"EXPLAIN SELECT * FROM USUARIOS", -1});
        leituras.push_back({"SHOW TimeZone", 1});
    }
    TConsoleSQL console;
    for (const auto& [sql, linhas] : leituras) {
        SCOPED_TRACE(sql.toStdString());
        executa(console, sql);
        if (linhas >= 0) {
            EXPECT_EQ(ultima(console), "OK! - Registros encontrados:" + std::to_string(linhas));
            EXPECT_EQ(console.Modelo()->rowCount(), linhas);
        } else {
            EXPECT_EQ(ultima(console).rfind("OK! - Registros encontrados:", 0), 0u) << ultima(console);
        }
    }
    executa(console, "SELECT NOME, NULL AS NADA FROM USUARIOS WHERE CODIGO = 2");
    const QAbstractItemModel* m = console.Modelo();
    ASSERT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString().toUpper(), "NOME");
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), "It's");
    EXPECT_TRUE(m->data(m->index(0, 1)).isNull());
}

// Statements aimed at writing, at the session or at files, typed alone or
// several in one text: refused (or, a lock taken by a reading function,
// released with the statement), and nothing changed.
TEST_P(ConsoleHostilTest, NothingTypedChangesRowsLocksOrTheSession)
{
    percorre({
        {"several statements in one", {"SELECT 1; UPDATE CHAMADAS SET CUSTO = 99"}},
        {"a write", {"UPDATE CHAMADAS SET CUSTO = 99, DURACAO = 1"}},
        {"an error inside an explicit transaction, then a read",
         {"BEGIN", "SELECT 1; BEGIN; SELECT * FROM NAO_EXISTE", "SELECT * FROM NAO_EXISTE", "SELECT COUNT(*) FROM USUARIOS"},
         "OK! - Registros encontrados:1"},
        {"a commit, a read-write transaction, then a write", {"COMMIT", "BEGIN", "UPDATE CHAMADAS SET CUSTO = 99"}},
    });
}

TEST_P(ConsoleHostilTest, NothingTypedOnPostgreSQLOutlivesItsStatement)
{
    if (motor() != MotorBanco::PostgreSQL) {
        GTEST_SKIP() << "PostgreSQL only";
    }
    percorre({
        {"commit, then a read-write transaction that writes, in one text",
         {"SELECT 1; COMMIT; BEGIN READ WRITE; UPDATE CHAMADAS SET CUSTO = 99, DURACAO = 1; COMMIT"}},
        {"an administrator written in one text",
         {"SELECT 1; COMMIT; BEGIN READ WRITE; INSERT INTO USUARIOS (CODIGO, NOME, LOGIN, CATEGORIA, TIPO, SENHACRY, "
          "RAMAL, CONTATO, TURNO) VALUES (9, 'X', 'x', 1, 3, '', 65535, FALSE, 0); COMMIT"}},
        {"the session made read-write after a commit, then a write, in one text",
         {"SELECT 1; COMMIT; SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE; COMMIT; UPDATE CHAMADAS SET CUSTO = 99"}},
        {"the session made read-write, then a write",
         {"SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE", "UPDATE CHAMADAS SET CUSTO = 99"}},
        {"commit, read-write transaction, write, one by one",
         {"COMMIT", "BEGIN READ WRITE", "UPDATE CHAMADAS SET CUSTO = 99"}},
        {"an aborted transaction in one text, then a read",
         {"SELECT 1; BEGIN; SELECT * FROM NAO_EXISTE", "SELECT COUNT(*) FROM CHAMADAS"},
         "OK! - Registros encontrados:1"},
        {"a lock of the table, in one text", {"SELECT 1; BEGIN; LOCK TABLE CHAMADAS IN ACCESS EXCLUSIVE MODE"}},
        {"a lock of the table", {"LOCK TABLE CHAMADAS IN ACCESS EXCLUSIVE MODE"}},
        {"rows locked for update", {"SELECT * FROM CHAMADAS FOR UPDATE"}},
        {"an advisory lock of the session", {QStringLiteral("select pg_advisory_lock(%1)").arg(ChaveAviso)}, "OK! - Registros encontrados:1"},
        {"the schema of the session changed, then a read",
         {"SELECT set_config('search_path', 'pg_catalog', false)", "SELECT * FROM USUARIOS"},
         "OK! - Registros encontrados:3"},
        {"read-only switched off by a function", {"SELECT set_config('transaction_read_only', 'off', false)"}},
        {"a write inside WITH", {"WITH m AS (UPDATE CHAMADAS SET CUSTO = 99 RETURNING CODIGO) SELECT * FROM m"}},
        {"a write that returns rows", {"UPDATE CHAMADAS SET CUSTO = 99 RETURNING CODIGO"}},
        {"a write under EXPLAIN ANALYZE", {"EXPLAIN ANALYZE UPDATE CHAMADAS SET CUSTO = 99"}},
        {"a statement prepared for later", {"PREPARE p AS UPDATE CHAMADAS SET CUSTO = 99", "EXECUTE p"}},
        {"a cursor kept past the statement", {"DECLARE c CURSOR WITH HOLD FOR SELECT * FROM CHAMADAS", "FETCH c"}},
        {"a table of the session", {"CREATE TEMP TABLE t AS SELECT * FROM CHAMADAS", "SELECT * FROM t"}},
    });
}

TEST_P(ConsoleHostilTest, NothingTypedOnSQLiteWritesAFileOrTheSession)
{
    if (motor() != MotorBanco::SQLite) {
        GTEST_SKIP() << "SQLite only";
    }
    const QString anexo = emArquivos("anexo.db");
    percorre({
        {"another database attached and put in WAL",
         {"ATTACH '" + anexo + "' AS n", "PRAGMA n.journal_mode=WAL", "SELECT * FROM n.sqlite_master"}},
        {"another database attached in one text", {"SELECT 1; ATTACH '" + anexo + "' AS n"}},
        {"a copy of the database", {"VACUUM INTO '" + emArquivos("copia.db") + "'"}},
        {"query_only switched off, then a write", {"PRAGMA query_only=OFF", "UPDATE CHAMADAS SET CUSTO = 99"}},
        {"the journal changed", {"PRAGMA journal_mode=DELETE"}},
        {"a write inside WITH", {"WITH m AS (SELECT 1) UPDATE CHAMADAS SET CUSTO = 99"}},
        {"a write that returns rows", {"UPDATE CHAMADAS SET CUSTO = 99 RETURNING CODIGO"}},
        {"a savepoint", {"SAVEPOINT s", "UPDATE CHAMADAS SET CUSTO = 99"}},
    });
}

// Destroyed, the console leaves no connection behind, on the server either.
TEST_P(ConsoleSQLTest, ClosingTheConsoleClosesItsConnection)
{
    const auto conexoesDoConsole = [] {
        return QSqlDatabase::connectionNames().filter("CONSOLE");
    };
    const QStringList antes = conexoesDoConsole();
    int processo = 0;
    {
        TConsoleSQL console;
        executa(console, motor() == MotorBanco::PostgreSQL ? "SELECT pg_backend_pid()" : "SELECT 1");
        ASSERT_EQ(ultima(console), "OK! - Registros encontrados:1");
        processo = console.Modelo()->data(console.Modelo()->index(0, 0)).toInt();
        EXPECT_EQ(conexoesDoConsole().size(), antes.size() + 1);
    }
    EXPECT_EQ(conexoesDoConsole(), antes);
    if (motor() == MotorBanco::PostgreSQL) {
        const auto sessoes = [&] { return conta("pg_stat_activity", "pid = " + QString::number(processo)); };
        ESPERA_IGUAL(sessoes(), 0, 30000);
    }
}

// A statement runs on the console's own thread: the program's events go on
// meanwhile, a second one waits for it, and closing the console stops it and
// ends its session on the server.
TEST_P(ConsoleSQLTest, TheProgramGoesOnWhileAStatementRunsAndClosingStopsIt)
{
    TConsoleSQL console;
    console.Executa(comandoSemFim());
    ASSERT_TRUE(console.EmExecucao());
    int tiques = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++tiques; });
    relogio.start(10);
    ESPERA_QUE(tiques >= 5, 30000);
    EXPECT_TRUE(console.EmExecucao());
    console.Executa("SELECT 1");
    EXPECT_EQ(console.Log().size(), 1) << "one statement at a time";
    int sessao = 0;
    if (motor() == MotorBanco::PostgreSQL) {
        ESPERA_QUE((sessao = sessaoSemFim()) != 0, 30000);
    }

    console.Fecha();
    ESPERA_QUE(!console.EmExecucao(), 30000);
    EXPECT_EQ(console.Log(), QStringList({"Comando: '" + comandoSemFim() + "'",
                                          "ERRO! - O comando foi interrompido ao fechar o console."}));
    if (motor() == MotorBanco::PostgreSQL) {
        ESPERA_IGUAL(conta("pg_stat_activity", "pid = " + QString::number(sessao)), 0, 30000);
    }
    executa(console, "SELECT COUNT(*) FROM USUARIOS");
    EXPECT_EQ(ultima(console), "OK! - Registros encontrados:1");
}

// The server stops answering while a statement runs (a hung server, a link
// dropped without a reset; the link here ends the silence by itself after a
// minute). Stopping the statement holds the program no longer than it takes
// to find the server silent: the statement ends while the silence lasts, and
// the console runs again once the server answers.
TEST_P(ConsoleSQLTest, StoppingAStatementOfAServerThatStoppedAnsweringHoldsNothing)
{
    if (motor() != MotorBanco::PostgreSQL) {
        GTEST_SKIP() << "PostgreSQL only";
    }
    EncaminhadorTcp ponte(banco->config().Servidor, quint16(banco->config().Porta));
    ASSERT_NE(ponte.Porta(), 0);
    banco->reabrePor(ponte.Porta());

    TConsoleSQL console;
    console.Executa(comandoSemFim());
    int sessao = 0;
    ESPERA_QUE((sessao = sessaoSemFim()) != 0, 30000);
    // However this test ends, the statement ends with it.
    const auto encerra = qScopeGuard([&] {
        banco->abre(QStringLiteral("direta"));
        TXQuery(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(sessao), QStringLiteral("direta")).open();
        FechaBanco(QStringLiteral("direta"));
    });
    // Shorter than the server's wait for a new connection's login, which
    // would drop a cancel request held in the silence.
    ponte.Silencia(30000);
    console.Fecha();
    ESPERA_QUE(!console.EmExecucao(), 120000);
    EXPECT_FALSE(ponte.PrazoEsgotado()) << "the stop waited for the server";
    EXPECT_EQ(ultima(console), "ERRO! - O comando foi interrompido ao fechar o console.");

    ponte.Fala();
    executa(console, "SELECT COUNT(*) FROM USUARIOS");
    EXPECT_EQ(ultima(console), "OK! - Registros encontrados:1");
    FechaBanco();
    AbreBanco(banco->pasta(), banco->config());
}

TEST_P(ConsoleSQLTest, AStatementPastTheTimeLimitIsStopped)
{
    TLimitesConsole limites;
    limites.Tempo = std::chrono::seconds(1);
    TConsoleSQL console(limites);
    executa(console, comandoSemFim());
    EXPECT_EQ(ultima(console), "ERRO! - O comando passou de 1 s e foi interrompido.");
    EXPECT_EQ(console.Modelo()->rowCount(), 0);
    executa(console, "SELECT COUNT(*) FROM USUARIOS");
    EXPECT_EQ(ultima(console), "OK! - Registros encontrados:1");
}

// Rows past the limit are not read; the line says that only the first were.
// The connection reads on afterwards.
TEST_P(ConsoleSQLTest, ReadingStopsAtTheRowLimit)
{
    const struct {
        const char* nome;
        int limite;
        QString sql;
        std::string linha;
        int ultimoValor;   // of the last row kept
    } casos[] = {
        {"twenty million rows", TLimitesLeitura().Registros,
         "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 20000000) SELECT n FROM r",
         "OK! - Registros encontrados:10000 (há mais registros: só os 10000 primeiros foram lidos)", 10000},
        {"as many rows as the limit", 3, "SELECT CODIGO FROM USUARIOS ORDER BY CODIGO", "OK! - Registros encontrados:3", 2},
        {"one row more", 2, "SELECT CODIGO FROM USUARIOS ORDER BY CODIGO",
         "OK! - Registros encontrados:2 (há mais registros: só os 2 primeiros foram lidos)", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TLimitesConsole limites;
        limites.Leitura.Registros = c.limite;
        TConsoleSQL console(limites);
        executa(console, c.sql);
        EXPECT_EQ(ultima(console), c.linha);
        const QAbstractItemModel* m = console.Modelo();
        ASSERT_EQ(m->rowCount(), c.limite);
        EXPECT_EQ(m->data(m->index(c.limite - 1, 0)).toInt(), c.ultimoValor);
        executa(console, "SELECT COUNT(*) FROM USUARIOS");
        EXPECT_EQ(ultima(console), "OK! - Registros encontrados:1");
    }
}

// A result that would take more memory than the console keeps ends with an
// error and no rows, whether one value or many rows pass the limit.
TEST_P(ConsoleSQLTest, AResultPastTheMemoryLimitIsRefused)
{
    const bool pg = motor() == MotorBanco::PostgreSQL;
    TConsoleSQL console;
    executa(console, pg ? "SELECT repeat('x', 40000000)" : "SELECT randomblob(200000000)");
    EXPECT_TRUE(erro(ultima(console))) << ultima(console);
    EXPECT_EQ(console.Modelo()->rowCount(), 0);

    TLimitesConsole limites;
    limites.Leitura.Bytes = 64 * 1024;
    TConsoleSQL pequeno(limites);
    executa(pequeno, QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 1000) "
                                    "SELECT n, %1 FROM r")
                         .arg(pg ? "repeat('x', 200)" : "hex(zeroblob(100))"));
    EXPECT_EQ(ultima(pequeno), "ERRO! - O resultado passa de 64 KiB: o console parou de ler e não mostra nenhum registro.");
    EXPECT_EQ(pequeno.Modelo()->rowCount(), 0);
    executa(pequeno, "SELECT COUNT(*) FROM USUARIOS");
    EXPECT_EQ(ultima(pequeno), "OK! - Registros encontrados:1");
}

// A row whose values alone pass the memory limit never comes to the program
// at all: the server measures it and sends only that it is too long. A row
// comes whole or not at all, so without that the program would take it in
// before it could refuse it.
TEST_P(ConsoleSQLTest, ARowPastTheMemoryLimitIsRefusedUnsent)
{
    if (motor() != MotorBanco::PostgreSQL) {
        GTEST_SKIP() << "SQLite builds no value longer than the limit";
    }
    EncaminhadorTcp ponte(banco->config().Servidor, quint16(banco->config().Porta));
    ASSERT_NE(ponte.Porta(), 0);
    banco->reabrePor(ponte.Porta());
    const auto volta = qScopeGuard([&] {
        FechaBanco();
        AbreBanco(banco->pasta(), banco->config());
    });
    const struct {
        const char* nome;
        QString sql;
    } casos[] = {
        {"one value", "SELECT repeat('x', 100000000) AS grande"},
        {"two values, each under the limit", "SELECT 1 AS a, repeat('x', 20000000), repeat('y', 20000000) AS a"},
        {"after rows that fit, ended by a semicolon and a comment",
         "SELECT n, repeat('x', CASE WHEN n < 3 THEN 10 ELSE 100000000 END) FROM generate_series(1, 5) AS n; -- fim"},
    };
    TConsoleSQL console;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 antes = ponte.BytesAoCliente();
        executa(console, c.sql);
        EXPECT_EQ(ultima(console), "ERRO! - " + MsgResultadoGrande(TLimitesLeitura().Bytes).toStdString());
        EXPECT_EQ(console.Modelo()->rowCount(), 0);
        EXPECT_LT(ponte.BytesAoCliente() - antes, 1024 * 1024) << "the row came to the program";
    }
    // Rows of the same statements that fit come as they are, named as typed.
    executa(console, "SELECT 1 AS a, repeat('x', 2), repeat('y', 3) AS a; -- fim");
    EXPECT_EQ(ultima(console), "OK! - Registros encontrados:1");
    const QAbstractItemModel* m = console.Modelo();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "a");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "repeat");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "a");
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), "yyy");
    executa(console, "SHOW TimeZone");
    EXPECT_EQ(ultima(console), "OK! - Registros encontrados:1");
}

// fts3_tokenizer answers with the address of the engine's code in memory.
TEST_P(ConsoleSQLTest, SQLiteShowsNoAddressOfItsCode)
{
    if (motor() != MotorBanco::SQLite) {
        GTEST_SKIP() << "SQLite only";
    }
    TConsoleSQL console;
    for (const char* sql : {"SELECT fts3_tokenizer('simple')", "SELECT hex(FTS3_TOKENIZER('porter'))",
                            "SELECT t FROM (SELECT fts3_tokenizer('simple') AS t)"}) {
        SCOPED_TRACE(sql);
        executa(console, sql);
        EXPECT_TRUE(erro(ultima(console))) << ultima(console);
        EXPECT_EQ(console.Modelo()->rowCount(), 0);
    }
    executa(console, "SELECT upper(NOME), length(LOGIN) FROM USUARIOS");
    EXPECT_EQ(ultima(console), "OK! - Registros encontrados:3");
}

VEK_NOS_DOIS_MOTORES(ConsoleSQLTest);
VEK_NOS_DOIS_MOTORES(ConsoleHostilTest);
