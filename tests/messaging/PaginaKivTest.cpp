// The messaging's page in the options window, registered as the program
// registers it.
#include "AmbienteMensagens.h"

#include "core/app/RegistroPrincipal.h"
#include "core/app/ui/FrmOpcoes.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ModeloKiv.h"
#include "messaging/ui/PaginaKiv.h"
#include "messaging/ui/RegistroMensagens.h"
#include "platform/Registry.h"

#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace {

class OpcoesKiv : public AmbienteMensagens {
protected:
    void SetUp() override
    {
        AmbienteMensagens::SetUp();
        QDir().mkpath((*vek)->BaseDados);
        CarregaConfiguracoesKiv();
        Kiv().ApelidoCliente = QStringLiteral("Estacao");
        Kiv().TempoAtualizacao = 40000;
        RegistraJanelasMensagens();
    }
    RegistroPrincipalScope registro;
};

// Its tab keeps its place after "Gerais", out of sight, and is loaded with
// the window all the same.
TEST_F(OpcoesKiv, AbaOcultaEntreAsPropriasECarregada)
{
    TfrmOpcoes janela;
    janela.show();
    QStringList abas, visiveis;
    for (int i = 0; i < janela.pgcOpcoes->count(); ++i) {
        abas << janela.pgcOpcoes->tabText(i);
        if (janela.pgcOpcoes->isTabVisible(i))
            visiveis << janela.pgcOpcoes->tabText(i);
    }
    EXPECT_EQ(abas, QStringList({"Gerais", "KIV", "Dados", "Atualização", "WebServer"}));
    EXPECT_EQ(visiveis, QStringList({"Gerais", "Dados"}));
    auto* pagina = janela.findChild<TPaginaKiv*>();
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->eApelido->text(), QStringLiteral("Estacao"));
    EXPECT_EQ(pagina->speAtualizacao->value(), 40);
}

// "&OK" stores the page with the others and writes the messaging settings; a
// blank nickname keeps the one there is; a value another tab refuses keeps
// the page from being stored.
TEST_F(OpcoesKiv, OkGravaAPaginaComAsOutras)
{
    TfrmOpcoes janela;
    janela.show();
    auto* pagina = janela.findChild<TPaginaKiv*>();
    ASSERT_NE(pagina, nullptr);

    pagina->speAtualizacao->setValue(45);
    janela.eBaseDados->setText(QStringLiteral("nada"));
    EXPECT_FALSE(janela.SalvaInformacoes());
    EXPECT_EQ(Kiv().TempoAtualizacao, 40000);

    janela.eBaseDados->setText((*vek)->BaseDados);
    pagina->eApelido->setText(QStringLiteral("  Nova  "));
    const QString apelidoDoInicio = ModeloKiv()->Clientes.PegaClienteLocal()->Apelido;
    ASSERT_TRUE(janela.SalvaInformacoes());
    EXPECT_EQ(Kiv().TempoAtualizacao, 45000);
    EXPECT_EQ(Kiv().ApelidoCliente, QStringLiteral("Nova"));
    // This station goes by the nickname it started with until the next start.
    EXPECT_EQ(ModeloKiv()->Clientes.PegaClienteLocal()->Apelido, apelidoDoInicio);
    const Registry r((*vek)->ArquivoConfiguracoes());
    EXPECT_EQ(r.readInteger(ChaveKiv(), QStringLiteral("TempoAtualizacao")), 45000);
    EXPECT_EQ(r.readString(ChaveKiv(), QStringLiteral("ApelidoCliente")), QStringLiteral("Nova"));

    janela.CarregaInformacoes();
    pagina->eApelido->setText(QStringLiteral("   "));
    ASSERT_TRUE(janela.SalvaInformacoes());
    EXPECT_EQ(Kiv().ApelidoCliente, QStringLiteral("Nova"));
}

// "&OK" with nothing changed on the page (it is hidden: nobody can change
// it) leaves the stored values alone, those the controls cannot take too: a
// refresh time below the spin box's 30 s and a nickname longer than the
// edit types (shown whole). A value changed on the page is still stored.
TEST_F(OpcoesKiv, OkSemMudarNadaNaoReescreveOsValoresDaPagina)
{
    for (int tempo : {5000, 40000, 120000}) {
        SCOPED_TRACE(tempo);
        Kiv().TempoAtualizacao = tempo;
        Kiv().ApelidoCliente = QString(40, QLatin1Char('a'));
        GravaConfiguracoesKiv();
        TfrmOpcoes janela;
        janela.show();
        auto* pagina = janela.findChild<TPaginaKiv*>();
        ASSERT_NE(pagina, nullptr);
        EXPECT_EQ(pagina->eApelido->text(), QString(40, QLatin1Char('a')));
        ASSERT_TRUE(janela.SalvaInformacoes());
        EXPECT_EQ(Kiv().TempoAtualizacao, tempo);
        EXPECT_EQ(Kiv().ApelidoCliente, QString(40, QLatin1Char('a')));
        const Registry r((*vek)->ArquivoConfiguracoes());
        EXPECT_EQ(r.readInteger(ChaveKiv(), QStringLiteral("TempoAtualizacao")), tempo);
    }
    TfrmOpcoes janela;
    janela.show();
    auto* pagina = janela.findChild<TPaginaKiv*>();
    ASSERT_NE(pagina, nullptr);
    pagina->speAtualizacao->setValue(31);
    ASSERT_TRUE(janela.SalvaInformacoes());
    EXPECT_EQ(Kiv().TempoAtualizacao, 31000);
    // A changed nickname must fit the station record.
    pagina->eApelido->setText(QString(39, QLatin1Char('a')));
    EXPECT_FALSE(janela.SalvaInformacoes());
    EXPECT_EQ(Kiv().ApelidoCliente, QString(40, QLatin1Char('a')));
}

} // namespace
