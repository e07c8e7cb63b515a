/*
 * Builds the per-test database that the engine-parameterised fixtures run on. servidorDeTeste
 * reads the PostgreSQL server from the environment. BancoDeTeste then either uses an empty
 * ConfigBanco with a temporary folder for SQLite, or creates a uniquely named schema on that
 * server through a short-lived admin connection; in both cases it opens the default connection on
 * that database. When it cannot, the reason goes into motivo, which BancoParam::SetUp turns into a
 * skip or a fatal failure. The destructor closes the connection and drops the schema.
 */
#include "BancoTeste.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>

ServidorTeste servidorDeTeste()
{
    ServidorTeste s;
    // Only the exact text "1" makes PostgreSQL required; any other value lets missing settings
    // skip the tests instead of failing them.
    s.exigido = qEnvironmentVariable("VEK_REQUIRE_PG") == u"1";
    const QString host = qEnvironmentVariable("VEK_PG_HOST");
    const QString banco = qEnvironmentVariable("VEK_PG_DB");
    if (host.isEmpty() || banco.isEmpty())
        return s;
    s.configurado = true;
    s.config.Motor = MotorBanco::PostgreSQL;
    s.config.Servidor = host;
    // A port variable that is unset, zero or not a number reads as 0, so the default 5432 is used.
    s.config.Porta = qEnvironmentVariableIntValue("VEK_PG_PORT") ? qEnvironmentVariableIntValue("VEK_PG_PORT") : 5432;
    s.config.Banco = banco;
    s.config.Usuario = qEnvironmentVariable("VEK_PG_USER");
    return s;
}

namespace {

void administra(const ConfigBanco& config, const QString& sql)
{
    // A named connection apart from the default one keeps the admin statements off the connection
    // the test uses. It is closed on both the normal path and the throwing path.
    const QString conexao = QStringLiteral("vek_teste_admin");
    AbreBanco({}, config, conexao);
    try {
        // Keeps server notices below warning level out of the test output.
        TXQuery(QStringLiteral("SET client_min_messages TO WARNING"), conexao).exec();
        TXQuery(sql, conexao).exec();
    } catch (...) {
        FechaBanco(conexao);
        throw;
    }
    FechaBanco(conexao);
}

} // namespace

BancoDeTeste::BancoDeTeste(MotorBanco motor)
    : motor_(motor)
{
    pasta_ = dir_.path();
    if (motor == MotorBanco::SQLite) {
        config_ = ConfigBanco{};
    } else {
        const ServidorTeste s = servidorDeTeste();
        if (!s.configurado) {
            motivo = s.exigido ? QStringLiteral("VEK_REQUIRE_PG=1 but VEK_PG_HOST/VEK_PG_DB are not set")
                               : QStringLiteral("skip:PostgreSQL tests skipped: set VEK_PG_HOST, VEK_PG_PORT, "
                                                "VEK_PG_DB, VEK_PG_USER and PGPASSWORD to run them");
            return;
        }
        // The process id, a counter shared by every fixture in the process and a random number
        // together keep schema names apart across parallel test processes and across repeated
        // fixtures in one process.
        static QAtomicInt contador;
        esquema_ = QStringLiteral("teste_%1_%2_%3")
                       .arg(QCoreApplication::applicationPid())
                       .arg(contador.fetchAndAddRelaxed(1))
                       .arg(QRandomGenerator::global()->bounded(1000000));
        try {
            administra(s.config, QStringLiteral("CREATE SCHEMA ") + esquema_);
        } catch (const VekError& e) {
            motivo = QStringLiteral("PostgreSQL server not reachable: ") + e.message();
            // Cleared so the destructor does not try to drop a schema that was never created.
            esquema_.clear();
            return;
        }
        config_ = s.config;
        config_.Esquema = esquema_;
    }
    try {
        AbreBanco(pasta_, config_);
    } catch (const VekError& e) {
        motivo = QStringLiteral("cannot open the test database: ") + e.message();
        return;
    }
    ativo_ = true;
}

BancoDeTeste::~BancoDeTeste()
{
    FechaBanco();
    if (!esquema_.isEmpty()) {
        // The admin connection is opened with no schema set, so it does not depend on the schema
        // it is about to drop.
        ConfigBanco admin = config_;
        admin.Esquema.clear();
        try {
            administra(admin, QStringLiteral("DROP SCHEMA ") + esquema_ + QStringLiteral(" CASCADE"));
        } catch (const VekError& e) {
            ADD_FAILURE() << "cannot drop schema " << esquema_.toStdString() << ": " << e.message().toStdString();
        }
    }
}

void BancoDeTeste::abre(const QString& conexao) const
{
    AbreBanco(pasta_, config_, conexao);
}

ConfigBanco BancoDeTeste::reabrePor(quint16 Porta) const
{
    ConfigBanco c = config_;
    c.Porta = Porta;
    // The default connection is closed before it is reopened on the new port. The returned
    // settings let the test open further connections the same way.
    FechaBanco();
    AbreBanco(pasta_, c);
    return c;
}

void BancoParam::SetUp()
{
    banco = std::make_unique<BancoDeTeste>(motor());
    // The five-character "skip:" prefix is removed before the text reaches GTEST_SKIP; any other
    // non-empty motivo leaves ativo() false and fails the assertion below.
    if (banco->motivo.startsWith(u"skip:"))
        GTEST_SKIP() << banco->motivo.mid(5).toStdString();
    ASSERT_TRUE(banco->ativo()) << banco->motivo.toStdString();
}

void BancoParam::TearDown()
{
    banco.reset();
}

std::string nomeDoMotor(const ::testing::TestParamInfo<MotorBanco>& info)
{
    return info.param == MotorBanco::SQLite ? "SQLite" : "PostgreSQL";
}
