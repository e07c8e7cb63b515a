/*
 * Tests the contacts and attendance parameter dialog and the routes that show those reports.
 * DialogoContatos replaces the dialog's context and routine so "&Visualizar" records the query,
 * report type and chart column it would pass. The cases check which groups and title each report
 * type shows, field limits, how a date error or failing routine is reported without blocking the
 * next click, and what the two clearing modes reset. On a SQLite database they check that a user
 * without the report right gets only the attendance chart, and that a refusal reaches every report
 * dialog as an error inside the "&Visualizar" message.
 */
#include "BancoTeste.h"
#include "core/db/XQuery.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "reports/ui/FrmRelChamEventos.h"
#include "reports/ui/FrmRelChamParametros.h"
#include "reports/ui/FrmRelChamUsuario.h"
#include "reports/ui/FrmRelParamContato.h"
#include "reports/ui/FrmRelPontosParametros.h"
#include "reports/ui/MostraGraficos.h"
#include "reports/ui/MostraRelContatos.h"
#include "reports/ui/FrmPreviewRelatorio.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

struct PedidoContatos {
    QString tipo;
    TSqlRelContatos consulta;
    QString coluna;
};

// A dialog as "&Visualizar" finds it, with the requests it made kept.
struct DialogoContatos {
    explicit DialogoContatos(const QString& tipo)
    {
        d.Contexto = [] { return TContextoRelContatos{QDate(2025, 1, 1), TLeitorAgenda{true, 5, true}}; };
        d.Rotina = [this](const QString& t, const TSqlRelContatos& c, const QString& coluna) {
            pedidos.push_back({t, c, coluna});
        };
        // Prepara runs after the hooks are set, so it reads the replaced context.
        d.Prepara(tipo);
    }
    TfrmRelParamContato d;
    std::vector<PedidoContatos> pedidos;
};

} // namespace

