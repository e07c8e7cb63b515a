#include "UsuariosTeste.h"
#include "core/db/XQuery.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Logon.h"
#include "core/users/Permissoes.h"
#include "core/users/Senha.h"
#include "core/users/TabelaUsuarios.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>

namespace {

class LogonTest : public UsuariosBanco {};

QString senhaGravada(int codigo)
{
    TXQuery q(QStringLiteral("SELECT SENHACRY FROM USUARIOS WHERE CODIGO = :c"));
    q.bind("c", codigo);
    q.open();
    return q.field(0).asString().trimmed();
}

QString tokenGravado(int codigo)
{
    TXQuery q(QStringLiteral("SELECT TOKENAUTOLOGIN FROM USUARIOS WHERE CODIGO = :c"));
    q.bind("c", codigo);
    q.open();
    return q.field(0).asString();
}

QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VekError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST_P(LogonTest, LogsOnByLoginIgnoringCaseAndTheRightPasswordOnly)
{
    insereComSenha(0, "Ana", "ana", 1, 3, "abc");
    insereComSenha(1, "Ponto", "ponto", 1, 2, "abc");
    CarregaUsuarios();
    ASSERT_EQ(ListaUsuarios->Count(), 2);

    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("ana", "abd", ""));
    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("", "abc", ""));
    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("ana", "", ""));
    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("ninguem", "abc", ""));
    // A time-clock user does not log on to the program.
    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("ponto", "abc", ""));
    EXPECT_EQ(UsuarioAtual, nullptr);

    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("ANA", "abc", ""));
    ASSERT_NE(UsuarioAtual, nullptr);
    EXPECT_EQ(UsuarioAtual->Codigo, 0);
    EXPECT_TRUE(VerificaPermissao(DireitoFecharPrograma, AcaoAlterar));

    // The stored hash is no credential for the automatic logon.
    UsuarioAtual = nullptr;
    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("ana", "", senhaGravada(0)));
    EXPECT_EQ(UsuarioAtual, nullptr);
}

TEST_P(LogonTest, OldScrambledPasswordIsAcceptedOnceAndRewrittenAsHash)
{
    const QString antiga = CriptografaSenhaAntiga("1234", 7);
    insere(4, "Bia", "bia", 2, 1, antiga);
    CarregaUsuarios();
    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("bia", "1235", ""));
    EXPECT_EQ(senhaGravada(4), antiga) << "a failed logon changes nothing";

    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("bia", "1234", ""));
    const QString nova = senhaGravada(4);
    EXPECT_TRUE(nova.startsWith("$argon2id$"));
    EXPECT_EQ(UsuarioAtual->SenhaCry, nova);
    // From the table again: the hash now does the work.
    CarregaUsuarios();
    EXPECT_TRUE(ListaUsuarios->EfetuaLogon("bia", "1234", ""));
    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("bia", antiga, ""));
}

TEST_P(LogonTest, WebLoginChecksThePasswordAndLeavesTheDesktopUser)
{
    insereComSenha(0, "Admin", "admin", 1, 3, "x1");
    insereComSenha(1, "Web", "web", 2, 1, "w2");
    CarregaUsuarios();
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("admin", "x1", ""));
    TUsuario* desktop = UsuarioAtual;
    EXPECT_FALSE(ListaUsuarios->EfetuaLogin("web", "w3"));
    EXPECT_FALSE(ListaUsuarios->EfetuaLogin("web", ""));
    ASSERT_TRUE(ListaUsuarios->EfetuaLogin("WEB", "w2"));
    EXPECT_EQ(UsuarioAtual, desktop);
    const TUsuario* web = ListaUsuarios->LocalizaLogin("web");
    EXPECT_TRUE(VerificaPermissao(DireitoRelatorios, AcaoAbrir, web));
    EXPECT_FALSE(VerificaPermissao(DireitoFecharPrograma, AcaoAlterar, web));
    // A reload keeps the web user's rights.
    CarregaUsuarios();
    EXPECT_TRUE(VerificaPermissao(DireitoRelatorios, AcaoAbrir, ListaUsuarios->LocalizaLogin("web")));
}

