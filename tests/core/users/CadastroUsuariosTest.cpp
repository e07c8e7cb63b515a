/*
 * Exercises the user registry TCadastroUsuarios and the functions around it against a database
 * prepared by the UsuariosBanco fixture, with message boxes answered in advance through mensagens.
 * The fixture helpers build the data: basico stores an administrator and an operator, relacionados
 * adds records tied to users 3 and 4, and pontosQueFalham makes the PONTOS step fail so rollback
 * can be checked. Each test opens a registry with Abre, enters Novo or Edita, changes Edicao and
 * ends with Salva, Apaga or a Confirma method. It then reads the tables back with conta and valor.
 */
#include "UsuariosTeste.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/users/CadastroUsuarios.h"
#include "core/users/NumeracaoUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/users/RegistrosUsuario.h"
#include "core/users/Senha.h"
#include "platform/VekError.h"
#include "pbx/ModeloPabx.h"

#include <gtest/gtest.h>
#include <QTime>

namespace {

// Shared data sets and an error catcher for the registry tests. The helpers write straight to the
// tables, so the tests call CarregaUsuarios afterwards for the user list to pick up the rows.
class CadastroTest : public UsuariosBanco {
protected:
    // User 3 with two private contacts (one with two attendances), a shared
    // contact, two punches and a message; user 4 with records of its own.
    static void relacionados()
    {
        // The related tables do not exist until they are created here; the first counting test
        // relies on that.
        criaTabelasRelacionadas();
        TXQuery c("INSERT INTO CONTATOS (CODIGO, NOME, TIPO_CONTATO, USUARIO_DONO) VALUES (:c, 'x', :t, :u)");
        // Each row is code, private flag, owner. Contacts 10 and 11 are user 3's private ones, 12
        // is shared although its owner column is 3, and 13 belongs to user 4.
        const int contatos[][3] = {{10, 1, 3}, {11, 1, 3}, {12, 0, 3}, {13, 1, 4}};
        for (const auto& l : contatos) {
            // The flag is bound as a boolean, because later queries compare TIPO_CONTATO with
            // TRUE.
            c.bind("c", l[0]).bind("t", l[1] == 1).bind("u", l[2]);
            c.exec();
        }
        // Two attendances hang on contact 10 and one on contact 13, so deleting user 3 must leave
        // exactly one.
        TXQuery("INSERT INTO ATENDIMENTOS (CODIGO, COD_CONTATO) VALUES (1, 10)").exec();
        TXQuery("INSERT INTO ATENDIMENTOS (CODIGO, COD_CONTATO) VALUES (2, 10)").exec();
        TXQuery("INSERT INTO ATENDIMENTOS (CODIGO, COD_CONTATO) VALUES (3, 13)").exec();
        TXQuery("INSERT INTO PONTOS (CODIGO, COD_USUARIO) VALUES (1, 3)").exec();
        TXQuery("INSERT INTO PONTOS (CODIGO, COD_USUARIO) VALUES (2, 3)").exec();
        TXQuery("INSERT INTO PONTOS (CODIGO, COD_USUARIO) VALUES (3, 4)").exec();
        TXQuery("INSERT INTO RECADOS (CODIGO, DE) VALUES (1, 3)").exec();
    }

    // Replaces PONTOS by a view no statement can change, so that its step fails.
    static void pontosQueFalham()
    {
        TXQuery("ALTER TABLE PONTOS RENAME TO PONTOS_REAIS").exec();
        // A view with DISTINCT cannot be written to, so any step that updates or deletes from
        // PONTOS fails while reads still work. Tests undo this by dropping the view and renaming
        // the table back.
        TXQuery("CREATE VIEW PONTOS AS SELECT DISTINCT CODIGO, COD_USUARIO FROM PONTOS_REAIS").exec();
    }

