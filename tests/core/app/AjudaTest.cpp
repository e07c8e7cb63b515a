/*
 * Checks how help topics map to pages and how MostraAjuda chooses and opens them. PaginaTopico
 * gives a topic's page that the tutorial may hold, and PaginaAjuda gives its help page, and every
 * page named must exist in the distributed help folder. The Ajuda fixture sets the install path
 * inside the fixture's folder, builds tutorial folders on demand and passes an opener that records
 * each file. Tests then compare the file MostraAjuda opened and the messages it showed.
 */
#include "AmbienteApp.h"

#include "core/app/Ajuda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Topics with a page of their own; every other topic has none.
const std::pair<int, const char*> PaginasDosTopicos[] = {
    {1, "index.htm"},
    {3, "conexao.htm"},
    {4, "progs.htm"},
    {5, "TerminalInteligente.htm"},
    {6, "AgendaParticularColetiva.htm"},
    {7, "opcoes.htm"},
    {10, "chamadas.htm"},
    {18, "TarifacaoAtivandoConfig.htm"},
    {20, "PontoAtivandoConfig.htm"},
    {21, "ControleChamadas.htm"},
    {22, "UsuariosCadastro.htm"},
    {23, "AcessosAtivandoConfig.htm"},
    {24, "AcionamentoAutoAtivandoConfig.htm"},
    {28, "ConectandoRamalVEK.htm"},
};

TEST(AjudaTopicos, CadaTopicoTemSuaPaginaEntreAsPaginasDistribuidas)
{
    // The pages the build copies beside the program.
    const QDir distribuidas(QStringLiteral(VEK_TEST_DATA "/../../resources/help"));
    ASSERT_TRUE(distribuidas.exists()) << distribuidas.path().toStdString();
    for (const auto& [topico, pagina] : PaginasDosTopicos) {
        EXPECT_EQ(PaginaTopico(topico), QLatin1String(pagina)) << topico;
        EXPECT_TRUE(distribuidas.exists(QLatin1String(pagina))) << pagina;
    }
    // Gaps in the numbering, negative numbers and numbers past the table all give an empty page.
    for (int semPagina : {0, 2, 8, 9, 19, 25, 27, 29, -1, 1000})
        EXPECT_TRUE(PaginaTopico(semPagina).isEmpty()) << semPagina;
}

// Windows the tutorial does not cover: a help page each, never the index.
const std::pair<int, const char*> PaginasSomenteDaAjuda[] = {
    {8, "Kiv.htm"},
    {11, "Ligacoes.htm"},
    {12, "Eventos.htm"},
    {13, "RelatorioChamadas.htm"},
    {14, "RelatorioUsuarios.htm"},
    {15, "RelatorioEventos.htm"},
    {16, "RelatorioContatos.htm"},
    {17, "Recados.htm"},
    {19, "Departamentos.htm"},
    {26, "AtualizacaoFirmware.htm"},
    {27, "Melodias.htm"},
};

