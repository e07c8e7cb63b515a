// The program's connection reaches a PostgreSQL server through a link the
// test owns, which goes silent (a hung server, a link dropped without a
// reset): every wait on it ends, with the reason, while the silence lasts.
// The link ends the silence by itself after a long while, so that a wait
// without a bound shows as a test that fails rather than one that hangs.
#include "BancoTeste.h"
#include "EncaminhadorTcp.h"
#include "core/db/VigiaServidor.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <functional>

namespace {

constexpr int PrazoSilencioMs = 60000;

class ServidorMudo : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco_ = std::make_unique<BancoDeTeste>(MotorBanco::PostgreSQL);
        if (banco_->motivo.startsWith(u"skip:"))
            GTEST_SKIP() << banco_->motivo.mid(5).toStdString();
        ASSERT_TRUE(banco_->ativo()) << banco_->motivo.toStdString();
        ponte_ = std::make_unique<EncaminhadorTcp>(banco_->config().Servidor, quint16(banco_->config().Porta));
        ASSERT_NE(ponte_->Porta(), 0);
        pelaPonte_ = banco_->config();
        pelaPonte_.Porta = ponte_->Porta();
        FechaBanco();
        AbreBanco(banco_->pasta(), pelaPonte_);
    }
    void TearDown() override
    {
        FechaBanco(QStringLiteral("outra"));
        FechaBanco();
        ponte_.reset();
        banco_.reset();
    }

    std::unique_ptr<BancoDeTeste> banco_;
    std::unique_ptr<EncaminhadorTcp> ponte_;
    ConfigBanco pelaPonte_;
};

// What the thread was doing when the server went silent, and what it does
// afterwards; each ends with an error during the silence.
struct Caso {
    const char* nome;
    // Before the silence (the server answers).
    std::function<void()> antes;
    // During it: throws VekError.
    std::function<void()> durante;
    // The error names the server's silence (a statement cut), rather than
    // libpq's own time-out (a connection being opened).
    bool cortada;
};

TEST_F(ServidorMudo, CadaEsperaTerminaDuranteOSilencioEUmComandoLongoNao)
{
    std::unique_ptr<TXQuery> linhas;
    const auto fluxo = [&] {
        // Rows that come over seconds, the server flushing as it goes.
        linhas = std::make_unique<TXQuery>(QStringLiteral(
            "SELECT n, repeat('x', 2000) || pg_sleep(0.01)::text AS v FROM generate_series(1, 2000) AS n"));
        linhas->open();
        ASSERT_FALSE(linhas->eof());
    };
    const Caso casos[] = {
        {"comando",
         [] {
             // Longer than the watch lets pass without asking the server,
             // which answers: not cut.
             TXQuery q(QStringLiteral("SELECT pg_sleep(2.5), 7"));
             q.open();
             EXPECT_EQ(q.field(1).asInteger(), 7);
         },
         [] { TXQuery(QStringLiteral("SELECT 1")).open(); }, true},
        {"registros que chegam", fluxo,
         [&] {
             // A reading cut half-way is a failure, never a shorter list.
             while (!linhas->eof())
                 linhas->next();
         },
         true},
        {"abertura", [] {}, [this] { AbreBanco(banco_->pasta(), pelaPonte_, QStringLiteral("outra")); }, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (!BancoAberto()) {
            FechaBanco();
            AbreBanco(banco_->pasta(), pelaPonte_);
        }
        ASSERT_NO_FATAL_FAILURE(caso.antes());
        ponte_->Silencia(PrazoSilencioMs);
        QString erro;
        try {
            caso.durante();
        } catch (const VekError& e) {
            erro = e.message();
        }
        EXPECT_FALSE(ponte_->PrazoEsgotado()) << "waited for the server until it answered again";
        EXPECT_FALSE(erro.isEmpty());
        if (caso.cortada) {
            EXPECT_EQ(erro.toStdString(), MsgServidorMudo.toStdString());
            EXPECT_FALSE(BancoAberto()) << "a cut connection counts as lost";
        }
        linhas.reset();
        ponte_->Fala();
    }
}

} // namespace
