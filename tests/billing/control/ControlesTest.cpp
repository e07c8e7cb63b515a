/*
 * Tests call control without a database. They cover the priority points each rule field adds, the
 * order TListaControles keeps, and which live calls a rule reaches. They also check how a cut sent
 * by ControlaChamada waits for the PBX's acknowledgment before the call is marked cut.
 * AmbienteControle supplies the clock, the fake link that records cut extensions, and the
 * live-call list. Regra builds each rule from RegraVazia, applies the test's changes and only then
 * computes its priority. The last tests cover the rule editor's helpers for typed scope, period
 * choice and grid cells, and check that a live price never falls as a call lasts longer.
 */
#include "AmbienteControle.h"
#include "billing/CadastroControles.h"
#include "billing/ControlaChamada.h"
#include "billing/FiltroTarifacao.h"
#include "billing/ListaControles.h"
#include "billing/Tarifacao.h"
#include "billing/Tarifador.h"
#include "core/link/PedidosPabx.h"
#include "platform/VekError.h"
#include "../AmbienteTarifacao.h"

#include <gtest/gtest.h>

namespace {

// The priority is computed after ajusta, so it counts every field the test set.
std::unique_ptr<TControle> Regra(std::function<void(TControle&)> ajusta, qint32 codigo = 1)
{
    auto r = std::make_unique<TControle>(RegraVazia());
    r->CODIGO = codigo;
    ajusta(*r);
    r->CalculaPrioridade();
    return r;
}

// A weekday start time, so SEG_SEXTA decides whether a rule applies at this time.
const QDateTime Quarta10h(QDate(2024, 12, 11), QTime(10, 0));

} // namespace

// A release of one extension scores 51, a block of everyone 25 and TODAS 4. The sixth case sets 20
// limit and window fields at one point each. Category and day flags add nothing, and a 00:00 start
// hour counts as unset.
TEST(ControleTest, Especificidade)
{
    const struct {
        const char* nome;
        std::function<void(TControle&)> ajusta;
        int pontos;
    } casos[] = {
        {"nothing set", [](TControle&) {}, 0},
        {"release of one extension", [](TControle& r) { r.LIBERAR = true; r.RAMAL = 20; }, 51},
        {"block of everyone", [](TControle& r) { r.BLOQUEAR = true; r.TODOS = true; }, 25},
        {"every outgoing call", [](TControle& r) { r.TODAS = true; }, 4},
        {"category and day flags add nothing", [](TControle& r) { r.CATEGORIA = 2; r.SABADO = false; }, 0},
        {"each limit and window one point",
         [](TControle& r) {
             r.TRONCO = 3;
             r.SENHA = 12;
             r.DEPARTAMENTO = 1;
             r.OPERADORA = 21;
             r.DDD = 11;
             r.NUMERO = "33";
             r.DATA_INI = QDate(2024, 1, 1);
             r.DATA_FIM = QDate(2024, 12, 31);
             r.HORA_INI = QTime(8, 0);
             r.HORA_FIM = QTime(18, 0);
             r.DIARIO = r.SEMANAL = r.MENSAL = true;
             r.DUR_LIGACAO = QTime(0, 5);
             r.DUR_MENSAL = QTime(2, 0);
             r.CUSTO_LIGACAO = 1;
             r.CUSTO_MENSAL = 10;
             r.QUANTIDADE = 3;
             r.RECEBIDAS = r.INTERNAS = true;
         },
         20},
        {"midnight is an open hour", [](TControle& r) { r.HORA_INI = QTime(0, 0); }, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Regra(c.ajusta)->Prioridade, c.pontos) << c.nome;
}

TEST(ControleTest, OrdemEstavelPorEspecificidade)
{
    TListaControles l;
    // a and b tie at 2 points and keep the order they were added; c, with 3 points, goes ahead of
    // both.
    l.AdicionaControle(Regra([](TControle& r) { r.DIARIO = r.SEMANAL = true; }, 1), false);   // a: 2
    l.AdicionaControle(Regra([](TControle& r) { r.RAMAL = 5; r.TRONCO = 1; }, 2), false);     // b: 2
    l.AdicionaControle(Regra([](TControle& r) { r.RAMAL = 5; r.TRONCO = 1; r.DDD = 11; }, 3), true);   // c: 3
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.PegaControle(0)->CODIGO, 3);
    EXPECT_EQ(l.PegaControle(1)->CODIGO, 1);
    EXPECT_EQ(l.PegaControle(2)->CODIGO, 2);
    // RemoveControle takes the pointer that LocalizaControle found by code.
    l.RemoveControle(l.LocalizaControle(1));
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.LocalizaControle(1), nullptr);
}

