#include "core/users/ConexaoLeitura.h"

#include "core/db/ConsultaTipada.h"
#include "core/db/InterrupcaoConsulta.h"
#include "core/db/VigiaServidor.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <cctype>
#include <climits>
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
// fts3_tokenizer answers with the address of the engine's tokenizer code.
int autorizaLeitura(void*, int acao, const char* arg1, const char* arg2, const char*, const char*)
{
    switch (acao) {
    case SQLITE_FUNCTION:
        return arg2 && sqlite3_stricmp(arg2, "fts3_tokenizer") == 0 ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_READ:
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

// --- Both ---

// The rows of a statement kept as they are read, within the limits.
class Acumulador {
public:
    Acumulador(TLeitura& leitura, const TLimitesLeitura& limites)
        : leitura_(leitura), limites_(limites)
    {
    }
    // Before a row read is taken in: false when the row limit was reached
    // (the reading stops there, with more rows left).
    bool CabeMaisUma()
    {
        leitura_.Cortada = leitura_.Linhas.size() >= limites_.Registros;
        return !leitura_.Cortada;
    }
    // For each value taken in, `bytes` long as the engine gives it: throws
    // VekError when the values kept would pass the memory limit.
    void Conta(qint64 bytes)
    {
        // Text is kept in two bytes a character (blobs in one: counted
        // high), each value in a QVariant.
        usados_ += 2 * bytes + qint64(sizeof(QVariant));
        if (usados_ > limites_.Bytes) {
            throw VekError(MsgResultadoGrande(limites_.Bytes));
        }
    }
    void Guarda(QVariantList linha) { leitura_.Linhas << std::move(linha); }

private:
    TLeitura& leitura_;
    const TLimitesLeitura& limites_;
    qint64 usados_ = 0;
};

// The statement may be stopped from another thread while it is tied.
template <typename Handle>
class Ligada {
public:
    Ligada(TInterrupcaoConsulta& interrupcao, Handle* handle)
        : interrupcao_(interrupcao)
    {
        if (!interrupcao_.Liga(handle)) {
            throw VekError(MsgInterrompido);
        }
    }
    ~Ligada() { interrupcao_.Desliga(); }
    Ligada(const Ligada&) = delete;
    Ligada& operator=(const Ligada&) = delete;

private:
    TInterrupcaoConsulta& interrupcao_;
};

// --- PostgreSQL ---

PGconn* handlePostgreSQL(const QString& conexao)
{
    PGconn* pg = HandlePostgreSQL(ConexaoBanco(conexao).driver());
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

// The statement without the semicolon that may end it (and the comments
// after it): one statement, as the server took it, so the first semicolon
// outside a literal, a quoted name or a comment ends it.
QByteArray semPontoEVirgula(const QByteArray& sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto ate = [&](char fim, bool barra) {
        for (++i; i < n; ++i) {
            if (barra && sql[i] == '\\') {
                ++i;
            } else if (sql[i] == fim) {
                // A doubled quote stays inside.
                if (i + 1 < n && sql[i + 1] == fim) {
                    ++i;
                } else {
                    return;
                }
            }
        }
    };
    while (i < n) {
        const char c = sql[i];
        if (c == ';') {
            return sql.left(i);
        }
        if (c == '\'' || c == '"') {
            const bool barra = c == '\'' && i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e');
            ate(c, barra);
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') {
                ++i;
            }
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            int nivel = 0;
            for (; i < n; ++i) {
                if (sql[i] == '/' && i + 1 < n && sql[i + 1] == '*') {
                    ++nivel;
                    ++i;
                } else if (sql[i] == '*' && i + 1 < n && sql[i + 1] == '/') {
                    ++i;
                    if (--nivel == 0) {
                        ++i;
                        break;
                    }
                }
            }
        } else if (c == '$' && (i == 0 || !(std::isalnum(uchar(sql[i - 1])) || sql[i - 1] == '_'))) {
            // $$...$$ or $marca$...$marca$; $1 is a parameter.
            qsizetype j = i + 1;
            while (j < n && (std::isalnum(uchar(sql[j])) || sql[j] == '_')) {
                ++j;
            }
            if (j < n && sql[j] == '$' && !(j > i + 1 && std::isdigit(uchar(sql[i + 1])))) {
                const QByteArray marca = sql.mid(i, j - i + 1);
                const qsizetype fim = sql.indexOf(marca, j + 1);
                i = fim < 0 ? n : fim + marca.size();
            } else {
                i = j;
            }
        } else {
            ++i;
        }
    }
    return sql;
}

// libpq takes each row whole into memory before it hands it out, and copies
// it once more into its result: one row of a few hundred megabytes is in the
// process before anyone can look at it, and libpq has no limit of its own
// for it. So the server measures each row first: the statement runs inside
// one that adds the length of the row's values as the server sends them
// (their text) and sends no value of a row longer than `maximo`, only its
// last column saying so. The columns are renamed by position, so the
// statement's own names (repeated, or none) need not be spelled.
QByteArray medido(const QByteArray& sql, int colunas, qint64 maximo)
{
    const QByteArray texto = semPontoEVirgula(sql);
    QByteArray nomes;
    QByteArray soma;
    QByteArray valores;
    const QByteArray excede = "vek_tamanho > " + QByteArray::number(maximo);
    for (int c = 1; c <= colunas; ++c) {
        const QByteArray nome = "c" + QByteArray::number(c);
        nomes += (c > 1 ? ", " : "") + nome;
        soma += QByteArray(c > 1 ? " + " : "") + "coalesce(octet_length(vek_q." + nome + "::text)::bigint, 0)";
        valores += "CASE WHEN " + excede + " THEN NULL ELSE vek_s." + nome + " END, ";
    }
    // The line breaks: a comment that ends the text ends at its line.
    return "SELECT " + valores + excede + " FROM (SELECT vek_q.*, " + soma + " AS vek_tamanho FROM (\n" + texto
        + "\n) AS vek_q (" + nomes + ")) AS vek_s";
}

} // namespace

QString MsgResultadoGrande(qint64 bytes)
{
    return QStringLiteral("O resultado passa de %1: o console parou de ler e não mostra nenhum registro.")
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).formattedDataSize(bytes, 0));
}

