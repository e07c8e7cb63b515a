// The program's start-up with the call log, the contacts and billing in the
// build, on each database engine: their steps run in the program's order, on
// the data an earlier run left, and a failing step does not stop the others.
#include "AmbienteTarifacao.h"
#include "BancoTeste.h"
#include "DadosTarifacao.h"
#include "JanelaInicioFalsa.h"

#include "billing/ListaOperadoras.h"
#include "billing/ListaTarifas.h"
#include "billing/RegistroServicos.h"
#include "billing/Tarifacao.h"
#include "billing/classify/ClassificaChamada.h"
#include "calls/Chamadas.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include "contactlist/Contatos.h"
#include "contactlist/ListaContatos.h"
#include "core/app/Servicos.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/users/Permissoes.h"
#include "messaging/ModeloKiv.h"
#include "messaging/RegistroServicos.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "records/RegistroServicos.h"
#include "terminal/RegistroServicos.h"
#include "terminal/ui/RegistroJanelas.h"

#include <QTemporaryDir>
#include <utility>

namespace {

class InicioComSubsistemas : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        mensagens = std::make_unique<ScriptedMessages>();
        tarifacao = std::make_unique<AmbienteTarifacao>();
        servicosChamada = std::make_unique<ServicosChamadaScope>(TServicosChamada{});
        servicos = std::make_unique<ServicosScope>();
        anterior = Vek;
        Vek = nullptr;
        // As the program entry does before the main window.
        RegistraServicosTerminal();
        RegistraJanelasTerminal();
        RegistraServicosRegistros();
        RegistraServicosTarifacao();
        RegistraServicosMensagens();
        janela = std::make_unique<JanelaInicioFalsa>(dir.filePath(QStringLiteral("Vek.ini")));
        janela->banco = banco->config();
        janela->baseDados = banco->pasta();
    }
    void TearDown() override
    {
        janela.reset();
        LiberaListaChamadas();
        ContadorChamadas = 0;
        LiberaContatos();
        LiberaModeloKiv();
        Vek = anterior;
        servicos.reset();
        servicosChamada.reset();
        tarifacao.reset();
        mensagens.reset();
        BancoParam::TearDown();
    }

    static void insereChamada(qint32 codigo, int tipo, const QDate& data, const QString& numero,
                              const QVariant& categoria)
    {
        TXQuery q(QStringLiteral("INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,NUMERO,"
                                 "SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ) VALUES (:codigo,:tipo,:categoria,"
                                 "'',1,10,65535,:numero,255,:data,:hora,60,-1,0,FALSE)"));
        q.bind("codigo", codigo).bind("tipo", tipo).bind("categoria", categoria).bind("numero", numero);
        q.bind("data", data).bind("hora", QTime(9, 30));
        q.exec();
    }

    // The database and the data folder as an earlier run left them: calls of
    // this week and older ones, one outgoing call stored without a category
    // (by a start without the classification), a contact, the carriers and
    // tariffs, and the locality register in its compact form.
    void dadosDeUmaExecucaoAnterior()
    {
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        const QDate hoje = Clock::today();
        const QVariant semCategoria{QMetaType(QMetaType::Int)};
        insereChamada(1, TipoRecebida, hoje, QStringLiteral("33334444"), int(CategoriaOutra));
        insereChamada(2, TipoInterna, hoje, QString(), int(CategoriaOutra));
        insereChamada(3, TipoEfetuada, hoje, QStringLiteral("0152122212345"), semCategoria);
        insereChamada(4, TipoEfetuada, hoje.addDays(-30), QStringLiteral("33334444"), int(CategoriaLocal));
        insereChamada(5, TipoRecebida, hoje.addDays(-40), QStringLiteral("33334444"), int(CategoriaOutra));
        AtualizaTabelaContatos();
        TXQuery(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, TIPO_CONTATO, RAMAL_ACESSO) "
                               "VALUES (7, 'Maria', FALSE, 4321)"))
            .exec();
        CriaCenarioTarifacao();
        registroNaPastaDeDados();
        FechaBanco();
    }

    // The locality register's compact files in the data folder, as its
    // import leaves them; the start-up loads them itself.
    void registroNaPastaDeDados()
    {
        CopiaArquivosRegistro(banco->pasta());
        ImportaCnl(banco->pasta());
        Tarifador.reset();
    }

    static int categoria(qint32 codigo)
    {
        TXQuery q(QStringLiteral("SELECT CATEGORIA FROM CHAMADAS WHERE CODIGO = :c"));
        q.bind("c", codigo);
        q.open();
        return q.eof() || q.field(0).isNull() ? -1 : q.field(0).asInteger();
    }

    TInicializacao::Resultado executa() { return inicio.executa(*janela); }

    QTemporaryDir dir;
    std::unique_ptr<ScriptedMessages> mensagens;
    std::unique_ptr<AmbienteTarifacao> tarifacao;
    std::unique_ptr<ServicosChamadaScope> servicosChamada;
    std::unique_ptr<ServicosScope> servicos;
    std::unique_ptr<JanelaInicioFalsa> janela;
    InicioEmTeste inicio;
    TVek* anterior = nullptr;
};
VEK_NOS_DOIS_MOTORES(InicioComSubsistemas);