// The release of extension 20 scores 51 points. The block of everyone scores 25, plus 1 for
// INTERNAS, so the release ranks first. Extension 20's internal call is therefore left alone,
// while 21's call is cut.
TEST(ControlaChamadaTest, LiberacaoVemAntesDoBloqueioGeral)
{
    AmbienteControle a;
    TListaControles l;
    l.AdicionaControle(Regra([](TControle& r) { r.BLOQUEAR = true; r.TODOS = true; r.INTERNAS = true; }, 1), false);
    l.AdicionaControle(Regra([](TControle& r) { r.LIBERAR = true; r.RAMAL = 20; }, 2), true);
    TChamada& livre = a.Chamada(TipoInterna, 20, Quarta10h);
    TChamada& outra = a.Chamada(TipoInterna, 21, Quarta10h);
    EXPECT_EQ(ControlaChamada(livre, l), -1);
    EXPECT_TRUE(a.enviados.empty());
    EXPECT_EQ(ControlaChamada(outra, l), 1);
    EXPECT_EQ(a.enviados, std::vector<quint16>{21});
}

// Each case checks a call from extension 10 to 02122223333. The check gives 0 and one frame when
// the rule reaches the call, and -1 with no frame when it does not. "2122" lies inside that number
// and "9999" does not.
TEST(ControlaChamadaTest, QuemQuandoEQueChamadasUmaRegraAlcanca)
{
    const struct {
        const char* nome;
        std::function<void(TControle&)> ajusta;
        quint8 tipo;
        QDateTime inicio;
        bool aplica;
    } casos[] = {
        {"outgoing call, rule with neither TODAS nor a category", [](TControle&) {}, TipoEfetuada, Quarta10h, false},
        {"outgoing call, TODAS", [](TControle& r) { r.TODAS = true; }, TipoEfetuada, Quarta10h, true},
        {"outgoing call, its category", [](TControle& r) { r.CATEGORIA = CategoriaDDD; }, TipoEfetuada, Quarta10h,
         true},
        {"outgoing call, another category", [](TControle& r) { r.CATEGORIA = CategoriaCelular; }, TipoEfetuada,
         Quarta10h, false},
        {"outgoing call, number contained", [](TControle& r) { r.CATEGORIA = CategoriaDDD; r.NUMERO = "2122"; },
         TipoEfetuada, Quarta10h, true},
        {"outgoing call, number not contained", [](TControle& r) { r.CATEGORIA = CategoriaDDD; r.NUMERO = "9999"; },
         TipoEfetuada, Quarta10h, false},
        {"received call without RECEBIDAS", [](TControle& r) { r.TODAS = true; }, TipoRecebida, Quarta10h, false},
        {"received call with RECEBIDAS", [](TControle& r) { r.RECEBIDAS = true; }, TipoRecebida, Quarta10h, true},
        {"internal call without INTERNAS", [](TControle& r) { r.TODAS = true; }, TipoInterna, Quarta10h, false},
        {"consultation counts as internal", [](TControle& r) { r.INTERNAS = true; }, TipoConsulta, Quarta10h, true},
        {"another extension", [](TControle& r) { r.TODAS = true; r.RAMAL = 11; }, TipoEfetuada, Quarta10h, false},
        {"TODOS ignores the extension", [](TControle& r) { r.TODAS = r.TODOS = true; r.RAMAL = 11; }, TipoEfetuada,
         Quarta10h, true},
        {"switched off", [](TControle& r) { r.TODAS = r.DESATIVADO = true; }, TipoEfetuada, Quarta10h, false},
        {"weekday not ticked", [](TControle& r) { r.TODAS = true; r.SEG_SEXTA = false; }, TipoEfetuada, Quarta10h,
         false},
        {"Saturday not ticked", [](TControle& r) { r.TODAS = true; r.SABADO = false; }, TipoEfetuada,
         QDateTime(QDate(2024, 12, 14), QTime(10, 0)), false},
        {"before the start hour", [](TControle& r) { r.TODAS = true; r.HORA_INI = QTime(11, 0); }, TipoEfetuada,
         Quarta10h, false},
        {"after the end hour", [](TControle& r) { r.TODAS = true; r.HORA_FIM = QTime(9, 59); }, TipoEfetuada,
         Quarta10h, false},
        {"inside the dates", [](TControle& r) { r.TODAS = true; r.DATA_INI = r.DATA_FIM = QDate(2024, 12, 11); },
         TipoEfetuada, Quarta10h, true},
        {"after the end date", [](TControle& r) { r.TODAS = true; r.DATA_FIM = QDate(2024, 12, 10); }, TipoEfetuada,
         Quarta10h, false},
    };
    for (const auto& c : casos) {
        AmbienteControle a;
        TListaControles l;
        // ajusta runs before BLOQUEAR is set, and both run before the priority is computed, so
        // every case is a ranked block.
        l.AdicionaControle(Regra([&](TControle& r) { c.ajusta(r); r.BLOQUEAR = true; }), true);
        TChamada& ch = a.Chamada(c.tipo, 10, c.inicio, "02122223333");
        // The category is fixed so the category cases compare against CategoriaDDD.
        ch.Categoria = CategoriaDDD;
        EXPECT_EQ(ControlaChamada(ch, l), c.aplica ? 0 : -1) << c.nome;
        EXPECT_EQ(a.enviados.size(), c.aplica ? 1u : 0u) << c.nome;
    }
}

