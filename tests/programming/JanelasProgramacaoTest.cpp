// The list of changes and the send/receive window, offscreen.
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "programming/ui/FrmEnviaProgs.h"
#include "programming/ui/FrmListaProgs.h"
#include "tests/programming/EnlaceProgramacaoFalso.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {


// Fixture for the change list and the send window. It keeps a Vek state backed by an ini file in a
// temporary folder, a fake link and the scripted message boxes.
class Janelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // vek is optional so it can be built after the folder exists and reset in TearDown.
        vek.emplace(pasta.filePath(QStringLiteral("Vek.ini")));
        enlace.estado = 0;   // the windows open on a link that is not up yet
        enlace.serialAberta = false;
        // The live PBX is initialised with 0x23 and its station marked installed, and the edit
        // copy starts equal to its settings.
        IniciaProgramacao(PabxVivo(), 0x23);
        PabxVivo().EstadoTerminal.Instalado = 1;
        ProgramacoesEdicao = PabxVivo().Programacoes;
        // The list is a global, so it is cleared before and after each test to keep one test's
        // rows out of the next.
        ListaProgramacoes.LimpaLista();
    }
    void TearDown() override
    {
        ListaProgramacoes.LimpaLista();
        vek.reset();
    }
    // Builds the frame for parametro with MontaProgramacao and stores it as a change with its
    // description. ramal defaults to 0xFFFF, and a failed ASSERT only ends this helper.
    void enfileira(const char* parametro, quint8 codigo, const QString& descricao, quint16 ramal = 0xFFFF)
    {
        ASSERT_TRUE(ArmazenaProgramacao(codigo, MontaProgramacao(QString::fromLatin1(parametro), codigo, ramal),
                                        descricao, -1, false));
    }
    // A cell with no item reads as an empty string.
    static QString celula(QTableWidget* t, int linha, int coluna)
    {
        const QTableWidgetItem* item = t->item(linha, coluna);
        return item ? item->text() : QString();
    }

    QTemporaryDir pasta;
    std::optional<VekScope> vek;
    ScriptedMessages mensagens;
    EnlaceProgramacaoFalso enlace;
};

TEST_F(Janelas, ListaVaziaTemUmaLinhaEEnviarDesligado)
{
    TfrmListaProgs janela(enlace);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Lista de Programações Alteradas"));
    // An empty list still shows one blank row, and Enviar stays off.
    EXPECT_EQ(janela.stgListaProgs->rowCount(), 1);
    EXPECT_EQ(celula(janela.stgListaProgs, 0, 0), QString());
    EXPECT_FALSE(janela.btnEnviar->isEnabled());
    EXPECT_EQ(janela.stgListaProgs->horizontalHeaderItem(1)->text(), QStringLiteral("Tipo"));
    EXPECT_EQ(janela.stgListaProgs->horizontalHeaderItem(2)->text(), QStringLiteral("Descrição"));
}

