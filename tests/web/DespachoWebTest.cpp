#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/users/Senha.h"
#include "Espera.h"
#include "NumeracaoWeb.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "web/DespachoWeb.h"
#include "web/ServidorWeb.h"
#include "web/TelasWeb.h"
#include "web/VerificadorSenhasWeb.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

namespace {

const QString Ok = QStringLiteral("\r\n//#SCRIPT\r\n");

class DespachoWebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "s3nh@'x" as typed in the users window, which drops the "@".
        static const QString hash = CriptografaSenha(QStringLiteral("s3nh'x"));
        PreparaNumeracaoWeb();
        modelos.Define(QStringLiteral("//#SCRIPT"), TModelosWeb::ErroPadrao);
        UsuarioAtual = nullptr;
        for (int categoria = 0; categoria <= 5; ++categoria) {
            auto u = std::make_unique<TUsuario>();
            u->Codigo = 10 + categoria;
            u->Login = QStringLiteral("cat%1").arg(categoria);
            u->Nome = QStringLiteral("Usuário \"</script>%1").arg(categoria);
            u->SenhaCry = hash;
            u->Categoria = quint8(categoria);
            u->Tipo = 1;
            u->Ramal = 10;
            ListaUsuarios->AdicionaUsuario(std::move(u));
        }
    }

    TSaidaWeb posta(const QByteArray& corpo, const QByteArray& token = {}, const QString& endereco = "10.0.0.1")
    {
        return despacho.Processa({corpo, token, endereco});
    }
    // A session of the user as a login leaves it (the password check is
    // slow on purpose: only the login tests pay for it), and its form token.
    QByteArray entra(const QString& login)
    {
        const QByteArray token = sessoes.Cria(*ListaUsuarios->LocalizaLogin(login));
        csrf = sessoes.Localiza(token)->Csrf;
        return token;
    }

    QTemporaryDir pasta;
    VekScope vek{pasta.filePath(QStringLiteral("Vek.ini"))};
    UsuariosScope usuarios;
    qint64 agora = 1000000;
    TSessoesWeb sessoes{[this] { return agora; }};
    TFreioLogin freio{[this] { return agora; }};
    TModelosWeb modelos;
    TDespachoWeb despacho{sessoes, freio, modelos};
    QByteArray csrf;
};

// The server's screens with their rights, each answering "SERVIDA" in front
// of the check's page.
void registraTelasDoServidor(TDespachoWeb& despacho)
{
    for (const TTelaWeb& t : TelasServidorWeb())
        despacho.Registra(t.Nome, t.Direitos, [](TRequisicaoWeb& r) { r.Resposta = "SERVIDA\r\n" + r.Resposta; });
}

TEST_F(DespachoWebTest, LoginCriaSessaoSemDevolverASenha)
{
    const TSaidaWeb s = posta("TELA=LOGIN&ACAO=LOGIN&eLogin=CAT1&eSenha=s3nh%40%27x");
    EXPECT_EQ(s.Pagina, "window.open(\"home.htm\",\"_top\");\r\n" + Ok);
    EXPECT_EQ(s.NovoToken.size(), 32);
    EXPECT_FALSE(s.Pagina.contains("s3nh"));
    EXPECT_EQ(sessoes.Quantas(), 1);

    const QString topo = posta("TELA=TOP&ACAO=SALVAR&LOGIN_CONTATO=cat0", s.NovoToken).Pagina;
    // The session names the user, not the posted login.
    EXPECT_EQ(topo, "top.fraTop.document.frmTop.COD_CONTATO.value = 11\r\ntop.fraTop.document.frmTop.CSRF.value = \""
                        + sessoes.Localiza(s.NovoToken)->Csrf + "\";\r\n" + Ok);
    // Without a session the top frame goes back to the login.
    EXPECT_EQ(posta("TELA=TOP&ACAO=SALVAR&LOGIN_CONTATO=cat1").Pagina,
              "window.open(\"index.htm\",\"_top\");\r\n" + Ok);
}