TEST_P(LogonTest, TokenLogsOnUntilThePasswordChangesOrItIsForgotten)
{
    insereComSenha(0, "Admin", "admin", 1, 3, "abc");
    insereComSenha(1, "Oper", "oper", 3, 3, "xyz");
    CarregaUsuarios();
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("oper", "xyz", ""));
    LembraUsuarioAtual();
    const QString token = vek->get()->SenhaAutoLogin;
    EXPECT_EQ(vek->get()->Usuario, "oper");
    EXPECT_EQ(token.size(), 64);
    const QString guardado = tokenGravado(1);
    EXPECT_FALSE(guardado.isEmpty());
    EXPECT_NE(guardado, token) << "only the token's hash is stored";

    UsuarioAtual = nullptr;
    CarregaUsuarios();
    EXPECT_FALSE(EfetuaLogonAutomatico("oper", guardado));
    EXPECT_FALSE(EfetuaLogonAutomatico("admin", token)) << "the token is the remembered user's only";
    ASSERT_TRUE(EfetuaLogonAutomatico("oper", token));
    EXPECT_EQ(UsuarioAtual->Codigo, 1);

    // A password change revokes it at once, in the table and in the settings.
    TrocaSenha("xyz", "nova");
    EXPECT_TRUE(tokenGravado(1).isEmpty());
    EXPECT_TRUE(vek->get()->SenhaAutoLogin.isEmpty());
    UsuarioAtual = nullptr;
    EXPECT_FALSE(EfetuaLogonAutomatico("oper", token));
    CarregaUsuarios();
    EXPECT_FALSE(EfetuaLogonAutomatico("oper", token));

    // Forgetting revokes this station's token.
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("oper", "nova", ""));
    LembraUsuarioAtual();
    const QString segundo = vek->get()->SenhaAutoLogin;
    EsqueceUsuario();
    EXPECT_TRUE(vek->get()->Usuario.isEmpty());
    EXPECT_TRUE(vek->get()->SenhaAutoLogin.isEmpty());
    EXPECT_TRUE(tokenGravado(1).isEmpty());
    CarregaUsuarios();
    EXPECT_FALSE(EfetuaLogonAutomatico("oper", segundo));
}

TEST_P(LogonTest, PasswordChangeRefusesAndTakesEffectAtOnce)
{
    insereComSenha(0, "Admin", "admin", 1, 3, "abc");
    CarregaUsuarios();
    EXPECT_EQ(erroDe([] { TrocaSenha("abc", "1234"); }), "Não existe nenhum usuário logado no sistema");
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("admin", "abc", ""));
    const QString antes = senhaGravada(0);
    EXPECT_EQ(erroDe([] { TrocaSenha("abc", ""); }), "É necessário especificar uma senha.");
    EXPECT_EQ(erroDe([] { TrocaSenha("abd", "1234"); }), "Senha atual inválida");
    // Over the limit the users window holds too: refused whole, never cut.
    EXPECT_EQ(erroDe([] { TrocaSenha("abc", "nova123456789"); }), "A senha pode ter no máximo 12 caracteres.");
    EXPECT_EQ(senhaGravada(0), antes) << "nothing is written after a refusal";
    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("admin", "nova", ""));

    // Symbols no key gives, as a paste brings them, are left out.
    EXPECT_EQ(erroDe([] { TrocaSenha("abc", "#@!"); }), "É necessário especificar uma senha.");
    EXPECT_EQ(erroDe([] { TrocaSenha("abc", "çÃo9"); }), QString());
    EXPECT_NE(senhaGravada(0), antes);
    // Without a reload of the list: the new password counts, the old one not.
    EXPECT_TRUE(ListaUsuarios->EfetuaLogon("admin", QString::fromUtf8("çÃo9"), ""));
    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("admin", "abc", ""));
}

TEST_P(LogonTest, ReloadKeepsCurrentUserByCodeAndKeepsTheListOnFailure)
{
    insereComSenha(0, "Admin", "admin", 1, 3, "abc");
    insere(1, "Ana", "ana", 3, 3);
    CarregaUsuarios();
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("admin", "abc", ""));
    TXQuery("UPDATE USUARIOS SET CATEGORIA = 2 WHERE CODIGO = 0").exec();
    CarregaUsuarios();
    ASSERT_NE(UsuarioAtual, nullptr);
    EXPECT_EQ(UsuarioAtual->Codigo, 0);
    EXPECT_FALSE(VerificaPermissao(DireitoFecharPrograma, AcaoAlterar)) << "the new category counts at once";

    TListaUsuarios* antes = ListaUsuarios;
    TUsuario* atual = UsuarioAtual;
    TXQuery("DROP TABLE USUARIOS").exec();
    const QString erro = erroDe([] { CarregaUsuarios(); });
    EXPECT_TRUE(erro.startsWith("Erro ao carregar tabela usuarios.\r\nErro: ")) << erro.toStdString();
    EXPECT_EQ(ListaUsuarios, antes);
    EXPECT_EQ(UsuarioAtual, atual);
    EXPECT_EQ(ListaUsuarios->Count(), 2);
}

// Another station deletes the user logged on here and creates another, who
// takes the same code: the reload does not log the newcomer on here.
TEST_P(LogonTest, ReloadDoesNotPassTheLogonToANewUserOfTheSameCode)
{
    insereComSenha(0, "Admin", "admin", 1, 3, "abc");
    insereComSenha(2, "Cris", "cris", 4, 3, "abc");
    AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
    CarregaUsuarios();
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("cris", "abc", ""));
    TXQuery("DELETE FROM USUARIOS WHERE CODIGO = 2").exec();
    TXQuery q(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, LOGIN, CATEGORIA, TIPO, SENHACRY, SELO)"
                             " VALUES (2, 'Davi', 'davi', 1, 3, :s, :selo)"));
    q.bind("s", CriptografaSenha("xyz")).bind("selo", NovoSeloUsuario()).exec();
    CarregaUsuarios();
    EXPECT_EQ(UsuarioAtual, nullptr);
    EXPECT_FALSE(VerificaPermissao(DireitoFecharPrograma, AcaoAlterar));
}