TEST_F(Janelas, ListaMostraCadaEntradaSemSenhas)
{
    enfileira("600", 9, QStringLiteral("Tempo Loop foi alterado para:600"));
    enfileira("12341234", 3, QStringLiteral("Senha foi alterado para: ****"));
    enfileira("1", 162, QStringLiteral("Cadeado do Ramal(200) foi Ativado"), 0);
    enfileira("43214321", 161, QStringLiteral("senha do ramal"), 255);
    enfileira("21234", 25, QStringLiteral("Senha do alarme"));
    enfileira("0", 16, QStringLiteral("Senha externa desligada"));
    // A raw frame is stored directly, its bytes given in hex.
    ASSERT_TRUE(ArmazenaProgramacao(11, QByteArray::fromHex("0b03746f6bff"), QStringLiteral("Token"), -1, false));
    // A station not installed sends the short form: no index before the digits.
    PabxVivo().EstadoTerminal.Instalado = 0;
    enfileira("43214321", 161, QStringLiteral("senha do ramal, forma curta"), 255);
    TfrmListaProgs janela(enlace);
    QTableWidget* g = janela.stgListaProgs;
    ASSERT_EQ(g->rowCount(), 8);
    EXPECT_TRUE(janela.btnEnviar->isEnabled());
    EXPECT_EQ(celula(g, 0, 0), QStringLiteral("001"));
    EXPECT_EQ(celula(g, 0, 1), QStringLiteral("09"));
    EXPECT_EQ(celula(g, 0, 2), QStringLiteral("Tempo Loop foi alterado para:600"));
    // The last column shows each frame byte in hex followed by a space. In the masked rows every
    // digit byte reads **, while the code byte and the final ff stay visible.
    EXPECT_EQ(celula(g, 0, 3), QStringLiteral("09 60 0c ff "));
    EXPECT_EQ(celula(g, 1, 3), QStringLiteral("03 ** ** ** ** ** ff "));
    EXPECT_EQ(celula(g, 2, 0), QStringLiteral("003"));
    EXPECT_EQ(celula(g, 2, 1), QStringLiteral("02"));   // 162 shows as 02
    EXPECT_EQ(celula(g, 2, 3), QStringLiteral("a2 00 00 21 cf ff "));
    // The installed form of code 161 has two more masked bytes than the short form in the last
    // row.
    EXPECT_EQ(celula(g, 3, 3), QStringLiteral("a1 ** ** ** ** ** ** ** ff "));
    EXPECT_EQ(celula(g, 4, 3), QStringLiteral("19 ** ** ** ff "));
    EXPECT_EQ(celula(g, 5, 3), QStringLiteral("10 0c ff "));
    EXPECT_EQ(celula(g, 6, 3), QStringLiteral("0b 03 ** ** ** ff "));
    EXPECT_EQ(celula(g, 7, 3), QStringLiteral("a1 ** ** ** ** ** ff "));

    // Each column as wide as its text, the bytes on one line.
    janela.show();
    const QFontMetrics fm(g->font());
    // The index column is narrower than seven zeros, and the bytes column is at least as wide as
    // its longest tested text.
    EXPECT_LT(g->columnWidth(0), fm.horizontalAdvance(QStringLiteral("0000000")));
    EXPECT_GE(g->columnWidth(3), fm.horizontalAdvance(celula(g, 3, 3)));
    EXPECT_FALSE(g->wordWrap());
}

TEST_F(Janelas, RemoverLimparEEnviar)
{
    enfileira("600", 9, QStringLiteral("um"));
    enfileira("5", 8, QStringLiteral("dois"));
    enfileira("1", 22, QStringLiteral("tres"));
    TfrmListaProgs janela(enlace);
    int aberturas = 0;
    // AbreEnvio is replaced, so the test counts each time the list would open the send window.
    janela.AbreEnvio = [&] { ++aberturas; };

    // Enter in the list, whatever row is chosen, presses no button: nothing
    // is removed and the window stays.
    janela.show();
    // The window must be active and the grid focused for the Return key to reach it.
    QApplication::setActiveWindow(&janela);
    janela.stgListaProgs->setFocus();
    janela.stgListaProgs->selectRow(1);
    QTest::keyClick(janela.stgListaProgs, Qt::Key_Return);
    EXPECT_EQ(ListaProgramacoes.Count(), 3);
    EXPECT_TRUE(janela.isVisible());
    // Remover takes the selected change out at once, without a question.
    janela.stgListaProgs->selectRow(1);
    janela.btnRemover->click();
    EXPECT_TRUE(mensagens.shown().empty());
    ASSERT_EQ(ListaProgramacoes.Count(), 2);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(0)->Descricao, QStringLiteral("um"));
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(1)->Descricao, QStringLiteral("tres"));
    EXPECT_EQ(janela.stgListaProgs->rowCount(), 2);

    // No link: it is started before the sending.
    janela.btnEnviar->click();
    // With estado 0, Enviar starts the link, opens the send window and turns itself off.
    EXPECT_EQ(enlace.inicios, 1);
    EXPECT_EQ(aberturas, 1);
    EXPECT_FALSE(janela.btnEnviar->isEnabled());
    // A link busy receiving is started again.
    enlace.estado = 5;
    // Enviar is turned on again by hand, because each click turns it off.
    janela.btnEnviar->setEnabled(true);
    janela.btnEnviar->click();
    // State 5 makes the list end the link and start it again.
    EXPECT_EQ(enlace.finalizacoes, 1);
    EXPECT_EQ(enlace.inicios, 2);
    // State 2 opens the sending with no new start, so inicios stays at 2 while aberturas reaches
    // 3.
    enlace.estado = 2;
    janela.btnEnviar->setEnabled(true);
    janela.btnEnviar->click();
    EXPECT_EQ(enlace.inicios, 2);
    EXPECT_EQ(aberturas, 3);

    // Limpar empties the list and goes back to the single blank row with Enviar off.
    janela.btnLimpar->click();
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_EQ(janela.stgListaProgs->rowCount(), 1);
    EXPECT_FALSE(janela.btnEnviar->isEnabled());
}

