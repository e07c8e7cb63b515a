/*
 * Tests the screen pop in two layers. DecideScreenPop is checked as a table: from the call state,
 * a modal window, another window in front and the Vek settings, it answers whether the pop is
 * blocked, whether the window is restored and which action runs. AcaoDoCodigo and TextoChamador
 * are checked as plain mappings. MostraScreenPop and MostraContatoAcesso then run against
 * Servicos() lambdas that read the fixture's fields and append what they do to a list, so each
 * test checks the calls, their order and the question asked through msgs.
 */
#include "AmbienteApp.h"

#include "core/app/ScreenPop.h"

namespace {

// One row of the table: estado and subEstado go into the call state, while bloqueado and acao are
// the expected outcome, and acao is checked only when the row is not blocked.
struct CasoDecisao {
    const char* nome;
    bool modal;
    bool naoSobrepor;
    bool outraJanela;
    quint8 estado;
    quint8 subEstado;
    bool bloqueado;
    AcaoScreenPop acao;
};

class DecisaoScreenPop : public AmbienteApp, public ::testing::WithParamInterface<CasoDecisao> {};

TEST_P(DecisaoScreenPop, Tabela)
{
    const CasoDecisao& c = GetParam();
    TVek& v = **vek;
    // Every row shares these settings and picks one of them through its call state, so the rows
    // named externa expect PopUp, gancho expects Agenda and interna expects TecladoVirtual.
    v.NaoSobrepor = c.naoSobrepor;
    v.MostrarNaExterna = 0;      // Pop-up
    v.MostrarNoGancho = 0x80 | 4;  // Agenda (only the low seven bits count)
    v.MostrarNaInterna = 5;      // Teclado
    v.AtivarVEK = 1;
    // In every row Restaura is the opposite of Bloqueado.
    const TDecisaoScreenPop d = DecideScreenPop({c.estado, c.subEstado, 3}, c.modal, c.outraJanela);
    EXPECT_EQ(d.Bloqueado, c.bloqueado);
    EXPECT_EQ(d.Restaura, !c.bloqueado);
    if (!c.bloqueado) {
        EXPECT_EQ(d.Acao, c.acao);
    }
}

using S = AcaoScreenPop;
// A modal window blocks; another window in front blocks only with NaoSobrepor on, and without it
// the pop-up still shows. The last argument names each instance by its nome, so nomes must stay
// unique and be valid test names.
INSTANTIATE_TEST_SUITE_P(
    Casos, DecisaoScreenPop,
    ::testing::Values(CasoDecisao{"modal", true, false, false, 9, 0, true, S::Nenhuma},
                      CasoDecisao{"naoSobreporOutraJanela", false, true, true, 9, 0, true, S::Nenhuma},
                      CasoDecisao{"outraJanelaSemNaoSobrepor", false, false, true, 9, 0, false, S::PopUp},
                      CasoDecisao{"externa0", false, false, false, 22, 0, false, S::PopUp},
                      CasoDecisao{"externa252", false, false, false, 3, 252, false, S::PopUp},
                      CasoDecisao{"gancho", false, false, false, 3, 7, false, S::Agenda},
                      CasoDecisao{"interna", false, false, false, 9, 7, false, S::TecladoVirtual}),
    [](const auto& i) { return std::string(i.param.nome); });

// Codes 6 and 255 both give Nenhuma; an empty number gives the unknown-number phrase.
TEST(CodigoScreenPop, CodigosSeisEOutrosNaoFazemNada)
{
    EXPECT_EQ(AcaoDoCodigo(1), AcaoScreenPop::Terminal);
    EXPECT_EQ(AcaoDoCodigo(0x82), AcaoScreenPop::Contato);
    EXPECT_EQ(AcaoDoCodigo(6), AcaoScreenPop::Nenhuma);
    EXPECT_EQ(AcaoDoCodigo(255), AcaoScreenPop::Nenhuma);
    EXPECT_EQ(TextoChamador(QString()), QStringLiteral("de um número desconhecido"));
    EXPECT_EQ(TextoChamador(QStringLiteral("3322")), QStringLiteral("do número 3322"));
}

// The screen pop run against recorded terminal and contact services.
class ExecucaoScreenPop : public AmbienteApp {
protected:
    // Each service reads chamada, numero or contato when it is called, so a test sets these before
    // calling MostraScreenPop; the services that act append to feito. With AtivarVEK left at 0 no
    // Restaura is recorded.
    void SetUp() override
    {
        AmbienteApp::SetUp();
        TServicos& s = Servicos();
        s.Terminal.EstadoChamada = [this] { return chamada; };
        s.Terminal.PegaNumeroExterno = [this] { return numero; };
        s.Terminal.LocalizaContatoTerminal = [this] { return contato; };
        s.Terminal.MostraContatoTerminal = [this] {
            feito << "MostraContatoTerminal";
            return contato.has_value();
        };
        s.Terminal.CadastraNumeroTerminal = [this] { feito << "Cadastra"; };
        // Records the contact and the flag; arg prints the bool as 0 or 1.
        s.Registros.MostraContato = [this](int c, bool a) { feito << QStringLiteral("Contato %1 %2").arg(c).arg(a); };
        s.Registros.MostraAgenda = [this] { feito << "Agenda"; };
        ambiente.RestauraJanela = [this] { feito << "Restaura"; };
        (*vek)->AtivarVEK = 0;
    }
    TEstadoChamadaTerminal chamada{9, 0, 2};
    QString numero = QStringLiteral("1132324455");
    std::optional<int> contato;
    QStringList feito;
    TAmbienteScreenPop ambiente;
};

TEST_F(ExecucaoScreenPop, UltimoAtendimentoDeLigacaoInternaSemContatoNaoPergunta)
{
    (*vek)->MostrarNaInterna = 3;
    chamada = {9, 7, 20};
    MostraScreenPop(ambiente);
    EXPECT_TRUE(msgs->texts().isEmpty());
    EXPECT_TRUE(feito.isEmpty());
}

// Answering No still shows contact -2 with flag 0; once the lookup finds 42, it is shown with flag
// 1.
TEST_F(ExecucaoScreenPop, UltimoAtendimentoDeTroncoSemContatoPerguntaNovoContato)
{
    (*vek)->MostrarNaExterna = 3;
    msgs->answer(MsgButton::No);
    MostraScreenPop(ambiente);
    EXPECT_EQ(msgs->last(), PerguntaNovoContato(QStringLiteral("do número 1132324455")));
    EXPECT_EQ(feito, QStringList({"Contato -2 0"}));
    contato = 42;
    feito.clear();
    MostraScreenPop(ambiente);
    EXPECT_EQ(feito, QStringList({"Contato 42 1"}));
}

// With AtivarVEK on, Restaura comes first. MostraContatoTerminal returns false because no contact
// is set, and the Yes answer then leads to Cadastra.
TEST_F(ExecucaoScreenPop, ContatoDaAgendaSemContatoSimCadastra)
{
    (*vek)->MostrarNaExterna = 2;
    (*vek)->AtivarVEK = 1;
    numero.clear();
    msgs->answer(MsgButton::Yes);
    MostraScreenPop(ambiente);
    EXPECT_EQ(feito, QStringList({"Restaura", "MostraContatoTerminal", "Cadastra"}));
    EXPECT_TRUE(msgs->last().contains(QStringLiteral("de um número desconhecido")));
}

// A modal window stops everything, Restaura included, even with AtivarVEK on.
TEST_F(ExecucaoScreenPop, JanelaModalNadaAcontece)
{
    (*vek)->MostrarNaExterna = 4;
    (*vek)->AtivarVEK = 1;
    ambiente.JanelaModal = [] { return true; };
    MostraScreenPop(ambiente);
    EXPECT_TRUE(feito.isEmpty());
}

// Option 6 records nothing, matching AcaoDoCodigo(6) giving Nenhuma. With option 2, the found text
// shows contact 7 with flag 0 and the unknown text adds nothing.
TEST_F(ExecucaoScreenPop, AcessoMostraOContatoQuandoAOpcaoPede)
{
    Servicos().Registros.LocalizaContatoAcesso = [](const QString& t) -> std::optional<int> {
        return t == QStringLiteral("ABC1234") ? std::optional<int>(7) : std::nullopt;
    };
    (*vek)->MostrarNoAcesso = 6;
    MostraContatoAcesso(ambiente, QStringLiteral("ABC1234"));
    EXPECT_TRUE(feito.isEmpty());
    (*vek)->MostrarNoAcesso = 2;
    MostraContatoAcesso(ambiente, QStringLiteral("ABC1234"));
    MostraContatoAcesso(ambiente, QStringLiteral("XYZ"));
    EXPECT_EQ(feito, QStringList({"Contato 7 0"}));
}

} // namespace