    // An administrator (0, logged on) and an operator (3) who log on.
    void basico()
    {
        // Category 1 with type 3 is the administrator who logs on. The operator's password is
        // stored with the old encryption.
        insereComSenha(0, "Admin", "admin", 1, 3, "abc");
        insere(3, "Oper", "oper", 3, 3, CriptografaSenhaAntiga("x", 1));
        CarregaUsuarios();
        // The administrator stays logged on for the rest of the test.
        ASSERT_TRUE(ListaUsuarios->EfetuaLogon("admin", "abc", ""));
    }

    // Returns the message of a VekError thrown by f, or an empty string when f returns normally.
    // Any other exception reaches the test.
    static QString erroDe(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const VekError& e) {
            return e.message();
        }
        return {};
    }
};

} // namespace

TEST_P(CadastroTest, CountsRelatedRecordsOnlyInTablesThatExist)
{
    QString texto;
    // With no related tables the count answers false and writes nothing. Apaga and Altera of
    // TRegistrosUsuario must not throw in that case.
    EXPECT_FALSE(ContaRegistrosUsuario(texto, 3)) << "no module has made its tables yet";
    EXPECT_TRUE(texto.isEmpty());
    EXPECT_NO_THROW(TRegistrosUsuario::Apaga(3));
    EXPECT_NO_THROW(TRegistrosUsuario::Altera(3, 4));

    relacionados();
    EXPECT_TRUE(ContaRegistrosUsuario(texto, 3));
    // From relacionados: contacts 10 and 11, punches 1 and 2, message 1, and attendances 1 and 2
    // on contact 10. Each line ends with CR LF.
    EXPECT_EQ(texto, " - 2 Contatos Particulares.\r\n - 2 Pontos.\r\n - 1 Recados.\r\n - 2 Atendimentos.\r\n");
    TXQuery("DELETE FROM ATENDIMENTOS").exec();
    texto.clear();
    ContaRegistrosUsuario(texto, 3);
    EXPECT_TRUE(texto.endsWith(" - 0 Atendimentos.\r\n")) << "told also when none";
    texto.clear();
    // User 9 has no related records, so the count answers false.
    EXPECT_FALSE(ContaRegistrosUsuario(texto, 9));
}

TEST_P(CadastroTest, DeleteTakesTheUsersRecordsWithItOrNothing)
{
    basico();
    relacionados();
    TCadastroUsuarios c;
    c.Abre(3);
    ASSERT_EQ(c.Registro().Codigo, 3);
    // The question lists what would be removed. Answering No keeps the user and every related
    // record.
    mensagens->answer(MsgButton::No);
    EXPECT_FALSE(c.Apaga());
    EXPECT_TRUE(mensagens->last().startsWith("O usuário presente possui relacionado com seu código:\r\n - 2 Contatos"));
    EXPECT_TRUE(mensagens->last().endsWith("Todas as informações numeradas acima serão excluídas.\r\n\r\nDeseja continuar?"));
    EXPECT_EQ(conta("USUARIOS"), 2);

    // A failing step rolls everything back.
    pontosQueFalham();
    mensagens->answer(MsgButton::Yes);
    // When a step fails, Apaga throws instead of answering false. The steps that had already run
    // are undone with the rest, so the counts below match the state before.
    const QString erro = erroDe([&] { c.Apaga(); });
    EXPECT_TRUE(erro.startsWith("Erro ao apagar o pontos do usuario.\r\nErro: ")) << erro.toStdString();
    EXPECT_EQ(conta("USUARIOS"), 2);
    // Three rows: both private contacts and the shared contact 12.
    EXPECT_EQ(conta("CONTATOS", "USUARIO_DONO = 3"), 3);
    EXPECT_EQ(conta("ATENDIMENTOS"), 3);
    EXPECT_EQ(conta("RECADOS"), 1);

    TXQuery("DROP VIEW PONTOS").exec();
    TXQuery("ALTER TABLE PONTOS_REAIS RENAME TO PONTOS").exec();
    mensagens->answer(MsgButton::Yes);
    ASSERT_TRUE(c.Apaga());
    EXPECT_EQ(conta("USUARIOS"), 1);
    // Contact 12 is shared and stays although its owner column is 3; contact 13 belongs to user 4.
    EXPECT_EQ(conta("CONTATOS"), 2) << "the shared contact and user 4's stay";
    // Only attendance 3, on user 4's contact 13, is left.
    EXPECT_EQ(conta("ATENDIMENTOS"), 1);
    EXPECT_EQ(conta("PONTOS"), 1);
    EXPECT_EQ(conta("RECADOS"), 0);
    // Only the administrator remains in the reloaded list, and the registry now shows code 0.
    EXPECT_EQ(ListaUsuarios->Count(), 1) << "the user list was reloaded";
    EXPECT_EQ(c.Registro().Codigo, 0);
}

