#include "TerminalPbxsim.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "programming/ListaProgs.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/ui/FrmDifusao.h"
#include "terminal/voz/Difusao.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The broadcast on the real link to the simulated PBX (4 trunks, 32
// extensions, a door phone on extension 20), firmware 5.15 unless a test says.
class Difusao : public TerminalPbxsim {
protected:
    void SetUp() override
    {
        TerminalPbxsim::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The link tells of the connection a second after it is up; the
        // tests below count the boxes they cause, so that notice comes first.
        const auto conectado = [this] {
            const QStringList t = mensagens->texts();
            return std::any_of(t.cbegin(), t.cend(),
                               [](const QString& m) { return m.startsWith(QStringLiteral("VEK Conectado ao PABX")); });
        };
        ESPERA_QUE(conectado(), 10000);
        mensagens->clear();
        AtualizaTabelaDifusao();
        // The PBX's broadcast reports reach the log, as in the program.
        GanchosEspelho().RegistraDifusao = [](quint8 estado, const QList<quint16>& alcancados) {
            RegistraDifusaoPabx(estado, alcancados);
        };
        PabxVivo().fsVersaoSoftware = QStringLiteral("V5.15");
        usuarios = std::make_unique<UsuariosScope>();
        UsuarioAtual = nullptr;
    }
    void TearDown() override
    {
        UsuarioAtual = nullptr;
        usuarios.reset();
        GanchosEspelho().RegistraDifusao = {};
        TerminalPbxsim::TearDown();
    }

    struct Linha {
        int ramal;
        bool finalizada;
        bool operator==(const Linha&) const = default;
    };
    static QList<Linha> linhas()
    {
        QList<Linha> l;
        TXQuery q(QStringLiteral("SELECT RAMAL, FINALIZADA FROM DIFUSAO ORDER BY RAMAL"));
        for (q.open(); !q.eof(); q.next())
            l.append({q.field(0).asInteger(), q.field(1).asBoolean()});
        return l;
    }
    // The programming packets the PBX got since n, as opcode + packet. A
    // packet whose answer came later than the link's timeout (a busy
    // machine) is sent again: a repeat counts once.
    QList<QByteArray> programacoesDesde(qsizetype n) const
    {
        QList<QByteArray> r;
        for (const QByteArray& p : pbx->Sim().Programacoes.mid(n))
            if (r.isEmpty() || r.last() != p)
                r.append(p);
        return r;
    }
    // Every packet sent was answered: nothing more will reach the PBX.
    static bool linkOcioso()
    {
        const TComunicacao* c = ComunicacaoPabx();
        return c && c->BufferFila(0) == nullptr;
    }
    static QByteArray esperado(const QString& texto, quint8 codigo, quint16 ramal)
    {
        return QByteArray(1, char(0x92)) + MontaProgramacao(texto, codigo, ramal);
    }
    void entraSemDireitoDeAlterar()
    {
        auto u = std::make_unique<TUsuario>();
        u->Codigo = 7;
        u->Login = QStringLiteral("op");
        u->Nome = QStringLiteral("Operadora");
        u->Tipo = 1;
        u->Categoria = 1;   // an administrator exists: the refusal names the right
        u->Permissoes = {};
        u->Permissoes[DireitoProgramacao][AcaoAbrir] = 1;
        UsuarioAtual = ListaUsuarios->AdicionaUsuario(std::move(u));
    }

    std::unique_ptr<UsuariosScope> usuarios;
};

// One row per extension and broadcast; a new broadcast drops the finished
// one, never the rows of one that did not end.
TEST_P(Difusao, LogDosRamaisAlcancados)
{
    RegistraDifusaoPabx(1, {3, 5});
    RegistraDifusaoPabx(1, {3, 7});   // 3 again: no second row
    RegistraDifusaoPabx(2, {});
    EXPECT_EQ(linhas(), (QList<Linha>{{3, false}, {5, false}, {7, false}}));
    // A running broadcast never reported ended: its rows stay, logged once.
    RegistraDifusaoPabx(1, {5, 9});
    EXPECT_EQ(linhas(), (QList<Linha>{{3, false}, {5, false}, {7, false}, {9, false}}));
    RegistraDifusaoPabx(0, {});
    EXPECT_EQ(linhas(), (QList<Linha>{{3, true}, {5, true}, {7, true}, {9, true}}));
    RegistraDifusaoPabx(1, {5});
    EXPECT_EQ(linhas(), (QList<Linha>{{5, false}}));
    const QList<TRamalDifusao> log = LeRamaisDifusao();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].Data, QStringLiteral("11/12/2024"));
    EXPECT_EQ(log[0].Hora, QStringLiteral("10:00:00"));
}

