/*
 * Drives the events report dialog with no database. Lambdas supply the date and rights, map typed
 * extensions to indices and record each report request in place of running it. The cases check how
 * Prepara, clicks and the "Ramal/Tag" field write into the shared TRConfEventos. They also check
 * how a user limited to one extension is held to it, that only whole numbers pass as "Autorizado",
 * and that the dialog will not open without the right to reports.
 */
#include "core/users/Permissoes.h"
#include "core/users/ListaUsuarios.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "reports/ui/FrmRelChamEventos.h"
#include "reports/ui/MostraGraficos.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

struct PedidoEventos {
    QString tipo;
    TSqlRelEventos consulta;
};

// The dialog on a filter of its own, a PBX with extensions 200 to 231 and a
// user whose rights the case chooses.
struct DialogoEventos {
    // filtro is declared before d, so it is built before the dialog receives it; the dialog writes
    // its choices into that same object.
    explicit DialogoEventos(bool todos, const QString& tipo = QStringLiteral("RelEventos")) : d(tipo, filtro)
    {
        // The last value is the user's own extension index; the restricted case shows it as "205".
        d.Contexto = [todos] { return TContextoRelEventos{QDate(2024, 12, 11), todos, 5}; };
        // Maps "200" to "299" to indices 0 to 99, anything else to 0xFFFF. RamalValido then
        // accepts only indices below 32, so "240" (index 40) is refused, while "12345" is no
        // extension and is taken as a tag.
        d.RamalFisico = [](const QString& t) -> quint16 {
            bool ok = false;
            const int n = t.toInt(&ok);
            return ok && n >= 200 && n < 300 ? quint16(n - 200) : quint16(0xFFFF);
        };
        d.RamalValido = [](quint16 i) { return i < 32; };
        d.RamalFlexivel = [](quint16 i) { return QString::number(200 + i); };
        // Records the report type and query in place of showing a report.
        d.Rotina = [this](const QString& t, const TSqlRelEventos& c) { pedidos.push_back({t, c}); };
    }
    TRConfEventos filtro;
    TfrmRelChamEventos d;
    std::vector<PedidoEventos> pedidos;
};

} // namespace

TEST(FrmRelChamEventos, EscolhasVaoParaOFiltroEVisualizarPassaACondicao)
{
    DialogoEventos t(true, QStringLiteral("GrafEventos"));
    t.filtro.ExibirPortas = false;
    t.filtro.ExibirPeriodo = 0;
    // Prepara overwrites the values preset on the filter with the window's starting choices.
    t.d.Prepara();
    // The start writes the window's choices: every kind, this month, newest first.
    EXPECT_TRUE(t.filtro.ExibirPortas);
    EXPECT_EQ(t.filtro.ExibirPeriodo, 2);
    EXPECT_TRUE(t.d.leRamal->isEnabled());

    t.d.ckbAlarme->click();
    t.d.rbCrescente->click();
    EXPECT_FALSE(t.filtro.ExibirAlarme);
    EXPECT_TRUE(t.filtro.OrdemCrescente);

    // "Ramal/Tag:": an extension, one the PBX lacks, a tag.
    t.d.leRamal->setText(QStringLiteral("205"));
    // "205" maps to index 5.
    t.d.AplicaRamal();
    EXPECT_TRUE(t.filtro.ExibirSomenteRamal);
    EXPECT_EQ(t.filtro.ExibirRamal, 5);
    t.d.leRamal->setText(QStringLiteral("240"));
    t.d.AplicaRamal();
    EXPECT_TRUE(t.d.leRamal->text().isEmpty());
    EXPECT_FALSE(t.filtro.ExibirSomenteRamal);
    t.d.leRamal->setText(QStringLiteral("12345"));
    t.d.AplicaRamal();
    EXPECT_EQ(t.filtro.ExibirTag, 12345);

    t.d.btnVisualizar->click();
    ASSERT_EQ(t.pedidos.size(), 1u);
    EXPECT_EQ(t.pedidos[0].tipo, QStringLiteral("GrafEventos"));
    // The tag is filtered on the RFID column, and the ascending choice sets the order.
    EXPECT_TRUE(t.pedidos[0].consulta.Condicao.contains(" AND RFID = "));
    EXPECT_EQ(t.pedidos[0].consulta.Ordem, QStringLiteral(" ORDER BY DATA ASC,HORA ASC"));

    // "&Limpar": the kinds but "Portas", the month, newest first, no extension or tag.
    t.d.ckbPortas->click();
    t.d.Limpar();
    EXPECT_TRUE(t.filtro.ExibirAlarme);
    EXPECT_FALSE(t.filtro.ExibirPortas);
    EXPECT_FALSE(t.filtro.OrdemCrescente);
    EXPECT_FALSE(t.filtro.ExibirSomenteRamal);
    EXPECT_EQ(t.filtro.ExibirTag, 0);
}