TEST_P(CadastroTest, CodeChangeMovesRecordsAtStoreTimeOrNothing)
{
    basico();
    relacionados();
    TCadastroUsuarios c;
    c.Abre(3);
    ASSERT_TRUE(c.Edita());
    // A code in use is refused at once.
    c.Edicao().Codigo = 0;
    // Code 0 belongs to the administrator, so the change is refused without a question and the
    // record keeps code 3.
    EXPECT_FALSE(c.ConfirmaCodigo());
    EXPECT_EQ(mensagens->last(), MsgCodigoEmUso(0));
    EXPECT_EQ(c.Registro().Codigo, 3);

    // Answered No: the old code comes back.
    c.Edicao().Codigo = 7;
    mensagens->answer(MsgButton::No);
    EXPECT_FALSE(c.ConfirmaCodigo());
    EXPECT_TRUE(mensagens->last().contains("serão realocadas para\r\no novo código. Essa operação poderá levar alguns segundos."));
    // The question defaults to No, so pressing Enter keeps the old code.
    EXPECT_EQ(mensagens->shown().back().defaultButton, MsgButton::No);   // Enter moves nothing
    EXPECT_EQ(c.Registro().Codigo, 3);

    c.Edicao().Codigo = 7;
    mensagens->answer(MsgButton::Yes);
    ASSERT_TRUE(c.ConfirmaCodigo());
    // ConfirmaCodigo only accepts the new code; the related records move later, inside Salva.
    EXPECT_EQ(conta("PONTOS", "COD_USUARIO = 7"), 0) << "nothing moves before the record is stored";

    // A failing step leaves every record and the user where they were.
    pontosQueFalham();
    // Salva reports the PONTOS step's error even when moving rather than deleting. The user row
    // keeps code 3 and its private contacts stay with it.
    const QString erro = erroDe([&] { c.Salva(); });
    EXPECT_TRUE(erro.startsWith("Erro ao apagar o pontos do usuario.\r\nErro: ")) << erro.toStdString();
    EXPECT_EQ(conta("USUARIOS", "CODIGO = 3"), 1);
    EXPECT_EQ(conta("CONTATOS", "USUARIO_DONO = 3 AND TIPO_CONTATO = TRUE"), 2);
    EXPECT_TRUE(c.Editando()) << "the record stays in edit";

    TXQuery("DROP VIEW PONTOS").exec();
    TXQuery("ALTER TABLE PONTOS_REAIS RENAME TO PONTOS").exec();
    std::vector<int> passos;
    // The first callback logs each step's percentage and the second logs -1 at the end, giving 10,
    // 40, 70 and 100 before the close.
    c.Progresso = {[&](const QString&, int p) { passos.push_back(p); }, [&] { passos.push_back(-1); }};
    ASSERT_EQ(erroDe([&] { c.Salva(); }), QString());
    EXPECT_EQ(passos, (std::vector<int>{10, 40, 70, 100, -1}));
    EXPECT_EQ(conta("USUARIOS", "CODIGO = 7"), 1);
    EXPECT_EQ(conta("USUARIOS", "CODIGO = 3"), 0);
    EXPECT_EQ(conta("CONTATOS", "USUARIO_DONO = 7 AND TIPO_CONTATO = TRUE"), 2);
    // Contact 12 is shared, so its owner column stays 3.
    EXPECT_EQ(conta("CONTATOS", "USUARIO_DONO = 3"), 1) << "the shared contact is not the user's";
    EXPECT_EQ(conta("PONTOS", "COD_USUARIO = 7"), 2);
    EXPECT_EQ(conta("RECADOS", "DE = 7"), 1);
    // After a stored change, the new code becomes the original for the next change.
    EXPECT_EQ(c.CodigoOriginal(), 7);
    EXPECT_NE(ListaUsuarios->LocalizaCodigo(7), nullptr);
}

