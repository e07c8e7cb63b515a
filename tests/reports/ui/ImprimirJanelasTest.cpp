// The commands that print, off screen on a seeded database: the time-clock
// window's "&Imprimir", the "&Pontos" report's dialog, the billing window's
// "&Imprimir" and the logical-numbering report of the menu. Each report's
// preview is saved as PDF and closed.
#include "ChamadasTeste.h"
#include "PontoTeste.h"
#include "QuandoModal.h"
#include "billing/FiltroTarifacao.h"
#include "billing/Tarifacao.h"
#include "billing/ui/FrmTarifacao.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/db/Esquema.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/VekError.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "records/timeclock/Pontos.h"
#include "records/timeclock/ui/FiltrosPonto.h"
#include "records/timeclock/ui/FrmPonto.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include "reports/ui/FrmRelPontosParametros.h"
#include "reports/ui/RegistroRelatorios.h"
#include "calls/Chamadas.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

const QDate QuartaJanela(2026, 12, 9);

// The command the reports put in the main window's menus.
std::function<void()> comandoDoMenu(const QString& nome)
{
    const TItemMenu* item = RegistroPrincipal().Localiza(nome);
    return item ? item->Acao : std::function<void()>();
}


} // namespace

class ImprimirJanelas : public PontoBanco {
protected:
    void SetUp() override
    {
        PontoBanco::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::setSource([] { return QDateTime(QuartaJanela, QTime(17, 0)); });
        servicos.emplace();
        RegistraServicosRelatorios();
        turno(1);
        usuario(5, 2, 1, QStringLiteral("ANA"));
        usuario(6, 4, 1, QStringLiteral("BETO"));
        diaJanela(5, QuartaJanela.addDays(-2), 20, 2 * 3600, 0);
        diaJanela(5, QuartaJanela.addDays(-1), 17, 0, 3600);
        diaJanela(6, QuartaJanela, 18, 0, 0);
    }
    void TearDown() override
    {
        UsuarioAtual = nullptr;
        servicos.reset();
        PontoBanco::TearDown();
    }

    // A day from 08:00 to 12:00 and from 14:00 to Saida.
    static void diaJanela(qint32 usuario, const QDate& data, int saida, int credito, int debito)
    {
        TPonto p;
        p.COD_USUARIO = usuario;
        p.TURNO = 1;
        p.DATA = data;
        p.DIA_SEMANA = quint8(DiaSemanaPonto(data));
        p.Slots = {QTime(8, 0), QTime(12, 0), QTime(14, 0), QTime(saida, 0), QTime(), QTime()};
        p.TOTAL_DIA = (4 + saida - 14) * 3600;
        p.CREDITO = credito;
        p.DEBITO = debito;
        GravaPonto(p);
    }