TEST(FrmRelChamEventos, UsuarioRestritoVeORamalEORelatorioFicaNele)
{
    ScriptedMessages mensagens;
    DialogoEventos t(false);
    t.filtro.ExibirSomenteRamal = true;
    t.filtro.ExibirRamal = 9;   // another extension, left by the events window
    t.d.Prepara();
    // For a restricted user the field is locked and shows their own extension (index 5 shown as
    // "205"), not the 9 left on the filter.
    EXPECT_FALSE(t.d.leRamal->isEnabled());
    EXPECT_EQ(t.d.leRamal->text(), QStringLiteral("205"));
    t.d.Limpar();
    t.d.btnVisualizar->click();
    ASSERT_EQ(t.pedidos.size(), 1u);
    // The query binds the user's extension 5 twice and never the 9.
    EXPECT_EQ(t.pedidos[0].consulta.Valores.values().count(QVariant(5)), 2);
    EXPECT_FALSE(t.pedidos[0].consulta.Valores.values().contains(QVariant(9)));

    // No extension of their own: refused, the refusal shown inside the dialog's text.
    t.d.Contexto = [] { return TContextoRelEventos{QDate(2024, 12, 11), false, 0xFFFF}; };
    // Context 0xFFFF means no extension of their own: no request is recorded.
    t.d.btnVisualizar->click();
    EXPECT_EQ(t.pedidos.size(), 1u);
    const QString texto = QStringLiteral("Erro ao Visualizar o Relatório.\r\nErro: ");
    EXPECT_TRUE(mensagens.last() == texto + MsgAcaoNegada || mensagens.last() == texto + MsgSemAdministrador)
        << mensagens.last().toStdString();
}

TEST(FrmRelChamEventos, AutorizadoSoNumeroInteiro)
{
    ScriptedMessages mensagens;
    DialogoEventos t(true);
    t.d.ckbAutorizado->click();
    EXPECT_TRUE(t.filtro.ExibirAutorizado);
    t.d.leAutorizado->setText(QStringLiteral("12"));
    t.d.AplicaAutorizado();
    EXPECT_EQ(t.filtro.TextoAutorizado, QStringLiteral("12"));
    t.d.leAutorizado->setText(QStringLiteral("1 OR 1=1"));
    // "1 OR 1=1" is not a whole number, so the text and the filter are cleared and a message is
    // shown.
    t.d.AplicaAutorizado();
    EXPECT_TRUE(t.filtro.TextoAutorizado.isEmpty());
    EXPECT_TRUE(t.d.leAutorizado->text().isEmpty());
    EXPECT_FALSE(mensagens.last().isEmpty());
}

TEST(FrmRelChamEventos, SemODireitoDeRelatoriosNaoAbre)
{
    TUsuario u;
    u.Tipo = 3;
    // Only the right to accesses; without the right to reports both windows throw.
    u.Permissoes[DireitoAcessos][0] = 1;
    UsuarioAtual = &u;
    EXPECT_THROW(MostraParametrosRelEventos(QStringLiteral("RelEventos")), VekError);
    EXPECT_THROW(MostraEstatisticaTags(), VekError);
    UsuarioAtual = nullptr;
}
