#include "BancoTeste.h"
#include "Espera.h"
#include "QuandoModal.h"
#include "billing/CadastroControles.h"
#include "billing/CadastroTarifas.h"
#include "billing/ConfiguracaoTarifacao.h"
#include "billing/Departamentos.h"
#include "billing/FiltroTarifacao.h"
#include "billing/ListaControles.h"
#include "billing/RecalculoMarcado.h"
#include "billing/RegistroPorCodigo.h"
#include "billing/Tarifacao.h"
#include "billing/ui/CamposEdicao.h"
#include "billing/Feriados.h"
#include "billing/ui/FrmConfTarifacao.h"
#include "billing/ui/GradeFeriados.h"
#include "billing/ui/FrmControles.h"
#include "billing/ui/FrmDepartamentos.h"
#include "billing/ui/FrmDigitar.h"
#include "billing/ui/FrmTarifas.h"
#include "billing/ui/FrmTarifacao.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "pbx/ModeloPabx.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/NumeracaoUsuarios.h"
#include "core/users/Usuario.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "calls/Chamada.h"
#include "calls/Chamadas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QComboBox>
#include <QHeaderView>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>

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
    // The tariff editor's rights to open and save, and empty running lists.
    void PreparaEditorTarifas()
    {
        Permite(1, 1, true);
        Permite(7, 1, true);
        ListaTarifas = std::make_unique<TListaTarifas>();
        ListaOperadoras = std::make_unique<TListaOperadoras>();
    }
    // A locality register in `pasta` that knows 11 3333-xxxx (Sao Paulo - SP).
    static void GravaRegistro(const QString& pasta)
    {
        for (const auto& [nome, linhas] :
             {std::pair{"cnlpref.dat", "11333=1\r\n"}, {"cnlloc.dat", "1=11; ;Sao Paulo;SP\r\n"}}) {
            QFile f(pasta + "/" + nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(linhas);
        }
    }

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
        ASSERT_EQ(janela.dbgTarifacao->model()->rowCount(), 3);
        EXPECT_EQ(janela.lbQuantidade->text(), "Total: 03 Chamadas");
        // "Destino" takes the width the other columns leave, after every refresh.
        const auto larguras = [&janela] {
            int soma = 0;
            for (int c = 0; c < janela.dbgTarifacao->model()->columnCount(); ++c)
                soma += janela.dbgTarifacao->horizontalHeader()->sectionSize(c);
            return soma;
        };
        janela.resize(1200, 640);
        janela.AtualizaListaTarifacao(true);
        ESPERA_IGUAL(larguras(), janela.dbgTarifacao->viewport()->width(), 2000);
        EXPECT_GT(janela.dbgTarifacao->columnWidth(3), 200);
        EXPECT_EQ(janela.lbTotal->text(), "Custo Total: " + CelulaTarifacao::Moeda(3.75));

        // A category unticked by the user: the list follows.
        janela.ckbCategorias[3]->click();
        EXPECT_EQ(janela.dbgTarifacao->model()->rowCount(), 2);
        janela.rbPeriodo->click();
        janela.close();
    }
    int periodo = -1;
    ASSERT_TRUE(Vek->LeParametroInteiro("TarifacaoPeriodo", periodo));
    EXPECT_EQ(periodo, 3);

    // With the right but no register: "&Calcular" says why and keeps every price.
    Permite(3, 1, true);
    Permite(3, 3, true);
    QTemporaryDir dados;
    Vek->BaseDados = dados.path();
    TfrmTarifacao janela;
    janela.rbSemanaAtual->setChecked(true);
    janela.show();
    EXPECT_TRUE(janela.btnCalcular->isEnabled());
    // Nothing destructive under the focus or behind Enter.
    EXPECT_FALSE(janela.btnRemover->hasFocus());
    EXPECT_EQ(janela.focusWidget(), janela.dbgTarifacao);
    EXPECT_FALSE(janela.btnRemover->autoDefault() || janela.btnRemover->isDefault());
    mensagens.clear();
    janela.btnCalcular->click();
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_TRUE(mensagens.last().startsWith("O cadastro de localidades não está instalado")) << mensagens.last().toStdString();
    const auto precificadas = [] {
        TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE TARIFA <> -1"));
        q.open();
        return q.field(0).asInteger();
    };
    EXPECT_EQ(precificadas(), 2);

    // With the register and billing on: the listed calls are priced again (no
    // carrier: no tariff applies, so the priced rows lose theirs); only the
    // question is shown.
    for (const auto& [nome, linha] : {std::pair{"cnlpref.dat", "11333=1\r\n"}, std::pair{"cnlloc.dat", "1=11; ;Sao Paulo;SP\r\n"}}) {
        QFile f(dados.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linha);
    }
    CarregaTarifador(dados.path());
    mensagens.clear();
    mensagens.answer(MsgButton::Yes);
    janela.btnCalcular->click();
    ASSERT_EQ(mensagens.shown().size(), 1u) << mensagens.texts().join('|').toStdString();
    EXPECT_EQ(mensagens.shown()[0].defaultButton, MsgButton::No);
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE TARIFA = -1 AND CUSTO = 0"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2) << "the unticked category is not listed, so not priced";
    EXPECT_EQ(janela.lbTotal->text(), "Custo Total: " + CelulaTarifacao::Moeda(0));
    Tarifador.reset();

    // Removing asks with "Não" as the default, in the singular or the plural;
    // "Não" keeps the calls.
    const struct {
        bool todas;
        const char* pergunta;
    } remocoes[] = {{false, "Deseja realmente excluir a chamada selecionada?"},
                    {true, "Deseja realmente excluir as Tarifações selecionadas?"}};
    for (const auto& r : remocoes) {
        if (r.todas)
            janela.dbgTarifacao->selectAll();
        mensagens.clear();
        mensagens.answer(MsgButton::No);
        janela.btnRemover->click();
        ASSERT_EQ(mensagens.shown().size(), 1u);
        EXPECT_EQ(mensagens.last(), QString::fromUtf8(r.pergunta));
        EXPECT_EQ(mensagens.shown()[0].defaultButton, MsgButton::No);
        EXPECT_EQ(janela.dbgTarifacao->model()->rowCount(), 2);
    }
}

