// Scheduled actuations: once per rule and moment, across skipped and repeated
// seconds and midnight.
#include "records/events/Acionamentos.h"

#include <gtest/gtest.h>

namespace {

// One actuation as the callback reports it; the defaulted equality lets whole vectors be compared
// in EXPECT_EQ.
struct Disparo {
    quint8 saida;
    quint8 porteiro;
    bool operator==(const Disparo&) const = default;
};

// Hands each instant to the list's Verifica and keeps every actuation in the order it came, so a
// test can count repeats.
class Relogio {
public:
    explicit Relogio(TListaAcionamentos& l) : lista_(l) {}
    void em(const QDateTime& t)
    {
        lista_.Verifica(t, [this](quint8 s, quint8 p) { disparos.push_back({s, p}); });
    }
    std::vector<Disparo> disparos;

private:
    TListaAcionamentos& lista_;
};

// Every rule built here has CODIGO 1, and by default porter 5, lock 3 and no date; only type 1
// needs the date, as Validacao shows.
std::unique_ptr<TAcionamento> regra(quint8 tipo, const QTime& hora, quint8 porteiro = 5, quint8 fechadura = 3,
                                    const QDate& data = {})
{
    auto r = std::make_unique<TAcionamento>();
    r->CODIGO = 1;
    r->TIPO = tipo;
    r->HORA = hora;
    r->PORTEIRO = porteiro;
    r->FECHADURA = fechadura;
    r->DATA = data;
    return r;
}

// 10 May 2024 is a Friday, so one day later is a Saturday and two days later a Sunday in
// TiposDias.
const QDate Sexta(2024, 5, 10);

} // namespace

TEST(Acionamentos, UmaVezPorMomentoMesmoComSegundoPuladoOuRepetido)
{
    TListaAcionamentos l;
    l.AdicionaAcionamento(regra(3, QTime(8, 0, 0)));
    Relogio r(l);
    r.em(QDateTime(Sexta, QTime(7, 59, 59, 400)));
    r.em(QDateTime(Sexta, QTime(8, 0, 1, 300)));   // 08:00:00 skipped
    // Lock 3 comes back as the output, and porter 5 comes back as index 4, the same value
    // IndicePorteiro gives in Validacao.
    EXPECT_EQ(r.disparos, (std::vector<Disparo>{{3, 4}}));
    r.em(QDateTime(Sexta, QTime(8, 0, 1, 900)));   // the same second again
    r.em(QDateTime(Sexta, QTime(8, 0, 0, 500)));   // the clock set back a second
    r.em(QDateTime(Sexta, QTime(8, 0, 2)));
    EXPECT_EQ(r.disparos.size(), 1u);
    // Next day again.
    r.em(QDateTime(Sexta.addDays(1), QTime(7, 59, 59)));
    // The same rule fires again the next day after crossing 08:00:00.
    r.em(QDateTime(Sexta.addDays(1), QTime(8, 0, 0, 100)));
    EXPECT_EQ(r.disparos.size(), 2u);
}

TEST(Acionamentos, TiposDias)
{
    struct Caso {
        const char* nome;
        quint8 tipo;
        QDate data;
        QDate dia;
        bool dispara;
    };
    // Type 1 fires only on its date, type 2 only on weekdays, type 3 every day, and an unknown
    // type never.
    const Caso casos[] = {
        {"dia certo", 1, Sexta, Sexta, true},
        {"dia seguinte", 1, Sexta, Sexta.addDays(1), false},
        {"útil na sexta", 2, {}, Sexta, true},
        {"útil no sábado", 2, {}, Sexta.addDays(1), false},
        {"útil no domingo", 2, {}, Sexta.addDays(2), false},
        {"todo dia no domingo", 3, {}, Sexta.addDays(2), true},
        {"tipo desconhecido", 4, {}, Sexta, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TListaAcionamentos l;
        l.AdicionaAcionamento(regra(c.tipo, QTime(6, 30), 1, 1, c.data));
        Relogio r(l);
        // Two polls 0.4 s apart straddle 06:30:00, so a rule that applies fires exactly once.
        r.em(QDateTime(c.dia, QTime(6, 29, 59, 800)));
        r.em(QDateTime(c.dia, QTime(6, 30, 0, 200)));
        EXPECT_EQ(r.disparos.size(), c.dispara ? 1u : 0u);
    }
}

TEST(Acionamentos, MeiaNoiteEPausaLonga)
{
    TListaAcionamentos l;
    l.AdicionaAcionamento(regra(3, QTime(0, 0, 0)));
    l.AdicionaAcionamento(regra(3, QTime(12, 0, 0)));
    Relogio r(l);
    r.em(QDateTime(Sexta, QTime(23, 59, 59, 500)));
    r.em(QDateTime(Sexta.addDays(1), QTime(0, 0, 0, 600)));
    EXPECT_EQ(r.disparos.size(), 1u);
    // A stop of an hour does not fire the stale rule of noon.
    r.em(QDateTime(Sexta.addDays(1), QTime(11, 30)));
    r.em(QDateTime(Sexta.addDays(1), QTime(12, 30)));
    EXPECT_EQ(r.disparos.size(), 1u);
}

TEST(Acionamentos, Validacao)
{
    TAcionamento r;
    r.TIPO = 3;
    r.HORA = QTime(8, 0);
    r.FECHADURA = 3;
    // Porter 0 is refused with a message naming "Controle de Acessos".
    r.PORTEIRO = 0;
    EXPECT_TRUE(ValidaAcionamento(r).contains(QStringLiteral("Controle de Acessos")));
    r.PORTEIRO = 5;
    EXPECT_TRUE(ValidaAcionamento(r).isEmpty());
    EXPECT_EQ(r.IndicePorteiro(), 4);
    // Lock 5 is refused, while locks 3 and 1 are accepted.
    r.FECHADURA = 5;
    EXPECT_FALSE(ValidaAcionamento(r).isEmpty());
    r.FECHADURA = 1;
    // A type 1 rule with no DATA is refused until a date is set.
    r.TIPO = 1;
    EXPECT_FALSE(ValidaAcionamento(r).isEmpty());
    r.DATA = Sexta;
    EXPECT_TRUE(ValidaAcionamento(r).isEmpty());
}
