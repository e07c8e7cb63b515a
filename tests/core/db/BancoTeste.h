#pragma once
#include "core/db/BancoDados.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <string>

// The PostgreSQL server of the test run, from VEK_PG_HOST, VEK_PG_PORT,
// VEK_PG_DB and VEK_PG_USER (the password comes to libpq through PGPASSWORD).
struct ServidorTeste {
    bool configurado = false;
    bool exigido = false;   // VEK_REQUIRE_PG=1
    ConfigBanco config;
};
ServidorTeste servidorDeTeste();

// A database of its own for one test, on either engine: a fresh folder with
// an SQLite file, or a fresh schema on the test server (so that tests run in
// parallel against one server). Opens BASEVEK on it.
class BancoDeTeste {
public:
    // Fails or skips the test (GTEST_SKIP) when PostgreSQL is asked for and
    // not available; check ativo() after it.
    explicit BancoDeTeste(MotorBanco motor);
    ~BancoDeTeste();

    bool ativo() const { return ativo_; }
    const QString& pasta() const { return pasta_; }
    // The settings that open this database (the schema included).
    const ConfigBanco& config() const { return config_; }
    // Opens another connection on the same database.
    void abre(const QString& conexao) const;
    // BASEVEK closed and opened again on the same server reached at another
    // port (a link the test owns); the settings it was opened with.
    ConfigBanco reabrePor(quint16 Porta) const;

    // Why the database is not there: empty when it is; "skip:" + text to skip.
    QString motivo;

private:
    bool ativo_ = false;
    MotorBanco motor_;
    QTemporaryDir dir_;
    QString pasta_;
    ConfigBanco config_;
    QString esquema_;
};

// Fixture of the tests that run once per engine.
class BancoParam : public ::testing::TestWithParam<MotorBanco> {
protected:
    void SetUp() override;
    void TearDown() override;
    MotorBanco motor() const { return GetParam(); }
    std::unique_ptr<BancoDeTeste> banco;
};

// Test output names the engine.
inline void PrintTo(MotorBanco motor, std::ostream* os)
{
    *os << (motor == MotorBanco::SQLite ? "SQLite" : "PostgreSQL");
}

std::string nomeDoMotor(const ::testing::TestParamInfo<MotorBanco>& info);

#define VEK_NOS_DOIS_MOTORES(Fixture)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Motores, Fixture, ::testing::Values(MotorBanco::SQLite, MotorBanco::PostgreSQL), \
                             nomeDoMotor)