// "&Digitar" needs the right to change calls to be offered, and the manual
// cost window the right to change settings to open.
TEST_P(JanelasTarifacaoTest, DigitarPedeOsDoisDireitos)
{
    Chamada(1, 0, 5, 1.25);
    Permite(3, 0, true);
    Permite(3, 1, true);
    TfrmTarifacao janela;
    janela.show();
    ASSERT_EQ(janela.dbgTarifacao->model()->rowCount(), 1);
    janela.dbgTarifacao->setCurrentIndex(janela.dbgTarifacao->model()->index(0, 0));
    ASSERT_TRUE(janela.btnDigitar->isEnabled());
    struct Caso {
        bool configuracoes;
        bool abre;
    };
    for (const Caso c : {Caso{false, false}, Caso{true, true}}) {
        Permite(1, 1, c.configuracoes);
        mensagens.clear();
        QString aberta;
        QuandoModal modal([&aberta](QWidget* w) {
            aberta = w->windowTitle();
            w->close();
        });
        janela.btnDigitar->click();
        EXPECT_EQ(aberta, c.abre ? QStringLiteral("Digitar valor da chamada") : QString()) << c.configuracoes;
        EXPECT_EQ(mensagens.shown().size(), c.abre ? 0u : 1u) << mensagens.texts().join(u'|').toStdString();
    }
    // The settings right alone does not offer the button.
    Permite(3, 1, false);
    janela.hide();
    janela.show();
    EXPECT_FALSE(janela.btnDigitar->isEnabled());
}

// A "Calcular" cut short (the program killed) leaves its mark: opening the
// billing window says so and offers to run it again; "Não" leaves it for the
// next opening, "Sim" prices those calls and the question is not asked again.
// The filter's "Ramal:" takes as many digits as the connected model's
// extension numbers have.
TEST_P(JanelasTarifacaoTest, RamalDaTarifacaoTemOsDigitosDoModelo)
{
    Permite(3, 0, true);
    DefineNumeracaoUsuarios([this] { return TRegistrosNumeracao{&(*vek)->Pabx, &(*vek)->Pabx.Programacoes}; });
    struct Repoe {
        ~Repoe() { DefineNumeracaoUsuarios({}); }
    } repoe;
    for (const auto& [modelo, digitado] : {std::pair{0x11, "12345"}, {0x26, "12345678"}}) {
        SCOPED_TRACE(modelo);
        IniciaProgramacao((*vek)->Pabx, quint8(modelo));
        TfrmTarifacao janela;
        janela.show();
        janela.eRamal->clear();
        QTest::keyClicks(janela.eRamal, "123456789");
        EXPECT_EQ(janela.eRamal->text(), digitado);
        janela.eRamal->clear();
        janela.close();
    }
}

// "Digitar valor da chamada": "&Salvar" and "&Cancelar" serve while the call
// is being edited; each ends the edit and leaves the window open; "&Fechar"
// closes it.
TEST_P(JanelasTarifacaoTest, DigitarSalvaECancelaComAJanelaAberta)
{
    Chamada(1, 0, 5, 1.25);
    TfrmDigitar janela(1);
    janela.show();
    EXPECT_FALSE(janela.btnSalvar->isEnabled());
    EXPECT_FALSE(janela.btnCancelar->isEnabled());
    EXPECT_TRUE(janela.btnFechar->isEnabled());
    const auto custo = [] {
        TXQuery q(QStringLiteral("SELECT CUSTO FROM CHAMADAS WHERE CODIGO = 1"));
        q.open();
        return q.field(0).asFloat();
    };

    janela.eCusto->selectAll();
    QTest::keyClicks(janela.eCusto, "9,99");
    EXPECT_TRUE(janela.btnSalvar->isEnabled());
    EXPECT_TRUE(janela.btnCancelar->isEnabled());
    janela.btnCancelar->click();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.eCusto->text(), "1,25");
    EXPECT_FALSE(janela.btnSalvar->isEnabled());
    EXPECT_DOUBLE_EQ(custo(), 1.25);

    janela.eCusto->selectAll();
    QTest::keyClicks(janela.eCusto, "2,50");
    janela.btnSalvar->click();
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.last().toStdString();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_FALSE(janela.btnSalvar->isEnabled());
    EXPECT_FALSE(janela.btnCancelar->isEnabled());
    EXPECT_DOUBLE_EQ(custo(), 2.5);

    janela.btnFechar->click();
    EXPECT_FALSE(janela.isVisible());
}