// The keys the desktop's windows drop from a password are dropped from the
// one a browser sends: whatever the desktop takes, the web takes.
TEST_F(DespachoWebTest, SenhaComSimbolosEntraComoNaJanela)
{
    struct Caso {
        const char* senha;   // as posted
        bool entra;
    };
    const Caso casos[] = {
        {"s3nh%40%27x", true},          // as typed: "s3nh@'x"
        {"s3nh%27x", true},             // as the window stored it
        {"%21s3nh%23%24%25%27x%7E", true},
        {"s3nh%27%27x", false},         // the apostrophe is no symbol
        {"s3nhx", false},
        {"%40%23%21", false},           // nothing left: no password
    };
    for (const Caso& c : casos) {
        const TSaidaWeb s = posta(QByteArray("TELA=LOGIN&ACAO=LOGIN&eLogin=cat1&eSenha=") + c.senha, {},
                                  QStringLiteral("10.0.1.%1").arg(&c - casos));
        EXPECT_EQ(!s.NovoToken.isEmpty(), c.entra) << c.senha;
        EXPECT_EQ(s.Pagina.contains("Usuário/Senha incorreta."), !c.entra) << c.senha;
    }
}

TEST_F(DespachoWebTest, LoginRecusado)
{
    for (const QByteArray& corpo : {QByteArray("TELA=LOGIN&ACAO=LOGIN&eLogin=cat1&eSenha=errada"),
                                   QByteArray("TELA=LOGIN&ACAO=LOGIN&eLogin=ninguem&eSenha=s3nh%40%27x"),
                                   QByteArray("TELA=LOGIN&ACAO=LOGIN&eLogin=cat1&eSenha=")}) {
        const TSaidaWeb s = posta(corpo, {}, QStringLiteral("10.0.0.%1").arg(corpo.size()));
        EXPECT_TRUE(s.NovoToken.isEmpty());
        EXPECT_TRUE(s.Pagina.contains("Erro ao efetuar login.<br><br>Erro: Usuário/Senha incorreta.")) << corpo.constData();
    }
    EXPECT_EQ(sessoes.Quantas(), 0);
}

TEST_F(DespachoWebTest, FalhasSeguidasFreiamOEnderecoQueEntrarNaoLimpa)
{
    const QByteArray errado = "TELA=LOGIN&ACAO=LOGIN&eLogin=cat1&eSenha=errada";
    for (int i = 0; i < TFreioLogin::FalhasLivres; ++i)
        EXPECT_TRUE(posta(errado).Pagina.contains("Usuário/Senha incorreta."));
    // Even the right password waits now, at this address only.
    const QByteArray certo = "TELA=LOGIN&ACAO=LOGIN&eLogin=cat1&eSenha=s3nh%40%27x";
    EXPECT_TRUE(posta(certo).Pagina.contains("Muitas tentativas sem sucesso. Tente de novo em 1 segundos."));
    EXPECT_FALSE(posta(certo, {}, "10.0.0.2").NovoToken.isEmpty());
    agora += TFreioLogin::EsperaInicial;
    EXPECT_TRUE(posta(errado).Pagina.contains("Usuário/Senha incorreta."));
    // Each further failure doubles the wait.
    EXPECT_TRUE(posta(certo).Pagina.contains("Tente de novo em 2 segundos."));
    agora += 2 * TFreioLogin::EsperaInicial;
    EXPECT_FALSE(posta(certo).NovoToken.isEmpty());
    // Logging on clears no address: its next failure waits twice as long again.
    agora += 4 * TFreioLogin::EsperaInicial;
    EXPECT_TRUE(posta(errado).Pagina.contains("Usuário/Senha incorreta."));
    EXPECT_TRUE(posta(certo).Pagina.contains("Tente de novo em 4 segundos."));
}

