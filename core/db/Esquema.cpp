#include "core/db/Esquema.h"
#include "core/db/ConverteSQL.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QRegularExpression>

namespace {

// Key of the PostgreSQL advisory lock that serialises the upgrades of all stations.
constexpr qint64 ChaveAtualizacao = 0x56454b0001LL;

// Opens, looks for a row and closes at once, so no read stays open on the connection the
// transaction uses.
bool temLinha(TXQuery& q)
{
    q.open();
    const bool tem = !q.eof();
    q.close();
    return tem;
}

// "A, B DESC" with every name checked.
QString listaColunas(const QString& colunas)
{
    QStringList itens;
    for (const QString& item : colunas.split(u',')) {
        QStringList partes = item.simplified().split(u' ');
        // Each item is a name with at most ASC or DESC after it, in any case. "a, b desc" passes
        // unchanged, while "b desc nulls" throws, and so does the empty item left by "a,".
        if (partes.size() > 2 || (partes.size() == 2 && partes[1].compare(u"ASC", Qt::CaseInsensitive) != 0
                                  && partes[1].compare(u"DESC", Qt::CaseInsensitive) != 0))
            throw VekError(QStringLiteral("Lista de colunas inválida: \"%1\".").arg(colunas));
        partes[0] = NomeSQL(partes[0]);
        itens << partes.join(u' ');
    }
    return itens.join(QStringLiteral(", "));
}

// A schema object of one of the SQLite types (a literal list), or on
// PostgreSQL any relation of that name in the search path.
bool objetoExiste(QLatin1StringView tiposSQLite, const QString& nome, const QString& conexao)
{
    // to_regclass resolves the name through the search path and gives NULL when no relation has
    // it, so the PostgreSQL branch ignores the type list.
    TXQuery q(MotorDaConexao(conexao) == MotorBanco::SQLite
                  ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN (%1) AND lower(name) = lower(:nome)")
                        .arg(tiposSQLite)
                  : QStringLiteral("SELECT 1 WHERE to_regclass(:nome) IS NOT NULL"),
              conexao);
    q.bind(QStringLiteral("nome"), NomeSQL(nome));
    return temLinha(q);
}

} // namespace

QString TiposDoMotor(const QString& definicao, MotorBanco motor)
{
    if (motor == MotorBanco::SQLite)
        return definicao;
    // The word boundaries leave longer words alone: "FOTO BLOB" becomes "FOTO BYTEA", while
    // "BLOBS" stays as it is.
    static const QRegularExpression blob(QStringLiteral("\\bBLOB\\b"), QRegularExpression::CaseInsensitiveOption);
    QString r = definicao;
    r.replace(blob, QStringLiteral("BYTEA"));
    return r;
}

bool IndiceExiste(const QString& indice, const QString& conexao)
{
    return objetoExiste(QLatin1StringView("'index'"), indice, conexao);
}

bool TabelaExiste(const QString& tabela, const QString& conexao)
{
    return objetoExiste(QLatin1StringView("'table', 'view'"), tabela, conexao);
}

bool ColunaExiste(const QString& tabela, const QString& coluna, const QString& conexao)
{
    // PostgreSQL stores an unquoted name in lower case, hence lower(:coluna); attnum > 0 leaves
    // out system columns, and attisdropped hides dropped ones.
    TXQuery q(MotorDaConexao(conexao) == MotorBanco::SQLite
                  ? QStringLiteral("SELECT 1 FROM pragma_table_info(:tabela) WHERE lower(name) = lower(:coluna)")
                  : QStringLiteral("SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass(:tabela) "
                                   "AND attname = lower(:coluna) AND attnum > 0 AND NOT attisdropped"),
              conexao);
    q.bind(QStringLiteral("tabela"), NomeSQL(tabela));
    q.bind(QStringLiteral("coluna"), NomeSQL(coluna));
    return temLinha(q);
}

