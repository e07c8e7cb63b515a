#include "core/users/ConexaoLeitura.h"

#include "core/db/BancoDados.h"
#include "core/db/ConsultaTipada.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

// --- SQLite ---

// Pragmas that only describe the schema: their argument names a table or an
// index, never a value to set.
bool pragmaDescritivo(const char* nome)
{
    static const char* const Descritivos[] = {
        "table_info", "table_xinfo", "table_list", "index_list", "index_info", "index_xinfo",
        "foreign_key_list", "database_list", "collation_list",
    };
    for (const char* d : Descritivos) {
        if (nome && sqlite3_stricmp(nome, d) == 0) {
            return true;
        }
    }
    return false;
}

// Asked by SQLite while it compiles each statement: only reading passes.
int autorizaLeitura(void*, int acao, const char* arg1, const char*, const char*, const char*)
{
    switch (acao) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        return pragmaDescritivo(arg1) ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

QVariant valorSQLite(sqlite3_stmt* stmt, int coluna)
{
    switch (sqlite3_column_type(stmt, coluna)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(stmt, coluna));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, coluna);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, coluna)), sqlite3_column_bytes(stmt, coluna));
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, coluna)),
                                 sqlite3_column_bytes(stmt, coluna));
    }
}

struct FinalizaSQLite {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// --- PostgreSQL ---

PGconn* handlePostgreSQL(const QString& conexao)
{
    const QVariant h = ConexaoBanco(conexao).driver()->handle();
    // Qt names the type after libpq's struct.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0)) {
        throw VekError(MsgBancoFechado);
    }
    PGconn* pg = *static_cast<PGconn* const*>(h.constData());
    if (!pg) {
        throw VekError(MsgBancoFechado);
    }
    return pg;
}

struct LiberaPG {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultadoPG = std::unique_ptr<PGresult, LiberaPG>;

QString mensagemPG(PGconn* pg, const PGresult* r)
{
    const char* texto = r ? PQresultErrorMessage(r) : nullptr;
    if (!texto || !*texto) {
        texto = PQerrorMessage(pg);
    }
    return QString::fromUtf8(texto).trimmed();
}

// The result, or VekError with the server's message.
ResultadoPG confere(PGconn* pg, PGresult* r)
{
    ResultadoPG resultado(r);
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        throw VekError(mensagemPG(pg, r));
    }
    return resultado;
}

} // namespace

TConexaoLeitura::TConexaoLeitura(const QString& nome)
    : nome_(nome)
{
    if (!BancoAberto()) {
        throw VekError(MsgBancoFechado);
    }
    const MotorBanco motor = MotorDaConexao();
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(ConexaoBanco(), nome_);
        if (motor == MotorBanco::SQLite) {
            db.setConnectOptions(db.connectOptions() + QStringLiteral(";QSQLITE_OPEN_READONLY"));
        }
        if (!db.open()) {
            erro = TextoErroBanco(db.lastError());
        }
    }
    if (!erro.isEmpty()) {
        QSqlDatabase::removeDatabase(nome_);
        throw VekError(erro);
    }
    try {
        if (motor == MotorBanco::SQLite) {
            sqlite3_set_authorizer(HandleSQLite(nome_), autorizaLeitura, nullptr);
            return;
        }
        // The program's schema and zone, as its own connection has them.
        for (const char* nomeAjuste : {"search_path", "TimeZone"}) {
            TXQuery atual(QStringLiteral("SELECT current_setting('%1')").arg(QLatin1String(nomeAjuste)));
            atual.open();
            TXQuery q(QStringLiteral("SELECT set_config('%1', :valor, false)").arg(QLatin1String(nomeAjuste)), nome_);
            q.bind(QStringLiteral("valor"), atual.field(0).asString());
            q.open();
        }
    } catch (...) {
        FechaBanco(nome_);
        throw;
    }
}

TConexaoLeitura::~TConexaoLeitura()
{
    FechaBanco(nome_);
}

bool TConexaoLeitura::Aberta() const
{
    return BancoAberto(nome_);
}