TEST_P(CadastroTest, LoggedOnUserFollowsItsNewCode)
{
    basico();
    // A second administrator, so editing the logged-on one is not blocked as the last
    // administrator.
    insere(5, "Admin2", "admin2", 1, 3, "1x");
    CarregaUsuarios();
    TCadastroUsuarios c;
    c.Abre(0);
    ASSERT_TRUE(c.Edita());
    c.Edicao().Codigo = 9;
    ASSERT_TRUE(c.ConfirmaCodigo());
    c.Salva();
    ASSERT_NE(UsuarioAtual, nullptr);
    // The logged-on user takes the new code and keeps its right to change users.
    EXPECT_EQ(UsuarioAtual->Codigo, 9);
    EXPECT_TRUE(VerificaPermissao(DireitoUsuarios, AcaoAlterar));
}

TEST_P(CadastroTest, LastAdministratorIsProtected)
{
    struct Caso {
        const char* nome;
        std::vector<std::array<int, 3>> usuarios;   // code, category, type
        bool editavel;
    } casos[] = {
        {"one administrator and an operator", {{0, 1, 3}, {1, 3, 1}}, false},
        {"two administrators", {{0, 1, 3}, {1, 1, 3}, {2, 3, 3}}, true},
        {"the administrator is the only one who logs on", {{0, 1, 3}, {1, 3, 2}}, true},
    };
    // Each case starts from an emptied table and opens user 0. Editable cases must show no message
    // at all.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TXQuery("DELETE FROM USUARIOS").exec();
        for (const auto& u : caso.usuarios) {
            insere(u[0], QStringLiteral("U%1").arg(u[0]), QStringLiteral("u%1").arg(u[0]), u[1], u[2], "1x");
        }
        CarregaUsuarios();
        mensagens->clear();
        TCadastroUsuarios c;
        c.Abre(0);
        EXPECT_EQ(c.Edita(), caso.editavel);
        EXPECT_EQ(mensagens->texts().isEmpty(), caso.editavel);
        // When Edita refuses, Apaga refuses with the same single message, asks nothing and removes
        // no row.
        if (!caso.editavel) {
            EXPECT_EQ(mensagens->last(), MsgUnicoAdministrador());
            mensagens->clear();
            EXPECT_FALSE(c.Apaga());
            EXPECT_EQ(mensagens->texts(), QStringList{MsgUnicoAdministrador()}) << "refused before any question";
            EXPECT_EQ(conta("USUARIOS"), int(caso.usuarios.size()));
        }
    }
}

TEST_P(CadastroTest, UsersWhoLogOnKeepAnAdministrator)
{
    // The administrator made an operator while it is the only one who logs on.
    insereComSenha(0, "Admin", "admin", 1, 3, "abc");
    CarregaUsuarios();
    TCadastroUsuarios c;
    c.Abre(0);
    ASSERT_TRUE(c.Edita());
    // Category 3 would make the only user who logs on an operator, which Salva refuses with the
    // only-administrator message.
    c.Edicao().Categoria = 3;
    EXPECT_EQ(erroDe([&] { c.Salva(); }), MsgUnicoAdministrador());
    c.Edicao().Tipo = 2;   // no longer logs on: nobody left who must log on
    EXPECT_EQ(erroDe([&] { c.Salva(); }), QString());

    // The first user who logs on must be an administrator.
    ASSERT_TRUE(c.Novo());
    c.Edicao().Nome = "Oper";
    c.Edicao().Login = "oper";
    c.Edicao().Tipo = 3;
    c.Edicao().Categoria = 3;
    c.DefineSenha("1234");
    // Salva refuses an operator who logs on, because user 0 no longer logs on and no administrator
    // who logs on is left.
    EXPECT_EQ(erroDe([&] { c.Salva(); }), MsgSalvarSemAdministrador);
    c.Edicao().Categoria = 1;
    EXPECT_EQ(erroDe([&] { c.Salva(); }), QString());
}

