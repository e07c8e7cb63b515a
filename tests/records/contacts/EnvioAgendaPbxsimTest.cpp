// The phone book uploaded through Vek's real serial link to the simulated
// PBX: every entry stored, one refused and reported, and a PBX that goes
// silent halfway: the rest goes once it answers again.
#include "BancoTeste.h"
#include "PbxsimNaPty.h"

#include "contactlist/Contatos.h"
#include "contactlist/ListaContatos.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/link/ComandosLink.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "records/contacts/EnvioAgenda.h"

#include <QTemporaryDir>
#include <QTimer>

class EnvioAgendaPbxsim : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own SQLite database and a settings file in a temporary folder.
        banco = std::make_unique<BancoDeTeste>(MotorBanco::SQLite);
        ASSERT_TRUE(banco->ativo()) << banco->motivo.toStdString();
        vek = std::make_unique<VekScope>(config.filePath(QStringLiteral("Vek.ini")));
        TVek& v = **vek;
        v.BaseDados = banco->pasta();
        PbxsimNaPty::AjustaLinkDeTeste(v, 200);
        AtualizaTabelasBanco();
        AtualizaTabelaContatos();
        // Contacts 1 to 5 are shared, with DDD 11 and main phones 33330001 to 33330005.
        for (int i = 1; i <= 5; ++i) {
            TXQuery q(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, DDD_PRINCIPAL, TEL_PRINCIPAL, TIPO_CONTATO)"
                                     " VALUES (:c, :n, '11', :t, :p)"));
            q.bind(QStringLiteral("c"), i).bind(QStringLiteral("n"), QStringLiteral("Contato %1").arg(i));
            q.bind(QStringLiteral("t"), QStringLiteral("3333000%1").arg(i)).bind(QStringLiteral("p"), false);
            q.exec();
        }
        // Private: never leaves the station.
        TXQuery(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, TEL_PRINCIPAL, TIPO_CONTATO, USUARIO_DONO)"
                               " VALUES (9, 'Aaa Particular', '99999999', TRUE, 2)")).exec();
        // The cache is loaded after the inserts, since envia builds the upload from ListaContatos.
        CarregaContatos();

        pbx = std::make_unique<PbxsimNaPty>();
        // The simulator and the communication form are set up after the database and Vek, which
        // they use.
        pbx->ApontaVek(v);
        form = std::make_unique<TfrmComunicacao>();
        PbxsimNaPty::Conecta(*form);
    }

    void TearDown() override
    {
        // The upload is cancelled first, so no frame is outstanding while the form and the
        // simulator are torn down. The rest goes in reverse order of SetUp.
        EnvioAgenda().Cancela();
        form.reset();
        pbx.reset();
        LiberaContatos();
        vek.reset();
        banco.reset();
    }

    QStringList comando(const QString& linha)
    {
        const QStringList r = pbx->Executa(linha);
        // Every line of the simulator's reply but the last.
        return r.mid(0, r.size() - 1);
    }

    void envia()
    {
        // Built from the cached list, without collecting the entries whose digits are refused.
        EnvioAgenda().Inicia(MontaEnvioAgenda(ListaContatos(), nullptr));
    }

    QTemporaryDir config;
    ScriptedMessages mensagens;
    std::unique_ptr<BancoDeTeste> banco;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<PbxsimNaPty> pbx;
    std::unique_ptr<TfrmComunicacao> form;
};

TEST_F(EnvioAgendaPbxsim, TodosConfirmados)
{
    envia();
    ESPERA_QUE(!EnvioAgenda().EmAndamento(), 10000);
    EXPECT_EQ(EnvioAgenda().Contagem(TEntradaAgendaPabx::Confirmada), 5);
    // Positions 10 to 14 in code order, each being "00", the DDD 11, the number and the mark A.
    // The private contact 9 is absent.
    EXPECT_EQ(comando(QStringLiteral("agenda")),
              QStringList({"AG 10 001133330001A", "AG 11 001133330002A", "AG 12 001133330003A",
                           "AG 13 001133330004A", "AG 14 001133330005A"}));
}

TEST_F(EnvioAgendaPbxsim, UmRecusadoEhInformado)
{
    // The simulator refuses position 12, the third entry, which is contact 3 at index 2. Only four
    // entries end up in its book.
    comando(QStringLiteral("agenda recusa 12"));
    envia();
    ESPERA_QUE(!EnvioAgenda().EmAndamento(), 10000);
    EXPECT_EQ(EnvioAgenda().Contagem(TEntradaAgendaPabx::Confirmada), 4);
    ASSERT_EQ(EnvioAgenda().Contagem(TEntradaAgendaPabx::Recusada), 1);
    EXPECT_EQ(EnvioAgenda().Entradas()[2].Codigo, 3);
    EXPECT_EQ(EnvioAgenda().Entradas()[2].Estado, TEntradaAgendaPabx::Recusada);
    EXPECT_EQ(comando(QStringLiteral("agenda")).size(), 4);
}

TEST_F(EnvioAgendaPbxsim, PabxMudoNoMeioRetomaDeOndeParou)
{
    // After the second answer the PBX lets the third entry's every try and
    // two more go unanswered: the link gives the frame up, the upload waits
    // and sends the same entry again.
    QObject::connect(&EnvioAgenda(), &TEnvioAgenda::Progresso, &pbx->Sim(), [this](int respondidas, int) {
        if (respondidas == 2)
            pbx->Sim().IgnorarProximos = 12;
    });
    bool aguardou = false;
    // Polls every 20 ms, since the waiting state can be seen only while it lasts.
    QTimer olho;
    QObject::connect(&olho, &QTimer::timeout, [&] { aguardou |= EnvioAgenda().AguardandoLink(); });
    olho.start(20);
    envia();
    ESPERA_QUE(!EnvioAgenda().EmAndamento(), 20000);
    EXPECT_TRUE(aguardou);
    EXPECT_EQ(EnvioAgenda().Contagem(TEntradaAgendaPabx::Confirmada), 5);
    EXPECT_EQ(comando(QStringLiteral("agenda")).size(), 5);
    // The silenced entry is resent once and then stored, so all five arrive.
    EXPECT_EQ(EnvioAgenda().Reenvios(), 1);
    // No retry question stopped the upload.
    for (const auto& m : mensagens.shown())
        EXPECT_NE(m.kind, MsgKind::Error) << m.text.toStdString();
}
