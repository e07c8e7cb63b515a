#include "core/users/ListaUsuarios.h"
#include "core/users/Logon.h"
#include "core/users/Permissoes.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>

namespace {

TUsuario* adiciona(int codigo, quint8 categoria, quint8 tipo)
{
    auto u = std::make_unique<TUsuario>();
    u->Codigo = codigo;
    u->Login = QStringLiteral("u%1").arg(codigo);
    u->Categoria = categoria;
    u->Tipo = tipo;
    TUsuario* r = ListaUsuarios->AdicionaUsuario(std::move(u));
    DefinePermissoes(r);
    return r;
}

QString recusa()
{
    try {
        NegaAcao();
    } catch (const VekError& e) {
        return e.message();
    }
    return QStringLiteral("(nada)");
}

} // namespace

TEST(Permissoes, DefaultRightsFollowTheCategoryTable)
{
    // Flags 0-3 of rights 0-13, for categories 1 to 4; 0 and 5 hold none.
    const char* const tabela[5][14] = {
        {},
        {"1111", "1111", "1111", "1111", "1111", "1111", "1111", "1111", "1111", "1111", "1111", "1111", "1111", "1111"},
        {"1000", "1000", "1000", "1000", "1000", "1000", "1000", "1111", "1111", "1000", "1000", "1000", "1111", "0000"},
        {"0000", "0000", "0000", "1000", "1000", "1000", "1000", "1111", "1111", "0000", "1000", "1000", "0000", "0000"},
        {"0000", "0000", "0000", "0000", "1111", "0000", "0000", "0000", "1111", "0000", "0000", "1111", "0000", "0000"},
    };
    for (int categoria = 0; categoria <= 6; ++categoria) {
        TUsuario u;
        u.Categoria = quint8(categoria);
        u.Permissoes[0][0] = 1;   // stale flags are replaced, not merged
        DefinePermissoes(&u);
        for (int d = 0; d < NumDireitos; ++d) {
            for (int a = 0; a < NumAcoes; ++a) {
                const bool esperado = categoria >= 1 && categoria <= 4 && tabela[categoria][d][a] == '1';
                EXPECT_EQ(u.Permissoes[d][a] == 1, esperado) << "categoria " << categoria << " direito " << d << " acao " << a;
            }
        }
    }
    EXPECT_FALSE(PermissaoCategoria(1, 14, 0));
    EXPECT_FALSE(PermissaoCategoria(1, 0, 4));
}

TEST(Permissoes, TheLoggedOnUserIsJudgedByItsOwnRights)
{
    UsuariosScope escopo;
    adiciona(1, 1, 3);
    UsuarioAtual = adiciona(2, 2, 3);
    struct Caso { quint8 direito, acao; bool permitido; } casos[] = {
        {DireitoFecharPrograma, AcaoAlterar, false},
        {DireitoRelatorios, AcaoAbrir, true},
        {DireitoUsuarios, AcaoAbrir, true},
        {DireitoUsuarios, AcaoAlterar, false},
        {DireitoRelatorios, 4, false},    // no such flag
        {14, AcaoAbrir, false},           // no such right
    };
    for (const auto& c : casos) {
        EXPECT_EQ(VerificaPermissao(c.direito, c.acao), c.permitido) << int(c.direito) << "/" << int(c.acao);
    }
    EXPECT_EQ(recusa(), MsgAcaoNegada);

    TUsuario consulta;
    consulta.Categoria = 4;
    DefinePermissoes(&consulta);
    TUsuario operador;
    operador.Categoria = 3;
    DefinePermissoes(&operador);
    EXPECT_TRUE(VerificaPermissao(DireitoChamadasRamal, AcaoCriar, &consulta));
    EXPECT_FALSE(VerificaPermissao(DireitoChamadasRamal, AcaoCriar, &operador));
}

TEST(Permissoes, OpenOnlyOnTheDesktopWhileNobodyCanLogOn)
{
    UsuariosScope escopo;
    // A new installation: nobody to log on, so the desktop may create users.
    EXPECT_TRUE(VerificaPermissao(DireitoUsuarios, AcaoAlterar));
    adiciona(1, 0, 2);   // a time-clock user cannot log on
    adiciona(2, 1, 4);
    EXPECT_TRUE(VerificaPermissao(DireitoFecharPrograma, AcaoAlterar));
    // A user handed in (the web's) is judged by its own rights, never let through.
    TUsuario web;
    web.Categoria = 0;
    DefinePermissoes(&web);
    EXPECT_FALSE(VerificaPermissao(DireitoChamadasTodas, AcaoAbrir, &web));

    // Once a user who logs on exists, nobody logged on means no right.
    adiciona(3, 3, 1);
    EXPECT_FALSE(VerificaPermissao(DireitoUsuarios, AcaoAbrir));
    EXPECT_EQ(recusa(), MsgAcaoNegada) << "an administrator exists (user 2)";
}