TEST(FrmRelParamContato, CadaTipoMostraSeusGruposETitulo)
{
    const struct {
        const char* tipo;
        bool atendimentos, grafico, ordem;
        const char* titulo;
    } casos[] = {
        {"Agenda", false, false, true, "Parâmetros - Relatório de Contatos"},
        {"Fones", false, false, true, "Parâmetros - Relatório de Contatos"},
        {"AtendimentosDesc", true, false, false, "Parâmetros - Relatório de Atendimentos"},
        {"GrafAtendimentos", true, true, false, "Gráfico - Relatório de Atendimentos"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        DialogoContatos j(caso.tipo);
        // isHidden, not isVisible: the dialog is never shown, so isVisible would be false for
        // every group.
        EXPECT_EQ(!j.d.gbAtendimentos->isHidden(), caso.atendimentos);
        EXPECT_EQ(!j.d.gbPeriodo->isHidden(), caso.atendimentos);
        EXPECT_EQ(!j.d.gbGrafico->isHidden(), caso.grafico);
        EXPECT_EQ(j.d.cmbOrdem->isEnabled(), caso.ordem);
        EXPECT_EQ(j.d.windowTitle(), QString::fromUtf8(caso.titulo));
        // Without CAMPOS rows the fields keep their default captions.
        EXPECT_EQ(j.d.lbCampos[4]->text(), "Campo5:");
        EXPECT_EQ(j.d.cmbOrdem->currentText(), "Nome");
        EXPECT_EQ(j.d.cmbOrdem->itemText(4), "Campo4");
        EXPECT_EQ(j.d.cmbOrdem2->currentIndex(), -1);
        EXPECT_TRUE(j.d.rbtnData->isChecked());
    }
}

TEST(FrmRelParamContato, TrocarOCampoDoFiltroEsvaziaOTextoELimitaAsTeclas)
{
    DialogoContatos j("Agenda");
    EXPECT_EQ(j.d.eFiltro->maxLength(), 64);
    j.d.eFiltro->setText("Ana");
    j.d.cmbFiltro->setCurrentIndex(TOpcoesRelContatos::Codigo);
    // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
    emit j.d.cmbFiltro->activated(TOpcoesRelContatos::Codigo);
    EXPECT_EQ(j.d.eFiltro->text(), "");
    // The code filter holds 6 characters and rejects non-digits, so "a" is not inserted.
    EXPECT_EQ(j.d.eFiltro->maxLength(), 6);
    j.d.eFiltro->insert("12");
    j.d.eFiltro->insert("a");
    EXPECT_EQ(j.d.eFiltro->text(), "12");
    emit j.d.cmbFiltro->activated(TOpcoesRelContatos::Telefone);
    EXPECT_EQ(j.d.eFiltro->maxLength(), 20);
    emit j.d.cmbFiltro->activated(TOpcoesRelContatos::Email);
    EXPECT_EQ(j.d.eFiltro->maxLength(), 32);
    // The e-mail filter takes any text up to 32 characters.
    j.d.eFiltro->insert("a@b");
    EXPECT_EQ(j.d.eFiltro->text(), "a@b");
}

TEST(FrmRelParamContato, VisualizarPassaAConsultaEUmErroNaoTravaOProximo)
{
    ScriptedMessages mensagens;
    DialogoContatos j("GrafAtendimentos");
    j.d.eFiltro->setText("ana");
    j.d.cmbCampos[4]->setEditText("Rita");
    j.d.cmbCampo->setCurrentIndex(1);
    j.d.btnVisualizar->click();
    ASSERT_EQ(j.pedidos.size(), 1u);
    EXPECT_EQ(j.pedidos[0].tipo, "GrafAtendimentos");
    // The second choice of cmbCampo names column CAMPO2.
    EXPECT_EQ(j.pedidos[0].coluna, "CAMPO2");
    // The attendant filter comes first. The name search is a subquery on CONTATOS, with the text
    // bound as ":rct0" and wrapped in % rather than spliced into the SQL.
    EXPECT_TRUE(j.pedidos[0].consulta.Condicao.startsWith(" (ATENDEDOR = "));
    EXPECT_TRUE(j.pedidos[0].consulta.Condicao.contains(" COD_CONTATO IN( SELECT CODIGO FROM CONTATOS WHERE  (NOME LIKE"));
    EXPECT_EQ(j.pedidos[0].consulta.Valores.value(":rct0"), "%ana%");

    // A date that does not convert stops the report with its message.
    j.d.eData1->setText("31/02/2024");
    // 31/02/2024 is no date, so building the query fails and no request is added.
    j.d.eData2->setText("01/03/2024");
    j.d.btnVisualizar->click();
    EXPECT_EQ(j.pedidos.size(), 1u);
    EXPECT_TRUE(mensagens.last().startsWith("Erro ao Visualizar o Relatório.\r\nErro: Erro ao montar sql do relatório "
                                            "dos contatos.\r\nO valor do campo Data"))
        << mensagens.last().toStdString();

    // A failed report leaves the button working.
    j.d.LimparCampos(false);
    // A routine that throws VekError shows its text after the dialog's prefix; the next click
    // still reaches the new routine.
    j.d.Rotina = [](const QString&, const TSqlRelContatos&, const QString&) { throw VekError(QStringLiteral("falhou")); };
    j.d.btnVisualizar->click();
    EXPECT_EQ(mensagens.last(), "Erro ao Visualizar o Relatório.\r\nErro: falhou");
    j.d.Rotina = [&j](const QString& t, const TSqlRelContatos& c, const QString& coluna) { j.pedidos.push_back({t, c, coluna}); };
    j.d.btnVisualizar->click();
    EXPECT_EQ(j.pedidos.size(), 2u);
}

TEST(FrmRelParamContato, LimparSoOsAtendimentosOuTudo)
{
    DialogoContatos j("Atendimentos");
    j.d.eFiltro->setText("ana");
    j.d.ckbParticular->setChecked(true);
    j.d.cmbCampos[5]->setEditText("Venda");
    j.d.cmbOrdem2->setCurrentIndex(2);
    j.d.eHora1->setText("08:00");
    j.d.rbtnMes->setChecked(true);

    // Clearing without "all" resets only the attendance fields (Campo6, second order, start time,
    // period back to "De"), while the filter text and "Particulares" stay.
    j.d.LimparCampos(false);
    TOpcoesRelContatos o = j.d.Opcoes();
    EXPECT_EQ(o.Filtro, "ana");
    EXPECT_TRUE(o.SomenteParticulares);
    EXPECT_EQ(o.Campo6, "");
    EXPECT_EQ(o.Ordem2, -1);
    EXPECT_EQ(o.HoraDe, "");
    EXPECT_EQ(o.Periodo, TOpcoesRelContatos::De);

    // The button clears everything, the filter and "Particulares" included.
    j.d.btnLimpar->click();
    o = j.d.Opcoes();
    EXPECT_EQ(o.Filtro, "");
    EXPECT_FALSE(o.SomenteParticulares);
}

// A user without the right to the reports is refused every contact and
// attendance list, while the attendance chart is still drawn.
TEST(FrmRelParamContato, SemODireitoDosRelatoriosSoOGraficoSai)
{
    // The chart queries ATENDIMENTOS, so the table is created here with one attendant.
    const BancoDeTeste banco(MotorBanco::SQLite);
    ASSERT_TRUE(banco.ativo());
    TXQuery(QStringLiteral("CREATE TABLE IF NOT EXISTS ATENDIMENTOS (CODIGO INTEGER, ATENDEDOR VARCHAR(40))")).exec();
    TXQuery(QStringLiteral("INSERT INTO ATENDIMENTOS (CODIGO,ATENDEDOR) VALUES (1,'Rita')")).exec();
    ScriptedMessages mensagens;
    std::vector<TRelatorio> exibidos;
    ExibeRelatorio() = [&exibidos](const TRelatorio& r) { exibidos.push_back(r); };
    // A user granted no rights at all.
    TUsuario consulta;
    consulta.Tipo = 3;
    consulta.Categoria = 3;
    UsuarioAtual = &consulta;
    TSqlRelContatos c;
    c.Condicao = QStringLiteral(" (1 = 1)");
    c.SQL = QStringLiteral("SELECT * FROM ATENDIMENTOS");
    const struct {
        const char* rotina;
        std::function<void()> chama;
        bool sai;
    } casos[] = {
        {"Lista Geral", [&] { MostraRelAgenda(c); }, false},
        {"Telefones Principais", [&] { MostraRelContatoFones(c); }, false},
        {"Lista de Emails", [&] { MostraRelAgendaEmail(c); }, false},
        {"Atendimentos", [&] { MostraRelAtendimentos(c); }, false},
        {"Atendimentos com descrição", [&] { MostraRelAtendimentosDesc(c); }, false},
        {"Gráfico de atendimentos", [&] { MostraGraficoAtendimentos(QStringLiteral("ATENDEDOR"), c); }, true},
    };
    // Each route either shows its report or throws VekRecusa, never both.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.rotina);
        exibidos.clear();
        bool recusado = false;
        try {
            caso.chama();
        } catch (const VekRecusa&) {
            recusado = true;
        }
        EXPECT_EQ(exibidos.size(), caso.sai ? 1u : 0u);
        EXPECT_EQ(recusado, !caso.sai);
    }
    ASSERT_FALSE(exibidos.empty());
    EXPECT_EQ(exibidos[0].Layout.Titulo, QStringLiteral("Gráfico Comparativo de Atendimentos"));
    // Refusals are thrown to the caller, not shown, so no message appears.
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('\n').toStdString();
    UsuarioAtual = nullptr;
    // Restores the default hook, which opens the preview.
    ExibeRelatorio() = [](const TRelatorio& r) { MostraPreviewRelatorio(r); };
}

