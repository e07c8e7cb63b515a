// The incoming-call pop-up against the simulated PBX: a call reaching the
// operator opens it with the display lines, its buttons find the caller's
// contact, and the operator hanging up closes it.
#include "TerminalPbxsim.h"
#include "core/app/ScreenPop.h"
#include "core/app/Servicos.h"
#include "contactlist/ListaContatos.h"
#include "terminal/ui/RegistroJanelas.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/ui/FrmInicial.h"
#include "terminal/ui/FrmScreenPop.h"
#include "terminal/ui/FrmTerminal.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace {

class ScreenPopPbxsim : public TerminalPbxsim {
protected:
    void SetUp() override
    {
        TerminalPbxsim::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        servicosApp.emplace();
        RegistraJanelasTerminal();
        Servicos().Registros.MostraContato = [this](int codigo, bool atendimentos) {
            abertos.append({codigo, atendimentos});
        };
        // The main window's screen pop, without a main window around it.
        GanchosEspelho().MostraScreenPop = [] { MostraScreenPop(TAmbienteScreenPop{}); };
        Vek->MostrarNaExterna = 0;
        Vek->MostrarNaInterna = 0;
        auto c = std::make_unique<TContato>();
        c->CODIGO = 41;
        c->NOME = QStringLiteral("Padaria Estrela");
        c->Telefones[TelefonePrincipal].DDD = QStringLiteral("21");
        c->Telefones[TelefonePrincipal].Numero = QStringLiteral("22212345");
        ListaContatos().AdicionaContato(std::move(c));
    }
    void TearDown() override
    {
        if (TfrmScreenPop* p = JanelaScreenPop())
            delete p;
        if (TfrmTerminal* t = ::JanelaTerminal())
            delete t;
        LiberaContatos();
        GanchosEspelho() = {};
        servicosApp.reset();
        TerminalPbxsim::TearDown();
    }
    // A call on trunk 1 ringing at the operator's extension (3, terminal code 7).
    void tocaOperador(const QString& numero)
    {
        comando(QStringLiteral("bina 1 ") + numero);
        comando(QStringLiteral("ramal 3 9 0 1 255 7"));
    }
    TfrmScreenPop* abriu()
    {
        EXPECT_TRUE(EsperaQue([] { return JanelaScreenPop() && JanelaScreenPop()->isVisible(); }, 5000));
        return JanelaScreenPop();
    }
    // Opened again at once, with no event loop in between: still growing.
    void reabre(TfrmScreenPop* p)
    {
        p->hide();
        Qor->MostrarPopup = true;
        p->tmDisplayTimer();
        ASSERT_TRUE(p->isVisible());
        ASSERT_TRUE(p->tmMostra.isActive());
    }
    QString linhas() const { return Qor->Display[0] + u'\n' + Qor->Display[1]; }

    std::optional<ServicosScope> servicosApp;
    QList<QPair<int, bool>> abertos;
};

TEST_P(ScreenPopPbxsim, ChamadaAoOperadorAbreComODisplayEOContatoDoChamador)
{
    tocaOperador(QStringLiteral("2122212345"));
    TfrmScreenPop* p = abriu();
    ASSERT_TRUE(p);
    ESPERA_IGUAL(p->mmDisplay1->toPlainText(), linhas(), 3000);
    EXPECT_TRUE(p->mmDisplay1->toPlainText().contains(QStringLiteral("Padaria Estrela"))) << p->mmDisplay1->toPlainText().toStdString();
    EXPECT_FALSE(Qor->MostrarPopup);

    // It grows downwards from its final top to its designed size.
    reabre(p);
    const int topo = p->y();
    int altura = p->height();
    EXPECT_LT(altura, p->AlturaProjetada);
    while (p->tmMostra.isActive()) {
        p->tmMostraTimer();
        EXPECT_GT(p->height(), altura);
        EXPECT_EQ(p->y(), topo);
        altura = p->height();
    }
    EXPECT_EQ(p->size(), QSize(p->LarguraProjetada, p->AlturaProjetada));

    // A second request while it shows only refreshes the lines.
    Qor->MostrarPopup = true;
    p->tmDisplayTimer();
    EXPECT_FALSE(p->tmMostra.isActive());
    EXPECT_EQ(p->size(), QSize(p->LarguraProjetada, p->AlturaProjetada));

    // The contact, then its attendances (the pop-up closes after each).
    p->Botoes[1]->click();
    EXPECT_FALSE(p->isVisible());
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos[0], qMakePair(41, false));
    Qor->MostrarPopup = true;
    p->tmDisplayTimer();
    ASSERT_TRUE(p->isVisible());
    p->Botoes[2]->click();
    ASSERT_EQ(abertos.size(), 2);
    EXPECT_EQ(abertos[1], qMakePair(41, true));
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(mensagens->unanswered(), 0);
}

