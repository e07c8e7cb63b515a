// End to end: Vek's real link and send/receive logic against the simulated
// PBX on a pseudo-terminal, the PBX's programming played by the simulator.
#include "AuxiliaresProgramacao.h"
#include "FixtureLink.h"

#include "core/link/RespostaConexao.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/ListaProgs.h"
#include "programming/NumeracaoPabx.h"
#include "programming/ProgramacaoNaComunicacao.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/model/ModeloPabx.h"
#include "programming/sim/LigaSimulador.h"

#include <memory>

namespace {

class ProgramacaoSimulador : public FixtureLink {
protected:
    void SetUp() override
    {
        FixtureLink::SetUp();
        UsaPty();
        Sim().Identidade = {0x23, 4, 8, 100, 1, true};
        pbx = std::make_unique<TProgramacaoSimulada>(0x23, QStringLiteral("V4.08"));
        LigaProgramacaoSimulada(Sim(), *pbx);
        IniciaProgramacao(PabxVivo(), 0x21);
        ProgramacoesEdicao = PabxVivo().Programacoes;
        ListaProgramacoes.LimpaLista();
        RegistraProgramacao(Form());
        Conecta();
        ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
        ESPERA_QUE(Form().ComunicacaoPabx().Fila.empty(), 5000);
        // The connection answer's installed flag, kept in the live record.
        PabxVivo().EstadoTerminal.Instalado = UltimaConexao().Instalado;
    }
    void TearDown() override
    {
        envio.reset();
        ListaProgramacoes.LimpaLista();
        FixtureLink::TearDown();
    }

    void recebe()
    {
        envio = std::make_unique<TEnvioProgramacoes>(enlace);
        envio->Inicia(TEnvioProgramacoes::ModoRecebimento);
        ESPERA_QUE(envio->Estado.RotuloRecebimento == QStringLiteral("Programações Recebidas !"), 60000);
        EXPECT_TRUE(Vek->ProgramacaoRecebida);
        envio->Fecha();
    }

    // What the desktop must hold after a dump: the PBX's record, with the
    // desktop's own clock reading and its extensions beyond the count.
    TRPabx esperado(const TRPabx& desktop)
    {
        TRPabx e = pbx->Pabx;
        e.Programacoes.fdDataPabx = desktop.Programacoes.fdDataPabx;
        e.Programacoes.fdDiferencaRelogio = desktop.Programacoes.fdDiferencaRelogio;
        e.EstadoTerminal = desktop.EstadoTerminal;
        e.fdDatas = desktop.fdDatas;
        // The firmware version and build come from the connection answer.
        const TIdentidadePabx& id = Sim().Identidade;
        e.fbVersao_software[0] = id.VersaoMaior;
        e.fbVersao_software[1] = id.VersaoMenor;
        e.fiBuildSoftware = id.Build;
        for (int x = e.Programacoes.fwNumRamais; x < Pabx::Ramais; ++x) {
            e.Programacoes.Ramais[x] = desktop.Programacoes.Ramais[x];
            e.Programacoes.fsNumeracao[x] = desktop.Programacoes.fsNumeracao[x];
        }
        return e;
    }

    std::unique_ptr<TProgramacaoSimulada> pbx;
    TEnlaceComunicacao enlace;
    std::unique_ptr<TEnvioProgramacoes> envio;
};

TEST_F(ProgramacaoSimulador, RecebeAlteraEnviaELeDeVolta)
{
    std::mt19937 aleatorio(23);
    Teste::AlteraCamposDoDump(pbx->Pabx, aleatorio);
    pbx->Pabx.Programacoes.fwNumRamais = 20;

    // Receive: the desktop holds the PBX's programming.
    recebe();
    {
        const TRPabx e = esperado(PabxVivo());
        EXPECT_TRUE(PabxVivo().Programacoes == e.Programacoes);
        EXPECT_TRUE(PabxVivo() == e) << Teste::Diferencas(PabxVivo(), e).toStdString();
        EXPECT_TRUE(ProgramacoesEdicao == e.Programacoes);
    }

    // Change the working copy and queue the packets, as the editor does.
    const quint16 x = 19;
    const QString fixo = RamalFixo(x);
    auto enfileira = [](const QString& parametro, quint8 codigo, quint16 ramal = 0xFFFF) {
        ASSERT_TRUE(ArmazenaProgramacao(codigo, MontaProgramacao(parametro, codigo, ramal),
                                        QStringLiteral("teste"), -1, false));
    };
    ProgramacoesEdicao.fwTempoLoop = 750;
    enfileira(QStringLiteral("750"), 9);
    ProgramacoesEdicao.fsNumeracao[x] = QStringLiteral("4019");
    enfileira(fixo + QStringLiteral("4019"), 55);
    ProgramacoesEdicao.Ramais[x].fbCadeado = 1;
    enfileira(QStringLiteral("1"), 162, x);
    ProgramacoesEdicao.Ramais[255].fbNoturno = 1;   // an index with a 0xFF byte
    enfileira(QStringLiteral("1"), 163, 255);
    ProgramacoesEdicao.fsPrefixos.fill(ShortString<22>());
    ProgramacoesEdicao.fsPrefixos[0] = QStringLiteral("0900");
    enfileira(QStringLiteral("2"), 112);
    enfileira(QStringLiteral("10900"), 112);
    ASSERT_EQ(ListaProgramacoes.Count(), 6);

    // Send: one packet per acknowledgement, then the dump comes back.
    envio = std::make_unique<TEnvioProgramacoes>(enlace);
    envio->Inicia(TEnvioProgramacoes::ModoEnvio);
    ESPERA_QUE(envio->Estado.RotuloEnvio == QStringLiteral("Programações Enviadas !"), 30000);
    EXPECT_EQ(envio->Estado.TotalEnviado, QStringLiteral("Total Enviado: 006 de 006"));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_TRUE(pbx->FimProgramacoes);
    EXPECT_TRUE(pbx->PacotesIgnorados.isEmpty());
    EXPECT_EQ(pbx->PacotesAplicados, 7);
    // The simulator's own record of the packets: the extension 255 went whole.
    ASSERT_EQ(Sim().Programacoes.size(), 7);
    EXPECT_EQ(Sim().Programacoes[3], QByteArray::fromHex("9CA300FF31CFFF0000"));
    EXPECT_FALSE(pbx->ReinicioPedido);
    ESPERA_QUE(envio->Estado.RotuloRecebimento == QStringLiteral("Programações Recebidas !"), 60000);

    // The PBX changed as the working copy did, and the desktop read it back.
    const TRProgramacoes& p = pbx->Pabx.Programacoes;
    EXPECT_EQ(p.fwTempoLoop, 750);
    EXPECT_EQ(p.fsNumeracao[x].texto(), QStringLiteral("4019"));
    EXPECT_EQ(p.Ramais[x].fbCadeado, 1);
    EXPECT_EQ(p.Ramais[255].fbNoturno, 1);
    EXPECT_EQ(p.fsPrefixos[0].texto(), QStringLiteral("0900"));
    EXPECT_TRUE(p.fsPrefixos[1].isEmpty());
    const TRPabx e = esperado(PabxVivo());
    EXPECT_TRUE(PabxVivo() == e) << Teste::Diferencas(PabxVivo(), e).toStdString();
    EXPECT_EQ(ProgramacoesEdicao.fsNumeracao[x].texto(), QStringLiteral("4019"));
    EXPECT_EQ(ProgramacoesEdicao.fwTempoLoop, 750);
}

}