// A guesser who takes another address for every try meets the name's
// ceiling: past it the answer comes at once, with no password checked, also
// for the right password from a new place; from the desk where the user
// logged on before, the password is checked and she logs on.
TEST_F(DespachoWebTest, TetoDoNomeRespondeNaHoraEAUsuariaEntraDaSuaMesa)
{
    TVerificadorSenhasWeb verificador;
    QObject contexto;
    struct Resposta {
        bool naHora = false;   // before Processa returned: no check was queued
        std::optional<TSaidaWeb> saida;
    };
    const auto pede = [&](const QByteArray& senha, const QString& de) {
        auto r = std::make_shared<Resposta>();
        auto dentro = std::make_shared<bool>(true);
        despacho.Processa({"TELA=LOGIN&ACAO=LOGIN&eLogin=cat1&eSenha=" + senha, {}, de}, verificador, &contexto,
                          [r, dentro](TSaidaWeb s) {
                              r->naHora = *dentro;
                              r->saida = std::move(s);
                          });
        *dentro = false;
        EXPECT_TRUE(EsperaQue([&] { return r->saida.has_value(); }, 20000)) << de.toStdString();
        if (!r->saida)
            r->saida.emplace();
        return *r;
    };
    const QByteArray certa = "s3nh%40%27x";
    const QString mesa = QStringLiteral("10.0.5.1");
    ASSERT_FALSE(pede(certa, mesa).saida->NovoToken.isEmpty());
    for (int i = 1; i <= TFreioLogin::TetoLogin; ++i) {
        const Resposta r = pede("chute", QStringLiteral("10.1.0.%1").arg(i));
        EXPECT_FALSE(r.naHora) << i;
        EXPECT_TRUE(r.saida->Pagina.contains("Usuário/Senha incorreta.")) << i;
    }
    const QString espere = QStringLiteral("Muitas tentativas sem sucesso. Tente de novo em 128 segundos.");
    for (int i = 1; i <= 20; ++i) {
        const Resposta r = pede(i == 20 ? certa : QByteArray("chute"), QStringLiteral("10.2.0.%1").arg(i));
        EXPECT_TRUE(r.naHora) << i;
        EXPECT_TRUE(r.saida->Pagina.contains(espere) && r.saida->NovoToken.isEmpty()) << i;
    }
    EXPECT_EQ(verificador.Pendentes(), 0);
    const Resposta daMesa = pede(certa, mesa);
    EXPECT_FALSE(daMesa.naHora);
    EXPECT_FALSE(daMesa.saida->NovoToken.isEmpty()) << daMesa.saida->Pagina.toStdString();
}

TEST_F(DespachoWebTest, SemSessaoOuSemTokenDeFormularioNadaPassa)
{
    const QString encerrada = "Erro ao validar usuario.<br><br>Erro: Sessão encerrada. Realize o login novamente.";
    // The posted user code is no identity.
    EXPECT_TRUE(posta("TELA=CHAMADAS&ACAO=ATUALIZAR&COD_CONTATO=11").Pagina.contains(encerrada));
    EXPECT_TRUE(posta("TELA=QUALQUER", "0123456789abcdef0123456789abcdef").Pagina.contains(encerrada));
    const QByteArray token = entra("cat1");
    EXPECT_EQ(posta("TELA=NADA&CSRF=" + csrf, token).Pagina, Ok);
    EXPECT_TRUE(posta("TELA=NADA", token).Pagina.contains("Requisição recusada"));
    EXPECT_TRUE(posta("TELA=NADA&CSRF=" + QByteArray(32, 'a'), token).Pagina.contains("Requisição recusada"));
    // A removed user's session ends with it.
    UsuariosScope outra;
    EXPECT_TRUE(posta("TELA=NADA&CSRF=" + csrf, token).Pagina.contains(encerrada));
}

TEST_F(DespachoWebTest, SessaoVenceOciosaETerminaNoLogout)
{
    const QByteArray token = entra("cat1");
    agora += sessoes.OcioMaximo() - 1;
    EXPECT_EQ(posta("TELA=NADA&CSRF=" + csrf, token).Pagina, Ok);
    agora += sessoes.OcioMaximo() - 1;   // each use starts the idle time again
    EXPECT_EQ(posta("TELA=NADA&CSRF=" + csrf, token).Pagina, Ok);
    agora += sessoes.OcioMaximo() + 1;
    EXPECT_TRUE(posta("TELA=NADA&CSRF=" + csrf, token).Pagina.contains("Sessão encerrada"));

    // Logging out ends the session on the server, with the form token or
    // without it (the cookie clears in the browser either way).
    for (const QByteArray& corpo : {QByteArray("TELA=SAIR&CSRF="), QByteArray("TELA=SAIR")}) {
        const QByteArray outro = entra("cat1");
        EXPECT_EQ(posta("TELA=NADA&CSRF=" + csrf, outro).Pagina, Ok);
        const TSaidaWeb s = posta(corpo == "TELA=SAIR&CSRF=" ? corpo + csrf : corpo, outro);
        EXPECT_TRUE(s.ApagaCookie);
        EXPECT_EQ(s.Pagina, "window.open(\"index.htm\",\"_top\");\r\n" + Ok);
        EXPECT_TRUE(posta("TELA=NADA&CSRF=" + csrf, outro).Pagina.contains("Sessão encerrada")) << corpo.constData();
    }
    EXPECT_EQ(sessoes.Quantas(), 0);
}

