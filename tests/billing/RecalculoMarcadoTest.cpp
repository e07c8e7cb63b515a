#include "BancoTeste.h"
#include "billing/FiltroTarifacao.h"
#include "billing/RecalculoMarcado.h"
#include "billing/Tarifacao.h"
#include "calls/Chamada.h"
#include "calls/Chamadas.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

namespace {

// What a kill looks like from inside the run: the process stops, nothing is
// caught and nothing after it runs.
struct Interrupcao {};

// "Today" is Wednesday 11/12/2024. Calls 1-4 are this week's, 5 last month's.
class RecalculoMarcadoTest : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::setSource([] { return QDateTime(QDate(2024, 12, 11), QTime(15, 0, 7)); });
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        AtualizaTabelasTarifacao();
        TXQuery q(QStringLiteral("INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,TRONCO,RAMAL,RAMALA,NUMERO,DESTINO,SENHA,"
                                 "DATA,HORA,DURACAO,TARIFA,CUSTO,SUB_SISTEMA) VALUES (:c,1,0,0,5,65535,'33335555','',"
                                 "255,:d,'10:00:00',:dur,7,0.5,2)"));
        const std::pair<int, QDate> chamadas[] = {{1, QDate(2024, 12, 9)},  {2, QDate(2024, 12, 10)},
                                                  {3, QDate(2024, 12, 11)}, {4, QDate(2024, 12, 11)},
                                                  {5, QDate(2024, 11, 20)}};
        for (const auto& [codigo, data] : chamadas) {
            q.bind("c", codigo).bind("d", data).bind("dur", codigo * 100);
            q.exec();
        }
        semana.SemanaAtual = true;
    }
    void TearDown() override
    {
        Clock::setSource({});
        BancoParam::TearDown();
    }

    // The new price: a cent a second.
    static void Novo(TChamada& c) { c.Custo = c.Duracao / 100.0; }
    static double Custo(int codigo)
    {
        TXQuery q(QStringLiteral("SELECT CUSTO FROM CHAMADAS WHERE CODIGO = :c"));
        q.bind("c", codigo);
        q.open();
        return q.field(0).asFloat();
    }
    static int Marcas()
    {
        TXQuery q(QStringLiteral("SELECT COUNT(*) FROM RECALCULOSTARIFACAO"));
        q.open();
        return q.field(0).asInteger();
    }

    TRConfTarifacao semana;
    ScriptedMessages mensagens;
};
VEK_NOS_DOIS_MOTORES(RecalculoMarcadoTest);

} // namespace

// The mark is in the database, with the calls the run prices, while the run
// writes; an ended run leaves none.
TEST_P(RecalculoMarcadoTest, MarcaEnquantoCalculaESomeAoTerminar)
{
    EXPECT_FALSE(RecalculoInterrompido());
    std::optional<TRecalculoInterrompido> durante;
    const TResultadoRecalculo r = RecalculaComMarca(semana, {}, [&](TChamada& c) {
        if (!durante)
            durante = RecalculoInterrompido();
        Novo(c);
    });
    EXPECT_EQ(r.Lidas, 4);
    ASSERT_TRUE(durante);
    EXPECT_EQ(durante->Inicio, QDateTime(QDate(2024, 12, 11), QTime(15, 0, 7)));
    ASSERT_TRUE(durante->Filtro);
    EXPECT_TRUE(durante->Filtro->Periodo);
    EXPECT_EQ(durante->Filtro->TarifacaoDe, "09/12/2024");
    EXPECT_EQ(durante->Filtro->TarifacaoAte, "15/12/2024");
    EXPECT_FALSE(RecalculoInterrompido());
    EXPECT_EQ(Marcas(), 0);
    EXPECT_DOUBLE_EQ(Custo(1), 1);
    EXPECT_DOUBLE_EQ(Custo(5), 0.5) << "outside the week";
}

// A run cut short leaves its mark and its calls half priced; run again another
// week under that mark, it prices the same calls (not the new week's) and the
// mark goes only when it ends.
TEST_P(RecalculoMarcadoTest, InterrompidoFicaMarcadoERepeteAsMesmasChamadas)
{
    EXPECT_THROW(RecalculaComMarca(semana, {}, [](TChamada& c) {
                     if (c.Codigo == 3)
                         throw Interrupcao{};
                     Novo(c);
                 }),
                 Interrupcao);
    std::optional<TRecalculoInterrompido> p = RecalculoInterrompido();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->Filtro);

    // Twelve days later, a second cut: still the same mark, still the first week.
    Clock::setSource([] { return QDateTime(QDate(2024, 12, 23), QTime(9, 0)); });
    TXQuery(QStringLiteral("UPDATE CHAMADAS SET CUSTO = 0.5")).exec();
    EXPECT_THROW(RecalculaComMarca(*p->Filtro, {}, [](TChamada& c) {
                     if (c.Codigo == 2)
                         throw Interrupcao{};
                     Novo(c);
                 }, {}, p->Codigo),
                 Interrupcao);
    EXPECT_EQ(Marcas(), 1);
    EXPECT_EQ(RecalculoInterrompido()->Codigo, p->Codigo);

    QList<int> vistas;
    const TResultadoRecalculo r = RecalculaComMarca(*p->Filtro, {}, [&](TChamada& c) {
        vistas << c.Codigo;
        Novo(c);
    }, {}, p->Codigo);
    EXPECT_EQ(vistas, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(r.Alteradas, 4);
    for (int c : {1, 2, 3, 4})
        EXPECT_DOUBLE_EQ(Custo(c), c) << c;
    EXPECT_DOUBLE_EQ(Custo(5), 0.5);
    EXPECT_EQ(Marcas(), 0);
}

// Two cut runs: the oldest is reported first. A later run of the same calls
// that ends settles both; one of other calls settles only its own.
TEST_P(RecalculoMarcadoTest, OutroCalculoDasMesmasChamadasResolveAMarca)
{
    const auto corta = [](TChamada&) { throw Interrupcao{}; };
    TRConfTarifacao mes;
    mes.MesAtual = true;
    EXPECT_THROW(RecalculaComMarca(semana, {}, corta), Interrupcao);
    EXPECT_THROW(RecalculaComMarca(mes, {}, corta), Interrupcao);
    const std::optional<TRecalculoInterrompido> primeiro = RecalculoInterrompido();
    ASSERT_TRUE(primeiro && primeiro->Filtro);
    EXPECT_EQ(primeiro->Filtro->TarifacaoDe, "09/12/2024");

    RecalculaComMarca(mes, {}, Novo);
    ASSERT_EQ(Marcas(), 1);
    EXPECT_EQ(RecalculoInterrompido()->Codigo, primeiro->Codigo);
    RecalculaComMarca(semana, {}, Novo);
    EXPECT_EQ(Marcas(), 0);
}

// A mark whose filter cannot be read still says that a run did not end, and
// can be dropped.
TEST_P(RecalculoMarcadoTest, MarcaIlegivel)
{
    TXQuery(QStringLiteral("INSERT INTO RECALCULOSTARIFACAO (CODIGO, DATA, HORA, FILTRO) VALUES "
                           "(9, '2024-12-10', '08:00:00', 'não é um filtro')"))
        .exec();
    const std::optional<TRecalculoInterrompido> p = RecalculoInterrompido();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Codigo, 9);
    EXPECT_FALSE(p->Filtro);
    DescartaRecalculoInterrompido(p->Codigo);
    EXPECT_FALSE(RecalculoInterrompido());
}
