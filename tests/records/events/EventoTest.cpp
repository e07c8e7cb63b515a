// Decoding of the PBX's event frames and non-call tickets, and the user of a punch.
#include "core/link/Buffer.h"
#include "QuadrosEvento.h"
#include "records/events/Evento.h"

#include <gtest/gtest.h>
#include <QByteArray>

namespace {

QString flexivel(quint16 r)
{
    return QString::number(200 + r);
}

} // namespace

TEST(DecodificaEvento, TabelaDeCaracteres)
{
    struct Caso {
        char c;
        QString curtos;
        bool discagem;
        quint8 tipo;
        QString numero;
        qint32 rfid;
    };
    const Caso casos[] = {
        {'=', QStringLiteral("912"), false, 0, QStringLiteral("12"), 0},
        {'>', QStringLiteral("912"), false, 1, QStringLiteral("12"), 0},
        {'?', QStringLiteral("5"), false, 2, QString(), 0},
        {'@', QStringLiteral("912"), false, 3, QStringLiteral("12"), 0},
        {'@', QStringLiteral("**5"), false, 7, QStringLiteral("1"), 0},
        {'@', QStringLiteral("*"), false, 3, QString(), 0},
        {'W', QStringLiteral("#5512"), false, 3, QString(), 5512},
        {'W', QStringLiteral("#55A"), false, 3, QString(), 0},
        {'A', QStringLiteral("77"), false, 4, QStringLiteral("7"), 0},
        {'0', QStringLiteral("01"), false, 5, QStringLiteral("1"), 0},
        {'0', QStringLiteral("11"), false, 5, QStringLiteral("0"), 0},
        {'D', QStringLiteral("31"), false, 6, QStringLiteral("1"), 0},
        {'D', QStringLiteral("21"), false, 6, QStringLiteral("0"), 0},
        {'E', QStringLiteral("99"), false, 7, QStringLiteral("0"), 0},
        {'F', QStringLiteral("1234"), false, 10, QStringLiteral("234"), 0},
        {'X', QStringLiteral("01"), false, 11, QStringLiteral("Aberta"), 0},
        {'X', QStringLiteral("00"), false, 11, QStringLiteral("Fechada"), 0},
        {'Z', QStringLiteral("234"), true, 9, QStringLiteral("1234"), 0},
        {'Z', QStringLiteral("234"), false, 12, QString(), 0},
    };
    for (const Caso& c : casos) {
        TEvento e;
        DecodificaEvento(QChar(c.c), c.curtos, QStringLiteral("1") + c.curtos, c.discagem, e);
        SCOPED_TRACE(std::string(1, c.c) + " " + c.curtos.toStdString());
        EXPECT_EQ(e.TIPO, c.tipo);
        if (c.tipo != 12) {
            EXPECT_EQ(e.NUMERO, c.numero);
        }
        EXPECT_EQ(e.RFID, c.rfid);
    }
}

TEST(DecodificaEventoTerminal, QuadrosReais)
{
    // An access by code at door phone 3 authorised by extension 7.
    auto e = DecodificaEventoTerminal(eventoAoVivo(3, 7, '@', QStringLiteral("00912")), false, flexivel);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->TIPO, 3);
    EXPECT_EQ(e->NUMERO, QStringLiteral("12"));
    EXPECT_EQ(e->RAMAL, 3);
    EXPECT_EQ(e->RAMAL_LOG, QStringLiteral("203"));
    EXPECT_EQ(e->RAMALA_LOG, QStringLiteral("207"));
    EXPECT_EQ(TextoContatoAcesso(*e), QStringLiteral("12"));

    // A door opened: the state goes to NUMERO, the second party is dropped.
    e = DecodificaEventoTerminal(eventoAoVivo(5, 1, 'X', QStringLiteral("0")), false, flexivel);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->TIPO, 11);
    EXPECT_EQ(e->NUMERO, QStringLiteral("Aberta"));
    EXPECT_EQ(e->RAMALA, 0xFFFF);
    EXPECT_TRUE(e->RAMALA_LOG.isEmpty());
    e = DecodificaEventoTerminal(eventoAoVivo(5, 0, 'X', QStringLiteral("0")), false, flexivel);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->NUMERO, QStringLiteral("Fechada"));

    // A tag: short digits "#5512".
    e = DecodificaEventoTerminal(eventoAoVivo(4, 0xFFFF, 'W', QStringLiteral("00#5512")), false, flexivel);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->RFID, 5512);
    EXPECT_TRUE(e->NUMERO.isEmpty());
    EXPECT_EQ(e->RAMALA, 0xFFFF);

    // An extension past every model's table is no event at all.
    EXPECT_FALSE(DecodificaEventoTerminal(eventoAoVivo(800, 0xFFFF, '?', QStringLiteral("05")), false, flexivel));

    // Not kept without the dialled-number setting.
    EXPECT_FALSE(DecodificaEventoTerminal(eventoAoVivo(3, 7, 'Q', QStringLiteral("1234")), false, flexivel));
}