TEST_P(JanelasTarifacaoTest, CalculoInterrompidoPerguntaAoAbrirERepete)
{
    struct Interrupcao {};
    Chamada(1, 0, 5, 1.25);
    Chamada(2, 0, 5, 2.5);
    QTemporaryDir dados;
    Vek->BaseDados = dados.path();
    for (const auto& [nome, linha] : {std::pair{"cnlpref.dat", "11333=1\r\n"}, std::pair{"cnlloc.dat", "1=11; ;Sao Paulo;SP\r\n"}}) {
        QFile f(dados.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linha);
    }
    CarregaTarifador(dados.path());
    ListaTarifas = std::make_unique<TListaTarifas>();
    const auto precificadas = [] {
        TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE TARIFA <> -1"));
        q.open();
        return q.field(0).asInteger();
    };
    const auto abre = [this](TfrmTarifacao& janela) {
        mensagens.clear();
        janela.hide();
        janela.show();
        QCoreApplication::processEvents();
    };
    Permite(3, 0, true);
    TfrmTarifacao janela;
    abre(janela);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << "nothing was cut short";

    // The run dies after its mark is written and before it ends.
    TRConfTarifacao semana;
    semana.SemanaAtual = true;
    EXPECT_THROW(RecalculaComMarca(semana, {}, [](TChamada&) { throw Interrupcao{}; }), Interrupcao);

    // A user who may not calculate is told, and the mark waits for one who may.
    abre(janela);
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(mensagens.shown()[0].kind, MsgKind::Information);
    EXPECT_TRUE(mensagens.last().startsWith("O último cálculo da tarifação, iniciado em ")) << mensagens.last().toStdString();
    EXPECT_TRUE(mensagens.last().contains("não terminou")) << mensagens.last().toStdString();

    Permite(3, 1, true);
    mensagens.answer(MsgButton::No);
    abre(janela);
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_TRUE(mensagens.last().endsWith("Deseja calcular essas chamadas novamente?")) << mensagens.last().toStdString();
    EXPECT_EQ(mensagens.shown()[0].defaultButton, MsgButton::No);
    EXPECT_EQ(precificadas(), 2) << "\"Não\" changes nothing";

    mensagens.answer(MsgButton::Yes);
    abre(janela);
    ASSERT_EQ(mensagens.shown().size(), 1u) << mensagens.texts().join('|').toStdString();
    EXPECT_EQ(precificadas(), 0) << "no carrier: no tariff applies";
    EXPECT_EQ(janela.lbTotal->text(), "Custo Total: " + CelulaTarifacao::Moeda(0));

    abre(janela);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
    Tarifador.reset();
}