TAtualizaEsquema::TAtualizaEsquema(const QString& modulo, const QString& conexao)
    : modulo_(modulo.toUpper())
    , conexao_(conexao)
    , transacao_(conexao)
{
    // The upper-cased name is the key in VERSAO, whose MODULO column holds at most 40 characters;
    // "chamadas" and "CHAMADAS" share one row.
    if (modulo_.isEmpty() || modulo_.size() > 40)
        throw VekError(QStringLiteral("Nome de módulo inválido: \"%1\".").arg(modulo));
    // The lock is taken after the transaction began and is freed only when it ends, so another
    // station's upgrade waits here until this one commits or rolls back.
    if (MotorDaConexao(conexao_) == MotorBanco::PostgreSQL) {
        TXQuery q(QStringLiteral("SELECT pg_advisory_xact_lock(:chave)"), conexao_);
        q.bind(QStringLiteral("chave"), ChaveAtualizacao);
        q.open();
    }
    criaTabela(QStringLiteral("VERSAO"), QStringLiteral("MODULO VARCHAR(40) NOT NULL PRIMARY KEY, VERSAO INTEGER NOT NULL"));
}

int TAtualizaEsquema::versao() const
{
    TXQuery q(QStringLiteral("SELECT VERSAO FROM VERSAO WHERE MODULO = :modulo"), conexao_);
    q.bind(QStringLiteral("modulo"), modulo_);
    q.open();
    return q.eof() ? 0 : q.field(0).asInteger();
}

void TAtualizaEsquema::defineVersao(int versao)
{
    // The first call inserts the row, and later calls overwrite VERSAO with the value offered
    // (excluded).
    TXQuery q(QStringLiteral("INSERT INTO VERSAO (MODULO, VERSAO) VALUES (:modulo, :versao) "
                             "ON CONFLICT (MODULO) DO UPDATE SET VERSAO = excluded.VERSAO"),
              conexao_);
    q.bind(QStringLiteral("modulo"), modulo_);
    q.bind(QStringLiteral("versao"), versao);
    q.exec();
}

bool TAtualizaEsquema::criaTabela(const QString& tabela, const QString& colunas)
{
    if (TabelaExiste(tabela, conexao_))
        return false;
    // Only the table name is checked; the column text goes in as given, after BLOB becomes BYTEA
    // on PostgreSQL.
    TXQuery(QStringLiteral("CREATE TABLE %1 (%2)").arg(NomeSQL(tabela), TiposDoMotor(colunas, MotorDaConexao(conexao_))),
            conexao_)
        .exec();
    return true;
}

bool TAtualizaEsquema::adicionaColuna(const QString& tabela, const QString& coluna, const QString& tipo)
{
    // A missing table has no columns, so this check is false for it; the next check turns that
    // case into a VekError before any ALTER runs.
    if (ColunaExiste(tabela, coluna, conexao_))
        return false;
    if (!TabelaExiste(tabela, conexao_))
        throw VekError(QStringLiteral("A tabela %1 não existe.").arg(tabela));
    TXQuery(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                .arg(NomeSQL(tabela), NomeSQL(coluna), TiposDoMotor(tipo, MotorDaConexao(conexao_))),
            conexao_)
        .exec();
    return true;
}

bool TAtualizaEsquema::criaIndice(const QString& indice, const QString& tabela, const QString& colunas,
                                  const QString& condicao)
{
    if (IndiceExiste(indice, conexao_))
        return false;
    QString sql = QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(NomeSQL(indice), NomeSQL(tabela), listaColunas(colunas));
    if (!condicao.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicao;
    TXQuery(sql, conexao_).exec();
    return true;
}

void TAtualizaEsquema::conclui()
{
    transacao_.commit();
}

void AtualizaTabelasBanco(const QString& conexao)
{
    TAtualizaEsquema e(QStringLiteral("BANCO"), conexao);
    e.criaTabela(QStringLiteral("SEQUENCIAS"), QStringLiteral("NOME VARCHAR(80) NOT NULL PRIMARY KEY, VALOR INTEGER NOT NULL"));
    // Version 1 only records that these tables exist, so a second run finds 1 and writes nothing.
    if (e.versao() < 1)
        e.defineVersao(1);
    e.conclui();
}