// Every index a PBX of the family sends is taken, whatever the model: an
// extension up to 743, 255 (the password) and 0xFFFF (none); a door's second
// field is its state. An index past every model's table is a frame damaged on
// the line that still looks whole: refused by both roads.
TEST(DecodificaEventoTerminal, IndicesDaFamiliaAceitos)
{
    struct Caso {
        quint16 ramal, ramala;
        char c;
        bool aceito;
    };
    const Caso casos[] = {
        {5, 0, '@', true},
        {5, 79, '@', true},
        {5, 255, '@', true},
        {5, 255, 'W', true},
        {5, 0xFFFF, '@', true},
        {0xFFFF, 5, '@', true},
        {743, 743, '?', true},
        {5, 300, 'X', true},
        {744, 0xFFFF, '?', false},
        {53472, 0xFFFF, '?', false},
        {3, 744, '@', false},
        {3, 47899, '@', false},
        {47899, 3, 'E', false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ramal << " " << c.ramala << " " << c.c);
        const auto e = DecodificaEventoTerminal(eventoAoVivo(c.ramal, c.ramala, c.c, QStringLiteral("00912")), false,
                                                flexivel);
        ASSERT_EQ(e.has_value(), c.aceito);
        if (e && c.c != 'X')
            EXPECT_EQ(e->RAMALA, c.ramala);
        if (c.c == 'X')
            continue;
        const auto b = DecodificaBilheteEvento(
            recebido(0xA5, bilheteGuardado(c.c, c.ramal, c.ramala != 0xFFFF, c.ramala, 0, 10, 5, 2024, 8, 1, 2)), false);
        ASSERT_EQ(b.has_value(), c.aceito);
        if (b)
            EXPECT_EQ(b->RAMALA, c.ramala);
    }
}

TEST(DecodificaEventoTerminal, QuadrosCurtosDescartados)
{
    const TBuffer cheio = eventoAoVivo(3, 7, '@', QStringLiteral("00912"));
    const QByteArray dados = cheio.Quadro().mid(3, cheio.Tamanho - 5);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(DecodificaEventoTerminal(recebido(0x9A, dados.left(n)), false, flexivel));
    }
    // The character arrived, the digits did not: decoded with empty digits.
    const auto e = DecodificaEventoTerminal(recebido(0x9A, dados.left(5)), false, flexivel);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->TIPO, 3);
    EXPECT_TRUE(e->NUMERO.isEmpty());
}


TEST(DecodificaBilheteEvento, CamposDoBilhete)
{
    auto e = DecodificaBilheteEvento(recebido(0xA5, bilheteGuardado('W', 3, true, 9, 77001, 10, 5, 2024, 8, 1, 2)), false);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->TIPO, 3);
    EXPECT_EQ(e->RAMAL, 3);
    EXPECT_EQ(e->RAMAL_LOG, QStringLiteral("21"));
    EXPECT_EQ(e->RAMALA, 9);
    EXPECT_EQ(e->RAMALA_LOG, QStringLiteral("31"));
    EXPECT_EQ(e->RFID, 77001);
    EXPECT_EQ(e->DATA, QDate(2024, 5, 10));
    EXPECT_EQ(e->HORA, QTime(8, 1, 2));
    EXPECT_EQ(e->DESCRICAO, QStringLiteral("Acesso"));

    // A tag with its top bit set is no tag.
    e = DecodificaBilheteEvento(recebido(0xA5, bilheteGuardado('W', 3, false, 0, 0x80000001u, 10, 5, 2024, 8, 1, 2)), false);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->RFID, 0);

    // A punch with its digits.
    e = DecodificaBilheteEvento(recebido(0xA5, bilheteGuardado('=', 3, false, 0, 0, 10, 5, 2024, 8, 1, 2, QStringLiteral("0912"))),
                                false);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->TIPO, 0);
    EXPECT_EQ(e->RAMALA, 0xFFFF);

    // 31 February and 25 o'clock are not stored; nor a short ticket.
    EXPECT_FALSE(DecodificaBilheteEvento(recebido(0xA5, bilheteGuardado('@', 3, true, 9, 0, 31, 2, 2024, 8, 1, 2)), false));
    EXPECT_FALSE(DecodificaBilheteEvento(recebido(0xA5, bilheteGuardado('@', 3, true, 9, 0, 1, 2, 2024, 25, 1, 2)), false));
    EXPECT_FALSE(DecodificaBilheteEvento(recebido(0xA5, bilheteGuardado('@', 3, true, 9, 0, 1, 2, 2024, 8, 1, 2).left(33)), false));
}

TEST(IdentificaUsuario, CodigoDigitadoOuRamal)
{
    const auto existe = [](qint32 c) { return c == 12; };
    const auto porRamal = [](quint16 r) -> std::optional<qint32> {
        return r == 5 ? std::optional<qint32>(40) : std::nullopt;
    };
    struct Caso {
        quint8 tipo;
        QString numero;
        quint16 ramal;
        qint32 usuario;
        QString limpo;
    };
    const Caso casos[] = {
        {0, QStringLiteral("*12#"), 9, 12, QStringLiteral("12")},
        {1, QString(), 5, 40, QString()},
        {0, QStringLiteral("12A"), 5, -1, QStringLiteral("12A")},
        {0, QStringLiteral("77"), 5, 77, QStringLiteral("77")},   // a number without a user stays
        {0, QString(), 9, -1, QString()},
        {3, QStringLiteral("12"), 5, 0, QStringLiteral("12")},    // not a punch
    };
    for (const Caso& c : casos) {
        TEvento e;
        e.TIPO = c.tipo;
        e.NUMERO = c.numero;
        e.RAMAL = c.ramal;
        e.IdentificaUsuario(existe, porRamal);
        SCOPED_TRACE(c.numero.toStdString());
        EXPECT_EQ(e.USUARIO, c.usuario);
        EXPECT_EQ(e.NUMERO, c.limpo);
    }
}
