/*
 * Classifies dialled numbers against a billing engine set up as an own line in area 11 with
 * carrier 1 as the default. The helper `Chamada` builds each call through DefineNumeroChamada and
 * then AtualizaDadosChamada, which is the order the code under test needs. The tests then check
 * several results: category, destination, locality and step; how numbers are rewritten when there
 * is a sub-system and when carriers are put in automatically; that a locality outlives its engine;
 * that nothing fails without an engine; and the duration taken from the clock.
 */
#include "AmbienteTarifacao.h"
#include "billing/Tarifacao.h"
#include "billing/classify/ClassificaChamada.h"
#include "calls/Chamada.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {
// The fixture register with own number 11 3333-4444 (Sao Paulo, origin 011A)
// and billing on; carrier 1 (selection code 15) is the default.
class ClassificaChamadaTest : public ::testing::Test {
protected:
    // The own area, number and carrier are set before AtivaTarifador(true). Carrier 1 is then
    // registered with selection code 15, so 15 is the code that automatic carrier insertion puts
    // into dial strings.
    void SetUp() override
    {
        ImportaCnl(ambiente.pasta());
        CarregaTarifador(ambiente.pasta());
        Tarifador->DDD = "11";
        Tarifador->Numero = "33334444";
        Tarifador->Operadora = 1;
        Tarifador->AtivaTarifador(true);
        auto padrao = std::make_unique<TOperadora>();
        padrao->CODIGO = 1;
        padrao->COD_OPE = 15;
        ListaOperadoras->AdicionaOperadora(std::move(padrao));
        // Only "0800" is special here, so 08005551234 is CategoriaOutra and gets neither a step
        // nor a carrier.
        PrefixosEspeciais = {"0800"};
    }
    // Clears the fixed clock source so a time pinned by one test does not carry over into the
    // next.
    void TearDown() override { Clock::setSource({}); }

    // The call is marked Finalizada before AtualizaDadosChamada, so its duration is kept and only
    // the classification is worked out (see DuracaoPelaDataHoraCompleta).
    static TChamada Chamada(quint8 tipo, const QString& numero)
    {
        TChamada c;
        c.Tipo = tipo;
        DefineNumeroChamada(c, numero);
        c.Finalizada = true;
        AtualizaDadosChamada(c);
        return c;
    }

    AmbienteTarifacao ambiente;
};
} // namespace

// Steps are measured from Sao Paulo. For example, 0152122212345 reads as carrier 15 and area 21,
// which gives Rio, locality 21001 and D2. Area 55 is unknown, so the destination is empty but the
// step is still D3. Incoming calls get CategoriaOutra and no step, but they still get a
// destination when area and number are known.
TEST_F(ClassificaChamadaTest, DestinoEDegrau)
{
    const struct {
        quint8 tipo;
        const char* numero;
        quint8 categoria;
        const char* destino;
        int localidade;   // -1 none
        quint8 degrau;
    } casos[] = {
        {TipoEfetuada, "33334444", CategoriaLocal, "São Paulo - SP", 11001, DegrauLocal},
        {TipoEfetuada, "0152122212345", CategoriaDDD, "Rio De Janeiro - RJ", 21001, DegrauD2},
        {TipoEfetuada, "0154133331234", CategoriaDDD, "Curitiba - PR", 41001, DegrauD3},
        {TipoEfetuada, "0153133312345", CategoriaDDD, "Belo Horizonte - MG", 31001, DegrauD4},   // key 031B
        {TipoEfetuada, "0154155551234", CategoriaDDD, "Região 41 - PR", -1, DegrauD3},
        {TipoEfetuada, "0155533331234", CategoriaDDD, "", -1, DegrauD3},
        {TipoEfetuada, "0151239912345", CategoriaDDD, "São José Dos Campos - SP", 12001, DegrauGratis},  // DC
        {TipoEfetuada, "0152199998888", CategoriaCelular, "", -1, DegrauVC3},
        {TipoEfetuada, "0151299998888", CategoriaCelular, "", -1, DegrauVC2},
        {TipoEfetuada, "991234567", CategoriaCelular, "", -1, DegrauVC1},
        {TipoEfetuada, "00153511234567", CategoriaDDI, "Portugal", -1, DegrauDDI},
        {TipoEfetuada, "9033334444", CategoriaACobrar, "", -1, DegrauNenhum},
        {TipoEfetuada, "08005551234", CategoriaOutra, "", -1, DegrauNenhum},
        {TipoRecebida, "2122212345", CategoriaOutra, "Rio De Janeiro - RJ", 21001, DegrauNenhum},
        {TipoRecebida, "*123", CategoriaOutra, "", -1, DegrauNenhum},   // not a number: no locality, no failure
        {TipoRecebida, "", CategoriaOutra, "", -1, DegrauNenhum},
    };
    for (const auto& c : casos) {
        const TChamada ch = Chamada(c.tipo, QString::fromLatin1(c.numero));
        EXPECT_EQ(ch.Categoria, c.categoria) << c.numero;
        EXPECT_EQ(ch.Destino, QString::fromUtf8(c.destino)) << c.numero;
        // A call with no locality is written as -1 so it can be compared with the table.
        EXPECT_EQ(ch.Localidade ? ch.Localidade->Codigo : -1, c.localidade) << c.numero;
        EXPECT_EQ(ch.Degrau, c.degrau) << c.numero;
    }

    // Internal calls keep what they had.
    TChamada interna;
    interna.Destino = "Recepção";
    interna.Finalizada = true;
    // This call has no number and no type set, so it keeps the destination it already had.
    AtualizaDadosChamada(interna);
    EXPECT_EQ(interna.Categoria, CategoriaOutra);
    EXPECT_EQ(interna.Destino, QString::fromUtf8("Recepção"));
    EXPECT_EQ(interna.Degrau, DegrauNenhum);
}