TEST_F(DespachoWebTest, DireitosPorTelaParaCadaCategoria)
{
    struct Caso {
        const char* corpo;
        bool pode[6];   // categories 0 to 5
    } casos[] = {
        {"TELA=PROGRAMACOES&ACAO=ATUALIZAR", {false, true, true, false, false, false}},
        {"TELA=PROGRAMACOES&ACAO=SALVAR", {false, true, false, false, false, false}},
        {"TELA=PROGRAMACOES&ACAO=ENVIAR", {false, true, false, false, false, false}},
        {"TELA=CHAMADAS&ACAO=ATUALIZAR", {false, true, true, true, true, false}},
        {"TELA=CHAMADAS&ACAO=APAGAR", {false, true, false, false, false, false}},
        {"TELA=TARIFACAO&ACAO=ATUALIZAR", {false, true, true, true, true, false}},
        {"TELA=EVENTOS&ACAO=ATUALIZAR", {false, true, true, true, true, false}},
        {"TELA=EVENTOS&ACAO=APAGAR", {false, true, false, false, false, false}},
        {"TELA=LIGACOES&ACAO=ATUALIZAR", {false, true, true, true, false, false}},
        {"TELA=INFORMACOES&ACAO=ATUALIZAR&GUIA=CLIENTE", {false, true, true, false, false, false}},
        {"TELA=INFORMACOES&ACAO=SALVAR&GUIA=CLIENTE", {false, true, false, false, false, false}},
        {"TELA=AGENDA&ACAO=ATUALIZAR", {false, true, true, true, true, false}},
        {"TELA=CONTATOS&ACAO=ATUALIZAR", {false, true, true, true, true, false}},
    };
    registraTelasDoServidor(despacho);
    for (int categoria = 0; categoria <= 5; ++categoria) {
        const QByteArray token = entra(QStringLiteral("cat%1").arg(categoria));
        for (const Caso& c : casos) {
            const QString p = posta(QByteArray(c.corpo) + "&CSRF=" + csrf, token).Pagina;
            EXPECT_EQ(p.startsWith("SERVIDA"), c.pode[categoria]) << c.corpo << " categoria " << categoria;
            // The refusal behind the user check's text, in the alert and the page.
            if (!c.pode[categoria])
                EXPECT_EQ(p.toStdString(),
                          modelos.PaginaErro("Erro ao validar usuario.\r\n\r\nErro: " + MsgAcaoNegada).toStdString())
                    << c.corpo << " categoria " << categoria;
        }
    }
}

