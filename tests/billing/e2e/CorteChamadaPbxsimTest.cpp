// Call control end to end: a call over its duration limit, seen through the
// simulated PBX's link and the live terminal, is cut by the PBX and lands in
// the call log with the length it had when cut.
#include "AmbienteTarifacao.h"
#include "BancoTeste.h"
#include "CanalPty.h"
#include "ComandosSimulador.h"
#include "DadosTarifacao.h"
#include "Espera.h"
#include "SimuladorPabx.h"

#include "billing/ListaControles.h"
#include "billing/RegistroServicos.h"
#include "billing/Tarifacao.h"
#include "core/app/Servicos.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/link/ComandosLink.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/model/ModeloPabx.h"
#include "terminal/Chamadas.h"
#include "terminal/ListaChamadas.h"
#include "terminal/ServicosChamada.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/TerminalAoVivo.h"

#include <QUdpSocket>

namespace {

// Runs the whole path against a simulated PBX reached through a pseudo-terminal. The path covers
// the database, billing, the communication form, the live terminal and the call list, with the
// clock read from agora.
class CortePbxsim : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensagens = std::make_unique<ScriptedMessages>();
        tarifacao = std::make_unique<AmbienteTarifacao>();
        // Each global service is held by a scope object, and TearDown resets them in the reverse
        // of this order.
        servicosChamada = std::make_unique<ServicosChamadaScope>(TServicosChamada{});
        servicos = std::make_unique<ServicosScope>();
        vek = std::make_unique<VekScope>(config.filePath(QStringLiteral("Vek.ini")));
        TVek& v = **vek;
        v.BaseDados = banco->pasta();
        v.TipoBackup = 0;
        v.ParSerial.TimeOut = 250;
        v.ParSerial.AutoReconecta = false;
        v.ParSerial.SincronizarHora = false;
        v.Codigo = 7;
        v.Ramal = 3;
        // Every clock read returns agora, so the tests move time by changing this field.
        Clock::setSource([this] { return agora; });

        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        CriaCenarioTarifacao();
        CopiaArquivosRegistro(banco->pasta());
        ImportaCnl(banco->pasta());
        IniciaTarifacao(banco->pasta());
        // As the program does: the billing entries, then the start-up step.
        RegistraServicosTarifacao();
        Servicos().Tarifacao.IniciaControles();

        sim = std::make_unique<TSimuladorPabx>();
        pty = std::make_unique<TCanalPty>(*sim);
        comandos = std::make_unique<TComandosSimulador>(*sim);
        v.PabxIP = false;
        // The link is serial, over the simulator's pseudo-terminal.
        v.ParSerial.Port = pty->Caminho();
        // Saved here and restored in TearDown.
        configRede = ConfigRede();
        ConfigRede().IPComputador = QStringLiteral("127.0.0.1");
        // Binding to port 0 gets a free UDP port from the system. The socket is closed again so
        // the program can take that port.
        QUdpSocket s;
        s.bind(QHostAddress::AnyIPv4, 0);
        ConfigRede().PortaUDP = s.localPort();
        s.close();

