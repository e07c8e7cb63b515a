// The programming screen's ENVIAR end to end: the web list goes out over
// Vek's real link to the simulated PBX, which applies the packets.
#include "FixtureLink.h"

#include "core/link/RespostaConexao.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/ListaProgs.h"
#include "programming/NumeracaoPabx.h"
#include "programming/ProgramacaoNaComunicacao.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "tools/pbxsim/modelo/LigaSimulador.h"
#include "core/db/ValidaCampo.h"
#include "web/ListagemWeb.h"
#include "web/TelaProgramacoesWeb.h"

#include <QUrl>
#include <memory>

namespace {

// Fixture that sends the web programming screen's ENVIAR over Vek's link to a simulated PBX. The
// live record and the simulated PBX start from the same programming, so any difference after a
// send comes from the packets that went out.
class ProgramacoesWebSimulador : public FixtureLink {
protected:
    void SetUp() override
    {
        FixtureLink::SetUp();
        UsaPty();
        Sim().Identidade = {0x23, 4, 8, 100, 1, true};
        pbx = std::make_unique<TProgramacaoSimulada>(0x23, QStringLiteral("V4.08"));
        // Connects the simulated programming store to the simulator, so the packets it receives
        // change pbx->Pabx.
        LigaProgramacaoSimulada(Sim(), *pbx);
        IniciaProgramacao(PabxVivo(), 0x23);
        PabxVivo().Programacoes.fbNumTroncos = 4;
        // Both sides get four trunks, so trunk-dependent builders agree on both ends.
        pbx->Pabx.Programacoes.fbNumTroncos = 4;
        // Door phone 0 on extension index 2.
        PabxVivo().Programacoes.Porteiros[0].fwRamal = 2;
        pbx->Pabx.Programacoes.Porteiros[0].fwRamal = 2;
        // The working copy starts equal to the live record, so only the posted fields make the
        // packets differ.
        ProgramacoesEdicao = PabxVivo().Programacoes;
        ListaProgramacoes.LimpaLista();
        ListaProgramacoesWeb.LimpaLista();
        RegistraProgramacao(Form());
        DefineConversorRamal(RamalFisicoOuNada);
        usuarios.emplace();
        auto u = std::make_unique<TUsuario>();
        u->Codigo = 1;
        u->Login = QStringLiteral("admin");
        // A user who logs on, so that nobody at the desktop has no rights.
        u->Tipo = 1;
        u->Categoria = 1;
        ListaUsuarios->AdicionaUsuario(std::move(u));
        admin = *ListaUsuarios->LocalizaCodigo(1);
        // The requests below carry &admin as their user, and the queue's rights come from the same
        // user.
        DefinePermissoes(&admin);
        modelos.Define(QStringLiteral("//#SCRIPT"), TModelosWeb::ErroPadrao);
        // Waits until the simulator has counted one packet of code 0xAD and the outgoing queue has
        // drained, so each test starts with an idle link.
        Conecta();
        ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
        ESPERA_QUE(Form().ComunicacaoPabx().Fila.empty(), 5000);
        // Copies Instalado from the last connection into the live terminal state.
        PabxVivo().EstadoTerminal.Instalado = UltimaConexao().Instalado;
    }
    void TearDown() override
    {
        // Empties the web list before the users scope goes away.
        ListaProgramacoesWeb.LimpaLista();
        usuarios.reset();
        FixtureLink::TearDown();
    }

    // One ENVIAR of a tab, answered as the browser gets it.
    QString envia(const QString& guia, const QList<QPair<QString, QString>>& campos)
    {
        // Built as the browser builds it, with percent-encoded values. There is no TELA or CSRF,
        // because the screen is called directly rather than through the dispatch.
        QByteArray corpo = "GUIA=" + guia.toUtf8() + "&ACAO=ENVIAR";
        for (const auto& [nome, valor] : campos)
            corpo += "&" + nome.toUtf8() + "=" + QUrl::toPercentEncoding(valor);
        TRequisicaoWeb r;
        r.Itens = TItensWeb::Le(corpo);
        r.Usuario = &admin;
        r.Modelos = &modelos;
        // Uses the program's own environment, so the send goes over the real link to the
        // simulator.
        ProcessaProgramacoesWeb(r, AmbienteProgramacoesPrograma());
        return r.Resposta;
    }
    // The sending of the web list finished, the end marker included.
    void esperaEnvio()
    {
        // Waits up to 60 s for EstadoWeb 3, which these tests take as finished. After that, the
        // web list must be empty and the simulator must have seen the end marker.
        ESPERA_IGUAL(EnvioProgramacoesWeb()->EstadoWeb, quint8(3), 60000);
        EXPECT_TRUE(ListaProgramacoesWeb.isEmpty());
        EXPECT_TRUE(pbx->FimProgramacoes);
        // Every packet the simulator ignored fails the test with its hex. The list and the flag
        // are reset so that a second send in the same test starts clean.
        for (const QByteArray& i : pbx->PacotesIgnorados)
            ADD_FAILURE() << "ignorado: " << i.toHex().toStdString();
        pbx->PacotesIgnorados.clear();
        pbx->FimProgramacoes = false;
    }

