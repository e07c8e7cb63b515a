/*
 * Tests how the program decides whether it may close and what happens to unsaved changes, and how
 * the file commands behave. TFechamento::DecideAlteracoes maps four inputs to none, ask or save:
 * the changed flag, autosave, the new-file flag and the last file's name. PodeFechar first asks
 * whether to quit, then checks permission, then handles the changes through TComandosArquivo. The
 * fixture replaces the programming's local save, network save, open and new services and the file
 * dialogs with lambdas that record each call and return the test's flags. Answers queued in msgs
 * are used in the order the boxes appear, and each test checks the boxes' texts, the files saved
 * or opened, the network copies and the changed flag.
 */
#include "AmbienteApp.h"

#include "core/app/ComandosArquivo.h"
#include "core/app/Fechamento.h"
#include "core/db/BancoDados.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Logon.h"
#include "core/users/Permissoes.h"

#include <QFile>
#include <functional>

namespace {

// One row of the decision table: the inputs to DecideAlteracoes, with ultimo as the last file's
// name in UTF-8, and the answer expected.
struct CasoAlteracoes {
    bool alterado;
    int autoSalvar;
    bool novo;
    const char* ultimo;
    TFechamento::Alteracoes esperado;
};

class MatrizFechamento : public ::testing::TestWithParam<CasoAlteracoes> {};

TEST_P(MatrizFechamento, DecideOQueFazerComAsAlteracoes)
{
    const CasoAlteracoes& c = GetParam();
    EXPECT_EQ(TFechamento::DecideAlteracoes(c.alterado, c.autoSalvar, c.novo, QString::fromUtf8(c.ultimo)), c.esperado);
}

using A = TFechamento::Alteracoes;
// Rows traced: an unchanged programming is Nenhuma whatever else holds; a change with autosave 0
// asks; a change with autosave 1 saves without asking unless the file is new and still named
// pabx.pax, the name Novo gives below, where it asks; a new file with no name at all is saved
// without asking, which opens the Save As dialog in a test below.
INSTANTIATE_TEST_SUITE_P(Casos, MatrizFechamento,
                         ::testing::Values(CasoAlteracoes{false, 0, true, "", A::Nenhuma},
                                           CasoAlteracoes{false, 1, false, "x.pax", A::Nenhuma},
                                           CasoAlteracoes{true, 0, false, "x.pax", A::Perguntar},
                                           CasoAlteracoes{true, 1, false, "x.pax", A::SalvarSemPerguntar},
                                           CasoAlteracoes{true, 1, true, "pabx.pax", A::Perguntar},
                                           CasoAlteracoes{true, 1, true, "", A::SalvarSemPerguntar}));

// The programming's file operations, recorded; each save answers as told.
class Fechamento : public AmbienteApp {
protected:
    // Every programming service is replaced before the test body runs, so no real file is touched;
    // the starting state is a changed, already named file with autosave off, which
    // DecideAlteracoes turns into a question.
    void SetUp() override
    {
        AmbienteApp::SetUp();
        TServicosProgramacao& p = Servicos().Programacao;
        // Records each local save's path and answers with salvaOk, so a test can make the save
        // fail.
        p.SalvaLocal = [this](const QString& a) {
            salvos << a;
            return salvaOk;
        };
        p.SalvaRede = [this] {
            ++redes;
            return redeOk;
        };
        p.AbreLocal = [this](const QString& a) {
            abertos << a;
            return true;
        };
        p.NovaProgramacao = [this] { ++novas; };
        // Counts each dialog and hands back escolhido; an empty escolhido acts as a cancelled
        // dialog and returns false.
        arquivo.EscolheArquivoSalvar = [this](QString& a) {
            ++dialogos;
            a = escolhido;
            return !escolhido.isEmpty();
        };
        // Open and Save As share one recorder, so dialogos counts both kinds together and
        // escolhido serves both.
        arquivo.EscolheArquivoAbrir = arquivo.EscolheArquivoSalvar;
        fechamento.Permitido = [this] { return permitido; };
        TVek& v = **vek;
        v.Alterado = true;
        v.ArquivoNovo = false;
        v.UltimoArquivo = QStringLiteral("central.pax");
        v.AutoSalvar = 0;
    }
    // arquivo is declared before fechamento, which is built from it: members are built in
    // declaration order, so arquivo must stay above.
    TComandosArquivo arquivo;
    TFechamento fechamento{arquivo};
    bool permitido = true;
    bool salvaOk = true;
    bool redeOk = true;
    QString escolhido;
    QStringList salvos, abertos;
    int redes = 0, novas = 0, dialogos = 0;
};

TEST_F(Fechamento, RespostaNaoOuSemDireitoMantemOProgramaAberto)
{
    // No to the quit question ends PodeFechar at once, and it is the only box shown.
    msgs->answer(MsgButton::No);
    EXPECT_FALSE(fechamento.PodeFechar());
    EXPECT_EQ(msgs->texts(), QStringList({"Deseja realmente sair?"}));
    msgs->clear();
    // With the question answered Yes, Permitido returning false still keeps the program open.
    permitido = false;
    msgs->answer(MsgButton::Yes);
    EXPECT_FALSE(fechamento.PodeFechar());
    // The refusal shows nothing more.
    EXPECT_EQ(msgs->texts(), QStringList({"Deseja realmente sair?"}));
    EXPECT_TRUE(salvos.isEmpty());
}

// Who may close, with the program's own users: only an administrator, or
// anyone logged on while no administrator exists. A logged-on user refused
// is shown nothing more; with nobody logged on (or the default user standing
// in after a logon that did not succeed) the refusal says why, also when the
// users could not be read at all.
TEST_F(Fechamento, SoOAdministradorSai)
{
    (*vek)->Alterado = false;
    // Clearing Permitido leaves the decision to the program's users, as each case below builds
    // them.
    fechamento.Permitido = nullptr;
    const QString ninguem = TFechamento::MsgNinguemConectado;
    const QString naoLidos = MsgUsuariosIlegiveis + QStringLiteral("\r\nErro: ") + MsgBancoFechado;
    ASSERT_TRUE(ninguem.startsWith(QStringLiteral("Nenhum usuário está conectado")));
    // Negative values of logado pick a starting state other than a logged-on user; non-negative
    // ones index the users created.
    constexpr int Ninguem = -1;
    constexpr int Padrao = -2;      // the default user
    constexpr int NaoLidos = -3;    // the start's list, whose table could not be read
    struct Caso {
        const char* nome;
        std::vector<int> categorias;   // the users, all of a logon type
        int logado;                    // index into categorias, or one of the above
        bool fecha;
        QString motivo;                // shown after the question; empty: nothing
        int tipo = 1;
    };
    // By the cases' names, category 1 is the administrator, 2 the supervisor and 0 Nenhum; with
    // tipo 2 users and nobody logged on, closing is allowed, as with no users at all.
    const Caso casos[] = {
        {"nenhum usuario ainda", {}, Ninguem, true, {}},
        {"ninguem logado, com administrador", {1, 0}, Ninguem, false, ninguem},
        {"ninguem logado, sem administrador", {2, 0}, Ninguem, false, ninguem},
        {"usuario padrao depois do logon cancelado", {1, 0}, Padrao, false, ninguem},
        {"usuarios que nao puderam ser lidos", {}, NaoLidos, false, naoLidos},
        {"ninguem logado, so usuarios do ponto", {1, 0}, Ninguem, true, {}, 2},
        {"categoria Nenhum", {1, 0}, 1, false, {}},
        {"supervisor", {1, 2}, 1, false, {}},
        {"administrador", {1, 2}, 0, true, {}},
        {"sem administrador, supervisor", {2, 0}, 0, true, {}},
        {"sem administrador, categoria Nenhum", {2, 0}, 1, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case builds its own user list inside UsuariosScope; AdicionaUsuario returns the
        // stored user, which UsuarioAtual can then point at.
        UsuariosScope usuarios;
        std::vector<TUsuario*> criados;
        for (size_t i = 0; i < c.categorias.size(); ++i) {
            auto u = std::make_unique<TUsuario>();
            u->Codigo = int(i);
            u->Login = QStringLiteral("u%1").arg(i);
            u->Categoria = quint8(c.categorias[i]);
            u->Tipo = quint8(c.tipo);
            criados.push_back(ListaUsuarios->AdicionaUsuario(std::move(u)));
        }
        if (c.logado >= 0) {
            UsuarioAtual = criados[size_t(c.logado)];
            DefinePermissoes(UsuarioAtual);
        } else if (c.logado == Padrao) {
            CriaUsuarioPadrao();
        } else if (c.logado == NaoLidos) {
            // Reading the users from the database fails here, and the expected reason pairs the
            // unreadable users with a closed database.
            ListaUsuarios->DefineDoBanco();
        }
        msgs->clear();
        msgs->answer(MsgButton::Yes);
        EXPECT_EQ(fechamento.PodeFechar(), c.fecha);
        // The quit question is always the first box; a refusal that has a reason adds exactly one
        // more.
        QStringList vistas{TFechamento::PerguntaSair};
        if (!c.motivo.isEmpty())
            vistas << c.motivo;
        EXPECT_EQ(msgs->texts(), vistas) << msgs->texts().join(u'|').toStdString();
    }
}

TEST_F(Fechamento, SemAlteracoesFechaSemMaisPerguntas)
{
    (*vek)->Alterado = false;
    msgs->answer(MsgButton::Yes);
    EXPECT_TRUE(fechamento.PodeFechar());
    EXPECT_EQ(msgs->texts().size(), 1);
}

// Two Yes answers, one to quit and one to save; the failing local save keeps the program open and
// the changes marked.
TEST_F(Fechamento, SalvarQueFalhaMantemAbertoEAsAlteracoes)
{
    salvaOk = false;
    msgs->answer(MsgButton::Yes);
    msgs->answer(MsgButton::Yes);
    EXPECT_FALSE(fechamento.PodeFechar());
    EXPECT_EQ(msgs->texts(), QStringList({"Deseja realmente sair?", "Existem alterações não salvas.\r\nDeseja salvá-las?"}));
    EXPECT_TRUE((*vek)->Alterado);
    // The network copy is written only after the local file.
    EXPECT_EQ(redes, 0);
}

// Three rounds on the same state: Cancel keeps it open, and No closes without saving, so Alterado
// is still true for the third round; Yes then saves central.pax, writes one network copy and
// clears Alterado.
TEST_F(Fechamento, RespostasSimNaoCancelar)
{
    msgs->answer(MsgButton::Yes);
    msgs->answer(MsgButton::Cancel);
    EXPECT_FALSE(fechamento.PodeFechar());
    msgs->answer(MsgButton::Yes);
    msgs->answer(MsgButton::No);
    EXPECT_TRUE(fechamento.PodeFechar());
    EXPECT_TRUE(salvos.isEmpty());
    msgs->answer(MsgButton::Yes);
    msgs->answer(MsgButton::Yes);
    EXPECT_TRUE(fechamento.PodeFechar());
    EXPECT_EQ(salvos, QStringList({"central.pax"}));
    EXPECT_EQ(redes, 1);
    EXPECT_FALSE((*vek)->Alterado);
}

// With autosave and a named file, only the quit question is shown, and the save goes to the file's
// own name.
TEST_F(Fechamento, AutoSalvarComArquivoAbertoSalvaSemPerguntar)
{
    (*vek)->AutoSalvar = 1;
    msgs->answer(MsgButton::Yes);
    EXPECT_TRUE(fechamento.PodeFechar());
    EXPECT_EQ(msgs->texts(), QStringList({"Deseja realmente sair?"}));
    EXPECT_EQ(salvos, QStringList({"central.pax"}));
}

// A new file with no name cannot be saved silently: the Save As dialog opens once, escolhido is
// empty, so the close is cancelled and nothing is saved.
TEST_F(Fechamento, AutoSalvarDeArquivoNovoSemNomeCanceladoMantemAberto)
{
    (*vek)->AutoSalvar = 1;
    (*vek)->ArquivoNovo = true;
    (*vek)->UltimoArquivo.clear();
    msgs->answer(MsgButton::Yes);
    EXPECT_FALSE(fechamento.PodeFechar());
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(salvos.isEmpty());
    EXPECT_TRUE((*vek)->Alterado);
}

// A new file still under pabx.pax is asked about even with autosave on; No then closes without
// saving.
TEST_F(Fechamento, AutoSalvarDeArquivoNovoPabxPaxPergunta)
{
    (*vek)->AutoSalvar = 1;
    (*vek)->ArquivoNovo = true;
    (*vek)->UltimoArquivo = QStringLiteral("pabx.pax");
    msgs->answer(MsgButton::Yes);
    msgs->answer(MsgButton::No);
    EXPECT_TRUE(fechamento.PodeFechar());
    EXPECT_EQ(msgs->texts().size(), 2);
}

// Novo asks about the changes first; a failed save stops it before NovaProgramacao, and a later
// successful save lets it run, giving the new programming the name pabx.pax and marking it as new.
TEST_F(Fechamento, NovoDepoisDeSalvarQueFalhaNaoApagaAsAlteracoes)
{
    salvaOk = false;
    msgs->answer(MsgButton::Yes);
    EXPECT_FALSE(arquivo.Novo());
    EXPECT_EQ(msgs->texts(), QStringList({TComandosArquivo::PerguntaAlteracoes}));
    EXPECT_EQ(novas, 0);
    salvaOk = true;
    msgs->answer(MsgButton::Yes);
    EXPECT_TRUE(arquivo.Novo());
    EXPECT_EQ(novas, 1);
    EXPECT_EQ((*vek)->UltimoArquivo, QStringLiteral("pabx.pax"));
    EXPECT_TRUE((*vek)->ArquivoNovo);
}

// The new file's changes are saved through Save As before Abrir; cancelling that dialog stops
// Abrir, so the open dialog is never shown and dialogos stays at 1.
TEST_F(Fechamento, AbrirComSalvarComoCanceladoNaoAbre)
{
    (*vek)->ArquivoNovo = true;
    msgs->answer(MsgButton::Yes);
    EXPECT_FALSE(arquivo.Abrir());
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_EQ(dialogos, 1);
}

// The default-file question comes whatever the save's result; the network
// copy only follows a local file that was written.
TEST_F(Fechamento, SalvarComoPerguntaArquivoPadraoMesmoQuandoFalha)
{
    // The chosen name has no extension, so the expected paths below carry .pax, as NomeComExtensao
    // adds.
    escolhido = dir.filePath(QStringLiteral("nova"));
    salvaOk = false;
    msgs->answer(MsgButton::Yes);
    // Yes to the default-file question sets ArquivoPabx although the local save failed;
    // UltimoArquivo also takes the new name, while no network copy is written and the changes stay
    // marked.
    EXPECT_FALSE(arquivo.SalvarComo());
    EXPECT_EQ(msgs->texts(), QStringList({TComandosArquivo::PerguntaArquivoPadrao}));
    EXPECT_EQ((*vek)->UltimoArquivo, escolhido + QStringLiteral(".pax"));
    EXPECT_EQ((*vek)->ArquivoPabx, escolhido + QStringLiteral(".pax"));
    EXPECT_EQ(redes, 0);
    EXPECT_TRUE((*vek)->Alterado);

    // Second round, with the save succeeding: ArquivoPabx is cleared first, so its new value can
    // only come from this call.
    msgs->clear();
    (*vek)->ArquivoPabx.clear();
    salvaOk = true;
    msgs->answer(MsgButton::Yes);
    EXPECT_TRUE(arquivo.SalvarComo());
    EXPECT_EQ(msgs->texts(), QStringList({TComandosArquivo::PerguntaArquivoPadrao}));
    EXPECT_EQ((*vek)->ArquivoPabx, escolhido + QStringLiteral(".pax"));
    EXPECT_EQ(redes, 1);
    EXPECT_FALSE((*vek)->Alterado);

    // "No" keeps the default file and writes no network copy.
    msgs->clear();
    (*vek)->ArquivoPabx = QStringLiteral("padrao.pax");
    msgs->answer(MsgButton::No);
    EXPECT_TRUE(arquivo.SalvarComo());
    EXPECT_EQ(msgs->texts(), QStringList({TComandosArquivo::PerguntaArquivoPadrao}));
    EXPECT_EQ((*vek)->ArquivoPabx, QStringLiteral("padrao.pax"));
    // redes is still the 1 counted in the round above.
    EXPECT_EQ(redes, 1);
}

// The file chosen in the dialogs is a setting: it is in the settings file as
// soon as it is chosen, so that a program killed afterwards still knows it.
TEST_F(Fechamento, ArquivoEscolhidoChegaAoArquivoDeConfiguracoesNaHora)
{
    (*vek)->Alterado = false;
    // The path already ends in .pax, so it reaches the settings unchanged.
    const QString escolha = dir.filePath(QStringLiteral("escolhida.pax"));
    const struct {
        const char* comando;
        std::function<bool()> executa;
        QString ultimo;
        QString padrao;
    } casos[] = {
        {"Abrir", [&] { return arquivo.Abrir(); }, escolha, QString()},
        {"Novo", [&] { return arquivo.Novo(); }, TComandosArquivo::ArquivoNovoPadrao, QString()},
        {"Salvar como, arquivo padrao", [&] {
             msgs->answer(MsgButton::Yes);
             return arquivo.SalvarComo();
         }, escolha, escolha},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        // The settings file is removed before each command, so whatever is read back was written
        // by that command alone.
        QFile::remove(ArquivoIni());
        (*vek)->ArquivoPabx.clear();
        escolhido = escolha;
        ASSERT_TRUE(c.executa());
        // A second TVek reading the same file stands for the program's next run.
        TVek lida(ArquivoIni(), {QStringLiteral("vek")});
        ASSERT_TRUE(lida.CarregaConfiguracoes());
        EXPECT_EQ(lida.UltimoArquivo, c.ultimo);
        EXPECT_EQ(lida.ArquivoPabx, c.padrao);
    }
}

TEST(NomeArquivo, ExtensaoPaxAcrescentadaQuandoFalta)
{
    EXPECT_EQ(TComandosArquivo::NomeComExtensao(QStringLiteral("x")), QStringLiteral("x.pax"));
    EXPECT_EQ(TComandosArquivo::NomeComExtensao(QStringLiteral("x.pax")), QStringLiteral("x.pax"));
    EXPECT_EQ(TComandosArquivo::NomeComExtensao(QStringLiteral("a.pax.bak")), QStringLiteral("a.pax.bak"));
}

// The plain environment keeps the programming services it sets up, and with them the changed flag
// brings no save question: closing shows only the quit box.
TEST_F(AmbienteApp, SemProgramacaoNadaHaParaSalvarAoFechar)
{
    TComandosArquivo arquivo;
    TFechamento fechamento(arquivo);
    fechamento.Permitido = [] { return true; };
    (*vek)->Alterado = true;
    msgs->answer(MsgButton::Yes);
    EXPECT_TRUE(fechamento.PodeFechar());
    EXPECT_EQ(msgs->texts().size(), 1);
}

} // namespace