TEST_P(InicioComSubsistemas, PassosNaOrdemSobreOsDadosDaExecucaoAnterior)
{
    dadosDeUmaExecucaoAnterior();
    ASSERT_EQ(executa(), TInicializacao::Resultado::Concluida);
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->texts().join('|').toStdString();

    // Only the steps whose logic is built are there, in the program's order.
    const QStringList feitos = inicio.inicio->Concluidos();
    const QStringList ordem{"banco de dados", "usuarios", "contatos", "kiv", "terminal", "chamadas", "ligações",
                            "atualiza terminal", "tarifação", "controles", "quantidade chamadas", "login"};
    qsizetype anteriorIndice = -1;
    for (const QString& passo : ordem) {
        const qsizetype i = feitos.indexOf(passo);
        EXPECT_GT(i, anteriorIndice) << passo.toStdString();
        anteriorIndice = i;
    }
    for (const char* ausente : {"ponto", "eventos", "relatorios", "recados", "campo assunto"})
        EXPECT_FALSE(inicio.inicio->Nomes().contains(QString::fromUtf8(ausente))) << ausente;
    EXPECT_EQ(janela->splash.indexOf("contatos") < janela->splash.indexOf("chamadas")
                  && janela->splash.indexOf("chamadas") < janela->splash.indexOf("tarifação")
                  && janela->splash.indexOf("tarifação") < janela->splash.indexOf("quantidade chamadas"),
              true)
        << janela->splash.join('|').toStdString();

    // The call log: a live list, and the count under the calls window's
    // filter (this week, every type).
    ASSERT_NE(ListaChamadas, nullptr);
    EXPECT_EQ(ListaChamadas->Count(), 0);
    EXPECT_EQ(ContadorChamadas, 3);
    // The classification was installed before the call log's step: the
    // outgoing call left without a category got one.
    EXPECT_EQ(categoria(3), CategoriaDDD);
    // Contacts, tariffs and carriers are loaded.
    ASSERT_NE(ListaContatos().LocalizaContato(7), nullptr);
    EXPECT_EQ(Servicos().Registros.LocalizaContatoAcesso(QStringLiteral("4321")), std::optional<int>(7));
    EXPECT_EQ(Servicos().Registros.LocalizaContatoAcesso(QStringLiteral("9999")), std::nullopt);
    ASSERT_NE(Tarifador, nullptr);
    EXPECT_NE(ListaTarifas->LocalizaTarifa(104), nullptr);
    EXPECT_NE(ListaOperadoras->LocalizaOperadora(1), nullptr);
}

TEST_P(InicioComSubsistemas, ChamadaGravadaDepoisDoInicioEClassificadaETarifada)
{
    dadosDeUmaExecucaoAnterior();
    ASSERT_EQ(executa(), TInicializacao::Resultado::Concluida);

    TChamada c;
    c.DefineTipo(TipoEfetuada);
    c.Ramal = 10;
    c.Tronco = 1;
    c.Data = QDate(2024, 12, 11);
    c.Hora = QTime(10, 0);
    c.Duracao = 125;
    c.Finalizada = true;
    DefineNumeroChamada(c, QStringLiteral("0152122212345"));
    ASSERT_TRUE(SalvaChamada(c));
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->texts().join('|').toStdString();

    TXQuery q(QStringLiteral("SELECT CATEGORIA, DESTINO, TARIFA, CUSTO FROM CHAMADAS WHERE CODIGO = :c"));
    q.bind("c", c.Codigo);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(c.Codigo, 6);
    EXPECT_EQ(q.field("CATEGORIA").asInteger(), CategoriaDDD);
    EXPECT_EQ(q.field("DESTINO").asString().trimmed(), "Rio De Janeiro - RJ");
    // Long distance D2 at 0.50 a minute, 122 s billable (6 s steps after the
    // first minute), tax 17.5 %, profit 10 %, fixed 0.05.
    EXPECT_EQ(q.field("TARIFA").asInteger(), 104);
    EXPECT_NEAR(q.field("CUSTO").asFloat(), 2.1 * 0.50 * 1.175 * 1.10 + 0.05, 1e-9);
}