TEST_P(CadastroTest, NewRecordDefaultsAndCompletenessAndLogin)
{
    basico();
    insere(1, "Bia", "Bia", 2, 1, "1x");
    CarregaUsuarios();
    TCadastroUsuarios c;
    c.Abre();
    ASSERT_TRUE(c.Novo());
    EXPECT_EQ(c.Estado(), EstadoCadastro::Inserindo);
    EXPECT_EQ(c.Registro().Codigo, 4) << "first free code from the row count (3)";
    EXPECT_EQ(c.Registro().Ramal, RamalNenhum);
    EXPECT_EQ(c.Registro().Categoria, 0);
    EXPECT_TRUE(c.Registro().SenhaCry.isEmpty());
    EXPECT_FALSE(c.Registro().Contato);

    c.Edicao().Nome = "Novo";
    c.Edicao().Tipo = 3;
    // Type 3 logs on, so a missing login or password makes the record incomplete.
    EXPECT_EQ(erroDe([&] { c.Salva(); }), MsgCadastroIncompleto) << "a user who logs on needs login and password";
    c.Edicao().Login = "BIA";
    // Logins are compared without case, so BIA clashes with Bia. The refused login is not kept in
    // the record.
    EXPECT_FALSE(c.ConfirmaLogin());
    EXPECT_EQ(mensagens->last(), MsgLoginExiste);
    EXPECT_TRUE(c.Registro().Login.isEmpty());
    c.Edicao().Login = "novo";
    EXPECT_TRUE(c.ConfirmaLogin());
    // Over the limit: refused whole, the record keeps no password.
    EXPECT_EQ(erroDe([&] { c.DefineSenha("senha12345678"); }), "A senha pode ter no máximo 12 caracteres.");
    EXPECT_TRUE(c.Registro().SenhaCry.isEmpty());
    c.DefineSenha("senha");
    // Another station takes the proposed code and the login meanwhile.
    insere(4, "Outro", "outro", 3, 2, "1x");
    ASSERT_EQ(erroDe([&] { c.Salva(); }), QString());
    // The proposed code 4 was taken by the insert above, so Salva stores the user under the next
    // free code, 5, and the record shows it.
    EXPECT_EQ(c.Registro().Codigo, 5);
    EXPECT_EQ(valor("SELECT NOME FROM USUARIOS WHERE CODIGO = 5").toString(), "Novo");
    EXPECT_TRUE(ListaUsuarios->EfetuaLogon("novo", "senha", ""));

    ASSERT_TRUE(c.Novo());
    c.Edicao().Nome = "Dup";
    c.Edicao().Tipo = 3;
    c.Edicao().Login = "OUTRO";
    c.DefineSenha("1");
    EXPECT_EQ(erroDe([&] { c.Salva(); }), MsgLoginExiste) << "the table is asked, not only the list";
}

