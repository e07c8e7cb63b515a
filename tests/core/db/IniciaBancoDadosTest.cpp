#include "BancoTeste.h"
#include "core/db/Esquema.h"
#include "core/db/IntegridadeBanco.h"
#include "core/db/ReconexaoBanco.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/VekError.h"

#include "EncaminhadorTcp.h"
#include "Espera.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <sqlite3.h>

namespace {

const QString PerguntaFaltaPasta = QStringLiteral(" da Base da Dados não foi encontrada.\r\n\r\nDeseja informar uma nova localização para a Base de Dados.");

QString pergunta(const QString& pasta, const QString& resto)
{
    return QStringLiteral("A pasta \"") + pasta + QStringLiteral("\"") + resto;
}

// The question after a probe that failed for another reason than a missing
// table: the engine's words follow at once.
QString perguntaErro(const QString& pasta)
{
    return QStringLiteral("Erro ao abrir o banco de dados da pasta \"") + pasta + QStringLiteral("\".\r\nErro: ");
}

// A folder picker that answers from a list (an empty entry cancels) and
// counts its calls.
struct Seletor {
    QStringList respostas;
    int chamadas = 0;
    JanelasBanco janelas()
    {
        JanelasBanco j;
        j.SelecionaPasta = [this](QString& pasta) {
            ++chamadas;
            const QString r = respostas.isEmpty() ? QString() : respostas.takeFirst();
            if (r.isEmpty())
                return false;
            pasta = r;
            return true;
        };
        return j;
    }
};

// A folder whose database file is no database: the probe fails there.
void estragaPasta(const QString& pasta)
{
    QDir().mkpath(pasta);
    QFile f(QDir(pasta).filePath(ArquivoBanco));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
}

class IniciaBancoDadosTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A start without its database leaves the watch trying to open it.
        ReconexaoBanco().Para();
        FechaBanco();
    }
    QTemporaryDir dir;
    ScriptedMessages msgs;
    Seletor seletor;
    ConfigBanco sqlite;
};

class IniciaBancoDadosParam : public BancoParam {
protected:
    void TearDown() override
    {
        ReconexaoBanco().Para();
        BancoParam::TearDown();
    }
};

