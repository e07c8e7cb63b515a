#include "BancoTeste.h"
#include "EncaminhadorTcp.h"
#include "Espera.h"
#include "core/db/ReconexaoBanco.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QSignalSpy>

namespace {

class ReconexaoBanco_ : public BancoParam {
protected:
    void TearDown() override
    {
        ReconexaoBanco().Para();
        BancoParam::TearDown();
    }
};

// The server drops the connection (a restart does the same): the program
// opens it again by itself and says so; a connection closed on purpose stays closed.
TEST_P(ReconexaoBanco_, ConexaoPerdidaVoltaSozinhaEAvisa)
{
    if (motor() != MotorBanco::PostgreSQL)
        GTEST_SKIP() << "an SQLite file is not dropped by a server";
    QSignalSpy estados(&ReconexaoBanco(), &TReconexaoBanco::Estado);
    QSignalSpy reaberta(&ReconexaoBanco(), &TReconexaoBanco::Reaberta);
    ReconexaoBanco().Vigia(banco->pasta(), banco->config());

    TXQuery pid(QStringLiteral("SELECT pg_backend_pid()"));
    pid.open();
    const int backend = pid.field(0).asInteger();
    pid.close();
    banco->abre(QStringLiteral("derruba"));
    {
        TXQuery k(QStringLiteral("SELECT pg_terminate_backend(:pid)"), QStringLiteral("derruba"));
        k.bind(QStringLiteral("pid"), backend);
        k.open();
    }
    FechaBanco(QStringLiteral("derruba"));
    EXPECT_THROW(TXQuery(QStringLiteral("SELECT 1")).open(), VekError);
    ASSERT_FALSE(BancoAberto());

    ReconexaoBanco().Verifica();
    ESPERA_QUE(BancoAberto(), 10000);
    TXQuery q(QStringLiteral("SELECT 1"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
    ASSERT_GE(estados.size(), 2);
    EXPECT_TRUE(estados.first().at(0).toString().contains(QStringLiteral("perdida")));
    EXPECT_EQ(estados.last().at(0).toString(), QStringLiteral("Banco de dados reconectado."));
    EXPECT_EQ(reaberta.size(), 1);

    // Closed on purpose: not opened again.
    FechaBanco();
    ReconexaoBanco().Verifica();
    EXPECT_FALSE(ReconexaoBanco().Reconectando());
    EXPECT_FALSE(BancoAberto());
}

// The server is away, then takes connections in and never answers (a hung
// server; the link here ends the silence by itself after a minute): the
// attempt to open the connection again waits for it on a thread of its own,
// and the caller's loop goes on meanwhile. Once the server answers, the
// connection is open again.
TEST_P(ReconexaoBanco_, TentativaNumServidorMudoNaoPrendeOLaco)
{
    if (motor() != MotorBanco::PostgreSQL)
        GTEST_SKIP() << "an SQLite file has no server";
    EncaminhadorTcp ponte(banco->config().Servidor, quint16(banco->config().Porta));
    ASSERT_NE(ponte.Porta(), 0);
    const ConfigBanco pelaPonte = banco->reabrePor(ponte.Porta());
    ReconexaoBanco().Vigia(banco->pasta(), pelaPonte);

    ponte.Corta();
    EXPECT_THROW(TXQuery(QStringLiteral("SELECT 1")).open(), VekError);
    ASSERT_FALSE(BancoAberto());
    const int aceitas = ponte.Aceitas();
    ASSERT_TRUE(ponte.Religa());
    ponte.Silencia(60000);
    ReconexaoBanco().Verifica();
    // The attempt reached the silent server while this loop turns.
    ESPERA_QUE(ponte.Aceitas() > aceitas, 30000);
    EXPECT_FALSE(ponte.PrazoEsgotado()) << "the loop waited for the server";
    EXPECT_FALSE(BancoAberto());

    ponte.Fala();
    ESPERA_QUE(BancoAberto(), 120000);
    TXQuery q(QStringLiteral("SELECT 1"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
    q.close();
    FechaBanco();
}

VEK_NOS_DOIS_MOTORES(ReconexaoBanco_);

} // namespace
