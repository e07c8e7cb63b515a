/*
 * Unit tests for TChamada defaults, end time, type rules and name tables, and for TListaChamadas
 * lookup, removal and the life cycle of the global list. The clock and the call services are
 * swapped in only for the span of a test, so construction and removal can be observed.
 */
#include "calls/Chamada.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include "platform/Clock.h"
#include <gtest/gtest.h>

namespace {

TEST(Chamada, NovaChamadaComecaAgoraSemNadaDefinido)
{
    const QDateTime agora(QDate(2024, 5, 3), QTime(23, 59, 50));
    // A new call takes its date and time from Clock when it is constructed, so the fixed source is
    // set only around the construction and cleared before any check.
    Clock::setSource([&] { return agora; });
    const TChamada c;
    Clock::setSource({});
    EXPECT_EQ(c.Codigo, -1);
    EXPECT_EQ(c.Descricao, QStringLiteral("Interna"));
    EXPECT_EQ(c.Categoria, CategoriaNenhuma);
    EXPECT_EQ(c.Ramal, 0xFFFF);
    EXPECT_EQ(c.RamalA, 0xFFFF);
    EXPECT_EQ(c.Senha, 0xFFFFu);
    EXPECT_EQ(c.Tarifa, -1);
    EXPECT_EQ(c.Degrau, 1);
    EXPECT_EQ(c.Data, agora.date());
    EXPECT_EQ(c.Hora, agora.time());
    EXPECT_FALSE(c.Localidade);
}

TEST(Chamada, FimPassaDaMeiaNoiteComADuracaoInteira)
{
    TChamada c;
    c.Data = QDate(2024, 5, 3);
    c.Hora = QTime(23, 59, 50);
    c.Duracao = 20;
    // 23:59:50 plus 20 seconds crosses midnight to 00:00:10 on the next day. Two full days land on
    // the same time two dates later, so the whole duration counts, not just its time-of-day part.
    EXPECT_EQ(c.Fim(), QDateTime(QDate(2024, 5, 4), QTime(0, 0, 10)));
    c.Duracao = 2 * 86400;
    EXPECT_EQ(c.Fim(), QDateTime(QDate(2024, 5, 5), QTime(23, 59, 50)));
}

TEST(Chamada, VoiceMailNaoMudaMaisDeTipo)
{
    TChamada c;
    c.DefineTipo(TipoRecebida);
    EXPECT_EQ(c.Tipo, TipoRecebida);
    // Once a call is voice mail, later DefineTipo calls are ignored, so marking it not answered
    // keeps Tipo as voice mail.
    c.DefineTipo(TipoVoiceMail);
    c.DefineTipo(TipoNaoAtendida);
    EXPECT_EQ(c.Tipo, TipoVoiceMail);
    EXPECT_EQ(NomeTipoChamada(c), QStringLiteral("Voice Mail"));
}

TEST(Chamada, NomesDosTiposECategorias)
{
    EXPECT_EQ(NomesTiposChamada.size(), 7);
    EXPECT_EQ(NomesTiposChamada[TipoNaoAtendida], QStringLiteral("Não Atendida"));
    EXPECT_EQ(NomesTiposChamadaPlural[TipoVoiceMail], QStringLiteral("Voice Mails"));
    EXPECT_EQ(NomesCategorias[CategoriaACobrar], QStringLiteral("À Cobrar"));
    EXPECT_EQ(NomesCategorias[CategoriaNenhuma], QStringLiteral("Nenhuma"));
}

TEST(ListaChamadas, LocalizaOPrimeiroEmOrdemERemoveLiberando)
{
    int exportacoes = 0;
    TServicosChamada s;
    // Counting SalvaLigacoes calls shows that removing a listed call triggers one export and that
    // removing an unlisted one triggers none.
    s.SalvaLigacoes = [&](const TListaChamadas&) { ++exportacoes; };
    ServicosChamadaScope escopo(s);

    TListaChamadas lista;
    auto nova = [](quint16 ramal, quint16 ramalA, quint8 tronco) {
        auto c = std::make_unique<TChamada>();
        c->Ramal = ramal;
        c->RamalA = ramalA;
        c->Tronco = tronco;
        return c;
    };
    // The list takes ownership of each call and hands back a raw pointer for lookups. Ramal 10 and
    // trunk 3 each appear twice, so lookups must return the first one added.
    TChamada* a = lista.AdicionaChamada(nova(10, 11, 3));
    TChamada* b = lista.AdicionaChamada(nova(10, 12, 4));
    TChamada* c = lista.AdicionaChamada(nova(20, 11, 3));
    EXPECT_EQ(lista.Count(), 3);
    EXPECT_EQ(lista.LocalizaRamal(10), a);
    EXPECT_EQ(lista.LocalizaRamalA(12), b);
    EXPECT_EQ(lista.LocalizaTronco(3), a);
    EXPECT_EQ(lista.LocalizaRamal(99), nullptr);

    lista.RemoveChamada(a);
    // After a is removed, the next match in insertion order is found: b for ramal 10 and c for
    // trunk 3.
    EXPECT_EQ(lista.LocalizaRamal(10), b);
    EXPECT_EQ(lista.LocalizaTronco(3), c);
    EXPECT_EQ(exportacoes, 1);
    TChamada fora;
    lista.RemoveChamada(&fora); // not listed: nothing happens
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(exportacoes, 1);
}

TEST(ListaChamadas, RecriarDescartaAsChamadasVivas)
{
    // ListaChamadas is global. Recreating it drops the calls still in it, and LiberaListaChamadas
    // leaves it null, so the test ends without a list.
    RecriaListaChamadas();
    ASSERT_NE(ListaChamadas, nullptr);
    ListaChamadas->AdicionaChamada(std::make_unique<TChamada>());
    RecriaListaChamadas();
    EXPECT_EQ(ListaChamadas->Count(), 0);
    LiberaListaChamadas();
    EXPECT_EQ(ListaChamadas, nullptr);
}

} // namespace