TEST_P(ScreenPopPbxsim, ChamadorDesconhecidoPerguntaEOGanchoFecha)
{
    tocaOperador(QStringLiteral("1133334444"));
    TfrmScreenPop* p = abriu();
    ASSERT_TRUE(p);
    // Cancel keeps it open and growing.
    reabre(p);
    mensagens->answer(MsgButton::Cancel);
    p->Botoes[1]->click();
    EXPECT_TRUE(mensagens->last().startsWith(QStringLiteral("Não existe nenhum contato cadastrado")));
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->tmMostra.isActive());
    EXPECT_TRUE(abertos.isEmpty());
    // Attendances of an unknown caller: said, nothing opens, it closes.
    p->Botoes[2]->click();
    EXPECT_EQ(mensagens->last(), QStringLiteral("Não existe nenhum contato cadastrado relacionado com o número da chamada!"));
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_FALSE(p->isVisible());

    // Yes registers the caller: a new contact in the editor.
    Qor->MostrarPopup = true;
    p->tmDisplayTimer();
    mensagens->answer(MsgButton::Yes);
    p->Botoes[1]->click();
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos[0], qMakePair(-1, false));
    EXPECT_FALSE(p->isVisible());

    // Ringing again opens it; the operator going on hook closes it.
    Qor->MostrarPopup = true;
    p->tmDisplayTimer();
    ASSERT_TRUE(p->isVisible());
    comando(QStringLiteral("ramal 3 0 255 - 255 7"));
    ESPERA_QUE(!p->isVisible(), 3000);
}

TEST_P(ScreenPopPbxsim, SemEditorDeContatosOsBotoesFicamDesabilitados)
{
    Servicos().Registros.MostraContato = {};
    tocaOperador(QStringLiteral("2122212345"));
    TfrmScreenPop* p = abriu();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->Botoes[0]->isEnabled());
    EXPECT_FALSE(p->Botoes[1]->isEnabled());
    EXPECT_FALSE(p->Botoes[2]->isEnabled());
    // "Terminal" opens the terminal window.
    p->Botoes[0]->click();
    EXPECT_FALSE(p->isVisible());
    ASSERT_TRUE(::JanelaTerminal());
    EXPECT_TRUE(::JanelaTerminal()->isVisible());
    EXPECT_FALSE(JanelaInicial());   // the progress window went with the icons built
}

TEST_P(ScreenPopPbxsim, FuncaoProgDeRamalAbreAsProgramacoesDoRamal)
{
    int abertas = 0;
    Servicos().Programacao.MostraProgramacoesRamal = [&] { ++abertas; };
    ExecutaFuncaoTerminal(FuncaoProgRamal);
    EXPECT_EQ(abertas, 1);
}

TEST_P(ScreenPopPbxsim, PainelDoKivCopiadoSoComOTerminalVisivel)
{
    ASSERT_TRUE(Servicos().Terminal.CopiaPainelKiv);
    Servicos().Terminal.MostraTelaTerminal();
    TfrmTerminal* t = ::JanelaTerminal();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->isVisible());
    QTextDocument painel;
    painel.setPlainText(QStringLiteral("<Ana> bom dia\n<Bia> olá"));
    Servicos().Terminal.CopiaPainelKiv(painel);
    EXPECT_EQ(t->reMensagens->toPlainText(), painel.toPlainText());
    painel.setPlainText(QStringLiteral("<Ana> bom dia"));   // the pane is its own copy
    EXPECT_EQ(t->reMensagens->toPlainText(), QStringLiteral("<Ana> bom dia\n<Bia> olá"));

    t->hide();
    Servicos().Terminal.CopiaPainelKiv(painel);
    EXPECT_EQ(t->reMensagens->toPlainText(), QStringLiteral("<Ana> bom dia\n<Bia> olá"));
}

VEK_NOS_DOIS_MOTORES(ScreenPopPbxsim);

TEST(ScreenPop, PosicaoAcimaDoCantoInferiorDireito)
{
    struct Caso {
        QRect area;
        QSize tamanho;
        QPoint esperado;
    };
    const Caso casos[] = {
        {{0, 0, 1024, 768}, {353, 68}, {671, 673}},        // bottom 27 above the screen's, right edge at its edge
        {{0, 28, 1280, 996}, {400, 90}, {880, 907}},       // a panel at the top
        {{1920, 0, 1280, 1024}, {353, 68}, {2847, 929}},   // the second of two screens
    };
    for (const Caso& c : casos) {
        const QPoint p = PosicaoScreenPop(c.area, c.tamanho);
        EXPECT_EQ(p, c.esperado);
        EXPECT_EQ(p.x() + c.tamanho.width(), c.area.x() + c.area.width());
        EXPECT_EQ(p.y() + c.tamanho.height() + 27, c.area.y() + c.area.height());
    }
}

TEST(ScreenPop, TelaInicialSoExisteEntreMostraEFecha)
{
    AtualizaTelaInicial(50, QStringLiteral("Atualizando icones..."));
    EXPECT_FALSE(JanelaInicial());
    MostraTelaInicial();
    ASSERT_TRUE(JanelaInicial());
    EXPECT_EQ(JanelaInicial()->windowTitle(), QStringLiteral("Aguarde..."));
    EXPECT_EQ(JanelaInicial()->psbIniciar->value(), 0);
    AtualizaTelaInicial(50, QStringLiteral("Atualizando icones..."));
    EXPECT_EQ(JanelaInicial()->psbIniciar->value(), 50);
    EXPECT_EQ(JanelaInicial()->lbIniciar->text(), QStringLiteral("Atualizando icones..."));
    FechaTelaInicial();
    EXPECT_FALSE(JanelaInicial());
}

} // namespace