    // Runs the command; the preview that opens is saved as PDF and closed.
    // Answers the PDF's text, empty when no preview opened.
    QString imprime(const std::function<void()>& comando)
    {
        const QString arquivo = pasta.filePath(QStringLiteral("previa.pdf"));
        QFile::remove(arquivo);
        QuandoModal salva([&](QWidget* w) {
            auto* previa = qobject_cast<TfrmPreviewRelatorio*>(w);
            if (!previa) {
                ADD_FAILURE() << "another window: " << w->windowTitle().toStdString();
                w->close();
                return;
            }
            try {
                previa->SalvaComo(arquivo, TFormatoExportacao::Pdf);
            } catch (const VekError& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
            previa->accept();
        });
        comando();
        EXPECT_FALSE(salva.fechadoAForca());
        return salva.feito() ? TextoPdfSimples(arquivo) : QString();
    }

    // A logged-on user who may print reports or not.
    void logado(bool relatorios)
    {
        if (!ListaUsuarios->LocalizaCodigo(1))
            usuario(1, 1, 0, QStringLiteral("Admin"));
        UsuarioAtual = ListaUsuarios->LocalizaCodigo(1);
        UsuarioAtual->Categoria = CategoriaAdministrador;
        DefinePermissoes(UsuarioAtual);
        UsuarioAtual->Permissoes[DireitoRelatorios][AcaoAbrir] = relatorios ? 1 : 0;
    }

    std::optional<ServicosScope> servicos;
    QTemporaryDir pasta;
};
INSTANTIATE_TEST_SUITE_P(SQLite, ImprimirJanelas, ::testing::Values(MotorBanco::SQLite), nomeDoMotor);

TEST_P(ImprimirJanelas, PontoImprimeAFolhaDoUsuarioEscolhidoComOFiltroDaJanela)
{
    TfrmPonto janela;
    janela.show();
    ASSERT_EQ(janela.dbgListaUsuarios->rowCount(), 2);
    janela.dbgListaUsuarios->setCurrentCell(0, 1);   // ANA, in name order
    ASSERT_TRUE(janela.bbtnImprimir->isEnabled());
    const QString t = imprime([&] { janela.bbtnImprimir->click(); });
    EXPECT_TRUE(t.contains("Relatório de Pontos"));
    EXPECT_TRUE(t.contains("Código: 5 Nome: ANA")) << t.toStdString();
    EXPECT_TRUE(t.contains("07/12/2026 Segunda 08:00:00 12:00:00 14:00:00 20:00:00"));
    EXPECT_FALSE(t.contains("BETO"));
    // Two hours over on Monday, one short on Tuesday.
    EXPECT_TRUE(t.contains("Total creditos: 1,00 horas"));
    EXPECT_TRUE(t.contains("Total debitos: 0,00 horas"));

    // Another user and period in the window: the sheet follows them.
    janela.dbgListaUsuarios->setCurrentCell(1, 1);
    janela.rbtnDia->setChecked(true);
    const QString beto = imprime([&] { janela.bbtnImprimir->click(); });
    EXPECT_TRUE(beto.contains("Código: 6 Nome: BETO"));
    EXPECT_TRUE(beto.contains("09/12/2026 Quarta"));
    EXPECT_TRUE(beto.contains("Total dias: 1 dias"));

    // Without the right to reports nothing opens and the refusal shows.
    logado(false);
    EXPECT_TRUE(imprime([&] { janela.bbtnImprimir->click(); }).isEmpty());
    EXPECT_TRUE(mensagens->last().contains(MsgAcaoNegada)) << mensagens->last().toStdString();
}

TEST_P(ImprimirJanelas, SemOsRelatoriosOImprimirFicaDesligado)
{
    ServicosScope semRelatorios;
    TfrmPonto ponto;
    EXPECT_FALSE(ponto.bbtnImprimir->isEnabled());
    AtualizaTabelaChamadas();
    AtualizaTabelasTarifacao();
    TfrmTarifacao tarifacao;
    EXPECT_FALSE(tarifacao.btnImprimir->isEnabled());
}

TEST_P(ImprimirJanelas, PontosDoMenuListaTodosOsUsuariosEVoltaAVisualizarDepoisDeUmaFalha)
{
    logado(true);
    TfrmRelPontosParametros d(QStringLiteral("Pontos"));
    EXPECT_TRUE(d.Filtros->rbtnMes->isChecked());
    const QString t = imprime([&] { d.btnVisualizar->click(); });
    const qsizetype ana = t.indexOf("Nome: ANA Código: 5"), beto = t.indexOf("Nome: BETO Código: 6");
    ASSERT_GE(ana, 0) << t.toStdString();
    EXPECT_GT(beto, ana);
    EXPECT_TRUE(t.mid(ana, beto - ana).contains("Total creditos: 1,00 horas"));
    EXPECT_TRUE(t.mid(beto).contains("Total serviço: 8,00 horas"));
    EXPECT_EQ(Vek->ConfPontos.Usuario, -1) << "the shared filter names every user, not the last one printed";

    // A failed report is shown; the next "&Visualizar" runs normally, with the
    // range passed as typed.
    std::vector<TRConfPontos> pedidos;
    d.Rotina = [](const QString&, const TRConfPontos&) { throw VekError(QStringLiteral("falhou")); };
    d.btnVisualizar->click();
    EXPECT_EQ(mensagens->last(), "Erro ao Visualizar o Relatório.\r\nErro: falhou");
    d.Rotina = [&pedidos](const QString& tipo, const TRConfPontos& f) {
        EXPECT_EQ(tipo, "Pontos");
        pedidos.push_back(f);
    };
    d.Filtros->rbtnDe->setChecked(true);
    d.Filtros->eDe->setText(QStringLiteral("07/12/2026"));
    d.Filtros->ckbAtrasado->setChecked(true);
    d.btnVisualizar->click();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(pedidos[0].Periodo);
    EXPECT_FALSE(pedidos[0].MesAtual);
    EXPECT_EQ(pedidos[0].DataDe, "07/12/2026");
    EXPECT_EQ(pedidos[0].DataAte, "");
    EXPECT_TRUE(pedidos[0].Atrasado);
    EXPECT_EQ(pedidos[0].Usuario, -1);

    // The menu's entry checks the right before the dialog opens.
    logado(false);
    const auto pontos = comandoDoMenu(QStringLiteral("menuRelPontos"));
    ASSERT_TRUE(pontos);
    EXPECT_THROW(pontos(), VekError);
}

TEST_P(ImprimirJanelas, TarifacaoImprimeAsChamadasDoFiltroDaJanela)
{
    GravaChamadas({
        {1, 1, 0, 0, 5, 65535, "33335555", 0, 255, QuartaJanela, QTime(9, 0), 60, 3, 1.25},
        {2, 1, 0, 1, 6, 65535, "33336666", 0, 255, QuartaJanela, QTime(10, 0), 120, 3, 2.5},
        {3, 1, 0, 1, 6, 65535, "33337777", 0, 255, QuartaJanela.addMonths(-2), QTime(10, 0), 120, 3, 4},
        // Priced by hand: no tariff.
        {4, 1, 0, 1, 6, 65535, "33336667", 0, 255, QuartaJanela, QTime(11, 0), 120, -1, 5},
    });
    AtualizaTabelasTarifacao();
    TfrmTarifacao janela;
    janela.rbMesAtual->setChecked(true);
    janela.eNumero->setText(QStringLiteral("3333666"));
    janela.show();
    ASSERT_TRUE(janela.btnImprimir->isEnabled());
    const QString t = imprime([&] { janela.btnImprimir->click(); });
    EXPECT_TRUE(t.contains("Relatório de Tarifação")) << t.toStdString();
    EXPECT_TRUE(t.contains("33336666"));
    EXPECT_FALSE(t.contains("33335555")) << "another number than the window's";
    EXPECT_FALSE(t.contains("33337777")) << "outside the window's month";
    EXPECT_TRUE(t.contains("Total: 02 Chamadas"));
    // The window's total, the call priced by hand in it.
    EXPECT_EQ(janela.lbTotal->text(), "Custo Total: " + CelulaTarifacao::Moeda(7.5));
    EXPECT_TRUE(t.contains("Total: R$ 7,50")) << t.toStdString();
}

// A user who may bill but not print reports: the refusal shows inside the
// text of "&Imprimir"'s failures, as any other failure of the report.
TEST_P(ImprimirJanelas, TarifacaoSemODireitoDeRelatoriosRecusaNoTextoDoImprimir)
{
    AtualizaTabelaChamadas();
    AtualizaTabelasTarifacao();
    logado(false);
    TfrmTarifacao janela;
    mensagens->clear();
    janela.btnImprimir->click();
    EXPECT_EQ(mensagens->texts(), QStringList{"Erro ao Visualizar o Relatório.\r\nErro: " + MsgAcaoNegada});
}

TEST_P(ImprimirJanelas, NumeracaoLogicaDoMenuImprimeACopiaDeTrabalho)
{
    const auto antes = std::make_unique<TRProgramacoes>(ProgramacoesEdicao);
    IniciaProgramacao(PabxVivo(), 0x21);
    ProgramacoesEdicao = PabxVivo().Programacoes;
    ProgramacoesEdicao.Ramais[0].fsNomeUsuario = "Portaria";
    const auto numeracao = comandoDoMenu(QStringLiteral("menuRelNumeracao"));
    ASSERT_TRUE(numeracao);
    const QString t = imprime(numeracao);
    ProgramacoesEdicao = *antes;
    EXPECT_TRUE(t.contains("Relatório Numeração Lógica Central"));
    EXPECT_TRUE(t.contains("Bastidor/Placa Num. Fixa Num. Lógica Nome/Usuário"));
    EXPECT_TRUE(t.contains(" 200 ")) << t.toStdString();
    EXPECT_TRUE(t.contains("Portaria")) << "the working copy's names, not the live record's";
}
