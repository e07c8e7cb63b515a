#include "core/users/ConsoleSQL.h"

#include "core/db/BancoDados.h"
#include "core/db/ConverteSQL.h"
#include "core/users/Permissoes.h"
#include "platform/VekError.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

QString literal(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

QString mensagemDe(const QSqlError& e)
{
    QString texto = e.databaseText().trimmed();
    return texto.isEmpty() ? e.text().trimmed() : texto;
}

void executaNa(const QString& conexao, const QString& sql)
{
    QSqlQuery q(ConexaoBanco(conexao));
    if (!q.exec(sql)) {
        throw VekError(mensagemDe(q.lastError()));
    }
}

QString valorNa(const QString& conexao, const QString& sql)
{
    QSqlQuery q(ConexaoBanco(conexao));
    if (!q.exec(sql) || !q.next()) {
        throw VekError(mensagemDe(q.lastError()));
    }
    return q.value(0).toString();
}

} // namespace

TConsoleSQL::TConsoleSQL()
    : modelo_(std::make_unique<QSqlQueryModel>())
{
    static QAtomicInt contador;
    conexao_ = QStringLiteral("BASEVEK_CONSOLE_%1").arg(contador.fetchAndAddRelaxed(1));
}

TConsoleSQL::~TConsoleSQL()
{
    modelo_->clear();
    FechaBanco(conexao_);
}

bool TConsoleSQL::Permitido()
{
    // Where the options window lets the database folder be changed.
    return VerificaPermissao(DireitoConfiguracoes, AcaoAlterar);
}

// A connection of its own, so that the console's statements never run inside
// a transaction of the program's and a slip cannot lock the program's work.
void TConsoleSQL::abreConexao()
{
    if (BancoAberto(conexao_)) {
        return;
    }
    if (!BancoAberto()) {
        throw VekError(MsgBancoFechado);
    }
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(ConexaoBanco(), conexao_);
        if (!db.open()) {
            erro = mensagemDe(db.lastError());
        }
    }
    if (!erro.isEmpty()) {
        QSqlDatabase::removeDatabase(conexao_);
        throw VekError(erro);
    }
    try {
        if (MotorDaConexao() == MotorBanco::PostgreSQL) {
            // The program's schema and zone, as its own connection has them.
            for (const char* nome : {"search_path", "TimeZone"}) {
                const QString valor = valorNa(BASEVEK, QStringLiteral("SELECT current_setting('%1')").arg(QLatin1String(nome)));
                QSqlQuery q(ConexaoBanco(conexao_));
                q.prepare(QStringLiteral("SELECT set_config('%1', ?, false)").arg(QLatin1String(nome)));
                q.addBindValue(valor);
                if (!q.exec()) {
                    throw VekError(mensagemDe(q.lastError()));
                }
            }
        }
        somenteLeitura();
    } catch (...) {
        FechaBanco(conexao_);
        throw;
    }
}

void TConsoleSQL::somenteLeitura()
{
    if (MotorDaConexao(conexao_) == MotorBanco::SQLite) {
        executaNa(conexao_, QStringLiteral("PRAGMA query_only = ON"));
        return;
    }
    // A transaction a statement opened (BEGIN READ WRITE) would outlive the
    // setting; with none open the rollback's warning is not wanted.
    executaNa(conexao_, QStringLiteral("SET client_min_messages = error"));
    executaNa(conexao_, QStringLiteral("ROLLBACK"));
    executaNa(conexao_, QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
}

void TConsoleSQL::Executa(const QString& Texto)
{
    if (Texto.isEmpty()) {
        return;
    }
    modelo_->clear();
    log_ << QStringLiteral("Comando: ") + literal(Texto);
    try {
        abreConexao();
        // Read-only again before each statement, whatever the last one set;
        // prepared, so that the engine takes one statement only.
        somenteLeitura();
        QSqlQuery q(ConexaoBanco(conexao_));
        if (!q.prepare(ConverteSQL(Texto)) || !q.exec()) {
            throw VekError(mensagemDe(q.lastError()));
        }
        int registros = 0;
        if (q.isSelect()) {
            modelo_->setQuery(std::move(q));
            while (modelo_->canFetchMore()) {
                modelo_->fetchMore();
            }
            if (modelo_->lastError().isValid()) {
                throw VekError(mensagemDe(modelo_->lastError()));
            }
            registros = modelo_->rowCount();
        }
        log_ << QStringLiteral("OK! - Registros encontrados:") + QString::number(registros);
    } catch (const VekError& e) {
        modelo_->clear();
        log_ << QStringLiteral("ERRO! - ") + e.message();
    }
}