    std::optional<UsuariosScope> usuarios;
    TUsuario admin;
    TModelosWeb modelos;
    std::unique_ptr<TProgramacaoSimulada> pbx;
};

TEST_F(ProgramacoesWebSimulador, GeraisChegamAoPabx)
{
    const QString p = envia(QStringLiteral("GERAIS"),
                            {{"eSenha", "1234"},
                             {"eProgramador", RamalFlexivel(ProgramacoesEdicao.fwProgramador)},
                             {"cmbMusica", "Externa"},
                             {"eTempoExterna", "60"},
                             {"leEnlaces", "4"},
                             {"leFlashExterno", "300"},
                             {"cmbTipoAtendedor", "Geral"},
                             {"eAtendedor", "Nenhum"},
                             {"eTempoLoop", "750"},
                             {"eTempoInterface", "900"},
                             {"meNotInicial", "22:15"},
                             {"meNotFinal", "06:40"},
                             {"ckbEfetuadas", "1"}});
    // Stops the test when the send is refused, so it does not sit out the 60 s wait.
    ASSERT_TRUE(p.contains("Operação Concluída!")) << p.toStdString();
    esperaEnvio();
    const TRProgramacoes& noPabx = pbx->Pabx.Programacoes;
    EXPECT_EQ(noPabx.fwTempoLoop, 750);
    EXPECT_EQ(noPabx.fwTempoInterface, 900);
    EXPECT_EQ(noPabx.fwSenha, 1234);
    // meNotInicial "22:15" gives hour 22, and meNotFinal "06:40" gives minute 40.
    EXPECT_EQ(noPabx.fbHoraInicial, 22);
    EXPECT_EQ(noPabx.fbMinFinal, 40);
    // The live record takes the sent value as well.
    EXPECT_EQ(PabxVivo().Programacoes.fwTempoLoop, 750);
}

TEST_F(ProgramacoesWebSimulador, RamalPorteiroETabelasChegamAoPabx)
{
    const quint16 r = 3;
    const QString numero = RamalFlexivel(r);
    QString p = envia(QStringLiteral("RAMAIS"), {{"RAMAL_ATUAL", QString::number(r)},
                                                 {"cmbTipoCatRamal", "Geral"},
                                                 {"cmbCategoriaRamal", "Ligações DDD"},
                                                 {"eSubRotas", "01,"},
                                                 {"cmbHotLine", "Nenhum"},
                                                 {"eRamalFlexivel", numero},
                                                 {"eTempoFlash", "250"}});
    ASSERT_TRUE(p.contains("Operação Concluída!")) << p.toStdString();
    esperaEnvio();
    // "Ligações DDD" reaches the PBX as fbDdd 1.
    EXPECT_EQ(pbx->Pabx.Programacoes.Ramais[r].fwTempoFlash, 250);
    EXPECT_EQ(pbx->Pabx.Programacoes.Ramais[r].fbDdd, 1);

    // PAGINA_PORT 0 addresses door phone 0, and PAGINA_RML addresses extension 3.
    p = envia(QStringLiteral("PORT_RAMAIS"), {{"PAGINA_PORT", "0"},
                                             {"PAGINA_RML", QString::number(r)},
                                             {"leBloco", "02"},
                                             {"leTempoFech1", "1500"},
                                             {"leTempoFech2", "900"},
                                             {"cmbDesvio", "Desativado"},
                                             {"cmbDespertador", "Todos os dias"},
                                             {"meDespertador", "07:30"},
                                             {"ckbNoturno", "1"},
                                             {"lbeSenha", "4321"}});
    ASSERT_TRUE(p.contains("Operação Concluída!")) << p.toStdString();
    esperaEnvio();
    EXPECT_EQ(pbx->Pabx.Programacoes.Ramais[r].fwSenha, 4321);
    EXPECT_EQ(pbx->Pabx.Programacoes.Ramais[r].fbNoturno, 1);
    // The alarm "07:30" arrives as hour 7.
    EXPECT_EQ(pbx->Pabx.Programacoes.Ramais[r].fbHora, 7);
    EXPECT_EQ(pbx->Pabx.Programacoes.Porteiros[0].fwTempoFech1, 1500);
    EXPECT_EQ(pbx->Pabx.Programacoes.Porteiros[0].fbBloco, 2);

    // Five rows per page, with every table on page 0.
    p = envia(QStringLiteral("TABELAS"), {{"NUM_LINHAS", "5"},
                                         {"PAGINA_OP", "0"},
                                         {"PAGINA_ESP", "0"},
                                         {"PAGINA_PREF", "0"},
                                         {"PAGINA_SENHA", "0"},
                                         {"ePrefixosBloqueados0", "0900"},
                                         {"eOperadorasBloqueadas0", "21"}});
    ASSERT_TRUE(p.contains("Operação Concluída!")) << p.toStdString();
    esperaEnvio();
    EXPECT_EQ(pbx->Pabx.Programacoes.fsPrefixos[0].texto(), "0900");
    // The carrier typed as "21" arrives as the byte 0x21.
    EXPECT_EQ(pbx->Pabx.Programacoes.fbOperadoraBloqueada[0], 0x21);
}

} // namespace
