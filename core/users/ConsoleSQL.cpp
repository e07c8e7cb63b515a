#include "core/users/ConsoleSQL.h"

#include "core/db/BancoDados.h"
#include "core/db/ConverteSQL.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QAtomicInt>
#include <QRegularExpression>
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
    return UsuarioAtual && UsuarioAtual->Categoria == CategoriaAdministrador;
}

bool TConsoleSQL::EhConsulta(const QString& SQL)
{
    // Leading blanks and comments, then the first word.
    static const QRegularExpression inicio(QStringLiteral("^(?:\\s+|--[^\\n]*(?:\\n|$)|/\\*.*?\\*/)*([A-Za-z]+)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const auto m = inicio.match(SQL);
    if (!m.hasMatch() || m.captured(1).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) {
        return false;
    }
    // A second statement behind it is asked about as a whole.
    QString corpo = SQL.trimmed();
    while (corpo.endsWith(QLatin1Char(';'))) {
        corpo.chop(1);
        corpo = corpo.trimmed();
    }
    return !corpo.contains(QLatin1Char(';'));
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
        somenteLeitura(true);
    } catch (...) {
        FechaBanco(conexao_);
        throw;
    }
}

void TConsoleSQL::somenteLeitura(bool ligado)
{
    if (MotorDaConexao(conexao_) == MotorBanco::SQLite) {
        executaNa(conexao_, ligado ? QStringLiteral("PRAGMA query_only = ON") : QStringLiteral("PRAGMA query_only = OFF"));
    } else {
        executaNa(conexao_, ligado ? QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")
                                   : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE"));
    }
}

void TConsoleSQL::Executa(const QString& Texto)
{
    if (Texto.isEmpty()) {
        return;
    }
    if (!Permitido()) {
        NegaAcao();
    }
    const bool consulta = EhConsulta(Texto);
    if (!consulta
        && Mensagens().askDefault(MsgConfirmaAlteracao, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No, MsgButton::No)
            != MsgButton::Yes) {
        return;
    }
    modelo_->clear();
    log_ << QStringLiteral("Comando: ") + literal(Texto);
    try {
        abreConexao();
        QSqlQuery q(ConexaoBanco(conexao_));
        bool ok = false;
        QSqlError erro;
        if (consulta) {
            // Prepared, so that the engine takes one statement only.
            somenteLeitura(true);
            ok = q.prepare(ConverteSQL(Texto)) && q.exec();
            erro = q.lastError();
        } else {
            somenteLeitura(false);
            ok = q.exec(ConverteSQL(Texto));
            erro = q.lastError();
            somenteLeitura(true);
        }
        if (!ok) {
            throw VekError(mensagemDe(erro));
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
        } else {
            registros = qMax(0, q.numRowsAffected());
        }
        log_ << QStringLiteral("OK! - Registros encontrados:") + QString::number(registros);
    } catch (const VekError& e) {
        modelo_->clear();
        log_ << QStringLiteral("ERRO! - ") + e.message();
    }
}