TEST_P(InicioComSubsistemas, RecargasPedidasPorOutraEstacaoEPurgaDasOpcoes)
{
    dadosDeUmaExecucaoAnterior();
    ASSERT_EQ(executa(), TInicializacao::Resultado::Concluida);
    const TServicos& s = Servicos();

    // Another station changed a tariff, a carrier and a contact.
    TXQuery(QStringLiteral("UPDATE TARIFASOPE SET VALOR = 0.75 WHERE CODIGO = 104")).exec();
    TXQuery(QStringLiteral("DELETE FROM TARIFASOPE WHERE CODIGO = 105")).exec();
    InsereOperadora(9, QStringLiteral("Nova"), 31, QString());
    TXQuery(QStringLiteral("UPDATE CONTATOS SET NOME = 'Maria José' WHERE CODIGO = 7")).exec();
    s.Tarifacao.AtualizaTarifa(104);
    s.Tarifacao.AtualizaTarifa(105);
    s.Tarifacao.AtualizaOperadora(9);
    s.Registros.AtualizaContato(7);
    ASSERT_NE(ListaTarifas->LocalizaTarifa(104), nullptr);
    EXPECT_DOUBLE_EQ(ListaTarifas->LocalizaTarifa(104)->VALOR, 0.75);
    EXPECT_EQ(ListaTarifas->LocalizaTarifa(105), nullptr);
    // The carrier rates with the global list as it is now.
    const TOperadora* padrao = ListaOperadoras->LocalizaOperadora(1);
    ASSERT_NE(padrao, nullptr);
    EXPECT_EQ(padrao->Tarifas.LocalizaTarifa(105), nullptr);
    EXPECT_NE(ListaOperadoras->LocalizaOperadora(9), nullptr);
    ASSERT_NE(ListaContatos().LocalizaContato(7), nullptr);
    EXPECT_EQ(ListaContatos().LocalizaContato(7)->NOME, QStringLiteral("Maria José"));

    // The options window's purge keeps the newest rows.
    Vek->ConfChamadas.SalvarNoMaximo = 2;
    Vek->ConfChamadas.ManterLigacoes = false;
    s.Terminal.ApagaChamadasExcedentes();
    TXQuery conta(QStringLiteral("SELECT COUNT(*), MIN(CODIGO) FROM CHAMADAS"));
    conta.open();
    EXPECT_EQ(conta.field(0).asInteger(), 2);
    EXPECT_EQ(conta.field(1).asInteger(), 4);
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->texts().join('|').toStdString();

    // The main window's end frees the lists.
    s.Terminal.LiberaListaChamadas();
    s.Registros.LiberaContatos();
    EXPECT_EQ(ListaChamadas, nullptr);
    EXPECT_EQ(ListaContatos().Count(), 0);
}

// The database could not be opened at the start and opens later (its server
// back): what the start does on a database is done then, and nothing else of
// the start again. The stored calls are counted, the contacts, tariffs,
// carriers and billing's settings loaded, the users read (none of them logs
// on: the desktop is open again) and the logon asked; the live calls the start
// followed stay.
TEST_P(InicioComSubsistemas, BancoAbertoDepoisDoInicioRecebeOQueOInicioDaria)
{
    dadosDeUmaExecucaoAnterior();
    janela->abreBanco = false;
    ASSERT_EQ(executa(), TInicializacao::Resultado::Concluida);
    ASSERT_FALSE(BancoAberto());
    EXPECT_EQ(ContadorChamadas, 0);
    EXPECT_EQ(ListaContatos().LocalizaContato(7), nullptr);
    ASSERT_NE(Tarifador, nullptr);
    EXPECT_FALSE(Tarifador->Ativo);
    EXPECT_FALSE(VerificaPermissao(DireitoProgramacao, AcaoAbrir)) << "users not read are no users";
    EXPECT_EQ(janela->chamadas.count(QStringLiteral("login")), 1);
    const TListaChamadas* vivas = ListaChamadas;
    ASSERT_NE(vivas, nullptr);
    mensagens->clear();

    AbreBanco(banco->pasta(), banco->config());
    inicio.inicio->ExecutaNoBanco();
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->texts().join('|').toStdString();
    EXPECT_EQ(ContadorChamadas, 3);
    EXPECT_NE(ListaContatos().LocalizaContato(7), nullptr);
    EXPECT_NE(ListaTarifas->LocalizaTarifa(104), nullptr);
    EXPECT_NE(ListaOperadoras->LocalizaOperadora(1), nullptr);
    EXPECT_TRUE(Tarifador->Ativo);
    EXPECT_TRUE(VerificaPermissao(DireitoProgramacao, AcaoAbrir));
    EXPECT_EQ(janela->chamadas.count(QStringLiteral("login")), 2);
    EXPECT_EQ(ListaChamadas, vivas);
}

