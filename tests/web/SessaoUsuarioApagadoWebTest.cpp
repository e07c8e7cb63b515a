// A web session and a login being checked belong to the user who logged on,
// not to a code: deleting the user in the users window ends them, and the
// next new user, given the same code, never inherits them.
#include "BancoTeste.h"
#include "Espera.h"
#include "core/db/Esquema.h"
#include "core/state/Vek.h"
#include "core/users/CadastroUsuarios.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/TabelaUsuarios.h"
#include "platform/Messages.h"
#include "web/DespachoWeb.h"
#include "web/TelasWeb.h"
#include "web/VerificadorSenhasWeb.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace {

class SessaoUsuarioApagado : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoDeTeste>(MotorBanco::SQLite);
        ASSERT_TRUE(banco->ativo()) << banco->motivo.toStdString();
        mensagens.emplace();
        usuarios.emplace();
        vek.emplace(pastaIni.filePath(QStringLiteral("Vek.ini")));
        AtualizaTabelasBanco();
        AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
        CarregaUsuarios();
        modelos.Define(QStringLiteral("//#SCRIPT"), TModelosWeb::ErroPadrao);
        for (const TTelaWeb& t : TelasServidorWeb())
            despacho.Registra(t.Nome, t.Direitos, [](TRequisicaoWeb& r) { r.Resposta = "SERVIDA\r\n" + r.Resposta; });
        cadastro.Abre();
        ASSERT_EQ(cria(QStringLiteral("Ana"), QStringLiteral("ana"), CategoriaAdministrador), 0);
        ASSERT_EQ(cria(QStringLiteral("Beto"), QStringLiteral("beto"), 3), 1);
        ASSERT_EQ(cria(QStringLiteral("Cris"), QStringLiteral("cris"), 4), 2);
    }
    void TearDown() override
    {
        cadastro.Fecha();
        vek.reset();
        usuarios.reset();
        mensagens.reset();
        banco.reset();
    }

    // A user as the users window creates one; answers its code.
    int cria(const QString& nome, const QString& login, quint8 categoria)
    {
        EXPECT_TRUE(cadastro.Novo());
        TUsuario& u = cadastro.Edicao();
        u.Nome = nome;
        u.Login = login;
        u.Categoria = categoria;
        u.Tipo = 1;
        cadastro.DefineSenha(QStringLiteral("senha1"));
        cadastro.Salva();
        return cadastro.Registro().Codigo;
    }
    // Deleted in the users window, its question answered Yes.
    void apaga(int codigo)
    {
        ASSERT_TRUE(cadastro.VaiPara(codigo));
        mensagens->answer(MsgButton::Yes);
        ASSERT_TRUE(cadastro.Apaga());
    }
    TSaidaWeb posta(const QByteArray& corpo, const QByteArray& token = {})
    {
        return despacho.Processa({corpo, token, QStringLiteral("10.0.0.1")});
    }
    // Logs on; answers the session's token and its form token.
    std::pair<QByteArray, QByteArray> entra(const QString& login)
    {
        const QByteArray token = posta("TELA=LOGIN&ACAO=LOGIN&eSenha=senha1&eLogin=" + login.toUtf8()).NovoToken;
        EXPECT_FALSE(token.isEmpty()) << login.toStdString();
        const TSessaoWeb* s = token.isEmpty() ? nullptr : sessoes.Localiza(token);
        return {token, s ? s->Csrf : QByteArray()};
    }

    std::unique_ptr<BancoDeTeste> banco;
    QTemporaryDir pastaIni;
    std::optional<ScriptedMessages> mensagens;
    std::optional<UsuariosScope> usuarios;
    std::optional<VekScope> vek;
    TCadastroUsuarios cadastro;
    qint64 agora = 1000000;
    TSessoesWeb sessoes{[this] { return agora; }};
    TFreioLogin freio{[this] { return agora; }};
    TModelosWeb modelos;
    TDespachoWeb despacho{sessoes, freio, modelos};
};

// Cris (Consulta, code 2) is logged on to the web; the administrator deletes
// her and creates Davi (Administrador), who gets code 2 again. Cris's cookie,
// still within its idle time, answers as nobody: no page with Davi's rights,
// no top frame with his code.
TEST_F(SessaoUsuarioApagado, OCookieDeUmUsuarioApagadoNaoPassaAoProximo)
{
    const auto [token, csrf] = entra(QStringLiteral("cris"));
    const QByteArray programacao = "TELA=PROGRAMACOES&ACAO=ATUALIZAR&CSRF=" + csrf;
    ASSERT_TRUE(posta(programacao, token).Pagina.contains(MsgAcaoNegada)) << "Consulta: no programming";
    ASSERT_TRUE(posta("TELA=TOP&ACAO=SALVAR", token).Pagina.contains("COD_CONTATO.value = 2\r\n"));

    apaga(2);
    ASSERT_EQ(cria(QStringLiteral("Davi"), QStringLiteral("davi"), CategoriaAdministrador), 2) << "the code is reused";

    const TSaidaWeb tela = posta(programacao, token);
    EXPECT_FALSE(tela.Pagina.contains("SERVIDA")) << tela.Pagina.toStdString();
    EXPECT_TRUE(tela.Pagina.contains(TDespachoWeb::MsgSessaoEncerrada)) << tela.Pagina.toStdString();
    EXPECT_EQ(posta("TELA=TOP&ACAO=SALVAR", token).Pagina, "window.open(\"index.htm\",\"_top\");\r\n\r\n//#SCRIPT\r\n");
    EXPECT_EQ(sessoes.Quantas(), 0) << "the session ended";

    // Davi's own login is his, with his rights.
    const auto [deDavi, csrfDavi] = entra(QStringLiteral("davi"));
    EXPECT_TRUE(posta("TELA=PROGRAMACOES&ACAO=ATUALIZAR&CSRF=" + csrfDavi, deDavi).Pagina.startsWith("SERVIDA"));
}

// A password answered by the worker after its user was deleted and a user of
// the same login and password took the code: the answer is refused, and the
// login that follows is the new user's.
TEST_F(SessaoUsuarioApagado, SenhaConferidaDeUmUsuarioApagadoNaoAbreSessao)
{
    TVerificadorSenhasWeb verificador;
    QObject contexto;
    std::optional<TSaidaWeb> saida;
    despacho.Processa({"TELA=LOGIN&ACAO=LOGIN&eLogin=cris&eSenha=senha1", {}, QStringLiteral("10.0.0.2")}, verificador,
                      &contexto, [&saida](TSaidaWeb s) { saida = std::move(s); });
    // The answer comes back on this thread: not before the events are served.
    apaga(2);
    ASSERT_EQ(cria(QStringLiteral("Cris"), QStringLiteral("cris"), CategoriaAdministrador), 2);
    ESPERA_QUE(saida.has_value(), 20000);
    EXPECT_TRUE(saida->NovoToken.isEmpty());
    EXPECT_TRUE(saida->Pagina.contains("Usuário/Senha incorreta.")) << saida->Pagina.toStdString();
    EXPECT_EQ(sessoes.Quantas(), 0);

    const auto [token, csrf] = entra(QStringLiteral("cris"));
    EXPECT_TRUE(posta("TELA=PROGRAMACOES&ACAO=ATUALIZAR&CSRF=" + csrf, token).Pagina.startsWith("SERVIDA"));
}

} // namespace
