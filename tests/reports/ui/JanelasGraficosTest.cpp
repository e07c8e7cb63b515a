/*
 * Tests the call-report parameter dialog and the chart functions it drives, against a SQLite test
 * database and a program state loaded from a temporary ini. The fixture builds that state, writes
 * four calls of December 2024 and creates empty department tables. It then points the shared
 * dialog instance at a fixed context and at its RotinaDoTipo routine. Exibidos replaces the
 * report-display hook so each report headed for the preview is kept, not shown. Tests then check
 * each report's title, layout and export options, or export it to PDF and search its text.
 * ScriptedMessages captures the error messages.
 */
#include "BancoTeste.h"
#include "ChamadasTeste.h"
#include "calls/Chamadas.h"
#include "calls/ListaChamadas.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "reports/ExportaRelatorio.h"
#include "reports/ui/FrmRelChamParametros.h"
#include "reports/ui/MostraGraficos.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Fixes today as 11 December 2024, so the dialog's month holds the calls of the 10th. It allows
// every extension and maps any extension text to the same value.
TContextoRelChamadas contextoGraficos()
{
    TContextoRelChamadas c;
    c.Hoje = QDate(2024, 12, 11);
    c.TodosRamais = true;
    c.RamalFisico = [](const QString&) -> quint16 { return 0xFFFF; };
    return c;
}

// The chart reports that reached the preview.
struct Exibidos {
    Exibidos()
    {
        // The hook lambda captures this, so the destructor must clear it; otherwise a later report
        // would write into a destroyed object.
        ExibeRelatorio() = [this](const TRelatorio& r) { relatorios.push_back(r); };
    }
    ~Exibidos() { ExibeRelatorio() = nullptr; }
    std::vector<TRelatorio> relatorios;
};

// Calls of December 2024 (the dialog's month): one of each type but 4.
class JanelasGraficos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names come from the programming record of the program's state.
        vek = std::make_unique<TVek>(ini.filePath(QStringLiteral("Vek.ini")), QStringList{});
        // The global must point at the state before the database and dialog read it. TearDown
        // undoes this in reverse order, database first.
        Vek = vek.get();
        banco = std::make_unique<BancoDeTeste>(MotorBanco::SQLite);
        ASSERT_TRUE(banco->ativo()) << banco->motivo.toStdString();
        const QDate d(2024, 12, 10);
        GravaChamadas({
            {1, 0, 0, 255, 5, 6, "206", 0, 255, d, QTime(9, 0)},
            {2, 1, 0, 0, 5, 65535, "33335555", 0, 255, d, QTime(9, 0), 60, 3, 2.5},
            {3, 2, 0, 0, 6, 65535, "33335556", 0, 255, d, QTime(9, 0)},
            {4, 3, 0, 0, 6, 65535, "33335557", 0, 255, d, QTime(9, 0)},
        });
        // Both tables start empty, so the department-cost chart runs its query on tables with no
        // rows.
        TXQuery(QStringLiteral("CREATE TABLE DEPARTAMENTOS (CODIGO INTEGER PRIMARY KEY, NOME VARCHAR(40))")).exec();
        TXQuery(QStringLiteral("CREATE TABLE RAMAIS_DEPTO (CODIGO INTEGER PRIMARY KEY, RAMAL INTEGER, COD_DEP INTEGER)")).exec();
        // The dialog is one shared instance, so every SetUp resets its context, routine and
        // options. Without this, a test that swaps Contexto would change the tests after it.
        TfrmRelChamParametros& p = TfrmRelChamParametros::Instancia();
        p.Contexto = contextoGraficos;
        p.Rotina = TfrmRelChamParametros::RotinaDoTipo;
        p.Preenche(TOpcoesRelChamadas());
    }
    void TearDown() override
    {
        banco.reset();
        Vek = nullptr;
    }
    QTemporaryDir ini;
    std::unique_ptr<TVek> vek;
    std::unique_ptr<BancoDeTeste> banco;
};

} // namespace

