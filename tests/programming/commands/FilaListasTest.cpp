#include "programming/ListaProgs.h"
#include "programming/commands/FilaListas.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/users/Usuario.h"
#include "platform/Messages.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/commands/ContextoPrograma.h"
#include "programming/commands/Integracao.h"
#include "programming/commands/Reprogramacao.h"
#include "programming/extcommands/CatalogoRamais.h"
#include "pbx/ModeloPabx.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void Adiciona(quint8 Codigo, const char* Hex)
{
    auto p = std::make_unique<TProgramacao>();
    p->Codigo = Codigo;
    p->ComandoRamal = Codigo >= 160 && Codigo < 170;
    p->DefinePacote(QByteArray::fromHex(Hex));
    ListaProgramacoes.AdicionaProgramacao(std::move(p));
}

// Dropping the pending capacity packets keeps the extension command that
// the list shows under the same number.
TEST(FilaListas, RemoveSoOCodigoConstruido)
{
    ListaProgramacoes.LimpaLista();
    Adiciona(2, "0211FF");
    Adiciona(162, "A21CFF");
    Adiciona(9, "09600CFF");
    Adiciona(2, "0212FF");
    TFilaListas fila;
    EXPECT_EQ(fila.QuantidadeDesktop(), 4);
    fila.RemoveCodigoDesktop(2);
    ASSERT_EQ(fila.QuantidadeDesktop(), 2);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(0)->Codigo, 162);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(1)->Codigo, 9);
    fila.LimpaDesktop();
    EXPECT_EQ(fila.QuantidadeDesktop(), 0);
}
}

namespace {

// The program's own context: the builders read the editor's working copy
// and fill the desktop change list the sending window empties.
TEST(FilaListas, ContextoDoProgramaEnchaAListaDoDesktop)
{
    QTemporaryDir pasta;
    VekScope vek(pasta.filePath(QStringLiteral("Vek.ini")));
    IniciaProgramacao(PabxVivo(), 0x23);
    ProgramacoesEdicao = PabxVivo().Programacoes;
    ListaProgramacoes.LimpaLista();
    ListaProgramacoesWeb.LimpaLista();

    ProgramacoesEdicao.fwSenha = 4321;
    TContextoComandos c = ContextoPrograma();
    EXPECT_EQ(&c.Pabx, &Vek->Pabx);
    EXPECT_EQ(&c.Edicao, &ProgramacoesEdicao);
    ReprogramaAlteracoes(c, CatalogoRamais());

    ASSERT_GE(ListaProgramacoes.Count(), 1);
    EXPECT_EQ(ListaProgramacoesWeb.Count(), 0);
    bool senha = false;
    for (int i = 0; i < ListaProgramacoes.Count(); ++i)
        senha = senha || ListaProgramacoes.PegaProgramacao(i)->Codigo == 3;
    EXPECT_TRUE(senha);
    ListaProgramacoes.LimpaLista();
}

// The Situator token's packet (code, sub-item, 58 characters, end mark)
// reaches the desktop list whole and the live record follows. A token the
// list refuses (here for the right) shows the refusal alone and leaves the
// live record with the token the PBX was last given.
TEST(FilaListas, TokenDoSituatorInteiroERecusadoForaDoVivo)
{
    QTemporaryDir pasta;
    VekScope vek(pasta.filePath(QStringLiteral("Vek.ini")));
    ScriptedMessages mensagens;
    IniciaProgramacao(PabxVivo(), 0x23);
    ProgramacoesEdicao = PabxVivo().Programacoes;
    ListaProgramacoes.LimpaLista();
    TContextoComandos c = ContextoPrograma();

    const QString token = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUV");
    ASSERT_EQ(token.size(), 58);
    ProgramacoesEdicao.Rede.TokenSituator = token;
    EfeProgSituatorToken(c, 0);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.last().toStdString();
    ASSERT_EQ(ListaProgramacoes.Count(), 1);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(0)->Dados(),
              QByteArray("\x0B\x03") + token.toLatin1() + QByteArray("\xFF"));
    EXPECT_EQ(PabxVivo().Programacoes.Rede.TokenSituator, token);

    TUsuario semDireito;
    semDireito.Permissoes = {};
    UsuarioAtual = &semDireito;
    ProgramacoesEdicao.Rede.TokenSituator = QStringLiteral("outro");
    EfeProgSituatorToken(c, 0);
    UsuarioAtual = nullptr;
    EXPECT_EQ(mensagens.texts(), QStringList{MsgSemAdministrador});
    EXPECT_EQ(ListaProgramacoes.Count(), 1);
    EXPECT_EQ(PabxVivo().Programacoes.Rede.TokenSituator, token);
    ListaProgramacoes.LimpaLista();
}
}