// A saved start of 00:00 is a time of day and shows; a zero duration shows as nothing.
TEST(CamposEdicaoTest, HoraDoDiaMostraMeiaNoite)
{
    EXPECT_EQ(TextoHoraDoDia(QTime(0, 0)), "00:00:00");
    EXPECT_EQ(TextoHoraDoDia(QTime(22, 30)), "22:30:00");
    EXPECT_EQ(TextoHoraDoDia(QTime()), "");
    EXPECT_EQ(TextoHora(QTime(0, 0)), "");
    EXPECT_EQ(LeHora("Hora Inicio", TextoHoraDoDia(QTime(0, 0))), QTime(0, 0));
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

TEST_P(JanelasTarifacaoTest, ControlesSalvaNaListaEPerguntaAoSair)
{
    Permite(1, 1, true);
    ListaControles = std::make_unique<TListaControles>();
    TfrmControles janela;
    janela.show();
    EXPECT_FALSE(janela.btnSalvar->isEnabled());
    janela.btnNovo->click();
    EXPECT_TRUE(janela.btnSalvar->isEnabled());
    janela.eDescricao->setText("Linha 3");
    janela.eLinha->setText("3");
    janela.eSenha->setText("12");
    janela.eDurLigacao->setText("00:05:00");
    janela.cbPeriodo->setCurrentIndex(PeriodoMensal);

    // Saving needs right 7 action 1: refused, nothing is written.
    janela.btnSalvar->click();
    EXPECT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(ListaControles->Count(), 0);

    Permite(7, 1, true);
    janela.btnSalvar->click();
    ASSERT_EQ(ListaControles->Count(), 1);
    const TControle& r = *ListaControles->PegaControle(0);
    EXPECT_EQ(r.DESCRICAO, "Linha 3");
    EXPECT_EQ(r.TRONCO, 2);
    EXPECT_EQ(r.SENHA, 12);
    EXPECT_EQ(r.RAMAL, 65535);
    EXPECT_TRUE(r.MENSAL);
    EXPECT_EQ(r.DUR_LIGACAO, QTime(0, 5));
    EXPECT_TRUE(r.SEG_SEXTA && r.SABADO && r.DOMINGO);
    ASSERT_EQ(janela.dbgControles->rowCount(), 1);
    EXPECT_EQ(janela.dbgControles->item(0, 2)->text(), "03");
    EXPECT_EQ(janela.dbgControles->item(0, 4)->text(), "00:05:00");
    EXPECT_EQ(janela.eCodigo->text(), QString::number(r.CODIGO));

    // A bad time is refused with the field's name; the rule stays as it was.
    janela.eDescricao->setText("Outra");
    emit janela.eDescricao->textEdited("Outra");
    janela.eHoraIni->setText("25:99");
    mensagens.clear();
    janela.btnSalvar->click();
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_TRUE(mensagens.last().contains("Hora Início"));
    EXPECT_EQ(ListaControles->PegaControle(0)->DESCRICAO, "Linha 3");

    // Leaving with the change unsaved asks; Cancel keeps the window.
    mensagens.answer(MsgButton::Cancel);
    janela.close();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(mensagens.texts().contains("Existem alterações não salvas!\r\nDeseja Salvá-las?"));
    // No drops it; the rule is deleted with right 7 action 3.
    janela.eHoraIni->clear();
    mensagens.answer(MsgButton::No);
    janela.btnNovo->click();
    janela.btnCancelar->click();
    EXPECT_EQ(janela.eDescricao->text(), "Linha 3");
    Permite(7, 3, true);
    mensagens.clear();
    janela.btnApagar->click();
    EXPECT_TRUE(mensagens.shown().empty());
    EXPECT_EQ(ListaControles->Count(), 0);
    EXPECT_EQ(janela.dbgControles->rowCount(), 0);
}

// Texts the tables keep wider than the editors type (a rule's number, the
// billing's own area code and number, a carrier's home page) show whole;
// typing stops at each field's limit; a rule saved after its number was
// shortened keeps the rest of it.
TEST_P(JanelasTarifacaoTest, TextosMaisLongosQueADigitacaoAparecemInteiros)
{
    PreparaEditorTarifas();
    TControle regra;
    regra.DESCRICAO = QStringLiteral("Celulares");
    regra.NUMERO = QStringLiteral("0800123456789");
    GravaControle(regra);
    TXQuery t(QStringLiteral("INSERT INTO TARIFACAO (DDD, NUMERO, ATIVADA) VALUES (:ddd, :numero, :ativada)"));
    t.bind("ddd", "0011").bind("numero", "3333444455556666").bind("ativada", false);
    t.exec();
    TXQuery o(QStringLiteral("INSERT INTO OPERADORAS (CODIGO, NOME, COD_OPE, ESTADO, HOME_PAGE) VALUES (1, 'Quinze', 15, "
                             "'SP', :pagina)"));
    const QString pagina = QStringLiteral("https://www.operadora-quinze.com.br/empresas/tarifas/planos-de-longa-distancia");
    o.bind("pagina", pagina);
    o.exec();

    TfrmControles controles;
    controles.show();
    TfrmConfTarifacao conf;
    conf.show();
    TfrmTarifas tarifas;
    tarifas.show();
    const struct {
        QLineEdit* campo;
        QString armazenado;
    } casos[] = {
        {controles.eNumero, regra.NUMERO},
        {conf.eDDD, QStringLiteral("0011")},
        {conf.eNumero, QStringLiteral("3333444455556666")},
        {tarifas.eHomePage, pagina},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.armazenado.toStdString());
        EXPECT_EQ(c.campo->text(), c.armazenado);
        c.campo->setFocus();
        c.campo->end(false);
        QTest::keyClicks(c.campo, QStringLiteral("7"));
        EXPECT_EQ(c.campo->text(), c.armazenado);
    }

    Permite(7, 1, true);
    QTest::keyClick(controles.eNumero, Qt::Key_Backspace);
    controles.btnSalvar->click();
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.last().toStdString();
    TXQuery q(QStringLiteral("SELECT NUMERO FROM CONTROLES"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asString(), regra.NUMERO.chopped(1));
}

TEST_P(JanelasTarifacaoTest, ConfTarifacaoRecusaAtivarSemOperadoraEGravaOResto)
{
    Permite(1, 1, true);
    TXQuery(QStringLiteral("INSERT INTO OPERADORAS (CODIGO, NOME, COD_OPE, ESTADO) VALUES (3, 'Quinze', 15, 'SP')")).exec();
    TfrmConfTarifacao janela;
    janela.show();
    ASSERT_EQ(janela.cbOperadora->count(), 2);
    // Ticked by the user, "Ativar Tarifação" says how the prices are reckoned,
    // broken into lines where the notice breaks them.
    janela.ckbAtivar->click();
    EXPECT_EQ(mensagens.texts(),
              QStringList({"A tarifação do software VEK é baseada em aproximação e utiliza os planos básicos de tarifas "
                           "das \roperadoras mais populares no Brasil, cujos valores e prefixos são atualizados em média "
                           "a cada 120 dias.\rDevido a estes fatores os valores calculados pelo VEK podem diferir dos "
                           "valores reais cobrados. Para tarifações \rreais a NORLIT recomenda softwares especiais para "
                           "Tarifação existentes no mercado."}));
    // "&Fechar" and Esc with the tick refused: the reason, and the window
    // stays with the tick.
    janela.ckbAtivar->setChecked(true);
    janela.eDDD->setText("11");
    janela.eNumero->setText("33334444");
    for (const char* saida : {"Fechar", "Esc"}) {
        SCOPED_TRACE(saida);
        mensagens.clear();
        if (QByteArray(saida) == "Fechar")
            janela.btnFechar->click();
        else
            QTest::keyClick(&janela, Qt::Key_Escape);
        EXPECT_EQ(mensagens.texts(),
                  QStringList({"Para ativar a tarifação é necessário antes configurar o número e operadora local"}));
        EXPECT_TRUE(janela.isVisible());
        EXPECT_TRUE(janela.ckbAtivar->isChecked());
    }

    // "&OK" with the tick refused clears it, tells the reason, then that the
    // save was cancelled, and closes with nothing saved and billing off.
    QTemporaryDir dados;
    const struct {
        const char* caso;
        int operadora;   // index in the choice
        const char* numero;
        bool registro;   // the register in the data folder
        const char* recusa;   // its beginning
    } recusas[] = {
        {"no carrier", 0, "33334444", true, "Para ativar a tarifação é necessário antes configurar o número e operadora local"},
        {"no register", 1, "33334444", false, "O cadastro de localidades não está instalado"},
        {"number not in the register", 1, "22224444", true, "O DDD/número informado não foi localizado."},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        Vek->BaseDados = r.registro ? dados.path() : QString(dados.path() + "/vazia");
        if (r.registro) {
            ASSERT_NO_FATAL_FAILURE(GravaRegistro(dados.path()));
            CarregaTarifador(dados.path());
        }
        if (Tarifador)
            Tarifador->AtivaTarifador(true);
        janela.show();
        janela.ckbAtivar->setChecked(true);
        janela.cbOperadora->setCurrentIndex(r.operadora);
        janela.eDDD->setText("11");
        janela.eNumero->clear();
        QTest::keyClicks(janela.eNumero, r.numero);
        janela.udLucro->setValue(7);
        mensagens.clear();
        janela.btnOK->click();
        ASSERT_EQ(mensagens.shown().size(), 2u) << mensagens.texts().join('|').toStdString();
        EXPECT_TRUE(mensagens.texts()[0].startsWith(QString::fromUtf8(r.recusa))) << mensagens.texts()[0].toStdString();
        EXPECT_EQ(mensagens.shown()[0].kind, MsgKind::Information);
        EXPECT_EQ(mensagens.texts()[1], "Erro ao salvar configuração.\r\nErro: Operação Cancelada");
        EXPECT_EQ(mensagens.shown()[1].kind, MsgKind::Error);
        EXPECT_FALSE(janela.isVisible());
        EXPECT_FALSE(janela.ckbAtivar->isChecked());
        EXPECT_FALSE(LeConfTarifacao().ATIVADA);
        EXPECT_NE(LeConfTarifacao().LUCRO_CHAMADA, 7) << "nothing saved";
        if (Tarifador)
            EXPECT_FALSE(Tarifador->Ativo);
    }

    // The register in place again.
    Vek->BaseDados = dados.path();
    CarregaTarifador(dados.path());
    janela.show();
    janela.ckbAtivar->setChecked(true);
    janela.cbOperadora->setCurrentIndex(1);
    janela.eDDD->setText("11");
    // A registered number fills Cidade/Estado (read-only) and billing goes on.
    mensagens.clear();
    janela.eNumero->clear();
    QTest::keyClicks(janela.eNumero, "33334444");
    EXPECT_EQ(janela.eCidade->text(), "Sao Paulo");
    EXPECT_EQ(janela.eEstado->text(), "SP");
    EXPECT_TRUE(janela.eCidade->isReadOnly());
    janela.btnOK->click();
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(LeConfTarifacao().ATIVADA);
    EXPECT_EQ(LeConfTarifacao().CIDADE, "Sao Paulo");
    ASSERT_TRUE(Tarifador);
    EXPECT_TRUE(Tarifador->Ativo);

    // A carrier added meanwhile (in the tariff editor) is offered when the window is active again.
    janela.show();
    const int operadoras = janela.cbOperadora->count();
    TXQuery(QStringLiteral("INSERT INTO OPERADORAS (CODIGO, NOME, COD_OPE, ESTADO) VALUES (4, 'Vinte', 20, 'SP')")).exec();
    QEvent ativacao(QEvent::ActivationChange);
    QApplication::sendEvent(&janela, &ativacao);
    EXPECT_EQ(janela.cbOperadora->count(), operadoras + 1);
    EXPECT_EQ(janela.cbOperadora->currentData().toInt(), 3) << "the chosen carrier stays chosen";

    // "Cancelar" drops what was typed in the settings and leaves the window open.
    janela.show();
    janela.eNumero->setText("99");
    janela.udLucro->setValue(15);
    janela.btnCancelar->click();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.eNumero->text(), "33334444");
    EXPECT_EQ(janela.udLucro->value(), 0);
    EXPECT_EQ(LeConfTarifacao().NUMERO, "33334444");
    janela.ckbAtivar->setChecked(false);
    janela.btnOK->click();
    Tarifador.reset();

    // Off, a profit and a holiday: saved, and the price is no longer exact.
    janela.show();
    mensagens.clear();
    janela.cbOperadora->setCurrentIndex(1);
    janela.udLucro->setValue(5);
    janela.udImpostos->stepBy(1);
    janela.eExternaSub->setText("0;81");
    janela.btnNovoFeriado->click();
    janela.dbgFeriados->item(0, 0)->setText("25/12/2024");
    janela.dbgFeriados->item(0, 1)->setText("Natal");
    janela.btnOK->click();
    const TConfiguracaoTarifacao c = LeConfTarifacao();
    EXPECT_EQ(c.OPERADORA, 3);
    EXPECT_EQ(c.LUCRO_CHAMADA, 5);
    EXPECT_DOUBLE_EQ(c.IMPOSTOS, 41);
    EXPECT_FALSE(c.TARIFA_EXATA);
    EXPECT_EQ(c.EXTERNA_SUB, "0;81");
    EXPECT_EQ(LeFeriados(), std::vector<TFeriado>({{QDate(2024, 12, 25), "Natal"}}));

    // A bad holiday date is refused at once and loses nothing already saved.
    janela.show();
    mensagens.clear();
    janela.dbgFeriados->item(0, 0)->setText("31/02/2024");
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(mensagens.last(), "Erro ao salvar feriado.\r\nErro: O valor do campo Data não é uma data válida.");
    EXPECT_EQ(LeFeriados(), std::vector<TFeriado>({{QDate(2024, 12, 25), "Natal"}}));
    janela.btnFechar->click();
}