// Deny by default: a screen that names no rights, or an action with none, is
// refused when it registers, and so is a second handler for one screen; an
// action a screen does not name is served to nobody, not even an
// administrator; a name that is no screen gets the check's page.
TEST_F(DespachoWebTest, TelaSemDireitosNomeadosNaoERegistradaNemServida)
{
    int servidas = 0;
    const auto conta = [&](TRequisicaoWeb& r) {
        ++servidas;
        r.Resposta = "SERVIDA\r\n" + r.Resposta;
    };
    const DireitosTelaWeb leitura = {{"ATUALIZAR", {{DireitoEventos, AcaoAbrir}}}};
    const struct {
        const char* tela;
        DireitosTelaWeb direitos;
        bool tratador;
    } recusadas[] = {
        {"SEMNADA", {}, true},
        {"ACAOSEMDIREITO", {{"ATUALIZAR", {{DireitoEventos, AcaoAbrir}}}, {"APAGAR", {}}}, true},
        {"ACAOSEMNOME", {{"", {{DireitoEventos, AcaoAbrir}}}}, true},
        {"FORMAVAZIA", {{"ATUALIZAR", {TExigenciaWeb{std::initializer_list<QPair<quint8, quint8>>{}}}}}, true},
        {"", leitura, true},
        {"SEMTRATADOR", leitura, false},
    };
    for (const auto& r : recusadas)
        EXPECT_THROW(despacho.Registra(r.tela, r.direitos, r.tratador ? TDespachoWeb::Tela(conta) : nullptr), VekError)
            << r.tela;
    EXPECT_TRUE(despacho.Telas().isEmpty());
    despacho.Registra("SOLEITURA", leitura, conta);
    EXPECT_THROW(despacho.Registra("SOLEITURA", {{"APAGAR", {{DireitoEventos, AcaoApagar}}}}, conta), VekError);
    EXPECT_TRUE(despacho.DireitosDe("SOLEITURA", "APAGAR").isEmpty());

    const QByteArray token = entra("cat1");
    for (const QByteArray& corpo : {QByteArray("TELA=SOLEITURA&ACAO=APAGAR"), QByteArray("TELA=SOLEITURA")})
        EXPECT_TRUE(posta(corpo + "&CSRF=" + csrf, token).Pagina.contains(MsgAcaoNegada)) << corpo.constData();
    EXPECT_EQ(posta("TELA=SEMNADA&ACAO=ATUALIZAR&CSRF=" + csrf, token).Pagina, Ok);
    EXPECT_EQ(servidas, 0);
    EXPECT_TRUE(posta("TELA=SOLEITURA&ACAO=ATUALIZAR&CSRF=" + csrf, token).Pagina.startsWith("SERVIDA"));
    EXPECT_EQ(posta("TELA=NADA&CSRF=" + csrf, token).Pagina, Ok);
    EXPECT_EQ(servidas, 1);
}

// Every screen the server knows names the rights of its listing; an action a
// screen does not name is refused to every user, and a user with no rights is
// refused on every screen before its handler runs.
TEST_F(DespachoWebTest, CadaTelaDoServidorNomeiaSeusDireitos)
{
    TServidorWeb servidor;
    TConfiguracaoWeb conf;
    conf.Porta = 0;
    conf.Pasta = pasta.path();
    servidor.Inicia(conf);
    TDespachoWeb& d = servidor.Despacho();
    const QStringList telas = d.Telas();
    EXPECT_EQ(telas, QStringList({"AGENDA", "CHAMADAS", "CONTATOS", "EVENTOS", "INFORMACOES", "LIGACOES",
                                  "PROGRAMACOES", "TARIFACAO"}));
    const QStringList acoes = {"ATUALIZAR", "SALVAR", "ENVIAR", "APAGAR", "", "OUTRA"};
    for (const QString& tela : telas) {
        EXPECT_FALSE(d.DireitosDe(tela, "ATUALIZAR").isEmpty()) << tela.toStdString();
        EXPECT_TRUE(d.DireitosDe(tela, "OUTRA").isEmpty()) << tela.toStdString();
        EXPECT_TRUE(d.DireitosDe(tela, "").isEmpty()) << tela.toStdString();
    }
    for (const QString login : {"cat0", "cat5", "cat1"}) {
        const QByteArray token = servidor.Sessoes().Cria(*ListaUsuarios->LocalizaLogin(login));
        const QByteArray csrfServidor = servidor.Sessoes().Localiza(token)->Csrf;
        for (const QString& tela : telas)
            for (const QString& acao : acoes) {
                const QByteArray corpo = ("TELA=" + tela + "&ACAO=" + acao + "&NUM_LINHAS=10&CSRF=").toUtf8() + csrfServidor;
                // The administrator may use every action a screen names.
                if (login == "cat1" && !d.DireitosDe(tela, acao).isEmpty())
                    continue;
                const QString p = d.Processa({corpo, token, "10.0.0.9"}).Pagina;
                EXPECT_TRUE(p.contains(MsgAcaoNegada)) << login.toStdString() << " " << corpo.constData();
            }
    }
}

