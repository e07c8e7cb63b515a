/*
 * Checks that removing one code from the desktop queue drops only the programmings built with that
 * code and keeps the rest in their order, and that clearing the desktop queue empties it. The
 * programmings sit in the global ListaProgramacoes, which TFilaListas reads.
 */
#include "programming/ListaProgs.h"
#include "programming/commands/FilaListas.h"

#include <gtest/gtest.h>

namespace {

// Appends a programming to the global list, with its packet decoded from hex; only codes 160 to
// 169 are flagged as extension commands, so 162 is flagged and 2 and 9 are not.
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
    // The list is global and outlives each test, so it is emptied before anything is counted.
    ListaProgramacoes.LimpaLista();
    Adiciona(2, "0211FF");
    Adiciona(162, "A21CFF");
    Adiciona(9, "09600CFF");
    Adiciona(2, "0212FF");
    TFilaListas fila;
    EXPECT_EQ(fila.QuantidadeDesktop(), 4);
    // Both code-2 entries go; 162 and 9 stay, in the order they were added.
    fila.RemoveCodigoDesktop(2);
    ASSERT_EQ(fila.QuantidadeDesktop(), 2);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(0)->Codigo, 162);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(1)->Codigo, 9);
    fila.LimpaDesktop();
    EXPECT_EQ(fila.QuantidadeDesktop(), 0);
}
}