// "&Novo" and "A&pagar" of the holiday tab insert and delete FERIADOS rows as
// they are typed, so the holidays are kept however the window closes, and
// billing and the time clock see them at once; the settings row keeps only
// what "&OK" saved.
// A user who may only look sees the settings in disabled tabs; "&OK" stays
// his to press and leaves them as they were.
TEST_P(JanelasTarifacaoTest, ConfTarifacaoSoParaOlhar)
{
    Permite(1, 0, true);
    Permite(1, 1, false);
    TfrmConfTarifacao janela;
    janela.show();
    for (int i = 0; i < janela.pcConf->count(); ++i)
        EXPECT_FALSE(janela.pcConf->widget(i)->isEnabled()) << i;
    EXPECT_TRUE(janela.btnOK->isEnabled());
    EXPECT_TRUE(janela.btnFechar->isEnabled());
    const TConfiguracaoTarifacao antes = LeConfTarifacao();
    janela.btnOK->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(LeConfTarifacao().ATIVADA, antes.ATIVADA);
    EXPECT_EQ(LeConfTarifacao().DDD, antes.DDD);
}

TEST_P(JanelasTarifacaoTest, FeriadosFicamComoQuerQueAJanelaFeche)
{
    Permite(1, 1, true);
    const struct {
        const char* como;
        std::function<void(TfrmConfTarifacao&)> fecha;
    } casos[] = {
        {"Fechar", [](TfrmConfTarifacao& j) { j.btnFechar->click(); }},
        {"Esc", [](TfrmConfTarifacao& j) { QTest::keyClick(&j, Qt::Key_Escape); }},
        {"OK", [](TfrmConfTarifacao& j) { j.btnOK->click(); }},
    };
    int dia = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        TfrmConfTarifacao janela;
        janela.show();
        const int antes = janela.dbgFeriados->rowCount();
        janela.eDDD->setText("21");   // typed, never saved but by "&OK"
        janela.btnNovoFeriado->click();
        const QDate data(2026, 12, 24 + dia++);
        janela.dbgFeriados->item(antes, 0)->setText(data.toString("dd/MM/yyyy"));
        janela.dbgFeriados->item(antes, 1)->setText("Natal");
        c.fecha(janela);
        EXPECT_FALSE(janela.isVisible());
        EXPECT_EQ(LeFeriados().size(), size_t(dia));
        EXPECT_TRUE(ListaFeriados.EhFeriado(data));
        EXPECT_EQ(LeConfTarifacao().DDD, std::string_view(c.como) == "OK" ? "21" : "");
    }
    // The window closed with the date still in its cell's editor: stored too.
    {
        TfrmConfTarifacao janela;
        janela.show();
        janela.btnNovoFeriado->click();
        auto* editor = janela.dbgFeriados->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText("01/01/2027");
        janela.close();
        EXPECT_TRUE(ListaFeriados.EhFeriado(QDate(2027, 1, 1)));
    }
    // "A&pagar" deletes at once, and only the chosen row.
    TfrmConfTarifacao janela;
    janela.show();
    ASSERT_EQ(janela.dbgFeriados->rowCount(), 4);
    janela.dbgFeriados->setCurrentCell(1, 0);
    mensagens.clear();
    janela.btnApagarFeriado->click();
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.last().toStdString();
    EXPECT_EQ(janela.dbgFeriados->rowCount(), 3);
    janela.btnFechar->click();
    std::vector<QDate> datas;
    for (const TFeriado& f : LeFeriados())
        datas.push_back(f.first);
    EXPECT_EQ(datas, (std::vector<QDate>{QDate(2026, 12, 24), QDate(2026, 12, 26), QDate(2027, 1, 1)}));
    EXPECT_FALSE(ListaFeriados.EhFeriado(QDate(2026, 12, 25)));
}