TEST_F(JanelasGraficos, CadaTipoDoDialogoAbreSeuGrafico)
{
    ScriptedMessages mensagens;
    Exibidos exibidos;
    TfrmRelChamParametros& d = TfrmRelChamParametros::Instancia();
    // Three charts save only as the saved report; three also as pictures.
    const struct {
        const char* tipo;
        const char* titulo;
        TExportacoes exportacoes;
    } tipos[] = {
        {"TipoChamadas", "Gráfico Comparativo de Chamadas por Tipo", TExportacoes::Nenhuma},
        {"Trafego", "Tráfego da Central Telefonica", TExportacoes::Nenhuma},
        {"CustoDepto", "Gráfico Custo de Ligações de Departamentos.", TExportacoes::Nenhuma},
        {"CustoRamal", "Gráfico Comparativo de Chamadas - Custo por Ramal", TExportacoes::Figura},
        {"ChamadaRamal", "Gráfico Comparativo de Chamadas por Ramal", TExportacoes::Figura},
        {"DuracaoPorRamal", "Gráfico de Duração(h) Chamadas por Ramal", TExportacoes::Figura},
    };
    // Prepara sets the dialog up for the type, and the click builds its chart into Exibidos.
    // Exactly one report must arrive per click; clearing afterwards starts the next type's count
    // at zero.
    for (const auto& [tipo, titulo, exportacoes] : tipos) {
        d.Prepara(QString::fromUtf8(tipo));
        d.btnVisualizar->click();
        ASSERT_EQ(exibidos.relatorios.size(), 1u) << tipo << " " << mensagens.last().toStdString();
        EXPECT_EQ(exibidos.relatorios[0].Layout.Titulo, QString::fromUtf8(titulo));
        EXPECT_TRUE(exibidos.relatorios[0].Layout.Paisagem && exibidos.relatorios[0].Layout.Carta) << tipo;
        EXPECT_EQ(exibidos.relatorios[0].Layout.Exportacoes, exportacoes) << tipo;
        exibidos.relatorios.clear();
    }
    // An empty last message means no type showed an error along the way.
    EXPECT_TRUE(mensagens.last().isEmpty()) << mensagens.last().toStdString();
}

// With "Mostrar Nomes" the call and billing lists and the per-extension
// charts name an extension by its description, not by its user's name.
TEST_F(JanelasGraficos, RamalPelaDescricaoComMostrarNomes)
{
    ScriptedMessages mensagens;
    Exibidos exibidos;
    // Extension 5 gets both a description and a user name, so the PDF text shows which of the two
    // was printed.
    Vek->Pabx.Programacoes.Ramais[5].fsDescricao = QStringLiteral("Recepção");
    Vek->Pabx.Programacoes.Ramais[5].fsNomeUsuario = QStringLiteral("Ana Souza");
    TfrmRelChamParametros& d = TfrmRelChamParametros::Instancia();
    ASSERT_TRUE(d.ckbNomes->isChecked());
    for (const char* tipo : {"Chamadas", "Tarifação", "TarifacaoRamal", "TarifacaoRamalResumo", "CustoRamal",
                             "ChamadaRamal", "DuracaoPorRamal"}) {
        d.Prepara(QString::fromUtf8(tipo));
        d.btnVisualizar->click();
        ASSERT_EQ(exibidos.relatorios.size(), 1u) << tipo << " " << mensagens.last().toStdString();
        const QString pdf = banco->pasta() + QStringLiteral("/nomes.pdf");
        // A fixed timestamp keeps the exported PDF the same on every run; its plain text is then
        // searched.
        ExportaRelatorio(exibidos.relatorios[0], TFormatoExportacao::Pdf, pdf, QDateTime(QDate(2024, 12, 11), QTime(9, 0)));
        const QString t = TextoPdfSimples(pdf);
        EXPECT_TRUE(t.contains(QStringLiteral("Recepção"))) << tipo << "\n" << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Ana Souza"))) << tipo;
        exibidos.relatorios.clear();
    }
}

