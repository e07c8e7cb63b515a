#include "programming/ListaProgs.h"
#include "programming/commands/FilaListas.h"
#include "core/state/Vek.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/commands/ContextoPrograma.h"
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
}