// The link tested is the one that carries the commands; both refusals show.
TEST(RecusasDifusao, LinkEFirmware)
{
    const QString link = QStringLiteral("Vek deve estar conectador para efetuar essa operação.");
    const QString versao = QStringLiteral("Função disponível somente para versão 3.00 ou superior.");
    const struct {
        bool ativo;
        const char* firmware;
        QStringList recusas;
    } casos[] = {
        {true, "V3.00", {}},
        {true, "V5.15", {}},
        {true, "V2.90", {versao}},
        {false, "V3.00", {link}},
        {false, "V2.90", {link, versao}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RecusasDifusao(c.ativo, QString::fromLatin1(c.firmware)), c.recusas) << c.firmware << c.ativo;
}

// ">>" programs the flag at once (code 66, then the end code 254), outside
// the queue of pending changes; "Iniciar" and "Parar" go as terminal commands.
TEST_P(Difusao, JanelaProgramaRamalEIniciaNoPabx)
{
    TfrmDifusao j;
    j.show();
    // Nobody receives yet: "<<" is off over one empty row.
    EXPECT_FALSE(j.btnRemoverRamal->isEnabled());
    EXPECT_EQ(j.stgRamaisRecebendo->rowCount(), 1);
    EXPECT_EQ(j.stgRamaisDisponiveis->rowCount(), 32);
    const qsizetype fila = ListaProgramacoes.Count();

    const qsizetype antes = pbx->Sim().Programacoes.size();
    j.AdicionaRamalDifusao(10);
    ESPERA_QUE(programacoesDesde(antes).size() == 2 && linkOcioso(), 10000);
    const QList<QByteArray> p = programacoesDesde(antes);
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].startsWith(esperado(RamalFixo(10) + QStringLiteral("61"), 66, 10))) << p[0].toHex().toStdString();
    EXPECT_TRUE(p[1].startsWith(esperado(QStringLiteral("FF"), 254, 0xFFFF))) << p[1].toHex().toStdString();
    EXPECT_EQ(ListaProgramacoes.Count(), fila);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[10].foRecebeDifusao, 1);
    EXPECT_EQ(j.stgRamaisRecebendo->rowCount(), 1);
    EXPECT_EQ(j.stgRamaisRecebendo->item(0, 0)->text(), RamalFlexivel(10));
    EXPECT_TRUE(j.btnRemoverRamal->isEnabled());
    EXPECT_EQ(j.stgRamaisDisponiveis->rowCount(), 31);

    // The status line shows what the PBX reports, not what was asked.
    pbx->Sim().RamaisDifusao = {10};
    EXPECT_EQ(j.lbPorcentagem->text(), QStringLiteral("Difusão Finalizada"));
    j.IniciarPararDifusao(true);
    ESPERA_IGUAL(pbx->Sim().ComandosTerminal.size(), 1, 10000);
    EXPECT_EQ(pbx->Sim().ComandosTerminal[0], (TComandoTerminalPabx{Qor->RamalProprio, AcaoDifusao, QStringLiteral("1")}));
    ESPERA_IGUAL(j.lbPorcentagem->text(), QStringLiteral("Difusão 1 de 1(100%)"), 10000);
    ESPERA_IGUAL(linhas(), (QList<Linha>{{10, false}}), 10000);
    j.IniciarPararDifusao(false);
    ESPERA_IGUAL(pbx->Sim().ComandosTerminal.size(), 2, 10000);
    EXPECT_EQ(pbx->Sim().ComandosTerminal[1], (TComandoTerminalPabx{Qor->RamalProprio, AcaoDifusao, QStringLiteral("0")}));
    ESPERA_IGUAL(j.lbPorcentagem->text(), QStringLiteral("Difusão Finalizada"), 10000);
    ESPERA_IGUAL(linhas(), (QList<Linha>{{10, true}}), 10000);

    const qsizetype depois = pbx->Sim().Programacoes.size();
    j.RemoveRamalDifusao(0);
    ESPERA_QUE(programacoesDesde(depois).size() == 2 && linkOcioso(), 10000);
    EXPECT_TRUE(programacoesDesde(depois)[0].startsWith(esperado(RamalFixo(10) + QStringLiteral("60"), 66, 10)));
    EXPECT_EQ(ProgramacoesEdicao.Ramais[10].foRecebeDifusao, 0);
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->texts().join('|').toStdString();
}

// The window opens on the receiving list alone, whoever receives: the
// extensions to choose from come with "<< Mais", which widens it, and go with
// "Menos >>". It has no button or line beyond those.
TEST_P(Difusao, AbreSoComOsRamaisQueRecebem)
{
    for (const bool alguemRecebe : {false, true}) {
        SCOPED_TRACE(alguemRecebe);
        ProgramacoesEdicao.Ramais[10].foRecebeDifusao = alguemRecebe ? 1 : 0;
        TfrmDifusao j;
        j.show();
        EXPECT_FALSE(j.pnlDisponiveis->isVisible());
        EXPECT_TRUE(j.btnMostraPainel->isVisible());
        EXPECT_EQ(j.stgRamaisRecebendo->item(0, 0) ? j.stgRamaisRecebendo->item(0, 0)->text() : QString(),
                  alguemRecebe ? RamalFlexivel(10) : QString());
        QStringList botoes;
        for (const QPushButton* b : j.findChildren<QPushButton*>())
            botoes.append(b->text());
        botoes.sort();
        EXPECT_EQ(botoes, QStringList({"<<", "<< Mais", ">>", "Iniciar", "Menos >>", "Parar"}));
        QStringList textos;
        for (const QLabel* l : j.findChildren<QLabel*>())
            if (l->isVisibleTo(&j) && l != j.lbPorcentagem)
                textos.append(l->text());
        textos.sort();
        EXPECT_EQ(textos, QStringList({"Difusão atual:", "Ramais/Aptos com difusão programada:",
                                       "Ramais/Aptos que já receberam difusão:"}));

        const int largura = j.width();
        j.btnMostraPainel->click();
        EXPECT_TRUE(j.pnlDisponiveis->isVisible());
        EXPECT_FALSE(j.btnMostraPainel->isVisible());
        EXPECT_GT(j.width(), largura);
        j.btnEscondePainel->click();
        EXPECT_FALSE(j.pnlDisponiveis->isVisible());
        EXPECT_EQ(j.width(), largura);
    }
    ProgramacoesEdicao.Ramais[10].foRecebeDifusao = 0;
}