TEST_F(ClassificaChamadaTest, LocalidadeDaChamadaSobreviveAReconstrucao)
{
    const TChamada ch = Chamada(TipoEfetuada, "0152122212345");
    ASSERT_TRUE(ch.Localidade);
    // Loading the engine twice replaces it twice, and the call still points at its locality
    // afterwards.
    CarregaTarifador(ambiente.pasta());   // frees the engine the locality came from
    CarregaTarifador(ambiente.pasta());
    EXPECT_EQ(ch.Localidade->Nome, "Rio De Janeiro");
}

TEST_F(ClassificaChamadaTest, SemMotorNadaFalha)
{
    // With no engine, the category and step come from the digits alone. The destination stays
    // empty and the call is marked 2, outside the sub-system.
    Tarifador.reset();
    const TChamada ch = Chamada(TipoEfetuada, "0152122212345");
    EXPECT_EQ(ch.Categoria, CategoriaDDD);
    EXPECT_EQ(ch.Destino, "");
    EXPECT_EQ(ch.Degrau, DegrauD3);
    EXPECT_EQ(ch.SubSistema, 2);
}

TEST_F(ClassificaChamadaTest, SubSistemaComCodigoDeLinhaExterna)
{
    Tarifador->SubSistema = true;
    // External line codes are "" and "0". A leading "0" is stripped and then carrier 21 is put in.
    // For example, 004133331234 becomes 04133331234 and then 0214133331234. NumeroDiscado keeps
    // the dialled string only when the number was rewritten.
    Tarifador->ExternasSub = {"", "0"};
    Tarifador->OperadoraSub = "21";
    const struct {
        quint8 tipo;
        const char* discado;
        const char* numero;
        const char* numeroDiscado;
        quint8 subSistema;
        const char* destino;
    } casos[] = {
        {TipoEfetuada, "004133331234", "0214133331234", "004133331234", 2, "Curitiba - PR"},
        {TipoEfetuada, "0001555", "00211555", "0001555", 2, "Estados Unidos"},
        {TipoEfetuada, "033334444", "33334444", "033334444", 2, "São Paulo - SP"},
        {TipoEfetuada, "00800123", "0800123", "00800123", 2, ""},      // special: no carrier put in
        {TipoEfetuada, "00", "0", "00", 2, ""},                        // too short for a carrier
        {TipoEfetuada, "33334444", "33334444", "", 1, ""},             // stays in the sub-system
        {TipoRecebida, "2122212345", "2122212345", "", 2, "Rio De Janeiro - RJ"},
    };
    for (const auto& c : casos) {
        const TChamada ch = Chamada(c.tipo, QString::fromLatin1(c.discado));
        EXPECT_EQ(ch.Numero, QString::fromLatin1(c.numero)) << c.discado;
        EXPECT_EQ(ch.NumeroDiscado, QString::fromLatin1(c.numeroDiscado)) << c.discado;
        // NumeroArmazenado returns the dialled string in every case, whether or not the number was
        // rewritten.
        EXPECT_EQ(ch.NumeroArmazenado(), QString::fromLatin1(c.discado)) << "the log keeps what was dialled";
        EXPECT_EQ(ch.SubSistema, c.subSistema) << c.discado;
        EXPECT_EQ(ch.Destino, QString::fromUtf8(c.destino)) << c.discado;
    }
    // A call that stays inside the sub-system gets no locality.
    const TChamada dentro = Chamada(TipoEfetuada, "33334444");
    EXPECT_FALSE(dentro.Localidade);
}