// A fresh folder gets the database and the tables of this layer, on either
// engine; the subfolders of the voice and photo files are there.
TEST_P(IniciaBancoDadosParam, PastaNovaRespondidaNaoCriaOBanco)
{
    const ConfigBanco config = banco->config();
    FechaBanco();
    ScriptedMessages msgs;
    msgs.answer(MsgButton::No);
    Seletor seletor;
    QString pasta = banco->pasta() + QStringLiteral("/nova/DADOS");

    EXPECT_TRUE(IniciaBancoDados(pasta, config, seletor.janelas()));
    EXPECT_EQ(msgs.texts(), QStringList{pergunta(pasta, PerguntaFaltaPasta)});
    EXPECT_EQ(msgs.shown().at(0).kind, MsgKind::Information);
    EXPECT_EQ(msgs.shown().at(0).buttons, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    EXPECT_EQ(seletor.chamadas, 0);
    for (const char* sub : {"NETDIR", "VOZ", "FOTO"})
        EXPECT_TRUE(QFileInfo(pasta + u'/' + QLatin1String(sub)).isDir()) << sub;
    ASSERT_TRUE(BancoAberto());
    EXPECT_TRUE(TabelaExiste(QStringLiteral("VERSAO")));
    EXPECT_TRUE(TabelaExiste(QStringLiteral("SEQUENCIAS")));
    if (motor() == MotorBanco::SQLite) {
        EXPECT_TRUE(QFileInfo::exists(pasta + u'/' + ArquivoBanco));
    }

    // A second start on the same folder asks nothing and keeps the data.
    TXQuery(QStringLiteral("INSERT INTO VERSAO (MODULO, VERSAO) VALUES ('TESTE', 9)")).exec();
    FechaBanco();
    msgs.clear();
    EXPECT_TRUE(IniciaBancoDados(pasta, config, seletor.janelas()));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    TXQuery q(QStringLiteral("SELECT VERSAO FROM VERSAO WHERE MODULO = 'TESTE'"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 9);
}

// The server away at the start (the link to it cut): the start goes on with
// the database closed, and the program keeps trying to open it; once the
// server answers again the database opens by itself, with the tables of this
// layer made as a start makes them, and the program is told so once.
TEST_P(IniciaBancoDadosParam, ServidorAusenteNoInicioAbreSozinhoQuandoVolta)
{
    if (motor() != MotorBanco::PostgreSQL)
        GTEST_SKIP() << "an SQLite file has no server to be away";
    ConfigBanco config = banco->config();
    FechaBanco();
    EncaminhadorTcp ponte(config.Servidor, quint16(config.Porta));
    ASSERT_NE(ponte.Porta(), 0);
    config.Porta = ponte.Porta();
    ponte.Corta();
    ScriptedMessages msgs;
    QSignalSpy reaberta(&ReconexaoBanco(), &TReconexaoBanco::Reaberta);
    QString pasta = banco->pasta();

    EXPECT_TRUE(IniciaBancoDados(pasta, config, {}));
    ASSERT_EQ(msgs.texts().size(), 1) << msgs.texts().join(u'|').toStdString();
    EXPECT_TRUE(msgs.texts()[0].startsWith(QStringLiteral("Erro ao iniciar o banco de dados.\n\r")));
    EXPECT_FALSE(BancoAberto());
    // Tried again, and refused again while the server is away.
    ESPERA_QUE(!ReconexaoBanco().UltimoErro().isEmpty(), 30000);
    EXPECT_FALSE(BancoAberto());
    EXPECT_EQ(reaberta.size(), 0);

    ASSERT_TRUE(ponte.Religa());
    ESPERA_QUE(BancoAberto(), 120000);
    EXPECT_EQ(reaberta.size(), 1);
    EXPECT_TRUE(TabelaExiste(QStringLiteral("VERSAO")));
    EXPECT_TRUE(TabelaExiste(QStringLiteral("SEQUENCIAS")));
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM VERSAO"));
    q.open();
    EXPECT_FALSE(q.eof());
    EXPECT_TRUE(msgs.texts().size() == 1) << msgs.texts().join(u'|').toStdString();
}

VEK_NOS_DOIS_MOTORES(IniciaBancoDadosParam);

TEST_F(IniciaBancoDadosTest, SqliteCompartilhavelESeguro)
{
    QString pasta = dir.path();
    ASSERT_TRUE(IniciaBancoDados(pasta, sqlite, seletor.janelas()));
    auto pragma = [](const char* nome) {
        TXQuery q(QStringLiteral("PRAGMA ") + QLatin1String(nome));
        q.open();
        return q.field(0).asString();
    };
    EXPECT_EQ(pragma("journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(pragma("synchronous"), QStringLiteral("2")) << "FULL";
    EXPECT_GE(pragma("busy_timeout").toInt(), 5000);
    // The engine's temporary files go to the user's private folder.
    EXPECT_EQ(qEnvironmentVariable("SQLITE_TMPDIR"), Paths::privateTempFolder());
    // No process-wide memory count, whose lock every allocation of every
    // connection takes: its counter stays at zero though statements ran.
    EXPECT_EQ(sqlite3_memory_used(), 0);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(IniciaBancoDadosTest, PastaQueFaltaPerguntaAteTerResposta)
{
    const QString outra = dir.path() + QStringLiteral("/outra");
    QDir().mkpath(outra);
    QString pasta = dir.path() + QStringLiteral("/sumiu");
    msgs.answer(MsgButton::Yes); // picker cancelled: asked again
    msgs.answer(MsgButton::Yes); // picker answers a folder that is not there: asked again
    msgs.answer(MsgButton::Yes); // picker answers `outra`
    seletor.respostas = QStringList{QString(), dir.path() + QStringLiteral("/tambem_sumiu"), outra};

    EXPECT_TRUE(IniciaBancoDados(pasta, sqlite, seletor.janelas()));
    EXPECT_EQ(pasta, outra);
    EXPECT_EQ(seletor.chamadas, 3);
    EXPECT_EQ(msgs.texts(), (QStringList{pergunta(dir.path() + QStringLiteral("/sumiu"), PerguntaFaltaPasta),
                                         pergunta(dir.path() + QStringLiteral("/sumiu"), PerguntaFaltaPasta),
                                         pergunta(dir.path() + QStringLiteral("/tambem_sumiu"), PerguntaFaltaPasta)}));
    EXPECT_TRUE(QFileInfo::exists(outra + u'/' + ArquivoBanco));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/sumiu")));
}

// The program is told to end while the folder picker is open (the picker
// closes with nothing): the question after it is answered as a closed box,
// not as the user answered the first one, and the start ends there instead
// of asking again and again.
TEST_F(IniciaBancoDadosTest, FimPedidoNoSeletorNaoPerguntaDeNovo)
{
    QString pasta = dir.path() + QStringLiteral("/sumiu");
    for (int i = 0; i < 5; ++i)
        msgs.answer(MsgButton::Yes);
    struct Restaura {
        ~Restaura() { setMessageService(nullptr); }
    } restaura;
    int chamadas = 0;
    JanelasBanco j;
    j.SelecionaPasta = [&](QString&) {
        ++chamadas;
        setMessageService(&endingMessages());
        return false;
    };
    EXPECT_FALSE(IniciaBancoDados(pasta, sqlite, j));
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(msgs.texts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pasta));
    EXPECT_FALSE(BancoAberto());
}

TEST_F(IniciaBancoDadosTest, CancelarEncerraSemTocarEmNada)
{
    QString pasta = dir.path() + QStringLiteral("/sumiu");
    msgs.answer(MsgButton::Cancel);
    EXPECT_FALSE(IniciaBancoDados(pasta, sqlite, seletor.janelas()));
    EXPECT_FALSE(QFileInfo::exists(pasta));
    EXPECT_FALSE(BancoAberto());
}

// After a failed probe the folder chosen at the question is the one probed
// again (the connection moves to it).
TEST_F(IniciaBancoDadosTest, SegundaSondagemUsaAPastaEscolhida)
{
    const QString ruim = dir.path() + QStringLiteral("/ruim");
    const QString boa = dir.path() + QStringLiteral("/boa");
    estragaPasta(ruim);
    QDir().mkpath(boa);
    QString pasta = ruim;
    msgs.answer(MsgButton::Yes);
    seletor.respostas = QStringList{boa};

    EXPECT_TRUE(IniciaBancoDados(pasta, sqlite, seletor.janelas()));
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts()[0].startsWith(perguntaErro(ruim))) << msgs.texts()[0].toStdString();
    EXPECT_EQ(pasta, boa);
    ASSERT_TRUE(BancoAberto());
    EXPECT_EQ(QFileInfo(ConexaoBanco().databaseName()).absolutePath(), QFileInfo(boa).absoluteFilePath());
    EXPECT_TRUE(TabelaExiste(QStringLiteral("VERSAO")));
}

TEST_F(IniciaBancoDadosTest, SondagemQueFalhaDuasVezesEncerra)
{
    const QString ruim = dir.path() + QStringLiteral("/ruim");
    estragaPasta(ruim);
    QString pasta = ruim;
    msgs.answer(MsgButton::Yes); // the picker is cancelled: asked again
    msgs.answer(MsgButton::No);
    seletor.respostas = QStringList{QString()};

    EXPECT_FALSE(IniciaBancoDados(pasta, sqlite, seletor.janelas()));
    ASSERT_EQ(msgs.texts().size(), 3);
    EXPECT_TRUE(msgs.texts()[0].startsWith(perguntaErro(ruim)));
    EXPECT_TRUE(msgs.texts()[1].startsWith(perguntaErro(ruim)));
    EXPECT_TRUE(msgs.texts()[2].startsWith(QStringLiteral("Erro ao abrir as tabelas do banco de dados.\r\nErro: file is not a database")))
        << msgs.texts()[2].toStdString();
    EXPECT_TRUE(msgs.texts()[2].endsWith(QStringLiteral("\r\n\r\nO software será finalizado.")));
    EXPECT_EQ(msgs.shown()[2].kind, MsgKind::Error);
    EXPECT_FALSE(BancoAberto());

    // Cancel at that question ends the start at once.
    msgs.clear();
    msgs.answer(MsgButton::Cancel);
    EXPECT_FALSE(IniciaBancoDados(pasta, sqlite, seletor.janelas()));
    EXPECT_EQ(msgs.texts().size(), 1);
    EXPECT_FALSE(BancoAberto());
}

// A damaged database file is explained by the engine's own error, first and
// in the one box of the question, and never blamed on missing tables or on
// lock files of another engine.
TEST_F(IniciaBancoDadosTest, BancoDanificadoMostraOErroDoMotorPrimeiro)
{
    // A sound database to damage.
    const QString modelo = dir.path() + QStringLiteral("/modelo");
    QDir().mkpath(modelo);
    {
        QString p = modelo;
        ASSERT_TRUE(IniciaBancoDados(p, sqlite, seletor.janelas()));
        for (int i = 0; i < 200; ++i)
            TXQuery(QStringLiteral("INSERT INTO SEQUENCIAS (NOME, VALOR) VALUES ('S%1', %1)").arg(i)).exec();
        FechaBanco();
    }
    QFile f(modelo + u'/' + ArquivoBanco);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bom = f.readAll();
    f.close();
    ASSERT_GE(bom.size(), 8192);

    struct Caso {
        const char* nome;
        QByteArray conteudo;
        const char* causa;
    };
    QByteArray cabecalhoEstragado = bom;
    cabecalhoEstragado.replace(16, 2, QByteArray("\x00\x03", 2));   // page size 3
    const Caso casos[] = {
        {"lixo", QByteArray(4096, 'x'), "file is not a database"},
        {"zerado", QByteArray(bom.size(), '\0'), "file is not a database"},
        {"cabecalho", cabecalhoEstragado, "file is not a database"},
        {"truncado", bom.left(1024 + 512), ""},
        {"vazio", QByteArray(), "está vazio (0 bytes)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta0 = dir.path() + u'/' + QLatin1String(c.nome);
        QDir().mkpath(pasta0);
        QFile::remove(pasta0 + QStringLiteral("/BASEVEK.db-wal"));
        QFile g(pasta0 + u'/' + ArquivoBanco);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(c.conteudo);
        g.close();
        msgs.clear();
        msgs.answer(MsgButton::Cancel);
        QString pasta = pasta0;
        EXPECT_FALSE(IniciaBancoDados(pasta, sqlite, seletor.janelas()));
        ASSERT_EQ(msgs.texts().size(), 1);
        const QString texto = msgs.texts()[0];
        EXPECT_TRUE(texto.startsWith(perguntaErro(pasta0))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.causa))) << texto.toStdString();
        const QString causa = texto.mid(perguntaErro(pasta0).size()).section(QStringLiteral("\r\n"), 0, 0);
        EXPECT_FALSE(causa.trimmed().isEmpty()) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QStringLiteral("Deseja informar uma nova localização para a Base de Dados.")));
        EXPECT_FALSE(texto.contains(QStringLiteral("não contem as tabelas")));
        EXPECT_FALSE(texto.contains(QStringLiteral("PDOXUSRS")));
        EXPECT_EQ(msgs.shown()[0].kind, MsgKind::Error);
        EXPECT_FALSE(BancoAberto());
        // Left as it was: never replaced behind the user's back.
        EXPECT_EQ(QFileInfo(pasta0 + u'/' + ArquivoBanco).size(), c.conteudo.size());
    }
}

