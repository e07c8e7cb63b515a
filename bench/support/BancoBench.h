#pragma once
// The database of a benchmark: SQLite in a folder, or PostgreSQL on the
// server that VEK_PG_HOST, VEK_PG_PORT, VEK_PG_DB and VEK_PG_USER name, in a
// schema of its own that is dropped afterwards. Opened as BASEVEK.
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QString>

// True (and the run skipped) when the engine is PostgreSQL and no server is named.
inline bool SemServidorBench(MotorBanco motor, benchmark::State& state)
{
    if (motor == MotorBanco::PostgreSQL
        && (qEnvironmentVariableIsEmpty("VEK_PG_HOST") || qEnvironmentVariableIsEmpty("VEK_PG_DB"))) {
        state.SkipWithError("VEK_PG_HOST/VEK_PG_DB not set");
        return true;
    }
    return false;
}

class TBancoBench {
public:
    TBancoBench(MotorBanco motor, const QString& pasta, const QString& prefixoEsquema)
    {
        if (motor == MotorBanco::PostgreSQL) {
            config_.Motor = MotorBanco::PostgreSQL;
            config_.Servidor = qEnvironmentVariable("VEK_PG_HOST");
            const int porta = qEnvironmentVariableIntValue("VEK_PG_PORT");
            config_.Porta = porta ? porta : 5432;
            config_.Banco = qEnvironmentVariable("VEK_PG_DB");
            config_.Usuario = qEnvironmentVariable("VEK_PG_USER");
            esquema_ = QStringLiteral("%1_%2").arg(prefixoEsquema).arg(QCoreApplication::applicationPid());
            AbreBanco({}, config_);
            TXQuery(QStringLiteral("CREATE SCHEMA ") + esquema_).exec();
            FechaBanco();
            config_.Esquema = esquema_;
        }
        AbreBanco(pasta, config_);
    }
    ~TBancoBench()
    {
        FechaBanco();
        if (!esquema_.isEmpty()) {
            config_.Esquema.clear();
            AbreBanco({}, config_);
            TXQuery(QStringLiteral("DROP SCHEMA ") + esquema_ + QStringLiteral(" CASCADE")).exec();
            FechaBanco();
        }
    }
    TBancoBench(const TBancoBench&) = delete;
    TBancoBench& operator=(const TBancoBench&) = delete;

    MotorBanco motor() const { return config_.Motor; }

private:
    ConfigBanco config_;
    QString esquema_;
};