TEST(Permissoes, NoAdministratorIsNoLongerEveryRight)
{
    UsuariosScope escopo;
    UsuarioAtual = adiciona(1, 3, 3);
    EXPECT_FALSE(ExisteAdministrador());
    EXPECT_FALSE(VerificaPermissao(DireitoUsuarios, AcaoAbrir));
    EXPECT_FALSE(VerificaPermissao(DireitoConfiguracoes, AcaoAbrir));
    EXPECT_TRUE(VerificaPermissao(DireitoContatosParticulares, AcaoApagar));
    EXPECT_EQ(recusa(), MsgSemAdministrador);
}

// Users who log on and no administrator who does: whoever is logged on may
// open the users window and change users, so that an administrator can be
// made; nobody else, and nobody once one exists.
TEST(Permissoes, UsersWindowOpenWhileNoAdministratorLogsOn)
{
    struct Caso {
        const char* nome;
        std::vector<std::pair<quint8, quint8>> outros;   // category, type
        int atual;   // 0: nobody, 1: an Operador, 2: the default user
        bool pode;
    };
    const Caso casos[] = {
        {"Operador, no administrator", {{2, 1}}, 1, true},
        {"administrator who only punches the clock", {{1, 2}, {1, 4}}, 1, true},
        {"administrator who logs on", {{1, 3}}, 1, false},
        {"default user after a failed logon", {}, 2, false},
        {"nobody logged on", {}, 0, false},
    };
    for (const Caso& c : casos) {
        UsuariosScope escopo;
        TUsuario* operador = adiciona(1, 3, 3);
        int codigo = 2;
        for (const auto& [categoria, tipo] : c.outros)
            adiciona(codigo++, categoria, tipo);
        UsuarioAtual = c.atual == 1 ? operador : c.atual == 2 ? CriaUsuarioPadrao() : nullptr;
        for (quint8 acao : {AcaoAbrir, AcaoAlterar})
            EXPECT_EQ(VerificaPermissaoUsuarios(acao), c.pode) << c.nome << " " << int(acao);
        // Nothing else opens with it.
        EXPECT_FALSE(VerificaPermissao(DireitoUsuarios, AcaoAbrir)) << c.nome;
    }
    // An administrator's own right is the right.
    UsuariosScope escopo;
    UsuarioAtual = adiciona(1, 1, 1);
    EXPECT_TRUE(VerificaPermissaoUsuarios(AcaoAlterar));
}

TEST(Permissoes, RefusalAlwaysStopsTheAction)
{
    UsuariosScope escopo;
    // Even with nobody logged on, a refused action must not go on.
    EXPECT_EQ(recusa(), MsgSemAdministrador);
}

TEST(Permissoes, DefaultUserHasNoRightWhenAnAdministratorExists)
{
    UsuariosScope escopo;
    adiciona(1, 1, 3);
    TUsuario* padrao = CriaUsuarioPadrao();
    EXPECT_EQ(UsuarioAtual, padrao);
    EXPECT_EQ(padrao->Codigo, 65535);
    EXPECT_EQ(padrao->Nome, QString::fromUtf8("Usuario padrão"));
    EXPECT_EQ(padrao->Tipo, 3);
    for (int d = 0; d < NumDireitos; ++d) {
        for (int a = 0; a < NumAcoes; ++a) {
            EXPECT_FALSE(VerificaPermissao(quint8(d), quint8(a)));
        }
    }
    EXPECT_EQ(recusa(), QString::fromUtf8("Esse usuário não pode executar essa ação!"));
}

TEST(Usuarios, NamesAndConversions)
{
    EXPECT_EQ(NomeCategoria(1), QString::fromUtf8("Administrador"));
    EXPECT_EQ(NomeCategoriaPlural(2), QString::fromUtf8("Supervisores"));
    EXPECT_EQ(NomeCategoria(9), QString::fromUtf8("Nenhum"));
    EXPECT_EQ(NomeTipo(1), QString::fromUtf8("Vek/Ponto/Central"));
    EXPECT_EQ(NomeTipo(-1), QString::fromUtf8("Nenhum"));
    EXPECT_EQ(IntParaCategoria(5), 5);
    EXPECT_EQ(IntParaCategoria(6), 0);
    EXPECT_EQ(CategoriaParaInt(0x81), 1);
    EXPECT_EQ(IntParaTipo(4), 4);
    EXPECT_EQ(IntParaTipo(5), 0);
}
