/*
 * Implements the UsuariosBanco fixture: each test gets, on its engine's database, scripted
 * messages, an empty users scope, settings in a temporary folder, up-to-date tables and a users
 * table upgraded as for "4.3.1-Beta". The helpers insert user rows and read single values or
 * counts through TXQuery. comandoSemFim and sessaoSemFim pair a never-ending statement, tagged
 * with this process's id, with a lookup of the server session running it.
 */
#include "UsuariosTeste.h"

#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/users/Senha.h"
#include "core/users/TabelaUsuarios.h"

#include <QCoreApplication>

void UsuariosBanco::SetUp()
{
    // When the base setup skipped or failed fatally, the optional members stay empty and
    // TearDown's resets do nothing to them.
    BancoParam::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    mensagens.emplace();
    usuarios.emplace();
    pastaIni.emplace();
    // vek needs pastaIni's folder, so it is made after it and reset before it.
    vek.emplace(pastaIni->filePath("Vek.ini"));
    AtualizaTabelasBanco();
    AtualizaTabelaUsuarios(QStringLiteral("4.3.1-Beta"));
}

void UsuariosBanco::TearDown()
{
    // Reset in reverse order of SetUp, and all before the base fixture's TearDown.
    vek.reset();
    pastaIni.reset();
    usuarios.reset();
    mensagens.reset();
    BancoParam::TearDown();
}

void UsuariosBanco::insere(int codigo, const QString& nome, const QString& login, int categoria, int tipo,
                           const QString& senhaCry)
{
    // Columns that are not parameters get fixed values: RAMAL 65535, CONTATO FALSE, TURNO 0.
    TXQuery q(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, LOGIN, CATEGORIA, TIPO, SENHACRY, RAMAL, CONTATO, TURNO)"
                             " VALUES (:c, :n, :l, :cat, :t, :s, 65535, FALSE, 0)"));
    q.bind("c", codigo).bind("n", nome).bind("l", login).bind("cat", categoria).bind("t", tipo).bind("s", senhaCry);
    q.exec();
}

void UsuariosBanco::insereComSenha(int codigo, const QString& nome, const QString& login, int categoria, int tipo,
                                   const QString& senha)
{
    insere(codigo, nome, login, categoria, tipo, CriptografaSenha(senha));
}

QVariant UsuariosBanco::valor(const QString& sql, const QVariant& parametro)
{
    TXQuery q(sql);
    // :p is bound only when a parameter is given, so SQL without that placeholder works with the
    // default.
    if (parametro.isValid()) {
        q.bind("p", parametro);
    }
    q.open();
    // An empty result gives an invalid QVariant instead of failing.
    return q.eof() ? QVariant() : q.field(0).value();
}

int UsuariosBanco::conta(const QString& tabela, const QString& condicao)
{
    // tabela and condicao are pasted into the SQL text, not bound; an empty condicao counts every
    // row.
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + (condicao.isEmpty() ? QString() : " WHERE " + condicao));
    q.open();
    return q.field(0).asInteger();
}

void UsuariosBanco::criaTabelasRelacionadas()
{
    TAtualizaEsquema e(QStringLiteral("TESTE_RELACIONADAS"));
    e.criaTabela("CONTATOS", "CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), TIPO_CONTATO BOOLEAN, USUARIO_DONO INTEGER");
    e.criaTabela("ATENDIMENTOS", "CODIGO INTEGER NOT NULL PRIMARY KEY, COD_CONTATO INTEGER");
    e.criaTabela("PONTOS", "CODIGO INTEGER NOT NULL PRIMARY KEY, COD_USUARIO INTEGER");
    e.criaTabela("RECADOS", "CODIGO INTEGER NOT NULL PRIMARY KEY, DE INTEGER");
    e.conclui();
}

namespace {
QString marcaSemFim()
{
    // For pid 4242 this gives console_sem_fim_4242, used as a column alias so that it shows up in
    // the statement's text.
    return QStringLiteral("console_sem_fim_%1").arg(QCoreApplication::applicationPid());
}
} // namespace

QString UsuariosBanco::comandoSemFim() const
{
    // PostgreSQL sleeps for an hour; the other engines count an unbounded recursive sequence,
    // which never completes.
    if (motor() == MotorBanco::PostgreSQL) {
        return QStringLiteral("SELECT pg_sleep(3600) AS ") + marcaSemFim();
    }
    return QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT count(*) AS ")
        + marcaSemFim() + QStringLiteral(" FROM r");
}

int UsuariosBanco::sessaoSemFim()
{
    // Its own backend is excluded by pg_backend_pid, and the marker is matched with position() in
    // the query text; with no such session the invalid QVariant converts to 0.
    return valor(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE state = 'active' AND pid <> pg_backend_pid() "
                                "AND position(:p in query) > 0"),
                 marcaSemFim())
        .toInt();
}