// Damage inside the file, past its header and schema: the start goes on and
// the check that reads the whole file, in the background, says so.
TEST_F(IniciaBancoDadosTest, BancoDanificadoPorDentroEhAvisadoSemAtrasarOInicio)
{
    const QString pasta0 = dir.path() + QStringLiteral("/danificado");
    QDir().mkpath(pasta0);
    {
        QString p = pasta0;
        ASSERT_TRUE(IniciaBancoDados(p, sqlite, seletor.janelas()));
        for (int i = 0; i < 3000; ++i)
            TXQuery(QStringLiteral("INSERT INTO SEQUENCIAS (NOME, VALOR) VALUES ('SEQUENCIA_DE_TESTE_%1', %1)").arg(i)).exec();
        FechaBanco();
    }
    const QString arquivo = pasta0 + u'/' + ArquivoBanco;
    EXPECT_EQ(VerificaIntegridadeBanco(arquivo), QString()) << "a sound file";
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 tamanho = f.size();
    ASSERT_GE(tamanho, 8 * 4096);
    // 200 bytes flipped inside a page of the table, away from the header.
    f.seek(tamanho / 2 + 100);
    QByteArray meio = f.read(200);
    for (char& c : meio)
        c = char(~c);
    f.seek(tamanho / 2 + 100);
    f.write(meio);
    f.close();

    msgs.clear();
    QString p = pasta0;
    EXPECT_TRUE(IniciaBancoDados(p, sqlite, seletor.janelas()));
    EXPECT_TRUE(BancoAberto());
    // Once no check is running, its finding waits in the event queue.
    AguardaVerificacoesIntegridade();
    QCoreApplication::processEvents();
    ASSERT_FALSE(msgs.texts().isEmpty());
    EXPECT_TRUE(msgs.texts().last().startsWith(QStringLiteral("O banco de dados \"") + arquivo
                                               + QStringLiteral("\" está danificado.\r\nErro: ")))
        << msgs.texts().last().toStdString();
    EXPECT_EQ(msgs.shown().back().kind, MsgKind::Error);
    FechaBanco();
}