// The standing user of a failed logon is no row: a reload before the next
// logon (or a web login) keeps it as the desktop's user, with no right.
TEST_P(LogonTest, TheStandingUserOutlivesAReload)
{
    insereComSenha(0, "Admin", "admin", 1, 3, "abc");
    CarregaUsuarios();
    CriaUsuarioPadrao();
    RecarregaUsuarios();
    ASSERT_NE(UsuarioAtual, nullptr);
    EXPECT_EQ(UsuarioAtual->Codigo, CodigoUsuarioPadrao);
    EXPECT_FALSE(VerificaPermissao(DireitoFecharPrograma, AcaoAlterar));
    EXPECT_EQ(ListaUsuarios->LocalizaCodigo(CodigoUsuarioPadrao), UsuarioAtual);
}

// A password pasted into the logon window is taken as typed keys give it; a
// row stored with a symbol before still takes it as it came.
TEST_P(LogonTest, PastedPasswordLogsOnAsTyped)
{
    insereComSenha(0, "Ana", "ana", 1, 3, "Segredo2026");
    insereComSenha(1, "Bia", "bia", 1, 3, "Velha#1");
    CarregaUsuarios();
    struct Caso {
        const char* login;
        const char* senha;
        bool entra;
    };
    const Caso casos[] = {
        {"ana", "Segredo#2026", true}, {"ana", "Segredo#2027", false}, {"bia", "Velha#1", true}, {"bia", "Velha1", false},
    };
    for (const Caso& c : casos) {
        UsuarioAtual = nullptr;
        EXPECT_EQ(ListaUsuarios->EfetuaLogon(c.login, QString::fromUtf8(c.senha), ""), c.entra) << c.senha;
    }
}

TEST_P(LogonTest, NewCodeIsTheFirstFreeFromTheRowCount)
{
    insere(0, "A", "a", 3, 3);
    insere(1, "B", "b", 3, 3);
    insere(5, "C", "c", 3, 3);
    CarregaUsuarios();
    EXPECT_EQ(ListaUsuarios->NovoCodigoUsuario(), 3);
    insere(3, "D", "d", 3, 3);
    // Taken by another station since the load: the table says so.
    EXPECT_EQ(ListaUsuarios->NovoCodigoUsuario(), 4);
}

TEST_P(LogonTest, ShiftInUseOnlyForTimeClockTypes)
{
    insere(0, "A", "a", 3, 3);
    insere(1, "B", "b", 3, 2);
    TXQuery("UPDATE USUARIOS SET TURNO = 4 WHERE CODIGO = 0").exec();
    TXQuery("UPDATE USUARIOS SET TURNO = 5 WHERE CODIGO = 1").exec();
    EXPECT_FALSE(TurnoEmUso(4));
    EXPECT_TRUE(TurnoEmUso(5));
    EXPECT_FALSE(TurnoEmUso(6));
}

VEK_NOS_DOIS_MOTORES(LogonTest);

// The start went on without its database: the users it could not read may be
// any users, so nobody logged on gets a right, no logon is asked, and a
// refused action says why. The same start step on the database once it opens
// reads them, and from then on rights are judged as always: closed to nobody
// logged on while a user who logs on exists, open on a table without one.
TEST_P(LogonTest, UsersNotReadAtTheStartGrantNoRightUntilRead)
{
    struct Caso {
        const char* nome;
        int tipo;            // of the one user in the table
        bool logonDepois;    // a logon is asked once the users are read
    };
    const Caso casos[] = {
        {"a user who logs on", 3, true},
        {"a user who only punches the clock", 2, false},
    };
    const QString naoLidos = MsgUsuariosIlegiveis + QStringLiteral("\r\nErro: ") + MsgBancoFechado;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TXQuery(QStringLiteral("DELETE FROM USUARIOS")).exec();
        insereComSenha(0, "Ana", "ana", 1, c.tipo, "abc");
        UsuariosScope escopo;
        FechaBanco();

        EXPECT_THROW(IniciaUsuarios(), VekError);
        EXPECT_FALSE(LogonNecessario());
        for (int d = 0; d < NumDireitos; ++d) {
            for (int a = 0; a < NumAcoes; ++a) {
                EXPECT_FALSE(VerificaPermissao(quint8(d), quint8(a))) << d << "/" << a;
            }
        }
        EXPECT_EQ(erroDe([] { NegaAcao(); }), naoLidos);

        AbreBanco(banco->pasta(), banco->config());
        IniciaUsuarios();
        EXPECT_EQ(LogonNecessario(), c.logonDepois);
        EXPECT_EQ(VerificaPermissao(DireitoProgramacao, AcaoAlterar), !c.logonDepois);
        if (c.logonDepois) {
            EXPECT_EQ(erroDe([] { NegaAcao(); }), MsgAcaoNegada);
            ASSERT_TRUE(ListaUsuarios->EfetuaLogon("ana", "abc", ""));
            EXPECT_TRUE(VerificaPermissao(DireitoProgramacao, AcaoAlterar));
        }
    }
}