// Each new user gets a stamp of its own, which changes to the record, its
// code among them, keep; a pasted password is kept as the keys type it,
// its length judged without the symbols.
TEST_P(CadastroTest, NewUserGetsItsOwnStampAndATypeablePassword)
{
    basico();
    TCadastroUsuarios c;
    c.Abre();
    QStringList selos;
    // The same steps run for two users, so differing stamps come from each insert and not from the
    // data.
    for (const char* nome : {"Cris", "Davi"}) {
        ASSERT_TRUE(c.Novo());
        c.Edicao().Nome = QString::fromLatin1(nome);
        c.Edicao().Tipo = 3;
        c.Edicao().Login = QString::fromLatin1(nome).toLower();
        c.DefineSenha("Segredo#2026!");
        ASSERT_EQ(erroDe([&] { c.Salva(); }), QString());
        // The stamp is trimmed before its length of 32 is checked.
        selos << valor("SELECT SELO FROM USUARIOS WHERE CODIGO = :p", c.Registro().Codigo).toString().trimmed();
        EXPECT_EQ(selos.back().size(), 32);
    }
    // "Segredo#2026!" has 13 characters, over the limit of 12, but 11 without # and !. So it is
    // accepted, and Segredo2026 validates against the stored hash.
    EXPECT_TRUE(ValidaSenha("Segredo2026", ListaUsuarios->LocalizaLogin("davi")->SenhaCry));
    EXPECT_NE(selos[0], selos[1]);
    ASSERT_TRUE(c.Edita());
    // Changing the code and the name must leave the stamp unchanged, both in the table and in the
    // list.
    c.Edicao().Codigo = 9;
    ASSERT_TRUE(c.ConfirmaCodigo());
    c.Edicao().Nome = "Davi Souza";
    c.Salva();
    EXPECT_EQ(valor("SELECT SELO FROM USUARIOS WHERE CODIGO = 9").toString().trimmed(), selos[1]);
    EXPECT_EQ(ListaUsuarios->LocalizaCodigo(9)->Selo, selos[1]);
}

// A new record keeps the type shown in "Tipo", so that its fields are there
// to be typed in; after a record without a type it opens every field.
TEST_P(CadastroTest, NewRecordKeepsTheTypeShown)
{
    insereComSenha(0, "Admin", "admin", 1, 3, "abc");
    // Records of types 4, 0 and 2 sit next to the administrator's type 3.
    insere(1, "Relogio", "", 0, 4);
    insere(2, "Sem tipo", "", 0, 0);
    insere(5, "Central", "", 0, 2);
    CarregaUsuarios();
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("admin", "abc", ""));
    const struct {
        int mostrado;   // code of the record shown; -1: an empty table
        int tipo;
    } casos[] = {{0, 3}, {1, 4}, {5, 2}, {2, TCadastroUsuarios::TipoNovoUsuario}, {-1, TCadastroUsuarios::TipoNovoUsuario}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mostrado);
        if (c.mostrado < 0)
            TXQuery("DELETE FROM USUARIOS").exec();
        TCadastroUsuarios cad;
        cad.Abre(c.mostrado);
        ASSERT_TRUE(cad.Novo());
        EXPECT_EQ(cad.Estado(), EstadoCadastro::Inserindo);
        EXPECT_EQ(int(cad.Registro().Tipo), c.tipo);
        EXPECT_TRUE(cad.Registro().Nome.isEmpty());
        EXPECT_TRUE(cad.Registro().Login.isEmpty());
    }
    // A type chosen in a record being typed, dropped at the next "Novo", still goes on.
    TCadastroUsuarios cad;
    cad.Abre();
    ASSERT_TRUE(cad.Novo());
    cad.Edicao().Tipo = 4;
    cad.Edicao().Nome = "Meio digitado";
    // Answering No to the unsaved-changes question drops the half-typed name but carries type 4
    // into the next record.
    mensagens->answer(MsgButton::No);
    ASSERT_TRUE(cad.Novo());
    EXPECT_EQ(mensagens->last(), MsgAlteracoesNaoSalvas);
    EXPECT_EQ(int(cad.Registro().Tipo), 4);
    EXPECT_TRUE(cad.Registro().Nome.isEmpty());
}