TEST_F(DespachoWebTest, SemODireitoATodasAsChamadasORamalProprioEForcado)
{
    TRequisicaoWeb visto;
    const TTelaWeb chamadas = TelasServidorWeb().first();
    ASSERT_EQ(chamadas.Nome, "CHAMADAS");
    despacho.Registra("CHAMADAS", chamadas.Direitos, [&](TRequisicaoWeb& r) {
        visto.Itens = r.Itens;
        visto.RamalForcado = r.RamalForcado;
        r.Resposta = QStringLiteral("PAGINA\r\n") + r.Resposta;
    });
    const QString numero = RamalFlexivel(10);
    ASSERT_EQ(numero, "210");
    const QByteArray token = entra("cat4");
    const QString p = posta("TELA=CHAMADAS&ACAO=ATUALIZAR&eRamal=999&CSRF=" + csrf, token).Pagina;
    EXPECT_EQ(p, "PAGINA\r\nlkForm.eRamal.value = \"" + numero
                     + "\";\r\nlkForm.eRamal.disabled = \"true\";\r\nlkForm.ckbRamal.checked =  \"true\";\r\n"
                       "lkForm.ckbRamal.disabled = \"true\";\r\n"
                     + Ok);
    EXPECT_EQ(visto.Itens.Valor("eRamal"), numero);
    EXPECT_EQ(visto.Itens.Valor("ckbRamal"), "1");
    EXPECT_EQ(visto.RamalForcado, 10);

    // Without an extension of its own such a user sees nothing.
    ListaUsuarios->LocalizaLogin("cat4")->Ramal = RamalNenhum;
    EXPECT_TRUE(posta("TELA=CHAMADAS&ACAO=ATUALIZAR&CSRF=" + csrf, token).Pagina.contains(MsgAcaoNegada));

    // A user with every call's right chooses freely.
    const QByteArray adm = entra("cat1");
    posta("TELA=CHAMADAS&ACAO=ATUALIZAR&eRamal=999&CSRF=" + csrf, adm);
    EXPECT_EQ(visto.Itens.Valor("eRamal"), "999");
    EXPECT_EQ(visto.RamalForcado, RamalNenhum);
}

// An empty "script.htm" (a missing one gets the built-in page): every request
// answers the error page, a login begins no session, and the file mended
// serves the next request.
TEST_F(DespachoWebTest, ScriptVazioNaoRespondeNadaAteSerConsertado)
{
    QTemporaryDir paginas;
    QFile script(paginas.filePath(QStringLiteral("script.htm")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.close();
    modelos.Define({}, {});
    modelos.Carrega(paginas.path());
    const std::string nenhuma = modelos.PaginaErro(QStringLiteral("Nenhuma ação a ser executada!")).toStdString();
    EXPECT_NE(nenhuma.find("<P>\r\nNenhuma ação a ser executada!\r\n</P>"), std::string::npos) << nenhuma;
    const QByteArray token = entra("cat1");
    for (const QByteArray& corpo :
         {QByteArray("TELA=LOGIN"), QByteArray("TELA=TOP&ACAO=SALVAR"), "TELA=NADA&CSRF=" + csrf,
          "TELA=CHAMADAS&ACAO=ATUALIZAR&CSRF=" + csrf})
        EXPECT_EQ(posta(corpo, token).Pagina.toStdString(), nenhuma) << corpo.constData();
    const int sessoesAntes = sessoes.Quantas();
    const TSaidaWeb login = posta("TELA=LOGIN&ACAO=LOGIN&eLogin=cat1&eSenha=s3nh%40%27x");
    EXPECT_EQ(login.Pagina.toStdString(), nenhuma);
    EXPECT_TRUE(login.NovoToken.isEmpty());
    EXPECT_EQ(sessoes.Quantas(), sessoesAntes);

    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("//#SCRIPT\n");
    script.close();
    EXPECT_EQ(posta("TELA=NADA&CSRF=" + csrf, token).Pagina.toStdString(), Ok.toStdString());
}

TEST_F(DespachoWebTest, EscapeRuimDaPaginaDeErro)
{
    EXPECT_TRUE(posta("TELA=LOGIN&x=%ZZ").Pagina.contains("Invalid URL encoded character (%ZZ) at position 15"));
    modelos.Define(QStringLiteral(""), TModelosWeb::ErroPadrao);
    EXPECT_TRUE(posta("TELA=LOGIN").Pagina.contains("Nenhuma ação a ser executada!"));
}

} // namespace