TEST(ControlaChamadaTest, FalhaDeUmaChamadaFicaNoRastro)
{
    AmbienteControle a;
    int atualizadas = 0;
    // This updater counts the calls it is given and throws for extension 10.
    ServicosChamada().AtualizaDadosChamada = [&](TChamada& c) {
        ++atualizadas;
        if (c.Ramal == 10)
            throw VekError(QStringLiteral("destino ilegível"));
    };
    TChamada& falha = a.Chamada(TipoEfetuada, 10, Quarta10h, "33334444");
    ListaControles = std::make_unique<TListaControles>();
    // With no rules in the global list, the updater is never reached.
    ControlaChamadaViva(falha);
    EXPECT_EQ(atualizadas, 0) << "no rules, nothing looked at";

    ListaControles->AdicionaControle(Regra([](TControle& r) { r.TODAS = true; r.BLOQUEAR = true; }), true);
    a.Chamada(TipoEfetuada, 11, Quarta10h, "33334444");
    // A call's progress from the PBX never receives the failure.
    EXPECT_NO_THROW(ControlaChamadaViva(falha));
    EXPECT_TRUE(a.enviados.empty());
    // The control pass goes on with the next call.
    EXPECT_NO_THROW(ControlaChamadas());
    EXPECT_EQ(a.enviados, std::vector<quint16>{11});
}

TEST(ControlaChamadaTest, CortadaSoQuandoOPabxConfirma)
{
    AmbienteControle a;
    TListaControles l;
    l.AdicionaControle(Regra([](TControle& r) { r.TODAS = true; r.BLOQUEAR = true; }), true);
    TChamada& ch = a.Chamada(TipoEfetuada, 10, Quarta10h, "33334444");

    // Sent, not yet answered: not cut, and not sent twice while it waits.
    EXPECT_EQ(ControlaChamada(ch, l), 0);
    EXPECT_FALSE(ch.Cortada);
    EXPECT_EQ(ControlaChamada(ch, l), -1);
    EXPECT_EQ(a.enviados.size(), 1u);

    // The link gave up on the frame: the next pass sends it again.
    a.naFila = false;
    EXPECT_EQ(ControlaChamada(ch, l), 0);
    EXPECT_EQ(a.enviados.size(), 2u);
    EXPECT_FALSE(ch.Cortada);

    // The link refuses the frame (disconnected): tried again next time.
    a.naFila = true;
    // Cleared so that Pendentes below counts only what the refused send leaves, which is zero
    // because the link took nothing.
    CortesChamadas().Limpa();
    a.linkAceita = false;
    EXPECT_EQ(ControlaChamada(ch, l), 0);
    EXPECT_EQ(CortesChamadas().Pendentes(), 0);
    a.linkAceita = true;
    EXPECT_EQ(ControlaChamada(ch, l), 0);
    EXPECT_EQ(a.enviados.size(), 3u);

    // Acknowledged: cut, never tested or sent again.
    a.ConfirmaUltimo();
    EXPECT_TRUE(ch.Cortada);
    EXPECT_EQ(ControlaChamada(ch, l), -1);
    EXPECT_EQ(a.enviados.size(), 3u);
}

