/*
 * Tests the in-memory tariff and carrier lists without a database: specificity counting in
 * CalculaPrioridade, the swap sort of TListaTarifas and its tie order, a carrier rebuilding its
 * list from shared global tariffs, and carrier lookup by code or by selection code and state.
 */
#include "AmbienteTarifacao.h"
#include "billing/ListaOperadoras.h"

#include "DadosTarifacao.h"

#include <gtest/gtest.h>

namespace {
// Sets Prioridade directly, so the sort tests choose specificity without calling
// CalculaPrioridade.
std::shared_ptr<TTarifa> Tarifa(qint32 codigo, int prioridade, qint32 operadora = 1)
{
    auto t = std::make_shared<TTarifa>();
    t->CODIGO = codigo;
    t->OPERADORA = operadora;
    t->Prioridade = prioridade;
    return t;
}
} // namespace

TEST(TarifasTest, EspecificidadeContaCadaRestricao)
{
    TTarifa livre;
    // A tariff serving every day with no other restriction has specificity 0.
    livre.SEG_SEXTA = livre.SABADO = livre.DOMINGO = true;
    livre.CalculaPrioridade();
    EXPECT_EQ(livre.Prioridade, 0);

    TTarifa tudo;
    tudo.OPERADORA = 3;
    tudo.DDD = 11;
    tudo.DDI = 351;
    tudo.PREFIXO = "9";
    tudo.TRONCO = 2;
    tudo.RAMAL = 20;
    tudo.DATA_INI = QDate(2024, 1, 1);
    tudo.DATA_FIM = QDate(2024, 12, 31);
    tudo.HORA_INI = QTime(8, 0);
    tudo.HORA_FIM = QTime(18, 0);
    tudo.CalculaPrioridade();
    EXPECT_EQ(tudo.Prioridade, 13) << "days not served count too";

    TTarifa meiaNoite = livre;
    meiaNoite.HORA_INI = QTime(0, 0);   // midnight is an open bound
    meiaNoite.CalculaPrioridade();
    EXPECT_EQ(meiaNoite.Prioridade, 0);
}

TEST(TarifasTest, OrdenacaoPorTrocasDecideOsEmpates)
{
    const struct {
        std::vector<std::pair<qint32, int>> entrada;   // code, specificity
        QList<qint32> esperado;
    } casos[] = {
        {{{1, 2}, {2, 2}, {3, 3}}, {3, 2, 1}},          // the swap reverses the tie
        {{{1, 1}, {2, 3}, {3, 2}, {4, 3}}, {2, 4, 3, 1}},
        {{{1, 5}}, {1}},
        {{{1, 0}, {2, 0}, {3, 0}}, {1, 2, 3}},
        {{{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {4, 3, 2, 1}},
        {{{1, 4}, {2, 1}, {3, 4}, {4, 1}, {5, 4}}, {1, 3, 5, 4, 2}},
    };
    // The expected lists pin the exact tie order. A stable descending sort would give 3, 1, 2 for
    // the first case instead of 3, 2, 1.
    for (const auto& c : casos) {
        TListaTarifas lista;
        for (const auto& [codigo, prioridade] : c.entrada)
            lista.AdicionaTarifa(Tarifa(codigo, prioridade), 0);
        lista.OrdenaTarifas();
        EXPECT_EQ(CodigosDasTarifas(lista), c.esperado);
    }
}

TEST(TarifasTest, ListaDaOperadoraOrdenaACadaInclusao)
{
    TListaTarifas globais;
    for (auto [codigo, prioridade, operadora] :
         {std::tuple{10, 1, 1}, {11, 3, 1}, {12, 3, 2}, {13, 3, 1}, {14, 3, 1}})
        globais.AdicionaTarifa(Tarifa(codigo, prioridade, operadora), 0);

    TOperadora op;
    op.CODIGO = 1;
    op.AtualizaTarifas(globais);
    // [10] -> [11,10] -> [11,10,13] sorted [11,13,10] -> [11,13,10,14] sorted [11,13,14,10]
    EXPECT_EQ(CodigosDasTarifas(op.Tarifas), (QList<qint32>{11, 13, 14, 10}));

    // The carrier shares the global tariffs: one dropped from the global list
    // stays valid while the carrier holds it, and goes with the next rebuild.
    TTarifa* t13 = globais.LocalizaTarifa(13);
    // The carrier holds its own share of tariff 13, so the object outlives its removal from the
    // global list.
    globais.RemoveTarifa(t13);
    EXPECT_EQ(op.Tarifas.LocalizaTarifa(13)->CODIGO, 13);
    op.AtualizaTarifas(globais);
    EXPECT_EQ(CodigosDasTarifas(op.Tarifas), (QList<qint32>{11, 14, 10}));

    // Re-adding a listed tariff through its shared handle is ignored; after 13's removal the list
    // holds 10, 11, 12 and 14.
    globais.AdicionaTarifa(globais.Compartilhada(globais.LocalizaTarifa(11)), 1);
    EXPECT_EQ(globais.Count(), 4) << "a listed tariff is not added twice";
}

TEST(TarifasTest, OperadoraPorSelecaoEEstado)
{
    TListaOperadoras lista;
    const auto adiciona = [&](qint32 codigo, quint8 selecao, const char* estado) {
        auto o = std::make_unique<TOperadora>();
        o->CODIGO = codigo;
        o->COD_OPE = selecao;
        o->ESTADO = QString::fromLatin1(estado);
        lista.AdicionaOperadora(std::move(o));
    };
    adiciona(1, 41, "PR");
    adiciona(2, 15, "");
    adiciona(3, 41, "SP");
    adiciona(4, 21, "SP");

    const auto codigo = [](const TOperadora* o) { return o ? o->CODIGO : -1; };
    // Selection 41 exists in PR and SP: the own state SP picks 3, PR picks 1, and with no own
    // state 1 is returned.
    EXPECT_EQ(codigo(lista.LocalizaOperadoraSelecao(-1, 41, "SP")), 3);
    EXPECT_EQ(codigo(lista.LocalizaOperadoraSelecao(-1, 41, "PR")), 1);
    EXPECT_EQ(codigo(lista.LocalizaOperadoraSelecao(-1, 41, "")), 1) << "no own state: any";
    EXPECT_EQ(codigo(lista.LocalizaOperadoraSelecao(-1, 15, "MG")), 2) << "no state serves every state";
    EXPECT_EQ(codigo(lista.LocalizaOperadoraSelecao(-1, 21, "RJ")), -1);
    // Code 4 picks that carrier when the selection is 0. With selection 15, carrier 4, whose
    // selection is 21, does not fit and nothing is returned.
    EXPECT_EQ(codigo(lista.LocalizaOperadoraSelecao(4, 0, "")), 4);
    EXPECT_EQ(codigo(lista.LocalizaOperadoraSelecao(4, 15, "")), -1);
    EXPECT_EQ(codigo(lista.LocalizaOperadora(2)), 2);
    EXPECT_EQ(codigo(lista.LocalizaOperadora(9)), -1);
}