// A new database that opens only after the start: the modules' tables are
// made then, as a start on it makes them.
TEST_P(InicioComSubsistemas, BancoNovoAbertoDepoisDoInicioGanhaAsTabelas)
{
    FechaBanco();
    janela->abreBanco = false;
    ASSERT_EQ(executa(), TInicializacao::Resultado::Concluida);
    AbreBanco(banco->pasta(), banco->config());
    AtualizaTabelasBanco();
    inicio.inicio->ExecutaNoBanco();
    for (const char* tabela : {"USUARIOS", "CHAMADAS", "VOZ", "CATLIGACOES", "DIFUSAO", "CONTATOS", "TARIFACAO",
                               "OPERADORAS", "TARIFASOPE", "FERIADOS", "CONTROLES"})
        EXPECT_TRUE(TabelaExiste(QString::fromLatin1(tabela))) << tabela;
}

// A first start: the tables are created; with no locality register in the
// data folder billing says so, and the start-up goes on to the logon.
TEST_P(InicioComSubsistemas, PrimeiroInicioCriaAsTabelasEAvisaDaFaltaDoRegistro)
{
    ASSERT_EQ(executa(), TInicializacao::Resultado::Concluida);
    for (const char* tabela : {"CHAMADAS", "VOZ", "CATLIGACOES", "CONTATOS", "TARIFACAO", "OPERADORAS", "TARIFASOPE",
                               "FERIADOS"})
        EXPECT_TRUE(TabelaExiste(QString::fromLatin1(tabela))) << tabela;
    EXPECT_EQ(ContadorChamadas, 0);
    EXPECT_EQ(ListaContatos().Count(), 0);
    ASSERT_EQ(mensagens->texts().size(), 1) << mensagens->texts().join('|').toStdString();
    EXPECT_TRUE(mensagens->last().startsWith(QStringLiteral("Erro ao iniciar sistema de tarifação.\r\nErro: ")));
    EXPECT_TRUE(mensagens->last().contains(QStringLiteral("cnlpref.dat")));
    EXPECT_TRUE(inicio.inicio->Concluidos().contains(QStringLiteral("quantidade chamadas")));
    EXPECT_TRUE(janela->chamadas.contains(QStringLiteral("login")));
}

// A step of the call log that fails is swallowed and the others go on; the
// count, which is not guarded, shows its own error and the start-up still ends.
TEST_P(InicioComSubsistemas, FalhaDaAtualizacaoDasChamadasNaoParaOInicio)
{
    AtualizaTabelasBanco();
    // A CHAMADAS the upgrade cannot alter.
    TXQuery(QStringLiteral("CREATE VIEW CHAMADAS AS SELECT 1 AS CODIGO")).exec();
    AtualizaTabelaContatos();
    TXQuery(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, TIPO_CONTATO) VALUES (7, 'Maria', FALSE)")).exec();
    registroNaPastaDeDados();
    FechaBanco();

    ASSERT_EQ(executa(), TInicializacao::Resultado::Concluida);
    const QStringList feitos = inicio.inicio->Concluidos();
    EXPECT_FALSE(feitos.contains(QStringLiteral("chamadas")));
    for (const char* passo : {"contatos", "tarifação", "quantidade chamadas", "login"})
        EXPECT_TRUE(feitos.contains(QString::fromUtf8(passo))) << passo;
    EXPECT_NE(ListaContatos().LocalizaContato(7), nullptr);
    ASSERT_EQ(mensagens->texts().size(), 1) << mensagens->texts().join('|').toStdString();
    EXPECT_TRUE(mensagens->last().startsWith(QStringLiteral("Erro na contagem das chamadas.\r\nErro: ")))
        << mensagens->last().toStdString();
}

} // namespace

// The database could not be opened: every module meets the closed database,
// the count says so, and the start-up still reaches the logon.
TEST(InicioSemBanco, BancoFechadoOsPassosSeguemEAContagemAvisa)
{
    QTemporaryDir dir;
    ScriptedMessages mensagens;
    AmbienteTarifacao tarifacao;
    ServicosChamadaScope servicosChamada{TServicosChamada{}};
    ServicosScope servicos;
    TVek* anterior = std::exchange(Vek, nullptr);
    RegistraServicosTerminal();
    RegistraJanelasTerminal();
    RegistraServicosRegistros();
    RegistraServicosTarifacao();
    {
        JanelaInicioFalsa janela(dir.filePath(QStringLiteral("Vek.ini")));
        janela.abreBanco = false;
        InicioEmTeste inicio;
        EXPECT_EQ(inicio.executa(janela), TInicializacao::Resultado::Concluida);
        EXPECT_TRUE(janela.chamadas.contains(QStringLiteral("login")));
        EXPECT_TRUE(mensagens.texts().contains(MsgBancoFechado)) << mensagens.texts().join('|').toStdString();
        EXPECT_EQ(ContadorChamadas, 0);
    }
    LiberaListaChamadas();
    LiberaContatos();
    LiberaModeloKiv();
    Vek = anterior;
}