// The call leaves the list before its acknowledgment arrives. The late reply must find nothing to
// mark and must leave no pending cut.
TEST(ControlaChamadaTest, ConfirmacaoDeChamadaQueJaAcabouNaoTocaNada)
{
    AmbienteControle a;
    TListaControles l;
    l.AdicionaControle(Regra([](TControle& r) { r.TODAS = true; r.BLOQUEAR = true; }), true);
    TChamada& ch = a.Chamada(TipoEfetuada, 10, Quarta10h, "33334444");
    ControlaChamada(ch, l);
    ListaChamadas->RemoveChamada(&ch);
    TBuffer outro(false, 0x83);
    // An id one past the last one sent belongs to no frame, so Responde returns false.
    EXPECT_FALSE(PedidosPabx().Responde(*a.ultimo + 1, outro));   // a frame nobody sent
    a.ConfirmaUltimo();
    EXPECT_EQ(CortesChamadas().Pendentes(), 0);
}

// DUR_LIGACAO is 5 min. From 23:58 to 00:03 the next day is 300 s, which is at the limit, so
// nothing is sent. At 301 s the cut goes, so the length is counted across the change of date.
TEST(ControlaChamadaTest, DuracaoPorChamadaAtravessaAMeiaNoite)
{
    AmbienteControle a;
    TListaControles l;
    l.AdicionaControle(Regra([](TControle& r) { r.TODAS = true; r.DUR_LIGACAO = QTime(0, 5); }), true);
    TChamada& ch = a.Chamada(TipoEfetuada, 10, QDateTime(QDate(2024, 12, 11), QTime(23, 58)), "33334444");
    a.agora = QDateTime(QDate(2024, 12, 12), QTime(0, 3));   // exactly 5 min
    EXPECT_EQ(ControlaChamada(ch, l), 0);
    EXPECT_TRUE(a.enviados.empty());
    a.agora = a.agora.addSecs(1);
    EXPECT_EQ(ControlaChamada(ch, l), 0);
    EXPECT_EQ(a.enviados.size(), 1u);
}

// For every start hour at hh:17:03 and durations from 0 to 3600 s in steps of 7, each price must
// be at least the price for the shorter duration. Taxes are zero, so only the tariff shapes the
// prices.
TEST(ControlaChamadaTest, PrecoAoVivoNuncaCaiComADuracao)
{
    AmbienteTarifacao ambiente;
    TTarifador t(1);
    t.Impostos = 0;
    TChamada ch;
    ch.Data = QDate(2024, 12, 11);
    ch.Ramal = 10;
    for (int hora = 0; hora < 24; ++hora) {
        ch.Hora = QTime(hora, 17, 3);
        double antes = 0;
        for (qint64 d = 0; d <= 3600; d += 7) {
            ch.Duracao = d;
            const double preco = t.CalculaValor(2, d, 1, SementeChamada(ch));
            ASSERT_GE(preco, antes) << "início " << hora << "h, " << d << " s";
            antes = preco;
        }
    }
}