TOrigemLeitura TOrigemLeitura::DoPrograma()
{
    if (!BancoAberto()) {
        throw VekError(MsgBancoFechado);
    }
    TOrigemLeitura origem;
    if (MotorDaConexao() == MotorBanco::PostgreSQL) {
        for (const char* nomeAjuste : {"search_path", "TimeZone"}) {
            TXQuery atual(QStringLiteral("SELECT current_setting('%1')").arg(QLatin1String(nomeAjuste)));
            atual.open();
            origem.Ajustes.append({QLatin1String(nomeAjuste), atual.field(0).asString()});
        }
    }
    return origem;
}

TConexaoLeitura::TConexaoLeitura(const QString& nome, const TOrigemLeitura& origem)
    : nome_(nome)
{
    QString erro;
    {
        // By name: the program's connection belongs to another thread.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(origem.Conexao, nome_);
        if (!db.isValid()) {
            erro = MsgBancoFechado;
        } else {
            if (db.driverName() == QLatin1String("QSQLITE")) {
                db.setConnectOptions(db.connectOptions() + QStringLiteral(";QSQLITE_OPEN_READONLY"));
            }
            if (!db.open()) {
                erro = TextoErroBanco(db.lastError());
            }
        }
    }
    if (!erro.isEmpty()) {
        QSqlDatabase::removeDatabase(nome_);
        throw VekError(erro);
    }
    try {
        if (MotorDaConexao(nome_) == MotorBanco::SQLite) {
            sqlite3_set_authorizer(HandleSQLite(nome_), autorizaLeitura, nullptr);
            return;
        }
        // The program's schema and zone, as its own connection has them.
        for (const auto& [nomeAjuste, valor] : origem.Ajustes) {
            TXQuery q(QStringLiteral("SELECT set_config('%1', :valor, false)").arg(nomeAjuste), nome_);
            q.bind(QStringLiteral("valor"), valor);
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

TLeitura TConexaoLeitura::Le(const QString& sql, const TLimitesLeitura& limites, TInterrupcaoConsulta* interrupcao)
{
    if (!Aberta()) {
        throw VekError(MsgBancoFechado);
    }
    TInterrupcaoConsulta propria;
    TInterrupcaoConsulta& i = interrupcao ? *interrupcao : propria;
    return MotorDaConexao(nome_) == MotorBanco::SQLite ? leSQLite(sql, limites, i) : lePostgreSQL(sql, limites, i);
}

TLeitura TConexaoLeitura::leSQLite(const QString& sql, const TLimitesLeitura& limites, TInterrupcaoConsulta& interrupcao)
{
    sqlite3* banco = HandleSQLite(nome_);
    // No value longer than the rows may hold is built at all.
    sqlite3_limit(banco, SQLITE_LIMIT_LENGTH, int(std::clamp<qint64>(limites.Bytes, 1, INT_MAX)));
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
    const Ligada ligada(interrupcao, banco);
    Acumulador acumulador(leitura, limites);
    for (;;) {
        const int passo = sqlite3_step(stmt.get());
        if (passo == SQLITE_DONE) {
            break;
        }
        if (passo != SQLITE_ROW) {
            throw VekError(QString::fromUtf8(sqlite3_errmsg(banco)));
        }
        if (!acumulador.CabeMaisUma()) {
            break;
        }
        QVariantList linha;
        linha.reserve(colunas);
        for (int i = 0; i < colunas; ++i) {
            linha << valorSQLite(stmt.get(), i);
            acumulador.Conta(sqlite3_column_bytes(stmt.get(), i));
        }
        acumulador.Guarda(std::move(linha));
    }
    return leitura;
}

TLeitura TConexaoLeitura::lePostgreSQL(const QString& sql, const TLimitesLeitura& limites,
                                       TInterrupcaoConsulta& interrupcao)
{
    PGconn* pg = handlePostgreSQL(nome_);
    std::optional<VekError> falha;
    TLeitura leitura;
    bool parou = false;   // at a limit, with more rows on their way
    bool medindo = false;   // each row's last column: its values were too long to send
    std::optional<TEsperaServidor> espera(pg);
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
        for (int i = 0; i < colunas; ++i) {
            leitura.Colunas << QString::fromUtf8(PQfname(descricao.get(), i));
        }
        // A row's values alone past the memory limit are refused unsent. A
        // statement that cannot stand inside another (SHOW, EXPLAIN) runs as
        // typed: its rows are the server's own few lines.
        confere(pg, PQexec(pg, "SAVEPOINT vek_medida"));
        const QByteArray emMedida = medido(texto, colunas, limites.Bytes / 2);
        const ResultadoPG preparada{PQprepare(pg, "", emMedida.constData(), 0, nullptr)};
        const ResultadoPG medida{PQresultStatus(preparada.get()) == PGRES_COMMAND_OK ? PQdescribePrepared(pg, "") : nullptr};
        medindo = medida && PQresultStatus(medida.get()) == PGRES_COMMAND_OK && PQnfields(medida.get()) == colunas + 1;
        if (!medindo) {
            confere(pg, PQexec(pg, "ROLLBACK TO SAVEPOINT vek_medida"));
            confere(pg, PQprepare(pg, "", texto.constData(), 0, nullptr));
        }
        const Ligada ligada(interrupcao, pg);
        // A row at a time: libpq would otherwise hold the whole result in
        // memory before the first row is seen.
        if (!PQsendQueryPrepared(pg, "", 0, nullptr, nullptr, nullptr, 0)) {
            throw VekError(mensagemPG(pg, nullptr));
        }
        PQsetSingleRowMode(pg);
        Acumulador acumulador(leitura, limites);
        while (const ResultadoPG r{PQgetResult(pg)}) {
            const ExecStatusType s = PQresultStatus(r.get());
            if (s == PGRES_TUPLES_OK) {
                continue;
            }
            if (s != PGRES_SINGLE_TUPLE) {
                falha = VekError(mensagemPG(pg, r.get()));
                continue;
            }
            try {
                if (medindo && *PQgetvalue(r.get(), 0, colunas) == 't') {
                    throw VekError(MsgResultadoGrande(limites.Bytes));
                }
                parou = !acumulador.CabeMaisUma();
                if (!parou) {
                    QVariantList linha;
                    linha.reserve(colunas);
                    for (int c = 0; c < colunas; ++c) {
                        const int bytes = PQgetlength(r.get(), 0, c);
                        acumulador.Conta(bytes);
                        linha << (PQgetisnull(r.get(), 0, c)
                                      ? QVariant()
                                      : QVariant(QString::fromUtf8(PQgetvalue(r.get(), 0, c), bytes)));
                    }
                    acumulador.Guarda(std::move(linha));
                }
            } catch (const VekError& e) {
                falha = e;
                parou = true;
            }
            if (parou) {
                interrupcao.Para();
                break;
            }
        }
    } catch (const VekError& e) {
        falha = e;
    }
    // The rows the server sent before it stopped fill the line by the
    // thousand: they go with the connection, and with it the transaction and
    // its locks. The next statement opens another.
    bool fecha = parou || !Aberta();
    if (!fecha) {
        // Whatever the statement did or failed at: nothing of it outlives it.
        try {
            confere(pg, PQexec(pg, "ROLLBACK"));
            confere(pg, PQexec(pg, "SELECT pg_advisory_unlock_all()"));
        } catch (const VekError& e) {
            fecha = true;
            if (!falha) {
                falha = e;
            }
        }
    }
    if (espera->Cortada()) {
        // Not whatever libpq made of the socket shut under it.
        falha = VekError(MsgServidorMudo);
    }
    // Before the connection goes: the watch reads it while the wait lasts.
    espera.reset();
    if (fecha) {
        FechaBanco(nome_);
    }
    if (falha) {
        throw *falha;
    }
    return leitura;
}