TLeitura TConexaoLeitura::Le(const QString& sql)
{
    if (!Aberta()) {
        throw VekError(MsgBancoFechado);
    }
    return MotorDaConexao(nome_) == MotorBanco::SQLite ? leSQLite(sql) : lePostgreSQL(sql);
}

TLeitura TConexaoLeitura::leSQLite(const QString& sql)
{
    sqlite3* banco = HandleSQLite(nome_);
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* bruto = nullptr;
    const char* resto = nullptr;
    const int r = sqlite3_prepare_v2(banco, texto.constData(), int(texto.size()), &bruto, &resto);
    std::unique_ptr<sqlite3_stmt, FinalizaSQLite> stmt(bruto);
    if (r != SQLITE_OK) {
        throw VekError(QString::fromUtf8(sqlite3_errmsg(banco)));
    }
    // Qt's driver refused a second statement with these words.
    if (resto && !QString::fromUtf8(resto).trimmed().isEmpty()) {
        throw VekError(QStringLiteral("Unable to execute multiple statements at a time"));
    }
    // VACUUM INTO writes a file and passes the authorizer: it has no rows.
    if (!stmt || sqlite3_column_count(stmt.get()) == 0) {
        throw VekError(MsgSemRegistros);
    }
    if (!sqlite3_stmt_readonly(stmt.get())) {
        throw VekError(MsgNaoSoLeitura);
    }
    TLeitura leitura;
    const int colunas = sqlite3_column_count(stmt.get());
    for (int i = 0; i < colunas; ++i) {
        leitura.Colunas << QString::fromUtf8(sqlite3_column_name(stmt.get(), i));
    }
    for (;;) {
        const int passo = sqlite3_step(stmt.get());
        if (passo == SQLITE_DONE) {
            break;
        }
        if (passo != SQLITE_ROW) {
            throw VekError(QString::fromUtf8(sqlite3_errmsg(banco)));
        }
        QVariantList linha;
        linha.reserve(colunas);
        for (int i = 0; i < colunas; ++i) {
            linha << valorSQLite(stmt.get(), i);
        }
        leitura.Linhas << std::move(linha);
    }
    return leitura;
}

TLeitura TConexaoLeitura::lePostgreSQL(const QString& sql)
{
    PGconn* pg = handlePostgreSQL(nome_);
    std::optional<VekError> falha;
    TLeitura leitura;
    try {
        confere(pg, PQexec(pg, "BEGIN TRANSACTION READ ONLY"));
        const QByteArray texto = sql.toUtf8();
        // The unnamed statement, parsed by the server: several statements
        // are refused there.
        confere(pg, PQprepare(pg, "", texto.constData(), 0, nullptr));
        const ResultadoPG descricao = confere(pg, PQdescribePrepared(pg, ""));
        const int colunas = PQnfields(descricao.get());
        if (colunas == 0) {
            throw VekError(MsgSemRegistros);
        }
        const ResultadoPG dados = confere(pg, PQexecPrepared(pg, "", 0, nullptr, nullptr, nullptr, 0));
        for (int i = 0; i < colunas; ++i) {
            leitura.Colunas << QString::fromUtf8(PQfname(dados.get(), i));
        }
        const int linhas = PQntuples(dados.get());
        leitura.Linhas.reserve(linhas);
        for (int l = 0; l < linhas; ++l) {
            QVariantList linha;
            linha.reserve(colunas);
            for (int c = 0; c < colunas; ++c) {
                linha << (PQgetisnull(dados.get(), l, c)
                              ? QVariant()
                              : QVariant(QString::fromUtf8(PQgetvalue(dados.get(), l, c), PQgetlength(dados.get(), l, c))));
            }
            leitura.Linhas << std::move(linha);
        }
    } catch (const VekError& e) {
        falha = e;
    }
    // Whatever the statement did or failed at: nothing of it outlives it.
    try {
        confere(pg, PQexec(pg, "ROLLBACK"));
        confere(pg, PQexec(pg, "SELECT pg_advisory_unlock_all()"));
    } catch (const VekError& e) {
        FechaBanco(nome_);
        if (!falha) {
            falha = e;
        }
    }
    if (falha) {
        throw *falha;
    }
    return leitura;
}
