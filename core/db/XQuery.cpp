/*
 * Runs SQL through a QSqlQuery. setSQL converts the text and clears the values; bind keeps values
 * by name or position, already in ValorParaBanco's form. executa checks the connection, prepares
 * once when there are values and binds them before each run. open then stands on the first row
 * through proxima, and next moves on from there. The calls that wait for the server (running,
 * fetching a row, finishing, destroying) each run inside a TEsperaServidor, and falha turns errors
 * into VekError or EsperaBloqueioEsgotada. Column names and a name-to-index table are kept until
 * the next run.
 */
#include "core/db/XQuery.h"
#include "core/db/LimiteEsperaBloqueio.h"
#include "core/db/ConverteSQL.h"
#include "core/db/VigiaServidor.h"
#include "platform/VekError.h"

#include <QSqlError>
#include <QSqlRecord>

TXQuery::TXQuery(const QString& sql, const QString& conexao)
    : conexao_(conexao)
{
    // With empty text sql_ stays empty, and running it throws in executa.
    if (!sql.isEmpty())
        setSQL(sql);
}

TXQuery::~TXQuery()
{
    // PostgreSQL's driver frees a prepared statement on the server here.
    const TEsperaServidor espera(query_.driver());
    // The result is dropped inside the espera's scope, so the driver's cleanup is watched too.
    query_ = QSqlQuery();
}

void TXQuery::setSQL(const QString& sql)
{
    // Closing first finishes any open result; preparada_ set to false forces a new prepare on the
    // next run.
    close();
    sql_ = ConverteSQL(sql);
    preparada_ = false;
    clearBinds();
}

TXQuery& TXQuery::bind(const QString& nome, const QVariant& valor)
{
    // The ':' is added when missing, so "login" and ":login" name the same placeholder. Binding a
    // name again replaces its value.
    nomeados_[nome.startsWith(u':') ? nome : QLatin1Char(':') + nome] = ValorParaBanco(valor);
    return *this;
}

TXQuery& TXQuery::bind(int posicao, const QVariant& valor)
{
    // Positions live in a std::map and are bound in ascending order; a position bound again
    // replaces its value.
    if (posicao < 0)
        throw VekError(QStringLiteral("Posição de parâmetro inválida: %1.").arg(posicao));
    posicionais_[posicao] = ValorParaBanco(valor);
    return *this;
}

void TXQuery::clearBinds()
{
    nomeados_.clear();
    posicionais_.clear();
}

void TXQuery::falha(const QString& oque, bool cortada) const
{
    // A cut connection is reported as MsgServidorMudo ahead of whatever the engine says.
    if (cortada)
        throw VekError(MsgServidorMudo);
    const QSqlError e = query_.lastError();
    QString texto = TextoErroBanco(e);
    // The engine gave no text, so the caller's description is used.
    if (texto.isEmpty())
        texto = oque;
    // lock_not_available: the wait that TLimiteEsperaBloqueio bounds ran out.
    if (e.nativeErrorCode() == QLatin1String("55P03"))
        throw EsperaBloqueioEsgotada(texto);
    throw VekError(texto);
}

void TXQuery::executa()
{
    if (sql_.trimmed().isEmpty())
        throw VekError(QStringLiteral("Consulta sem texto SQL."));
    if (!BancoAberto(conexao_))
        throw VekError(MsgBancoFechado);
    const QSqlDatabase banco = ConexaoBanco(conexao_);
    const TEsperaServidor espera(banco.driver());
    // The result is finished, but query_ is kept, so a prepared statement survives for reuse.
    close();
    // A new QSqlQuery is built only when nothing is prepared. A prepared one runs again with new
    // values.
    if (!preparada_) {
        query_ = QSqlQuery(banco);
        query_.setForwardOnly(true);
    }
    const bool comValores = !nomeados_.empty() || !posicionais_.empty();
    if (!comValores) {
        // Statements without values run as they stand: PostgreSQL cannot
        // prepare some of them (CREATE, SET, BEGIN...).
        preparada_ = false;
        if (!query_.exec(sql_))
            falha(QStringLiteral("Erro ao executar a consulta."), espera.Cortada());
    } else {
        if (!preparada_) {
            if (!query_.prepare(sql_))
                falha(QStringLiteral("Erro ao preparar a consulta."), espera.Cortada());
            // Set only after prepare succeeded, since falha throws.
            preparada_ = true;
        }
        for (const auto& [nome, valor] : nomeados_)
            query_.bindValue(nome, valor);
        for (const auto& [posicao, valor] : posicionais_)
            query_.bindValue(posicao, valor);
        if (!query_.exec())
            falha(QStringLiteral("Erro ao executar a consulta."), espera.Cortada());
    }
    // The cached names and indices are dropped because a new statement may return other columns.
    aberta_ = true;
    indices_.clear();
    temNomes_ = false;
}