// The background check belongs to the connection: closing it, or the
// program's end, stops the check and waits for its thread, so that nothing is
// left inside the database driver when the process or the folder goes; a
// stopped check accuses nothing.
TEST_F(IniciaBancoDadosTest, FecharOBancoParaEAguardaAVerificacaoAoFundo)
{
    const QString pasta0 = dir.path() + QStringLiteral("/grande");
    QDir().mkpath(pasta0);
    {
        QString p = pasta0;
        ASSERT_TRUE(IniciaBancoDados(p, sqlite, seletor.janelas()));
        FechaBanco();
        // Large enough for the whole check to take a while.
        AbreBanco(pasta0, sqlite);
        TXQuery(QStringLiteral("CREATE TABLE GRANDE (ID INTEGER PRIMARY KEY, DADOS BLOB)")).exec();
        TXQuery(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                               "INSERT INTO GRANDE (ID, DADOS) SELECT i, randomblob(60) FROM n")).exec();
        FechaBanco();
    }

    const struct {
        const char* como;
        std::function<void()> fecha;
    } saidas[] = {
        {"FechaBanco", [] { FechaBanco(); }},
        {"EncerraBancoDados", [] { EncerraBancoDados(); }},
        {"outra verificacao da mesma conexao", [&] {
             VerificaIntegridadeBancoAoFundo(pasta0 + u'/' + ArquivoBanco, BASEVEK);
             ASSERT_EQ(VerificacoesIntegridadeEmCurso(), 1) << "a anterior foi substituida";
             FechaBanco();
         }},
    };
    for (const auto& s : saidas) {
        SCOPED_TRACE(s.como);
        msgs.clear();
        QString p = pasta0;
        ASSERT_TRUE(IniciaBancoDados(p, sqlite, seletor.janelas()));
        ASSERT_EQ(VerificacoesIntegridadeEmCurso(), 1);
        s.fecha();
        EXPECT_FALSE(BancoAberto());
        EXPECT_EQ(VerificacoesIntegridadeEmCurso(), 0) << "a verificacao seguiu depois do fechamento";
        QCoreApplication::processEvents();
        EXPECT_TRUE(msgs.texts().isEmpty()) << "uma verificacao parada nada acusa";
    }
    // A check let run to its end finds the file sound and says nothing.
    QString p = pasta0;
    ASSERT_TRUE(IniciaBancoDados(p, sqlite, seletor.janelas()));
    AguardaVerificacoesIntegridade();
    EXPECT_EQ(VerificacoesIntegridadeEmCurso(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(IniciaBancoDadosTest, BancoJaConectadoEncerra)
{
    AbreBanco(dir.path(), sqlite);
    QString pasta = dir.path();
    EXPECT_FALSE(IniciaBancoDados(pasta, sqlite, seletor.janelas()));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Banco de dados está conectado indevidamente.\r\nO software será finalizado.")});
}

TEST_F(IniciaBancoDadosTest, SemImpressoraPergunta)
{
    const QString texto = QStringLiteral("Não foi detectada nenhuma impressora instalada!\r\nPara o correto funcionamento é necessário a instalação de uma impressora.\r\n\r\nDeseja finalizar?");
    JanelasBanco janelas = seletor.janelas();
    janelas.ExisteImpressora = [] { return false; };
    QString pasta = dir.path() + QStringLiteral("/DADOS");

    msgs.answer(MsgButton::Yes);
    EXPECT_FALSE(IniciaBancoDados(pasta, sqlite, janelas));
    EXPECT_EQ(msgs.texts(), QStringList{texto});
    // Enter answers No: the program goes on unless the user chooses to end it.
    EXPECT_EQ(msgs.shown().front().defaultButton, MsgButton::No);
    EXPECT_FALSE(QFileInfo::exists(pasta)) << "nothing is touched";

    msgs.clear();
    msgs.answer(MsgButton::No);
    msgs.answer(MsgButton::No);
    EXPECT_TRUE(IniciaBancoDados(pasta, sqlite, janelas));
    EXPECT_EQ(msgs.texts().size(), 2);
    EXPECT_TRUE(BancoAberto());
}

// A server that cannot be reached: the start goes on with the database closed.
TEST_F(IniciaBancoDadosTest, ServidorForaDoArSegueComBancoFechado)
{
    QTcpServer porta;
    ASSERT_TRUE(porta.listen(QHostAddress::LocalHost));
    ConfigBanco pg;
    pg.Motor = MotorBanco::PostgreSQL;
    pg.Servidor = QStringLiteral("127.0.0.1");
    pg.Porta = porta.serverPort();
    porta.close(); // a port with nobody on it
    QString pasta = dir.path();

    EXPECT_TRUE(IniciaBancoDados(pasta, pg, seletor.janelas()));
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts()[0].startsWith(QStringLiteral("Erro ao iniciar o banco de dados.\n\r")));
    EXPECT_GT(msgs.texts()[0].size(), 40);
    EXPECT_FALSE(BancoAberto());
}

TEST_F(IniciaBancoDadosTest, ConfiguracaoLidaDaChaveDaInstancia)
{
    const QString ini = dir.path() + QStringLiteral("/Vek.ini");
    {
        VekScope vek(ini, {QStringLiteral("vek"), QStringLiteral("MULTI3")});
        Registry reg(ini);
        const QString chave = vek->ChaveRegistro() + QStringLiteral("\\BancoDados");
        reg.writeString(chave, QStringLiteral("Motor"), QStringLiteral("postgresql"));
        reg.writeString(chave, QStringLiteral("Servidor"), QStringLiteral("db.exemplo"));
        reg.writeInteger(chave, QStringLiteral("Porta"), 6543);
        reg.writeString(chave, QStringLiteral("Banco"), QStringLiteral("central2"));
        reg.writeString(chave, QStringLiteral("Usuario"), QStringLiteral("vek"));
        reg.writeString(chave, QStringLiteral("Esquema"), QStringLiteral("filial"));
        reg.sync();
        const ConfigBanco c = ConfigBanco::Le(reg, vek->ChaveRegistro());
        EXPECT_EQ(c.Motor, MotorBanco::PostgreSQL);
        EXPECT_EQ(c.Servidor, QStringLiteral("db.exemplo"));
        EXPECT_EQ(c.Porta, 6543);
        EXPECT_EQ(c.Banco, QStringLiteral("central2"));
        EXPECT_EQ(c.Usuario, QStringLiteral("vek"));
        EXPECT_EQ(c.Esquema, QStringLiteral("filial"));
        // The first instance's key holds none of it: SQLite.
        EXPECT_EQ(ConfigBanco::Le(reg, QStringLiteral("\\SOFTWARE\\Norlit\\Vek")).Motor, MotorBanco::SQLite);

        reg.writeString(chave, QStringLiteral("Motor"), QStringLiteral("Paradox"));
        reg.sync();
        EXPECT_THROW(ConfigBanco::Le(reg, vek->ChaveRegistro()), VekError);
    }
    {
        // The start on the global state: its folder, written back when another is chosen.
        VekScope vek(ini);
        const QString outra = dir.path() + QStringLiteral("/escolhida");
        QDir().mkpath(outra);
        vek->BaseDados = dir.path() + QStringLiteral("/sumiu");
        msgs.answer(MsgButton::Yes);
        seletor.respostas = QStringList{outra};
        EXPECT_TRUE(IniciaBancoDados(seletor.janelas()));
        EXPECT_EQ(vek->BaseDados, outra);
        EXPECT_TRUE(BancoAberto());
    }
}

} // namespace