// Refusals send nothing: a door phone, an old firmware, a user who may open
// the window but not change the programming adding an extension (it programs
// the PBX); starting and stopping ask no right.
TEST_P(Difusao, RecusasNaoEnviamNada)
{
    TfrmDifusao j;
    j.show();
    const qsizetype antes = pbx->Sim().Programacoes.size();
    j.AdicionaRamalDifusao(20);
    EXPECT_EQ(mensagens->last(), QStringLiteral("Porteiros Eletrônicos nao podem receber difusão de mensagens."));

    PabxVivo().fsVersaoSoftware = QStringLiteral("V2.90");
    mensagens->clear();
    j.AdicionaRamalDifusao(10);
    j.IniciarPararDifusao(true);
    EXPECT_EQ(mensagens->texts(), QStringList(2, QStringLiteral("Função disponível somente para versão 3.00 ou superior.")));

    PabxVivo().fsVersaoSoftware = QStringLiteral("V5.15");
    entraSemDireitoDeAlterar();
    mensagens->clear();
    j.AdicionaRamalDifusao(10);
    ASSERT_EQ(mensagens->texts().size(), 1);
    EXPECT_TRUE(mensagens->texts()[0].endsWith(MsgAcaoNegada));
    j.IniciarPararDifusao(true);
    EXPECT_EQ(mensagens->texts().size(), 1) << mensagens->texts().join(QStringLiteral(" / ")).toStdString();
    ESPERA_IGUAL(pbx->Sim().ComandosTerminal.size(), 1, 10000);

    // Anything sent would be in by the time a connection answer comes back.
    ASSERT_TRUE(SolicitaConexao());
    const qsizetype recebidos = pbx->Sim().Recebidos.size();
    ESPERA_QUE(pbx->Sim().Recebidos.size() > recebidos, 5000);
    EXPECT_EQ(pbx->Sim().Programacoes.size(), antes);
    EXPECT_EQ(pbx->Sim().ComandosTerminal.size(), 1);
    for (int r = 0; r < 32; ++r)
        EXPECT_EQ(ProgramacoesEdicao.Ramais[size_t(r)].foRecebeDifusao, 0) << r;
}

// Closing the window makes only the receive flags live: other edits of the
// programming editor wait for its "OK".
TEST_P(Difusao, FecharSoAplicaAsFlagsDeDifusao)
{
    ProgramacoesEdicao.Ramais[12].fsNomeUsuario = QStringLiteral("Editado");
    {
        TfrmDifusao j;
        j.show();
        j.AdicionaRamalDifusao(12);
        ESPERA_IGUAL(ProgramacoesEdicao.Ramais[12].foRecebeDifusao, 1, 5000);
        EXPECT_EQ(PabxVivo().Programacoes.Ramais[12].foRecebeDifusao, 0);
        j.reject();
    }
    EXPECT_EQ(PabxVivo().Programacoes.Ramais[12].foRecebeDifusao, 1);
    EXPECT_EQ(PabxVivo().Programacoes.Ramais[12].fsNomeUsuario.texto(), QString());
}

// The status line by the broadcast's state.
TEST(StatusDifusao, TextoECorPorEstado)
{
    EXPECT_EQ(StatusDifusao(0, 10, 4)->Texto, QStringLiteral("Difusão Finalizada"));
    EXPECT_EQ(StatusDifusao(0, 10, 4)->Cor, TStatusDifusao::Azul);
    EXPECT_EQ(StatusDifusao(1, 8, 2)->Texto, QStringLiteral("Difusão 2 de 8(25%)"));
    EXPECT_EQ(StatusDifusao(1, 8, 2)->Cor, TStatusDifusao::Verde);
    EXPECT_EQ(StatusDifusao(2, 0, 0)->Texto, QStringLiteral("Difusão Pausada (0%)"));
    EXPECT_EQ(StatusDifusao(2, 0, 0)->Cor, TStatusDifusao::Vermelho);
    EXPECT_FALSE(StatusDifusao(3, 8, 2).has_value());
}

VEK_NOS_DOIS_MOTORES(Difusao);

} // namespace