TEST_P(JanelasTarifacaoTest, TarifasOperadoraETarifaEntramNaTarifacao)
{
    PreparaEditorTarifas();
    Permite(7, 3, true);
    TfrmTarifas janela;
    janela.show();
    // No carrier: the tariffs page stays shut, with no box.
    janela.pcTarifas->setCurrentIndex(1);
    EXPECT_EQ(janela.pcTarifas->currentIndex(), 0);
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.last().toStdString();

    // A carrier with only its state chosen is saved as it stands: no name,
    // selection code 0.
    janela.btnNovo->click();
    janela.cbEstado->setCurrentText("SP");
    janela.btnSalvar->click();
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.last().toStdString();
    ASSERT_EQ(ListaOperadoras->Count(), 1);
    const qint32 operadora = ListaOperadoras->PegaOperadora(0)->CODIGO;
    EXPECT_EQ(ListaOperadoras->PegaOperadora(0)->NOME, "");
    EXPECT_EQ(ListaOperadoras->PegaOperadora(0)->COD_OPE, 0);
    EXPECT_EQ(janela.dbgOperadoras->rowCount(), 1);
    janela.eNome->setText("Quinze");
    emit janela.eNome->textEdited("Quinze");
    janela.eCodOpe->setText("15");
    janela.btnSalvar->click();
    ASSERT_EQ(ListaOperadoras->Count(), 1);
    EXPECT_EQ(ListaOperadoras->PegaOperadora(0)->COD_OPE, 15);
    EXPECT_EQ(ListaOperadoras->PegaOperadora(0)->NOME, "Quinze");
    // "&Novo" after a save starts another carrier.
    janela.btnNovo->click();
    EXPECT_TRUE(janela.eNome->text().isEmpty());
    janela.btnCancelar->click();
    EXPECT_EQ(janela.eNome->text(), "Quinze");

    janela.pcTarifas->setCurrentIndex(1);
    ASSERT_EQ(janela.pcTarifas->currentIndex(), 1);
    EXPECT_EQ(janela.lbOperadora->text(), "Quinze");
    // A tariff left as "&Novo" shows it is saved too: no description, step,
    // system or value (a value of 0).
    janela.btnNovo->click();
    janela.btnSalvar->click();
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.last().toStdString();
    ASSERT_EQ(ListaTarifas->Count(), 1);
    EXPECT_EQ(ListaTarifas->PegaTarifa(0)->DEGRAU, 0);
    EXPECT_EQ(ListaTarifas->PegaTarifa(0)->SISTEMA, 0);
    EXPECT_DOUBLE_EQ(ListaTarifas->PegaTarifa(0)->VALOR, 0);
    EXPECT_EQ(janela.eValor->text(), "0,00");
    janela.eDescricao->setText("Local");
    emit janela.eDescricao->textEdited("Local");
    janela.cbDegrau->setCurrentIndex(1);
    janela.cbSistema->setCurrentIndex(1);
    janela.eValor->setText("0,10");
    janela.btnSalvar->click();
    ASSERT_EQ(ListaTarifas->Count(), 1);
    const TTarifa& t = *ListaTarifas->PegaTarifa(0);
    EXPECT_EQ(t.DESCRICAO, "Local");
    EXPECT_EQ(t.OPERADORA, operadora);
    EXPECT_EQ(t.TIPO, 1);
    EXPECT_EQ(t.RAMAL, 65535);
    EXPECT_EQ(t.TRONCO, 255);
    EXPECT_EQ(t.DEGRAU, 1);
    EXPECT_DOUBLE_EQ(t.VALOR, 0.10);
    EXPECT_EQ(ListaOperadoras->LocalizaOperadora(operadora)->Tarifas.Count(), 1);
    EXPECT_EQ(janela.dbgTarifas->rowCount(), 1);

    // An unsaved tariff: leaving the page asks; Cancel stays, with no other box.
    janela.eDescricao->setText("Local 2");
    emit janela.eDescricao->textEdited("Local 2");
    mensagens.clear();
    mensagens.answer(MsgButton::Cancel);
    janela.pcTarifas->setCurrentIndex(0);
    EXPECT_EQ(janela.pcTarifas->currentIndex(), 1);
    EXPECT_EQ(mensagens.texts(), QStringList({"Existem Alterações não Salvas!\r\nDeseja Salvá-las?"}));
    mensagens.answer(MsgButton::No);
    janela.pcTarifas->setCurrentIndex(0);
    EXPECT_EQ(janela.pcTarifas->currentIndex(), 0);

    // "Ir" and a double click on the home page open it, as a web address only.
    {
        QTextBrowser navegador;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &navegador, "setSource");
        janela.eHomePage->setText("www.quinze.com.br");
        QTest::mouseDClick(janela.eHomePage, Qt::LeftButton);
        EXPECT_EQ(navegador.source(), QUrl("http://www.quinze.com.br"));
        QTextBrowser outro;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &outro, "setSource");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &outro, "setSource");
        janela.eHomePage->setText("file:///etc/passwd");
        QTest::mouseDClick(janela.eHomePage, Qt::LeftButton);
        janela.btnIr->click();
        EXPECT_TRUE(outro.source().isEmpty());
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        janela.eHomePage->setText(QString());
    }

    // Deleting the carrier: No keeps both, Yes removes its tariffs too.
    mensagens.answer(MsgButton::No);
    janela.btnApagar->click();
    EXPECT_EQ(ListaOperadoras->Count(), 1);
    mensagens.answer(MsgButton::Yes);
    janela.btnApagar->click();
    EXPECT_EQ(ListaOperadoras->Count(), 0);
    EXPECT_EQ(ListaTarifas->Count(), 0);
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM TARIFASOPE"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 0);
}