TEST_F(Janelas, JanelaDeEnvioMostraOProgressoEAoFecharMarcaAlterado)
{
    enfileira("600", 9, QStringLiteral("um"));
    enfileira("5", 8, QStringLiteral("dois"));
    enlace.estado = 2;   // connected: a link that is down ends the sending
    TfrmEnviaProgs janela(enlace);
    // Showing the window starts its work, so Modo is set before show.
    janela.Modo = TEnvioProgramacoes::ModoEnvio;
    janela.show();
    EXPECT_EQ(janela.lbEnvio->text(), QStringLiteral("Enviando Programações ..."));
    EXPECT_TRUE(janela.lbEnvio->isEnabled());
    EXPECT_FALSE(janela.lbRecebimento->isEnabled());
    EXPECT_EQ(janela.lbRecebimento->text(), QStringLiteral("Receber Programações"));
    EXPECT_FALSE(janela.btnOk->isEnabled());
    EXPECT_TRUE(janela.btnCancelar->isEnabled());
    // The send bar's maximum equals the two queued changes.
    EXPECT_EQ(janela.pbEnvio->maximum(), 2);
    // The receive bar, not in use yet, is an empty bar (not Qt's busy one);
    // the window keeps its size whatever the labels say.
    EXPECT_GT(janela.pbRecebimento->maximum(), janela.pbRecebimento->minimum());
    EXPECT_EQ(janela.pbRecebimento->value(), 0);
    const QSize tamanho = janela.size();
    // The first frame goes out after show returns, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return enlace.enviados.size() == 1; }, 5000));
    EXPECT_EQ(janela.lbTotalEnviado->text(), QStringLiteral("Total Enviado: 000 de 002"));
    // Two confirmations leave three frames sent and the bar at 2. The third shows the done text in
    // green.
    janela.Envio.Confirmacao();
    janela.Envio.Confirmacao();
    EXPECT_EQ(enlace.enviados.size(), 3);
    EXPECT_EQ(janela.pbEnvio->value(), 2);
    janela.Envio.Confirmacao();
    EXPECT_EQ(janela.lbEnvio->text(), QStringLiteral("Programações Enviadas !"));
    EXPECT_EQ(janela.lbEnvio->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    // The receiving follows two seconds later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return enlace.solicitacoes == 1; }, 10000));
    EXPECT_EQ(janela.lbRecebimento->text(), QStringLiteral("Recebendo Programações ..."));
    EXPECT_TRUE(janela.lbRecebimento->isEnabled());
    EXPECT_EQ(janela.pbRecebimento->value(), 0);
    EXPECT_EQ(janela.size(), tamanho);

    // Cancelar closes the window and marks Vek changed. The link's cancel comes later, so the test
    // waits for it.
    Vek->Alterado = false;
    janela.btnCancelar->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(Vek->Alterado);
    ASSERT_TRUE(QTest::qWaitFor([&] { return enlace.cancelamentos == 1; }, 5000));
}

TEST_F(Janelas, RecebimentoCompletoLiberaOOk)
{
    enlace.estado = 2;   // connected: a link that is down ends the receiving
    TfrmEnviaProgs janela(enlace);
    janela.Modo = TEnvioProgramacoes::ModoRecebimento;
    janela.show();
    // Showing in receive mode asks for the settings at once.
    EXPECT_EQ(enlace.solicitacoes, 1);
    // The current receive step set to the last step is what the window reads as a complete
    // receiving.
    Vek->PassoAtualRecebimento = Vek->PassosRecebimento;
    ASSERT_TRUE(QTest::qWaitFor([&] { return janela.btnOk->isEnabled(); }, 5000));
    EXPECT_EQ(janela.lbRecebimento->text(), QStringLiteral("Programações Recebidas !"));
    EXPECT_FALSE(janela.btnCancelar->isEnabled());
    EXPECT_EQ(janela.lbTotalRecebido->text(), QStringLiteral("Total Recebido: 114 de 114"));
    EXPECT_TRUE(janela.lbTempoTotal->text().endsWith(QLatin1Char('s')));
    janela.btnOk->click();
    EXPECT_FALSE(janela.isVisible());
    // OK closes the window without cancelling the link.
    EXPECT_EQ(enlace.cancelamentos, 0);
}

}

int main(int argc, char** argv)
{
    // The offscreen platform is set before QApplication is created, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