TEST_P(CadastroTest, UnsavedChangesQuestion)
{
    basico();
    insere(5, "Admin2", "admin2", 1, 3, "1x");
    CarregaUsuarios();
    TCadastroUsuarios c;
    c.Abre(0);
    ASSERT_TRUE(c.Edita());
    c.Edicao().Nome = "Mudado";
    // Cancel keeps the edit and the position; No discards the change and moves on to user 3; Yes
    // stores the change before moving.
    mensagens->answer(MsgButton::Cancel);
    EXPECT_FALSE(c.Proximo());
    EXPECT_EQ(mensagens->last(), MsgAlteracoesNaoSalvas);
    EXPECT_TRUE(c.Editando());
    mensagens->answer(MsgButton::No);
    EXPECT_TRUE(c.Proximo());
    EXPECT_EQ(c.Registro().Codigo, 3);
    EXPECT_EQ(valor("SELECT NOME FROM USUARIOS WHERE CODIGO = 0").toString(), "Admin");
    ASSERT_TRUE(c.Edita());
    c.Edicao().Nome = "Operador";
    mensagens->answer(MsgButton::Yes);
    // The answer is Yes, so Primeiro first stores Operador for user 3 and then shows user 0.
    EXPECT_TRUE(c.Primeiro());
    EXPECT_EQ(c.Registro().Codigo, 0);
    EXPECT_EQ(valor("SELECT NOME FROM USUARIOS WHERE CODIGO = 3").toString(), "Operador");
}

TEST_P(CadastroTest, PasswordTypedInTheWindowRevokesTheToken)
{
    basico();
    TXQuery("UPDATE USUARIOS SET TOKENAUTOLOGIN = 'abc' WHERE CODIGO = 3").exec();
    TCadastroUsuarios c;
    c.Abre(3);
    c.DefineSenha("nova");
    c.Salva();
    // Setting a password through the registry clears the auto-login token column, and the new
    // password logs on.
    EXPECT_TRUE(valor("SELECT TOKENAUTOLOGIN FROM USUARIOS WHERE CODIGO = 3").isNull());
    EXPECT_TRUE(ListaUsuarios->EfetuaLogon("oper", "nova", ""));
}

TEST_P(CadastroTest, ExtensionOutsideTheConnectedPbxIsNone)
{
    TRPabx pabx;
    // The programmed PBX supplies the numbering that RamalUsuarioParaTexto and DefineRamal use. It
    // is unregistered at the end so later tests see no numbering.
    IniciaProgramacao(pabx, CodigoModelo::Serra);
    DefineNumeracaoUsuarios([&pabx] { return TRegistrosNumeracao{&pabx, &pabx.Programacoes}; });
    basico();
    TCadastroUsuarios c;
    c.Abre(3);
    const QString primeiro = RamalUsuarioParaTexto(0);
    ASSERT_FALSE(primeiro.isEmpty());
    c.DefineRamal(primeiro);
    EXPECT_EQ(c.Registro().Ramal, 0);
    // Text that names no extension of this PBX sets RamalNenhum, which converts back to an empty
    // text.
    c.DefineRamal("99999999");
    EXPECT_EQ(c.Registro().Ramal, RamalNenhum);
    EXPECT_TRUE(RamalUsuarioParaTexto(c.Registro().Ramal).isEmpty());
    c.DefineRamal(primeiro);
    c.Salva();
    EXPECT_EQ(BuscaUsuarios(BuscaRamal, primeiro).size(), 1u);
    DefineNumeracaoUsuarios({});
}

