#include "BancoTeste.h"
#include "QuandoModal.h"
#include "billing/Departamentos.h"
#include "billing/FiltroTarifacao.h"
#include "billing/ListaControles.h"
#include "billing/Tarifacao.h"
#include "billing/ui/FrmDepartamentos.h"
#include "billing/ui/FrmTarifacao.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Usuario.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "terminal/Chamadas.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class JanelasTarifacaoTest : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        AtualizaTabelasTarifacao();
        AtualizaTabelasControles();
        vek.emplace(ini.filePath("Vek.ini"));
        usuarios.emplace();
        usuario.Codigo = 7;
        usuario.Categoria = 2;
        UsuarioAtual = &usuario;
    }
    void TearDown() override
    {
        UsuarioAtual = nullptr;
        usuarios.reset();
        vek.reset();
        BancoParam::TearDown();
    }
    void Permite(int direito, int acao, bool sim) { usuario.Permissoes[size_t(direito)][size_t(acao)] = sim ? 1 : 0; }

    static void Chamada(int codigo, int categoria, qint32 tarifa, double custo, const QString& numero = "33334444")
    {
        TXQuery q(QStringLiteral("INSERT INTO CHAMADAS (CODIGO, TIPO, CATEGORIA, TRONCO, RAMAL, RAMALA, NUMERO, DESTINO, "
                                 "SENHA, DATA, HORA, DURACAO, TARIFA, CUSTO, SUB_SISTEMA) VALUES (:c, 1, :cat, 2, 10, "
                                 "65535, :n, 'Sao Paulo - SP', 255, :d, '10:00:00', 125, :t, :custo, 2)"));
        q.bind("c", codigo).bind("cat", categoria).bind("n", numero).bind("d", Clock::today());
        q.bind("t", tarifa).bind("custo", custo);
        q.exec();
    }

    QTemporaryDir ini;
    std::optional<VekScope> vek;
    std::optional<UsuariosScope> usuarios;
    TUsuario usuario;
    ScriptedMessages mensagens;
};
VEK_NOS_DOIS_MOTORES(JanelasTarifacaoTest);

} // namespace

TEST_P(JanelasTarifacaoTest, DepartamentosIncluiEExigeODireito)
{
    Permite(9, 0, true);
    Permite(9, 1, true);
    TfrmDepartamentos janela;
    janela.show();
    {
        QuandoModal digita([](QWidget* w) {
            w->findChild<QLineEdit*>()->setText("Vendas");
            static_cast<QDialog*>(w)->done(1);
        });
        janela.btnIncluirDepto->click();
        ASSERT_TRUE(digita.feito());
    }
    ASSERT_EQ(janela.dbgDepartamentos->rowCount(), 1);
    EXPECT_EQ(janela.dbgDepartamentos->item(0, 0)->text(), "Vendas");
    EXPECT_EQ(janela.dbgRamais->rowCount(), 0);
    {
        QuandoModal digita([](QWidget* w) {
            w->findChild<QLineEdit*>()->setText("VENDAS");
            static_cast<QDialog*>(w)->done(1);
        });
        janela.btnIncluirDepto->click();
    }
    EXPECT_EQ(mensagens.last(), "Já existe este departamento cadastrado!");
    EXPECT_EQ(Departamentos().size(), 1u);

    // Without the right to change, nothing is asked and nothing changes.
    Permite(9, 1, false);
    mensagens.clear();
    janela.btnExcluirDepto->click();
    EXPECT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(Departamentos().size(), 1u);

    // Deleting a department that rules use asks first.
    Permite(9, 1, true);
    TXQuery q(QStringLiteral("INSERT INTO CONTROLES (CODIGO, DEPARTAMENTO) VALUES (1, :d)"));
    q.bind("d", Departamentos()[0].Codigo);
    q.exec();
    mensagens.answer(MsgButton::No);
    janela.btnExcluirDepto->click();
    EXPECT_EQ(Departamentos().size(), 1u);
    mensagens.answer(MsgButton::Yes);
    janela.btnExcluirDepto->click();
    EXPECT_TRUE(Departamentos().empty());
    EXPECT_EQ(janela.dbgDepartamentos->rowCount(), 0);
    mensagens.clear();
    janela.btnIncluirRamal->click();
    EXPECT_EQ(mensagens.last(), "Operação Invalida!");
}

TEST_P(JanelasTarifacaoTest, TarifacaoListaRecalculaEDireitos)
{
    Chamada(1, 0, 5, 1.25);
    Chamada(2, 1, -1, 0);
    Chamada(3, 3, 7, 2.5);
    Permite(3, 0, true);
    Permite(3, 1, false);
    {
        TfrmTarifacao janela;
        janela.show();
        EXPECT_FALSE(janela.btnCalcular->isEnabled());
        EXPECT_FALSE(janela.btnDigitar->isEnabled()) << "one right for the button and the window";
        ASSERT_EQ(janela.dbgTarifacao->rowCount(), 3);
        EXPECT_EQ(janela.lbQuantidade->text(), "Total: 03 Chamadas");
        EXPECT_EQ(janela.lbTotal->text(), "Custo Total: " + CelulaTarifacao::Moeda(3.75));

        // A category unticked by the user: the list follows.
        janela.ckbCategorias[3]->click();
        EXPECT_EQ(janela.dbgTarifacao->rowCount(), 2);
        janela.rbPeriodo->click();
        janela.close();
    }
    int periodo = -1;
    ASSERT_TRUE(Vek->LeParametroInteiro("TarifacaoPeriodo", periodo));
    EXPECT_EQ(periodo, 3);

    // With the right: "&Calcular" prices the listed calls again (no engine:
    // no tariff applies, so the priced rows lose theirs).
    Permite(3, 1, true);
    TfrmTarifacao janela;
    janela.rbSemanaAtual->setChecked(true);
    janela.show();
    EXPECT_TRUE(janela.btnCalcular->isEnabled());
    mensagens.answer(MsgButton::Yes);
    janela.btnCalcular->click();
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE TARIFA = -1 AND CUSTO = 0"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2) << "the unticked category is not listed, so not priced";
    EXPECT_EQ(janela.lbTotal->text(), "Custo Total: " + CelulaTarifacao::Moeda(0));
}

TEST(CelulaTarifacaoTest, Textos)
{
    EXPECT_EQ(CelulaTarifacao::Linha(3), "04");
    EXPECT_EQ(CelulaTarifacao::Linha(16), "");
    EXPECT_EQ(CelulaTarifacao::Senha(5), "05");
    EXPECT_EQ(CelulaTarifacao::Senha(65535), "");
    EXPECT_EQ(CelulaTarifacao::Tarifa(-1), "");
    EXPECT_EQ(CelulaTarifacao::Custo(-1, 2.5), "");
    EXPECT_EQ(CelulaTarifacao::Tarifa(7), "07");
    EXPECT_TRUE(CelulaTarifacao::Custo(7, 12.5).contains("12,50"));
    TRConfTarifacao f;
    EXPECT_EQ(PeriodoTarifacao(f), 1) << "nothing chosen";
    f.DiaAtual = true;
    EXPECT_EQ(PeriodoTarifacao(f), 0);
    f.MesAtual = true;
    EXPECT_EQ(PeriodoTarifacao(f), 2);
    f.Periodo = true;
    EXPECT_EQ(PeriodoTarifacao(f), 3);
}