// The editor's typed scope: extension through the numbering, line n as
// trunk n - 1, code as it is; empty clears, a text that is no number keeps.
TEST(CadastroControlesTest, EscopoDigitado)
{
    // "25" maps to index 5, which exists; "999" maps to 400, which does not. Every other text maps
    // to 0xFFFF.
    const TNumeracaoControle numeracao{[](const QString& t) { return t == "25" ? quint16(5) : t == "999" ? quint16(400) : quint16(0xFFFF); },
                                       [](quint16 i) { return i == 5; }};
    struct Caso {
        TEscopoDigitado digitado;
        quint16 ramal;
        quint8 tronco;
        quint16 senha;
    } casos[] = {
        {{"25", "5", "12"}, 5, 4, 12},
        {{"999", "", ""}, 65535, 255, 65535},      // a number the PBX lacks
        {{"abc", "1", "00"}, 65535, 0, 0},
        {{"", "x", "y"}, 65535, 7, 33},            // no number: line and code kept
        {{"", "0", "70000"}, 65535, 255, 65535},
    };
    for (const Caso& caso : casos) {
        TControle c;
        // Set before each call so that a kept line or code shows as 7 and 33.
        c.TRONCO = 7;
        c.SENHA = 33;
        AplicaEscopoDigitado(c, caso.digitado, numeracao);
        EXPECT_EQ(c.RAMAL, caso.ramal) << caso.digitado.Ramal.toStdString();
        EXPECT_EQ(c.TRONCO, caso.tronco) << caso.digitado.Linha.toStdString();
        EXPECT_EQ(c.SENHA, caso.senha) << caso.digitado.Senha.toStdString();
    }
}

TEST(CadastroControlesTest, PeriodoEGrade)
{
    TControle c;
    c.DATA_INI = QDate(2024, 1, 1);
    c.DATA_FIM = QDate(2024, 1, 31);
    EXPECT_EQ(PeriodoDoControle(c), PeriodoDe);
    DefinePeriodoControle(c, PeriodoDe);   // "De" keeps the dates
    EXPECT_TRUE(c.DATA_INI.isValid());
    // Choosing Mensal ticks only MENSAL and clears both dates.
    DefinePeriodoControle(c, PeriodoMensal);
    EXPECT_TRUE(c.MENSAL && !c.DIARIO && !c.SEMANAL);
    EXPECT_FALSE(c.DATA_INI.isValid());
    EXPECT_FALSE(c.DATA_FIM.isValid());
    EXPECT_EQ(PeriodoDoControle(c), PeriodoMensal);

    const auto nome = [](quint16 r) { return QStringLiteral("R%1").arg(r); };
    const auto categoria = [](int cat) { return cat == 1 ? QStringLiteral("DDD") : QString(); };
    TControle g;
    // A default rule shows empty cells.
    EXPECT_EQ(CelulaControle::RamalUsuario(g, nome), "");
    EXPECT_EQ(CelulaControle::Linha(g), "");
    EXPECT_EQ(CelulaControle::Custo(g), "");
    EXPECT_EQ(CelulaControle::Duracao(g), "");
    g.RAMAL = 12;
    g.TRONCO = 3;
    g.CATEGORIA = 1;
    g.CUSTO_MENSAL = 12.5;
    g.DUR_MENSAL = QTime(1, 30);
    EXPECT_EQ(CelulaControle::RamalUsuario(g, nome), "R12");
    EXPECT_EQ(CelulaControle::Linha(g), "04");
    EXPECT_EQ(CelulaControle::Ligacao(g, categoria), "DDD");
    EXPECT_EQ(CelulaControle::Custo(g), CelulaTarifacao::Moeda(12.5));
    EXPECT_EQ(CelulaControle::Duracao(g), "01:30:00");
    // Once a per-call cost and duration are set, the cells show them instead of the monthly 12.5
    // and 01:30:00.
    g.CUSTO_LIGACAO = 2;
    g.DUR_LIGACAO = QTime(0, 3);
    EXPECT_EQ(CelulaControle::Custo(g), CelulaTarifacao::Moeda(2));
    EXPECT_EQ(CelulaControle::Duracao(g), "00:03:00");
    g.TODOS = g.TODAS = true;
    EXPECT_EQ(CelulaControle::RamalUsuario(g, nome), "Todos");
    EXPECT_EQ(CelulaControle::Linha(g), "Todas");
    EXPECT_EQ(CelulaControle::Ligacao(g, categoria), "Todas");
}