TEST(AjudaTopicos, JanelasForaDoTutorialTemPaginaPropriaNaAjuda)
{
    const QDir distribuidas(QStringLiteral(VEK_TEST_DATA "/../../resources/help"));
    QStringList vistas;
    for (const auto& [topico, pagina] : PaginasSomenteDaAjuda) {
        EXPECT_EQ(PaginaAjuda(topico), QLatin1String(pagina)) << topico;
        // These topics have no page for the tutorial, only one in the help.
        EXPECT_TRUE(PaginaTopico(topico).isEmpty()) << topico;
        ASSERT_TRUE(distribuidas.exists(QLatin1String(pagina))) << pagina;
        QFile f(distribuidas.filePath(QLatin1String(pagina)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // A page in the help's style, reachable back to the index.
        EXPECT_TRUE(texto.contains(QStringLiteral("<h1>"))) << pagina;
        EXPECT_TRUE(texto.contains(QStringLiteral("href=\"index.htm\""))) << pagina;
        // Each such window needs a page of its own, so no page may be listed twice.
        EXPECT_FALSE(vistas.contains(QLatin1String(pagina))) << pagina;
        vistas << QLatin1String(pagina);
    }
    // PaginaAjuda also covers every topic that has a tutorial page, with the same file. Topic 2
    // has a page in neither list.
    for (const auto& [topico, pagina] : PaginasDosTopicos)
        EXPECT_EQ(PaginaAjuda(topico), QLatin1String(pagina)) << topico;
    EXPECT_TRUE(PaginaAjuda(2).isEmpty());
}

// The help pages beside the test program (copied there by the build) and a
// tutorial installed in the test's folder, opened through a recorder.
class Ajuda : public AmbienteApp {
protected:
    void SetUp() override
    {
        AmbienteApp::SetUp();
        // An ASSERT in SetUp ends the test before its body runs.
        ASSERT_TRUE(QFileInfo(PastaAjuda() + QStringLiteral("index.htm")).isFile())
            << "sem as páginas de ajuda em " << PastaAjuda().toStdString();
        (*vek)->CaminhoInstalacao = dir.filePath(QStringLiteral("instalacao"));
        // Records the local path and returns abrir, so a test can make the opening fail.
        abre = [this](const QUrl& url) {
            abertos << url.toLocalFile();
            return abrir;
        };
    }

    // A tutorial with its first page and the given pages.
    void instalaTutorial(const QStringList& paginas)
    {
        ASSERT_TRUE(QDir().mkpath(PastaTutorial()));
        // index.htm is always written as the tutorial's first page, followed by the pages asked
        // for.
        for (const QString& p : QStringList{QStringLiteral("index.htm")} + paginas) {
            QFile f(PastaTutorial() + p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<html></html>");
        }
    }

    // Absolute paths make the comparisons independent of how the folder paths are spelled.
    QString ajuda(const QString& pagina) const { return QFileInfo(PastaAjuda() + pagina).absoluteFilePath(); }
    QString tutorial(const QString& pagina) const { return QFileInfo(PastaTutorial() + pagina).absoluteFilePath(); }
    QStringList abertosAbsolutos() const
    {
        QStringList r;
        for (const QString& a : abertos)
            r << QFileInfo(a).absoluteFilePath();
        return r;
    }

    AbridorUrl abre;
    QStringList abertos;
    bool abrir = true;
};

TEST_F(Ajuda, TutorialLigadoEInstaladoAbreSuaPaginaSenaoAPaginaDaAjuda)
{
    struct Caso {
        const char* nome;
        bool usarTutorial;
        bool instalado;
        int topico;
        bool noTutorial;   // else in the help pages
        const char* pagina;
    };
    const Caso casos[] = {
        {"tutorialDesligado", false, true, 3, false, "conexao.htm"},
        {"tutorialLigado", true, true, 3, true, "conexao.htm"},
        {"tutorialNaoInstalado", true, false, 3, false, "conexao.htm"},
        {"topicoSemPaginaAbreOIndice", true, true, 2, false, "index.htm"},
        {"topicoDoIndice", true, true, 1, true, "index.htm"},
        // Pages the tutorial lacks come from the help, without a word.
        {"somenteNaAjuda", true, true, 26, false, "AtualizacaoFirmware.htm"},
        {"somenteNaAjudaSemTutorial", false, true, 12, false, "Eventos.htm"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no tutorial installed. An installed tutorial then holds only
        // index.htm and conexao.htm.
        QDir(PastaTutorial()).removeRecursively();
        if (c.instalado)
            instalaTutorial({QStringLiteral("conexao.htm")});
        (*vek)->UsarTutorialHelp = c.usarTutorial;
        abertos.clear();
        msgs->clear();
        // Topic 2 has no page, so the help's index opens even with the tutorial on. Topics 26 and
        // 12 have help pages only and open them with no message.
        MostraAjuda(c.topico, abre);
        const QString esperado = c.noTutorial ? tutorial(QLatin1String(c.pagina)) : ajuda(QLatin1String(c.pagina));
        EXPECT_EQ(abertosAbsolutos(), QStringList{esperado});
        // None of these cases may show a message.
        EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Ajuda, PaginaQueFaltaNoTutorialAvisaEAbreAAjuda)
{
    // The tutorial holds only its index, so the tutorial page of topic 28 is missing. Exactly one
    // tutorial error is expected, and then the help page opens.
    instalaTutorial({});
    (*vek)->UsarTutorialHelp = true;
    MostraAjuda(28, abre);
    ASSERT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->last().startsWith(QStringLiteral("Erro no tutorial VEK.\r\nErro: "))) << msgs->last().toStdString();
    EXPECT_EQ(abertosAbsolutos(), QStringList{ajuda(QStringLiteral("ConectandoRamalVEK.htm"))});
}

TEST_F(Ajuda, NavegadorQueNaoAbreEhUmErroDaAjuda)
{
    // The opener reports failure, which MostraAjuda shows as an error of the help, not of the
    // tutorial.
    abrir = false;
    MostraAjuda(7, abre);
    ASSERT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->last().startsWith(QStringLiteral("Erro no help VEK.\r\nErro: "))) << msgs->last().toStdString();
    abrir = true;
    msgs->clear();
    abertos.clear();
    // With the opener working again, the help index opens without a message.
    MostraIndiceAjuda(abre);
    EXPECT_EQ(abertosAbsolutos(), QStringList{ajuda(QStringLiteral("index.htm"))});
    EXPECT_TRUE(msgs->texts().isEmpty());
}

} // namespace