// A user held to his own extension who has none: opening the call reports
// holds the calls window's filter to no call, where an extension left empty
// by anyone else lists them all.
TEST_F(JanelasGraficos, UsuarioSemRamalPresoAoProprioNaoVeChamadas)
{
    TRConfChamadas& f = Vek->ConfChamadas;
    f.ExibirPeriodo = 4;
    f.ExibirSomenteRamal = true;
    // Setting the counter to -1 first means a count that never ran cannot pass as 0. Before the
    // dialog opens, the filter lets all 4 calls through.
    ContadorChamadas = -1;
    ASSERT_TRUE(ContaChamadas());
    EXPECT_EQ(ContadorChamadas, 4);

    TfrmRelChamParametros& d = TfrmRelChamParametros::Instancia();
    // This context describes a user held to his own extension who has none. Prepara then disables
    // the extension field, and the same count drops from 4 to 0.
    d.Contexto = [] {
        TContextoRelChamadas c = contextoGraficos();
        c.TodosRamais = false;
        c.RamalUsuario = 0xFFFF;
        return c;
    };
    d.Prepara(QStringLiteral("Chamadas"));
    EXPECT_FALSE(d.eRamal->isEnabled());
    ASSERT_TRUE(ContaChamadas());
    EXPECT_EQ(ContadorChamadas, 0);
}

TEST_F(JanelasGraficos, TiposSegueAsCaixasDoDialogo)
{
    Exibidos exibidos;
    TfrmRelChamParametros& d = TfrmRelChamParametros::Instancia();
    d.Prepara(QStringLiteral("TipoChamadas"));
    d.ckbInternas->setChecked(false);
    // The chart asks the dialog which types it shows; the condition drops the same.
    TSqlRelChamadas c;
    // This condition matches every row, so only the dialog's unchecked box removes a type. With
    // internal calls gone, one call out of the three left gives 33,3%.
    c.Condicao = QStringLiteral(" (1 = 1)");
    MostraGraficoTiposChamadas(c);
    ASSERT_EQ(exibidos.relatorios.size(), 1u);
    const QString pdf = banco->pasta() + QStringLiteral("/tipos.pdf");
    ExportaRelatorio(exibidos.relatorios[0], TFormatoExportacao::Pdf, pdf, QDateTime(QDate(2024, 12, 11), QTime(9, 0)));
    const QString t = TextoPdfSimples(pdf);
    EXPECT_FALSE(t.contains("Internas"));
    EXPECT_TRUE(t.contains("Efetuadas 33,3%")) << t.toStdString();
    // An empty slice is named in the legend only.
    EXPECT_TRUE(t.contains("Consultas (0,0%)")) << t.toStdString();
}

TEST_F(JanelasGraficos, BancoFechadoOuConsultaRuimMostraAMensagemESemPreview)
{
    ScriptedMessages mensagens;
    Exibidos exibidos;
    TSqlRelChamadas ruim;
    // A column that does not exist makes the query fail. Each chart shows the failure under its
    // own message prefix.
    ruim.Condicao = QStringLiteral(" COLUNA_QUE_NAO_EXISTE = 1");
    MostraGraficoChamadasRamal(ruim);
    EXPECT_TRUE(mensagens.last().startsWith("Erro no gráfico do relatório de chamadas por ramal.\r\nErro: "))
        << mensagens.last().toStdString();
    MostraGraficoTrafego(ruim);
    EXPECT_TRUE(mensagens.last().startsWith("Erro na função mostra gráfico do relatório de tráfego .\r\nErro: "));

    // With the database closed, the cost chart checks first and shows only MsgBancoFechado.
    FechaBanco();
    TSqlRelChamadas todas;
    todas.Condicao = QStringLiteral(" (1 = 1)");
    MostraGraficoCustoRamal(todas);
    EXPECT_EQ(mensagens.last(), MsgBancoFechado);
    // The talk-hours chart makes no check of its own: the query's failure shows.
    MostraGraficoDuracaoRamal(todas);
    EXPECT_TRUE(mensagens.last().startsWith("Erro na função mostra gráfico do relatório de duração chamada ramal.\r\nErro: "));
    // None of the failures above may have sent a report to the preview.
    EXPECT_TRUE(exibidos.relatorios.empty());
}
