// Call control end to end: a call over its duration limit, seen through the
// simulated PBX's link and the live terminal, is cut by the PBX and lands in
// the call log with the length it had when cut.
#include "TerminalPbxsim.h"

#include "billing/ControlaChamada.h"
#include "billing/ListaControles.h"
#include "billing/RegistroServicos.h"
#include "core/app/Servicos.h"

namespace {

class CortePbxsim : public TerminalPbxsim {
protected:
    // As the program does: the billing entries, then the start-up step.
    void preparaServicos() override
    {
        servicosPrograma = std::make_unique<ServicosScope>();
        RegistraServicosTarifacao();
        Servicos().Tarifacao.IniciaControles();
    }
    void ligaComunicacao(TfrmComunicacao& f) override { Servicos().Tarifacao.LigaComunicacao(f); }

    void TearDown() override
    {
        TerminalPbxsim::TearDown();
        ListaControles = std::make_unique<TListaControles>();
        servicosPrograma.reset();
    }

    // A rule for extension 11's outgoing calls on every day, in use at once.
    static void regraRamal11(const QString& coluna, const QString& valor)
    {
        TXQuery(QStringLiteral("INSERT INTO CONTROLES (CODIGO, RAMAL, TODAS, SEG_SEXTA, SABADO, DOMINGO, %1) "
                               "VALUES (1, 11, TRUE, TRUE, TRUE, TRUE, %2)")
                    .arg(coluna, valor))
            .exec();
        Servicos().Tarifacao.AtualizaControle(1);
    }

    std::unique_ptr<ServicosScope> servicosPrograma;
};

TEST_P(CortePbxsim, ChamadaAlemDoLimiteECortadaPeloPabx)
{
    // Extension 11: outgoing calls of at most one minute.
    regraRamal11(QStringLiteral("DUR_LIGACAO"), QStringLiteral("'00:01:00'"));

    comando(QStringLiteral("disca 11 2 00152122212345"));
    ESPERA_IGUAL(ListaChamadas->Count(), 1, 3000);
    agora = agora.addSecs(60);
    ControlaChamadas();
    EXPECT_TRUE(pbx->Sim().Cortes.isEmpty()) << "one minute is still inside the limit";

    agora = agora.addSecs(1);
    ControlaChamadas();
    ESPERA_IGUAL(pbx->Sim().Cortes.size(), 1, 3000);
    EXPECT_EQ(pbx->Sim().Cortes[0], 11);
    // Confirmed, the extension hangs up and the call goes to the log.
    ESPERA_IGUAL(ListaChamadas->Count(), 0, 3000);
    TXQuery q(QStringLiteral("SELECT RAMAL, TIPO, DURACAO FROM CHAMADAS"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 11);
    EXPECT_EQ(q.field(1).asInteger(), TipoEfetuada);
    EXPECT_EQ(q.field(2).asInteger(), 61);
}

TEST_P(CortePbxsim, ChamadaBloqueadaECortadaAoSerDiscada)
{
    // The live tracking checks the call as its progress arrives, before any
    // control pass.
    regraRamal11(QStringLiteral("BLOQUEAR"), QStringLiteral("TRUE"));
    comando(QStringLiteral("disca 11 2 00152122212345"));
    ESPERA_IGUAL(pbx->Sim().Cortes.size(), 1, 3000);
    EXPECT_EQ(pbx->Sim().Cortes[0], 11);
    ESPERA_IGUAL(ListaChamadas->Count(), 0, 3000);
}

TEST_P(CortePbxsim, CorteSemRespostaNaoMarcaAChamada)
{
    regraRamal11(QStringLiteral("BLOQUEAR"), QStringLiteral("TRUE"));
    comando(QStringLiteral("corte recusa"));
    comando(QStringLiteral("disca 11 2 00152122212345"));
    ESPERA_IGUAL(ListaChamadas->Count(), 1, 3000);
    ControlaChamadas();
    ESPERA_IGUAL(pbx->Sim().Cortes.size(), 1, 3000);
    // Still waiting for the answer: not cut, and not sent again.
    ControlaChamadas();
    EXPECT_FALSE(ListaChamadas->PegaChamada(0)->Cortada);
    EXPECT_EQ(pbx->Sim().Cortes.size(), 1);
}

VEK_NOS_DOIS_MOTORES(CortePbxsim);

} // namespace