        RecriaListaChamadas();
        IniciaTerminal();
        IniciaLigacoes();
        form = std::make_unique<TfrmComunicacao>();
        LigaTerminalComunicacao(*form);
        Servicos().Tarifacao.LigaComunicacao(*form);
        form->IniciaComunicacao();
        // The link must reach the expected state within 5 s before the terminal is programmed.
        ASSERT_TRUE(SolicitaConexao());
        ESPERA_IGUAL(int(form->EstadoLink()), 2, 5000);
        IniciaProgramacao(v.Pabx, 0x22);
        // These programming values are copied into ProgramacoesEdicao before the terminal is
        // updated from them.
        v.Pabx.Programacoes.fbNumTroncos = 4;
        v.Pabx.Programacoes.fwNumRamais = 32;
        v.Pabx.EstadoTerminal.Instalado = 1;
        ProgramacoesEdicao = v.Pabx.Programacoes;
        AtualizaTerminal();
    }

    void TearDown() override
    {
        // The form goes before the pseudo-terminal, and the pseudo-terminal before the simulator
        // it wraps. The rule list is emptied so no rule outlives the test.
        form.reset();
        pty.reset();
        sim.reset();
        LiberaListaChamadas();
        LiberaTerminal();
        ListaControles = std::make_unique<TListaControles>();
        ConfigRede() = configRede;
        ProgramacoesEdicao = TRProgramacoes{};
        Clock::setSource({});
        vek.reset();
        servicos.reset();
        servicosChamada.reset();
        tarifacao.reset();
        mensagens.reset();
        BancoParam::TearDown();
    }

    // Fails unless the simulator answers and its last line starts with OK.
    void comando(const QString& linha)
    {
        const QStringList r = comandos->Executa(linha);
        ASSERT_FALSE(r.isEmpty());
        ASSERT_TRUE(r.last().startsWith(QStringLiteral("OK"))) << r.join('|').toStdString();
    }

    QDateTime agora{QDate(2024, 12, 11), QTime(10, 0)};
    QTemporaryDir config;
    std::unique_ptr<ScriptedMessages> mensagens;
    std::unique_ptr<AmbienteTarifacao> tarifacao;
    std::unique_ptr<ServicosChamadaScope> servicosChamada;
    std::unique_ptr<ServicosScope> servicos;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<TSimuladorPabx> sim;
    std::unique_ptr<TCanalPty> pty;
    std::unique_ptr<TComandosSimulador> comandos;
    std::unique_ptr<TfrmComunicacao> form;
    TConfigRede configRede;
};

TEST_P(CortePbxsim, ChamadaAlemDoLimiteECortadaPeloPabx)
{
    // Extension 11: outgoing calls of at most one minute.
    TXQuery(QStringLiteral("INSERT INTO CONTROLES (CODIGO, RAMAL, TODAS, SEG_SEXTA, SABADO, DOMINGO, DUR_LIGACAO) "
                           "VALUES (1, 11, TRUE, TRUE, TRUE, TRUE, '00:01:00')"))
        .exec();
    // Loads rule 1 into the running list.
    Servicos().Tarifacao.AtualizaControle(1);

    comando(QStringLiteral("disca 11 2 00152122212345"));
    ESPERA_IGUAL(ListaChamadas->Count(), 1, 3000);
    // 60 s into the call, which is at the limit but not over it.
    agora = agora.addSecs(60);
    form->Ganchos.ControlaChamadas();
    EXPECT_TRUE(sim->Cortes.isEmpty()) << "one minute is still inside the limit";

    agora = agora.addSecs(1);
    form->Ganchos.ControlaChamadas();
    // At 61 s the pass sends the cut, and the simulator records extension 11.
    ESPERA_IGUAL(sim->Cortes.size(), 1, 3000);
    EXPECT_EQ(sim->Cortes[0], 11);
    // Confirmed, the extension hangs up and the call goes to the log.
    ESPERA_IGUAL(ListaChamadas->Count(), 0, 3000);
    TXQuery q(QStringLiteral("SELECT RAMAL, TIPO, DURACAO FROM CHAMADAS"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 11);
    EXPECT_EQ(q.field(1).asInteger(), TipoEfetuada);
    // 61 s is the length by the fake clock when the cut went.
    EXPECT_EQ(q.field(2).asInteger(), 61);
}

TEST_P(CortePbxsim, CorteSemRespostaNaoMarcaAChamada)
{
    TXQuery(QStringLiteral("INSERT INTO CONTROLES (CODIGO, RAMAL, TODAS, SEG_SEXTA, SABADO, DOMINGO, BLOQUEAR) "
                           "VALUES (1, 11, TRUE, TRUE, TRUE, TRUE, TRUE)"))
        .exec();
    Servicos().Tarifacao.AtualizaControle(1);
    // With cuts set to be refused, the frame reaches the simulator but the call is never confirmed
    // cut.
    comando(QStringLiteral("corte recusa"));
    comando(QStringLiteral("disca 11 2 00152122212345"));
    ESPERA_IGUAL(ListaChamadas->Count(), 1, 3000);
    form->Ganchos.ControlaChamadas();
    ESPERA_IGUAL(sim->Cortes.size(), 1, 3000);
    // Still waiting for the answer: not cut, and not sent again.
    form->Ganchos.ControlaChamadas();
    EXPECT_FALSE(ListaChamadas->PegaChamada(0)->Cortada);
    EXPECT_EQ(sim->Cortes.size(), 1);
}

VEK_NOS_DOIS_MOTORES(CortePbxsim);

} // namespace