const QStringList& TXQuery::nomes() const
{
    if (!temNomes_) {
        const QSqlRecord r = query_.record();
        nomes_.clear();
        nomes_.reserve(r.count());
        for (int i = 0; i < r.count(); ++i)
            nomes_ << r.fieldName(i);
        temNomes_ = true;
    }
    return nomes_;
}

void TXQuery::exec()
{
    executa();
    // eof_ stays true, so field() throws until open() is used.
    eof_ = true;
}

bool TXQuery::proxima()
{
    const TEsperaServidor espera(query_.driver());
    if (query_.next())
        return true;
    // PostgreSQL's rows come one by one: a connection lost on the way looks
    // like their end, and a list read half-way would pass for the whole. (A
    // statement run meanwhile on the connection drops the rest on purpose:
    // the readers in pages take that as the end of a page.)
    if (espera.Cortada())
        throw VekError(MsgServidorMudo);
    // An error together with a closed database means rows were lost, not that they ended. Any
    // other false is the end.
    if (query_.lastError().isValid() && !BancoAberto(conexao_))
        falha(QStringLiteral("Erro ao ler os registros da consulta."), false);
    return false;
}

void TXQuery::open()
{
    executa();
    eof_ = !proxima();
}

void TXQuery::next()
{
    // Past the end, next does nothing.
    if (eof_)
        return;
    eof_ = !proxima();
}

void TXQuery::close()
{
    // finish runs only when a result is open; eof_ is set either way.
    if (aberta_) {
        const TEsperaServidor espera(query_.driver());
        query_.finish();
        aberta_ = false;
    }
    eof_ = true;
}

int TXQuery::indiceCampo(const QString& nome) const
{
    if (indices_.isEmpty()) {
        const QStringList& n = nomes();
        // The names as they came and in capitals: an exact match needs no
        // conversion; the first of two equal names wins.
        for (int i = int(n.size()) - 1; i >= 0; --i) {
            indices_.insert(n[i], i);
            indices_.insert(n[i].toUpper(), i);
        }
    }
    auto it = indices_.constFind(nome);
    // A second try in capitals: "nome" finds "NOME".
    if (it == indices_.cend())
        it = indices_.constFind(nome.toUpper());
    if (it == indices_.cend())
        throw VekError(QStringLiteral("Campo \"%1\" não encontrado.").arg(nome));
    return it.value();
}

TXField TXQuery::field(const QString& nome) const
{
    // The name is checked before the row, so a wrong name throws "not found" even at the end.
    const int i = indiceCampo(nome);
    if (eof_)
        throw VekError(QStringLiteral("Não há registro para ler o campo \"%1\".").arg(nome));
    return TXField(nome, query_.value(i));
}

TXField TXQuery::field(int indice) const
{
    if (indice < 0 || indice >= fieldCount())
        throw VekError(QStringLiteral("Campo de número %1 não encontrado.").arg(indice));
    if (eof_)
        throw VekError(QStringLiteral("Não há registro para ler o campo de número %1.").arg(indice));
    return TXField(nomes()[indice], query_.value(indice));
}

TXField TXQuery::field(int indice, const QString& nome) const
{
    // Each bad case goes to field(indice), which throws the matching message.
    if (indice < 0 || indice >= fieldCount() || eof_)
        return field(indice);
    return TXField(nome, query_.value(indice));
}

int TXQuery::fieldCount() const
{
    // A closed query has no fields, so field(int) refuses every index.
    return aberta_ ? int(nomes().size()) : 0;
}

QString TXQuery::fieldName(int indice) const
{
    return aberta_ && indice >= 0 && indice < nomes().size() ? nomes()[indice] : QString();
}

int TXQuery::rowsAffected() const
{
    // A closed query reports 0.
    return aberta_ ? query_.numRowsAffected() : 0;
}