// "Valor(R$)" left blank is stored as 0, the value the rating reads for it; a
// text that is no value is refused naming the field. What was saved shows
// again as saved.
TEST_P(JanelasTarifacaoTest, TarifaSemValorGravaZero)
{
    PreparaEditorTarifas();
    TXQuery(QStringLiteral("INSERT INTO OPERADORAS (CODIGO, NOME, COD_OPE, ESTADO) VALUES (3, 'Quinze', 15, 'SP')")).exec();
    TfrmTarifas janela;
    janela.show();
    janela.pcTarifas->setCurrentIndex(1);
    ASSERT_EQ(janela.pcTarifas->currentIndex(), 1);
    const struct {
        const char* valor;
        const char* recusa;   // nullptr: saved
        double gravado;
        const char* mostrado;
    } casos[] = {
        {"", nullptr, 0, "0,00"},
        {"   ", nullptr, 0, "0,00"},
        {"abc", "O valor do campo Valor(R$) não é um valor válido.", 0, nullptr},
        {"-1", "O valor do campo Valor(R$) não é um valor válido.", 0, nullptr},
        {"0", nullptr, 0, "0,00"},
        {"0,00", nullptr, 0, "0,00"},
        {"1.5", nullptr, 1.5, "1,50"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const int antes = ListaTarifas->Count();
        janela.btnNovo->click();
        EXPECT_EQ(janela.eValor->text(), "") << "a new tariff has no price until one is typed";
        janela.eDescricao->setText("Local");
        janela.cbDegrau->setCurrentIndex(1);
        janela.cbSistema->setCurrentIndex(1);
        janela.eValor->setText(QString::fromUtf8(c.valor));
        mensagens.clear();
        janela.btnSalvar->click();
        if (c.recusa) {
            ASSERT_EQ(mensagens.shown().size(), 1u);
            EXPECT_TRUE(mensagens.last().endsWith(QString::fromUtf8(c.recusa))) << mensagens.last().toStdString();
            EXPECT_EQ(ListaTarifas->Count(), antes);
            janela.btnCancelar->click();
            continue;
        }
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
        ASSERT_EQ(ListaTarifas->Count(), antes + 1);
        EXPECT_DOUBLE_EQ(janela.Tarifa.VALOR, c.gravado);
        EXPECT_EQ(janela.eValor->text(), QString::fromUtf8(c.mostrado));
        // Saved again unchanged (another field edited), a free tariff stays free.
        janela.eDescricao->setText("Local grátis");
        emit janela.eDescricao->textEdited("Local grátis");
        janela.btnSalvar->click();
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
        EXPECT_DOUBLE_EQ(RegistroPorCodigo<TTarifa>(QStringLiteral("TARIFASOPE"), janela.Tarifa.CODIGO).VALOR, c.gravado);
    }
}

// The local carrier is saved with "Código:" left empty, as it is dialled
// without a code; once the settings name it the local carrier, its tariff
// prices the calls dialled without a carrier code.
TEST_P(JanelasTarifacaoTest, OperadoraLocalSemCodigoTarifaChamadasSemOperadora)
{
    PreparaEditorTarifas();
    {
        TfrmTarifas janela;
        janela.show();
        janela.btnNovo->click();
        QTest::keyClicks(janela.eNome, "Local");
        janela.btnSalvar->click();
        janela.pcTarifas->setCurrentIndex(1);
        ASSERT_EQ(janela.pcTarifas->currentIndex(), 1);
        janela.btnNovo->click();
        QTest::keyClicks(janela.eDescricao, "Fixo local");
        janela.cbCategoria->setCurrentIndex(janela.cbCategoria->findData(0));
        janela.cbDegrau->setCurrentIndex(2);    // "Local"
        janela.cbSistema->setCurrentIndex(3);   // "Minuto"
        QTest::keyClicks(janela.eValor, "0,10");
        janela.btnSalvar->click();
        janela.btnSair->click();
    }
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.last().toStdString();
    ASSERT_EQ(ListaOperadoras->Count(), 1);
    EXPECT_EQ(ListaOperadoras->PegaOperadora(0)->COD_OPE, 0);
    const qint32 local = ListaOperadoras->PegaOperadora(0)->CODIGO;
    ASSERT_EQ(ListaOperadoras->PegaOperadora(0)->Tarifas.Count(), 1);
    const qint32 tarifa = ListaOperadoras->PegaOperadora(0)->Tarifas.PegaTarifa(0)->CODIGO;

    QTemporaryDir dados;
    Vek->BaseDados = dados.path();
    ASSERT_NO_FATAL_FAILURE(GravaRegistro(dados.path()));
    CarregaTarifador(dados.path());
    {
        TfrmConfTarifacao janela;
        janela.show();
        janela.ckbAtivar->setChecked(true);
        janela.cbOperadora->setCurrentIndex(janela.cbOperadora->findData(local));
        QTest::keyClicks(janela.eDDD, "11");
        QTest::keyClicks(janela.eNumero, "33334444");
        janela.btnOK->click();
        EXPECT_TRUE(mensagens.shown().empty()) << mensagens.last().toStdString();
    }
    ASSERT_TRUE(Tarifador && Tarifador->Ativo);
    TChamada ch;
    ch.Numero = "33335555";
    ch.Tipo = 1;
    ch.Categoria = 0;
    ch.Degrau = 2;
    ch.Operadora = 0;
    ch.Ramal = 10;
    ch.Data = QDate(2024, 12, 11);
    ch.Hora = QTime(10, 0);
    ch.Duracao = 125;
    ch.SubSistema = 2;
    EXPECT_EQ(TarifaLigacao(ch, *ListaTarifas), tarifa);
    EXPECT_EQ(ch.Tarifa, tarifa);
    EXPECT_GT(ch.Custo, 0);
    Tarifador.reset();
}

TEST(EnderecoHomePageTest, SoEnderecosDaWeb)
{
    EXPECT_EQ(EnderecoHomePage("www.quinze.com.br").toString(), "http://www.quinze.com.br");
    EXPECT_EQ(EnderecoHomePage("https://a.b/c").toString(), "https://a.b/c");
    for (const char* ruim : {"", "file:///bin/sh", "/usr/bin/xterm", "javascript:alert(1)", "smb://x/y"})
        EXPECT_FALSE(EnderecoHomePage(ruim).isValid()) << ruim;
}