TEST_F(ClassificaChamadaTest, OperadoraAutomatica)
{
    // With OpeAuto on, the default carrier's code goes in after the leading 0 or 00. For example,
    // 04133331234 becomes 0154133331234 and 001555 becomes 00151555. Local, special and empty
    // numbers stay as they are.
    Tarifador->OpeAuto = true;
    const struct {
        const char* discado;
        const char* numero;
        const char* numeroDiscado;
    } casos[] = {
        {"04133331234", "0154133331234", "04133331234"},
        {"001555", "00151555", "001555"},
        {"33334444", "33334444", ""},
        {"08005551234", "08005551234", ""},
        {"", "", ""},
    };
    for (const auto& c : casos) {
        const TChamada ch = Chamada(TipoEfetuada, QString::fromLatin1(c.discado));
        EXPECT_EQ(ch.Numero, QString::fromLatin1(c.numero)) << c.discado;
        EXPECT_EQ(ch.NumeroDiscado, QString::fromLatin1(c.numeroDiscado)) << c.discado;
    }
    EXPECT_EQ(Chamada(TipoEfetuada, "04133331234").Destino, "Curitiba - PR");
    EXPECT_EQ(Chamada(TipoRecebida, "04133331234").Numero, "04133331234") << "incoming numbers stay";

    // Selection codes are two digits in a dial string.
    ListaOperadoras->LocalizaOperadora(1)->COD_OPE = 5;
    // Code 5 is written as "05", which gives 0054133331234.
    EXPECT_EQ(Chamada(TipoEfetuada, "04133331234").Numero, "0054133331234");

    // With the sub-system too, the log still keeps what was dialled.
    Tarifador->SubSistema = true;
    Tarifador->ExternasSub = {"9"};
    // The external code "9" is stripped first and the carrier is put in afterwards. NumeroDiscado
    // keeps all of 904133331234.
    const TChamada ambos = Chamada(TipoEfetuada, "904133331234");
    EXPECT_EQ(ambos.NumeroDiscado, "904133331234");
    EXPECT_EQ(ambos.Numero, "0054133331234");

    // No default carrier: nothing put in.
    Tarifador->SubSistema = false;
    // Carrier 9 is not in ListaOperadoras, so there is no code to put in.
    Tarifador->Operadora = 9;
    EXPECT_EQ(Chamada(TipoEfetuada, "04133331234").Numero, "04133331234");
}

// The duration is taken from the clock minus the full start date and time. From 23:59:50 to
// 00:00:10 the next day that is 20 s, and from 10:00 to 11:00 the next day it is 90000 s.
TEST_F(ClassificaChamadaTest, DuracaoPelaDataHoraCompleta)
{
    TChamada c;
    c.Tipo = TipoEfetuada;
    DefineNumeroChamada(c, "33334444");
    c.Data = QDate(2024, 12, 11);
    c.Hora = QTime(23, 59, 50);
    Clock::setSource([] { return QDateTime(QDate(2024, 12, 12), QTime(0, 0, 10)); });
    AtualizaDadosChamada(c);
    EXPECT_EQ(c.Duracao, 20) << "across midnight";
    EXPECT_EQ(c.Fim(), QDateTime(QDate(2024, 12, 12), QTime(0, 0, 10)));
    EXPECT_EQ(c.Destino, QString::fromUtf8("São Paulo - SP"));

    c.Data = QDate(2024, 12, 10);
    c.Hora = QTime(10, 0);
    Clock::setSource([] { return QDateTime(QDate(2024, 12, 11), QTime(11, 0)); });
    AtualizaDadosChamada(c);
    EXPECT_EQ(c.Duracao, 25 * 3600) << "a day and more";

    // A finished call keeps its duration; the end follows it.
    c.Finalizada = true;
    c.Duracao = 65;
    AtualizaDadosChamada(c);
    EXPECT_EQ(c.Duracao, 65);
    // The end is the start plus the kept duration: 10:00:00 plus 65 s is 10:01:05.
    EXPECT_EQ(c.Fim(), QDateTime(QDate(2024, 12, 10), QTime(10, 1, 5)));

    // A clock set back gives no negative duration.
    c.Finalizada = false;
    Clock::setSource([] { return QDateTime(QDate(2024, 12, 9), QTime(10, 0)); });
    AtualizaDadosChamada(c);
    EXPECT_EQ(c.Duracao, 0);
}
