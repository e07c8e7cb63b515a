/*
 * Tests the start-up sequence. TInicializacao runs named steps in the order they are added and
 * shows each step's text through MostraAcao. Each step's protection decides whether a throw is
 * swallowed, shown with the step's own message, or ends the run as Interrompida. An essential step
 * that refuses, or an Encerrando check after a step, ends the run as Encerrar. The Inicio fixture
 * runs the program's real start with a fake start window that records the splash texts, title,
 * tray tip, icon and calls made; subsystems whose services are not supplied get no step.
 */
#include "AmbienteApp.h"
#include "JanelaInicioFalsa.h"

#include "core/app/Inicializacao.h"
#include "core/app/Instancia.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/users/ListaUsuarios.h"
#include "platform/Registry.h"
#include "platform/VekError.h"

#include <QDir>
#include <QFile>

namespace {

// Traced: a throws silently; b runs and is the only step in Concluidos, so failed steps are left
// out even when swallowed; c shows its own message and goes on; d has no splash text and throws
// unprotected, so the run stops with the generic message and e never runs or shows.
TEST(SequenciaInicio, PassoProtegidoEngoleFalhaLivreInterrompe)
{
    ScriptedMessages msgs;
    TInicializacao ini;
    QStringList splash;
    ini.MostraAcao = [&](const QString& t) { splash << t; };
    using P = TInicializacao::Protecao;
    ini.Adiciona(QStringLiteral("a"), QStringLiteral("a"), P::Silenciosa, [] { throw VekError(QStringLiteral("x")); });
    ini.Adiciona(QStringLiteral("b"), QStringLiteral("b"), P::Nenhuma, [] {});
    ini.AdicionaComMensagem(QStringLiteral("c"), QStringLiteral("c"), QStringLiteral("Erro ao abrir CFTV"),
                            [] { throw VekError(QStringLiteral("y")); });
    ini.Adiciona(QStringLiteral("d"), std::nullopt, P::Nenhuma, [] { throw VekError(QStringLiteral("falhou")); });
    ini.Adiciona(QStringLiteral("e"), QStringLiteral("e"), P::Nenhuma, [] {});
    EXPECT_EQ(ini.Executa(), TInicializacao::Resultado::Interrompida);
    EXPECT_EQ(ini.Concluidos(), QStringList({"b"}));
    EXPECT_EQ(splash, QStringList({"a", "b", "c"}));
    EXPECT_EQ(msgs.texts(),
              QStringList({"Erro ao abrir CFTV", "Erro ao iniciar recursos VEK\r\nErro: falhou"}));
}

// Returning false and throwing end the run alike, with no message, and the step after never runs.
TEST(SequenciaInicio, PassoEssencialQueRecusaEncerra)
{
    ScriptedMessages msgs;
    for (const bool lanca : {false, true}) {
        TInicializacao ini;
        bool depois = false;
        ini.AdicionaEssencial(QStringLiteral("banco"), std::nullopt, [lanca]() -> bool {
            if (lanca)
                throw VekError(QStringLiteral("x"));
            return false;
        });
        ini.Adiciona(QStringLiteral("depois"), std::nullopt, TInicializacao::Protecao::Nenhuma, [&] { depois = true; });
        EXPECT_EQ(ini.Executa(), TInicializacao::Resultado::Encerrar);
        EXPECT_FALSE(depois);
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// Told to end while a step waits on a box, the start-up runs no step after
// it, the last one's end included, and ends as a refused start does.
TEST(SequenciaInicio, FimPedidoNumPassoParaOsSeguintes)
{
    ScriptedMessages msgs;
    // Ending at step 0 runs only that step; ending at the last step still gives Encerrar in place
    // of Concluida.
    for (const int noPasso : {0, 2}) {
        SCOPED_TRACE(noPasso);
        TInicializacao ini;
        bool encerrando = false;
        ini.Encerrando = [&] { return encerrando; };
        QStringList feitos;
        for (int i = 0; i < 3; ++i)
            ini.Adiciona(QString::number(i), std::nullopt, TInicializacao::Protecao::Nenhuma, [&, i] {
                feitos << QString::number(i);
                if (i == noPasso)
                    encerrando = true;
            });
        EXPECT_EQ(ini.Executa(), TInicializacao::Resultado::Encerrar);
        QStringList esperados;
        for (int i = 0; i <= noPasso; ++i)
            esperados << QString::number(i);
        EXPECT_EQ(feitos, esperados);
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
}

class Inicio : public FixtureInicio {
protected:
    // The parameters stand for the program's command line, with its name first.
    TInicializacao::Resultado executa(JanelaInicioFalsa& janela, const QStringList& parametros = {QStringLiteral("vek")})
    {
        return inicio_.executa(janela, parametros);
    }
};

// With the fixture's default services no subsystem step is added; the steps always present still
// run, and the splash names the database folder.
TEST_F(Inicio, SemSubsistemasOsPassosDelesNaoExistem)
{
    JanelaInicioFalsa janela(ini);
    EXPECT_EQ(executa(janela), TInicializacao::Resultado::Concluida);
    const QStringList nomes = inicio_.inicio->Nomes();
    for (const char* ausente : {"ponto", "eventos", "relatorios", "contatos", "terminal", "chamadas", "tarifação",
                                "CFTV", "arquivo pabx", "arquivo pabx local", "versao", "atualiza terminal", "kiv"})
        EXPECT_FALSE(nomes.contains(QLatin1String(ausente))) << ausente;
    for (const char* presente : {"banco de dados", "usuarios", "verificando atualizações", "login", "bandeja"})
        EXPECT_TRUE(nomes.contains(QString::fromUtf8(presente))) << presente;
    EXPECT_TRUE(janela.splash.contains(QStringLiteral("banco de dados em ") + Vek->BaseDados));
    EXPECT_EQ(janela.titulo, QStringLiteral("VEK - NORLIT"));
    EXPECT_EQ(janela.dica, QStringLiteral("VEK"));
    // The settings are written by the start-up.
    EXPECT_TRUE(QFile::exists(ini));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(Inicio, FalhaDeSubsistemaProtegidoNaoParaOsOutros)
{
    QStringList ordem;
    // The ponto step fails silently, while the other subsystems still run in the order checked
    // below and no box is shown.
    servicos->Registros.IniciaPonto = [&] { throw VekError(QStringLiteral("ponto quebrado")); };
    servicos->Registros.IniciaEventos = [&] { ordem << "eventos"; };
    servicos->Tarifacao.IniciaTarifacao = [&] { ordem << "tarifacao"; };
    servicos->Terminal.AtualizaTerminal = [&] { ordem << "atualiza"; };
    servicos->Mensagens.CarregaConfiguracoes = [&] { ordem << "kiv"; };
    JanelaInicioFalsa janela(ini);
    EXPECT_EQ(executa(janela), TInicializacao::Resultado::Concluida);
    EXPECT_EQ(ordem, QStringList({"eventos", "kiv", "atualiza", "tarifacao"}));
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Inicio, FalhaForaDosPassosProtegidosInterrompeComMensagem)
{
    bool tarifacao = false;
    // A throw here, outside the protected steps, stops the start before tarifação and login and
    // shows the generic start error.
    servicos->Registros.VerificaCampoAssunto = [] { throw VekError(QStringLiteral("sem campo")); };
    servicos->Tarifacao.IniciaTarifacao = [&] { tarifacao = true; };
    JanelaInicioFalsa janela(ini);
    EXPECT_EQ(executa(janela), TInicializacao::Resultado::Interrompida);
    EXPECT_FALSE(tarifacao);
    EXPECT_FALSE(janela.chamadas.contains(QStringLiteral("login")));
    EXPECT_EQ(msgs.last(), QStringLiteral("Erro ao iniciar recursos VEK\r\nErro: sem campo"));
}

TEST_F(Inicio, BancoRecusadoEncerraAntesDosSubsistemas)
{
    bool ponto = false;
    servicos->Registros.IniciaPonto = [&] { ponto = true; };
    JanelaInicioFalsa janela(ini);
    // The fake window refuses the database, so the start ends before any subsystem step or login.
    janela.bancoOk = false;
    EXPECT_EQ(executa(janela), TInicializacao::Resultado::Encerrar);
    EXPECT_FALSE(ponto);
    EXPECT_FALSE(janela.chamadas.contains(QStringLiteral("login")));
}

TEST_F(Inicio, ConversaoQueFalhaFicaParaOProximoInicio)
{
    {
        // The stored version is written and synced before the start, so the start reads it as the
        // last version run.
        Registry r(ini);
        r.writeString(QStringLiteral("\\SOFTWARE\\Norlit\\Vek"), QStringLiteral("Versao"), QStringLiteral("4.2.0"));
        r.sync();
    }
    QStringList convertidas;
    bool resultado = false;
    servicos->Programacao.ConverteBase = [&](const QString& v) {
        convertidas << v;
        return resultado;
    };
    {
        JanelaInicioFalsa janela(ini);
        // The failed conversion leaves Versao at the stored 4.2.0, so both starts convert from it,
        // as convertidas shows; the successful one then stores the program's own version.
        executa(janela);
        EXPECT_EQ(Vek->Versao, QStringLiteral("4.2.0"));
        EXPECT_TRUE(janela.splash.contains(QStringLiteral("conversão de versão")));
    }
    // The version stored stays the old one: the next start tries again, and succeeds.
    resultado = true;
    {
        JanelaInicioFalsa janela(ini);
        executa(janela);
        EXPECT_EQ(Vek->Versao, QStringLiteral("4.3.1-Beta"));
    }
    EXPECT_EQ(convertidas, QStringList({"4.2.0", "4.2.0"}));
}

TEST_F(Inicio, Multi3TituloBandejaEArquivoDaLinhaDeComando)
{
    const QString pax = dir.filePath(QStringLiteral("central.pax"));
    QFile f(pax);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QStringList abertos;
    servicos->Programacao.AbreLocal = [&](const QString& a) {
        abertos << a;
        return true;
    };
    JanelaInicioFalsa janela(ini);
    // MULTI3 selects the third central's title, tray tip and icon, and the file after it is opened
    // at start and becomes the default file, neither changed nor new.
    EXPECT_EQ(executa(janela, {QStringLiteral("vek"), QStringLiteral("MULTI3"), pax}), TInicializacao::Resultado::Concluida);
    EXPECT_EQ(janela.titulo, QStringLiteral("VEK - NORLIT (Central 3)"));
    EXPECT_EQ(janela.dica, QStringLiteral("VEK-Central 3"));
    EXPECT_EQ(janela.icone, QStringLiteral("VEK-Ico-3.ico"));
    EXPECT_EQ(abertos, QStringList({pax}));
    EXPECT_EQ(Vek->ArquivoPabx, pax);
    EXPECT_FALSE(Vek->Alterado);
    EXPECT_FALSE(Vek->ArquivoNovo);
    // The numbered instance keeps its settings under its own key.
    Registry r(ini);
    // For MULTI3 the test expects the Multi2 key.
    EXPECT_TRUE(r.keyExists(QStringLiteral("\\SOFTWARE\\Norlit\\Vek\\Multi2")));
}

TEST_F(Inicio, FalhaDoCftvMostraSuaMensagemESegue)
{
    // The failing CFTV step shows only its own message, and the start goes on to login.
    servicos->Terminal.CriaCFTV = [] { throw VekError(QStringLiteral("sem arquivo")); };
    JanelaInicioFalsa janela(ini);
    EXPECT_EQ(executa(janela), TInicializacao::Resultado::Concluida);
    EXPECT_EQ(msgs.texts(), QStringList({"Erro ao abrir CFTV"}));
    EXPECT_TRUE(janela.chamadas.contains(QStringLiteral("login")));
}

} // namespace
