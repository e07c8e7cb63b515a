// An access by code and a tag pushed by the simulated PBX over a pseudo-terminal,
// through Vek's real link, into the event log with the camera's photo, and
// shown in the access window with the contact's name.
#include "BancoTeste.h"
#include "CameraSimulada.h"
#include "CanalPty.h"
#include "ComandosSimulador.h"
#include "Espera.h"
#include "SimuladorPabx.h"

#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/link/ComandosLink.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Messages.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/model/ModeloPabx.h"
#include "records/Contatos.h"
#include "records/ListaContatos.h"
#include "records/events/Eventos.h"
#include "records/events/FotosEventos.h"
#include "records/events/ui/FrmAcessos.h"
#include "records/events/ui/RegistroEventos.h"
#include "terminal/cctv/CFTV.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QUdpSocket>

class AcessoPbxsim : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoDeTeste>(MotorBanco::SQLite);
        ASSERT_TRUE(banco->ativo()) << banco->motivo.toStdString();
        vek = std::make_unique<VekScope>(config.filePath(QStringLiteral("Vek.ini")));
        TVek& v = **vek;
        v.BaseDados = banco->pasta();
        v.TipoBackup = 0;
        v.ParSerial.TimeOut = 250;
        v.ParSerial.AutoReconecta = false;
        v.ParSerial.SincronizarHora = false;
        v.Ramal = 3;
        v.ConfVideo.SalvarArquivos = false;
        v.ConfEventos.ExibirNomesAg = true;
        AtualizaTabelasBanco();
        AtualizaTabelaEventos();
        AtualizaTabelaContatos();
        TXQuery(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, RAMAL_ACESSO) VALUES (1, 'Ana Souza', 4321)")).exec();
        CarregaContatos();

        ASSERT_TRUE(camera.Inicia());
        camera.Tamanho = QSize(640, 480);
        cftv.Ativado = true;
        TEquipamento* eq = cftv.PegaEquipamento(0);
        eq->Ativado = true;
        eq->IP = QStringLiteral("127.0.0.1");
        eq->PortaHTTP = camera.Porta();
        eq->Usuario.clear();
        cftv.MontaUrls(TEquipamento::Snapshot);
        anteriorCftv = CFTV;
        CFTV = &cftv;

        sim = std::make_unique<TSimuladorPabx>();
        pty = std::make_unique<TCanalPty>(*sim);
        comandos = std::make_unique<TComandosSimulador>(*sim);
        v.PabxIP = false;
        v.ParSerial.Port = pty->Caminho();
        v.ParSerial.BaudRate = 13;
        configRede = ConfigRede();
        ConfigRede().IPComputador = QStringLiteral("127.0.0.1");
        QUdpSocket s;
        s.bind(QHostAddress::AnyIPv4, 0);
        ConfigRede().PortaUDP = s.localPort();
        s.close();
        IniciaProgramacao(v.Pabx, 0x22);
        v.Pabx.Programacoes.fwNumRamais = 32;
        ProgramacoesEdicao = v.Pabx.Programacoes;

        RegistraServicosEventos();
        form = std::make_unique<TfrmComunicacao>();
        LigaEventosComunicacao(*form);
        form->IniciaComunicacao();
        ASSERT_TRUE(SolicitaConexao());
        ESPERA_IGUAL(int(form->EstadoLink()), 2, 5000);
    }

    void TearDown() override
    {
        form.reset();
        pty.reset();
        sim.reset();
        GanchosEventos() = {};
        CFTV = anteriorCftv;
        ConfigRede() = configRede;
        ProgramacoesEdicao = TRProgramacoes{};
        LiberaContatos();
        vek.reset();
        banco.reset();
    }

    void comando(const QString& linha)
    {
        const QStringList r = comandos->Executa(linha);
        ASSERT_FALSE(r.isEmpty());
        ASSERT_TRUE(r.last().startsWith(QStringLiteral("OK"))) << r.join('|').toStdString();
    }

    static int conta(const QString& sql)
    {
        TXQuery q(sql);
        q.open();
        return q.field(0).asInteger();
    }

    QTemporaryDir config;
    ScriptedMessages mensagens;
    std::unique_ptr<BancoDeTeste> banco;
    std::unique_ptr<VekScope> vek;
    TCameraSimulada camera;
    TCFTV cftv;
    TCFTV* anteriorCftv = nullptr;
    std::unique_ptr<TSimuladorPabx> sim;
    std::unique_ptr<TCanalPty> pty;
    std::unique_ptr<TComandosSimulador> comandos;
    std::unique_ptr<TfrmComunicacao> form;
    TConfigRede configRede;
};

TEST_F(AcessoPbxsim, AcessoPorCodigoETagComFotoENome)
{
    QSignalSpy fotos(&FotosEventos(), &TFotosEventos::FotoConcluida);
    comando(QStringLiteral("ev codigo 6 - 4321"));
    comando(QStringLiteral("ev tag 6 - 5512"));
    ESPERA_QUE(fotos.size() == 2, 20000);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE TIPO = 3 AND TEM_FOTO = TRUE")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE RFID = 5512")), 1);

    TfrmAcessos janela;
    janela.show();
    ASSERT_EQ(janela.Modelo->rowCount(), 2);
    int comNome = 0;
    for (int i = 0; i < 2; ++i) {
        janela.dbgEventos->setCurrentIndex(janela.Modelo->index(i, 0));
        EXPECT_FALSE(janela.imgFoto->pixmap().isNull());
        if (janela.Modelo->Linha(i).NUMERO == QStringLiteral("4321")) {
            EXPECT_EQ(janela.eNome->text(), QStringLiteral("Ana Souza"));
            ++comNome;
        }
    }
    EXPECT_EQ(comNome, 1);
    janela.close();
}
