#include "programming/extcommands/Depurador.h"

#include "BancoTeste.h"
#include "core/db/XQuery.h"

namespace {

class TabelaDepurar : public BancoParam {};

// A new database gets the table; a described variable comes back as the
// debugger reads it.
TEST_P(TabelaDepurar, CriadaQuandoFaltaELidaDeVolta)
{
    TListaVariaveis::AtualizaTabela();
    TListaVariaveis::AtualizaTabela();   // a second time changes nothing
    TXQuery ins(QStringLiteral("INSERT INTO DEPURAR (CODIGO, NOME, ENDERECO, TAMANHO, \"OFFSET\", LER_BYTES, INDICE, "
                               "ESTRUTURA) VALUES (1, 'tabela', 4608, 8, 2, 4, '1,3', 'alto(2),baixo(2)')"));
    ins.exec();
    const std::vector<TListaVariaveis::Linha> linhas = TListaVariaveis::LeTabela();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].Nome, QStringLiteral("tabela"));
    EXPECT_EQ(linhas[0].Offset, 2);
    EXPECT_EQ(linhas[0].Indice, QStringLiteral("1,3"));
    TListaVariaveis lista;
    lista.Carrega(linhas);
    ASSERT_EQ(lista.Variaveis().size(), 2u);
    EXPECT_EQ(lista.Variaveis()[1].EnderecoLeitura(), 4608 + 3 * 8);
}

VEK_NOS_DOIS_MOTORES(TabelaDepurar);

}