// A refused right met by "&Visualizar" is shown inside the dialog's text, as
// any other failure of the report, in each report dialog.
TEST(DialogosRelatorio, RecusaDentroDoTextoDoVisualizar)
{
    ScriptedMessages mensagens;
    const auto recusa = [] { throw VekRecusa(MsgAcaoNegada); };
    DialogoContatos contatos("Agenda");
    contatos.d.Rotina = [&](const QString&, const TSqlRelContatos&, const QString&) { recusa(); };
    TfrmRelChamUsuario usuarios(QStringLiteral("RelUsuario"));
    usuarios.Rotina = [&](const QString&, const TSqlRelUsuarios&, const TRConfUsuarios&) { recusa(); };
    // The parameters dialog is a single shared instance, so its routine and context are saved here
    // and put back at the end.
    TfrmRelChamParametros& chamadas = TfrmRelChamParametros::Instancia();
    const auto rotina = chamadas.Rotina;
    const auto contexto = chamadas.Contexto;
    chamadas.Contexto = [] {
        TContextoRelChamadas c;
        c.Hoje = QDate(2024, 12, 11);
        c.TodosRamais = true;
        return c;
    };
    chamadas.Rotina = [&](const QString&, const TSqlRelChamadas&) { recusa(); };
    // The dialog is filled with default options before Prepara.
    chamadas.Preenche(TOpcoesRelChamadas());
    chamadas.Prepara(QStringLiteral("Chamadas"));
    TRConfEventos filtroEventos;
    TfrmRelChamEventos eventos(QStringLiteral("RelEventos"), filtroEventos);
    eventos.Contexto = [] { return TContextoRelEventos{QDate(2024, 12, 11), true, 5}; };
    eventos.Rotina = [&](const QString&, const TSqlRelEventos&) { recusa(); };
    TfrmRelPontosParametros pontos(QStringLiteral("Pontos"));
    pontos.Rotina = [&](const QString&, const TRConfPontos&) { recusa(); };
    const struct {
        const char* dialogo;
        QPushButton* visualizar;
    } casos[] = {{"contatos", contatos.d.btnVisualizar}, {"usuarios", usuarios.btnVisualizar},
                 {"chamadas", chamadas.btnVisualizar}, {"eventos", eventos.btnVisualizar},
                 {"pontos", pontos.btnVisualizar}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dialogo);
        mensagens.clear();
        c.visualizar->click();
        // Each dialog shows exactly one message: the refusal after the "&Visualizar" error prefix.
        EXPECT_EQ(mensagens.texts(), QStringList{"Erro ao Visualizar o Relatório.\r\nErro: " + MsgAcaoNegada});
    }
    chamadas.Rotina = rotina;
    chamadas.Contexto = contexto;
}
