/*
 * Tests the dialog that asks for the users report and chart, and the route that shows it.
 * UsuarioComDireitos installs a current user with chosen rights for the length of a scope. The
 * dialog's Rotina is replaced so "&Visualizar" records the condition built from the category
 * boxes, which are also saved on the global Vek. ExibeRelatorio is redirected to collect the
 * report a refused or allowed user gets.
 */
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "reports/ui/FrmRelChamUsuario.h"
#include "reports/ui/MostraGraficos.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// A logged-on user with only the rights given (action 0).
struct UsuarioComDireitos {
    // Grants action 0 of each right given and makes this the current user; the destructor clears
    // the global. A later instance in the same scope replaces the earlier one as the current user.
    explicit UsuarioComDireitos(std::initializer_list<int> direitos)
    {
        u.Tipo = 3;
        u.Categoria = 3;
        for (int d : direitos)
            u.Permissoes[size_t(d)][0] = 1;
        UsuarioAtual = &u;
    }
    ~UsuarioComDireitos() { UsuarioAtual = nullptr; }
    TUsuario u;
};

struct PedidoUsuarios {
    QString tipo;
    TSqlRelUsuarios consulta;
};

} // namespace

TEST(FrmRelChamUsuario, SemODireitoDeUsuariosNaoAbreMesmoComODeRelatorios)
{
    // The right to reports alone is refused, and so is the right to users alone.
    UsuarioComDireitos so12({DireitoRelatorios});
    EXPECT_THROW(MostraParametrosRelUsuarios(QStringLiteral("RelUsuario")), VekError);
    UsuarioComDireitos so9({DireitoUsuarios});
    EXPECT_THROW(MostraParametrosRelUsuarios(QStringLiteral("GrafUsuario")), VekError);
}

TEST(FrmRelChamUsuario, VisualizarGravaAsCategoriasEPassaACondicao)
{
    QTemporaryDir ini;
    // A Vek on a temporary ini is installed, since "&Visualizar" saves the checked categories on
    // the global ConfUsuarios.
    TVek vek(ini.filePath(QStringLiteral("Vek.ini")), {});
    Vek = &vek;
    std::vector<PedidoUsuarios> pedidos;
    TfrmRelChamUsuario d(QStringLiteral("GrafUsuario"));
    d.Rotina = [&pedidos](const QString& t, const TSqlRelUsuarios& c, const TRConfUsuarios&) { pedidos.push_back({t, c}); };
    for (QCheckBox* c : {d.ckbAdministrador, d.ckbSupervisor, d.ckbOperador, d.ckbConsulta, d.ckbNenhum})
        EXPECT_FALSE(c->isChecked());
    d.ckbAdministrador->click();
    d.ckbNenhum->click();
    d.btnVisualizar->click();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].tipo, QStringLiteral("GrafUsuario"));
    // Administrator and Nenhum become categories '1' and '0'.
    EXPECT_EQ(pedidos[0].consulta.Condicao, QStringLiteral(" ( CATEGORIA = '1' OR CATEGORIA = '0') "));
    EXPECT_TRUE(vek.ConfUsuarios.Admin && vek.ConfUsuarios.Nenhum && !vek.ConfUsuarios.Operador);
    // "&Limpar" leaves "Nenhum".
    d.btnLimpar->click();
    EXPECT_FALSE(d.ckbAdministrador->isChecked());
    EXPECT_TRUE(d.ckbNenhum->isChecked());
    Vek = nullptr;
}

TEST(FrmRelChamUsuario, ListaRecusadaMostraErroNoRelatorio)
{
    ScriptedMessages mensagens;
    std::vector<TRelatorio> exibidos;
    // ExibeRelatorio() is a replaceable hook; the test collects each report that would be shown.
    ExibeRelatorio() = [&exibidos](const TRelatorio& r) { exibidos.push_back(r); };
    UsuarioComDireitos semRelatorios({DireitoUsuarios});
    MostraRelUsuarios(QStringLiteral(" ( 1 = 1 )"), QStringLiteral(" ORDER BY NOME"));
    // The refusal as the report's failure.
    EXPECT_TRUE(mensagens.last() == "Erro no Relatório:" + MsgAcaoNegada
                || mensagens.last() == "Erro no Relatório:" + MsgSemAdministrador)
        << mensagens.last().toStdString();
    EXPECT_TRUE(exibidos.empty());
    UsuarioComDireitos comRelatorios({DireitoRelatorios});
    MostraRelUsuarios(QStringLiteral(" ( 1 = 1 )"), QStringLiteral(" ORDER BY NOME"));
    ASSERT_EQ(exibidos.size(), 1u);
    EXPECT_EQ(exibidos[0].Layout.Titulo, QStringLiteral("Relatório de Usuários"));
    // The report must allow the list and RTF exports.
    EXPECT_EQ(exibidos[0].Layout.Exportacoes, TExportacoes::ListasRtf);
    ExibeRelatorio() = nullptr;
}