TEST_P(CadastroTest, SearchBindsTheTypedTextLiterally)
{
    // Names with LIKE wildcards, a quote and case variants check that the typed text is bound as a
    // value and matched literally.
    const char* nomes[] = {"Ana", "ANA", "Mariana", "Bruno", "100% certo", "a_b", "axb", "O'Brien"};
    int codigo = 0;
    for (const char* n : nomes) {
        // Codes run from 0 to 7 and the category is the code mod 5, so only code 4 has category 4.
        // Logins are l0 to l7.
        insere(codigo, QString::fromUtf8(n), QStringLiteral("l%1").arg(codigo), codigo % 5, 2);
        ++codigo;
    }
    const auto nomesDe = [](int tipo, const QString& texto) {
        QStringList r;
        for (const auto& l : BuscaUsuarios(tipo, texto)) {
            r << l.Nome;
        }
        r.sort();
        return r;
    };
    // Name search ignores case and matches anywhere inside the name.
    EXPECT_EQ(nomesDe(BuscaNome, "ana"), (QStringList{"ANA", "Ana", "Mariana"}));
    EXPECT_EQ(nomesDe(-1, "ana"), (QStringList{"ANA", "Ana", "Mariana"})) << "no kind chosen searches names";
    EXPECT_EQ(nomesDe(BuscaNome, "%"), QStringList{"100% certo"});
    // The "_" does not stand for any character, so axb is not found.
    EXPECT_EQ(nomesDe(BuscaNome, "a_b"), QStringList{"a_b"});
    EXPECT_EQ(nomesDe(BuscaNome, "'"), QStringList{"O'Brien"});
    // Text built around quotes finds nothing rather than widening the condition.
    EXPECT_EQ(nomesDe(BuscaNome, "' OR '1'='1"), QStringList{});
    EXPECT_EQ(nomesDe(BuscaCodigo, "3"), QStringList{"Bruno"});
    EXPECT_EQ(nomesDe(BuscaCodigo, "x").size(), 8) << "no number, no condition";
    EXPECT_EQ(nomesDe(BuscaCategoria, "4"), QStringList{"100% certo"});
    // Login search ignores case: L7 finds l7, which is O'Brien's login.
    EXPECT_EQ(nomesDe(BuscaLogin, "L7"), QStringList{"O'Brien"});
    EXPECT_EQ(nomesDe(BuscaNome, "").size(), 8);
    const ConsultaUsuarios q = MontaBuscaUsuarios(BuscaNome, "ana");
    // The typed text never appears in the SQL, which shows it goes in as a parameter.
    EXPECT_FALSE(q.SQL.contains("ana", Qt::CaseInsensitive));
    EXPECT_TRUE(q.SQL.endsWith(" ORDER BY NOME"));
}

TEST_P(CadastroTest, ShiftSummaryFromTheFirstWorkingDay)
{
    EXPECT_EQ(ResumoTurno("1"), QString()) << "no time-clock table yet";
    QString colunas = "TURNO INTEGER NOT NULL PRIMARY KEY";
    // Builds PONTOCONF with a working flag, four times and a total for each weekday.
    for (const char* dia : {"SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA", "SABADO", "DOMINGO"}) {
        colunas += QStringLiteral(", %1 BOOLEAN").arg(dia);
        for (const char* h : {"HORA1", "HORA2", "HORA3", "HORA4", "TOTAL"}) {
            colunas += QStringLiteral(", %1_%2 TIME").arg(h, dia);
        }
    }
    {
        TAtualizaEsquema e("TESTE_PONTO");
        e.criaTabela("PONTOCONF", colunas);
        e.conclui();
    }
    // Turn 2 is off on Monday, although HORA1_SEGUNDA is set, and works on Tuesday, so the summary
    // comes from Tuesday.
    TXQuery q("INSERT INTO PONTOCONF (TURNO, SEGUNDA, TERCA, HORA1_TERCA, HORA2_TERCA, HORA3_TERCA, HORA4_TERCA, TOTAL_TERCA,"
              " HORA1_SEGUNDA) VALUES (2, FALSE, TRUE, :h1, :h2, :h3, :h4, :t, :h1)");
    q.bind("h1", QTime(8, 0)).bind("h2", QTime(12, 0)).bind("h3", QTime(0, 0)).bind("h4", QTime(18, 30)).bind("t", QTime(10, 30));
    q.exec();
    // HORA3 is 00:00 and is left out, so only Entrada1, Saída1, Saída2 and Total appear.
    EXPECT_EQ(ResumoTurno("2"), "Entrada1:08:00:00    Saída1:12:00:00    Saída2:18:30:00    Total:10:30:00");
    // An unknown turn and an empty text both give an empty summary.
    EXPECT_EQ(ResumoTurno("3"), QString());
    EXPECT_EQ(ResumoTurno(""), QString());
    // Only turn 2 is stored.
    EXPECT_EQ(TurnosPonto(), QList<int>{2});
}

// Instantiates every TEST_P of CadastroTest with the parameters this macro supplies.
VEK_NOS_DOIS_MOTORES(CadastroTest);
