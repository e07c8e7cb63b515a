/*
 * Exercises the integration helpers: the random IoT key generator and its validity check, the
 * parser for dotted IP text, the byte layout of the Situator packets, and the field setters. The
 * setters parse user text, store it in the working copy and queue a packet only when the value
 * changes. Each test uses its own scenario, whose queue records packets with their descriptions
 * and whose message sink records errors.
 */
#include "CenarioComandos.h"
#include "platform/VekError.h"
#include "programming/commands/Integracao.h"

#include <QSet>

namespace {

// Draws 200 keys of 16 characters. Each key must have that length and use only the 62 letters and
// digits listed, and no two keys may be equal.
TEST(Integracao, ChaveIoTAleatoria)
{
    const QString alfabeto = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QSet<QString> chaves;
    QSet<QChar> usados;
    for (int i = 0; i < 200; ++i) {
        const QString k = GeraChaveIoT(16);
        ASSERT_EQ(k.size(), 16);
        for (QChar ch : k) {
            ASSERT_TRUE(alfabeto.contains(ch));
            usados.insert(ch);
        }
        chaves.insert(k);
    }
    // All 200 keys must be distinct, which a generator that repeats its output would fail.
    EXPECT_EQ(chaves.size(), 200);
    // 3200 draws from 62 characters reach every one of them.
    EXPECT_EQ(usados.size(), 62);
    // An empty key counts as valid, and so does a generated one; a 10-character key is refused.
    EXPECT_TRUE(ChaveIoTValida(QString()));
    EXPECT_TRUE(ChaveIoTValida(GeraChaveIoT(16)));
    EXPECT_FALSE(ChaveIoTValida(QStringLiteral("ABCDEFGHIJ")));
}

TEST(Integracao, EnderecoSituator)
{
    // Spaces inside an octet are dropped, so "0  " reads as 0 and "10 " as 10. The extra
    // parentheses stop the commas of the braced array from splitting the macro arguments.
    EXPECT_EQ(LeIPSituator(QStringLiteral("192.168.0  .10 ")), (std::array<quint8, 4>{192, 168, 0, 10}));
    // Leading zeros are accepted: "000" reads as 0 and "002" as 2.
    EXPECT_EQ(LeIPSituator(QStringLiteral("255.000.002.003")), (std::array<quint8, 4>{255, 0, 2, 3}));
    // A blank octet, an octet above 255 (300 or 256) and a negative one each throw VekError.
    for (const char* texto : {"192.   .  0.  1", "300.001.002.003", "192.168.256.001", "-12.001.002.003"})
        EXPECT_THROW(LeIPSituator(QString::fromLatin1(texto)), VekError) << texto;
}

TEST(Integracao, PacotesDoSituator)
{
    using E = TRProgramacoes;
    using Ctx = TContextoComandos;
    ConfereCasos({
        {"endereço", [](E& e) { e.Rede.fbIPSituator = {192, 168, 0, 10}; }, [](Ctx& C) { EfeProgSituatorIP(C, 0); },
         {"0B02192168000010CFFF"}, {"Alteração IP Situator. Alterado para:02192168000010"}},
        {"porta", [](E& e) { e.Rede.fwPortaSituator = 9090; }, [](Ctx& C) { EfeProgSituatorPorta(C, 0); },
         {"0B019090CFFF"}, {"Alteração da Porta TCP alterada para:019090"}},
    });
}

TEST(Integracao, TokenEContaZonaByteAByte)
{
    TCenario c;
    c.E().Rede.TokenSituator = QStringLiteral("abc");
    c.E().Rede.ContaSituator = QStringLiteral("1234");
    c.E().Rede.ZonaSituator = QStringLiteral("ZONA0123456789AB");   // 16: sent with 15
    EfeProgSituatorToken(c.C, 0);
    EfeProgSituatorContaZona(c.C, 0);
    ASSERT_EQ(c.Fila.Entradas.size(), 2);
    const QByteArray token = c.Fila.Entradas[0].Pacote;
    // 61 bytes: two header bytes, the 58-byte token field and the 0xFF end mark.
    ASSERT_EQ(token.size(), 61);
    EXPECT_EQ(token.left(5), QByteArray("\x0B\x03" "abc"));
    // "abc" fills 3 of the 58 bytes, and the other 55, at positions 5 to 59, are NUL.
    EXPECT_EQ(token.mid(5, 55), QByteArray(55, '\0'));
    EXPECT_EQ(quint8(token[60]), 0xFF);
    EXPECT_EQ(c.Fila.Entradas[0].Descricao, QStringLiteral("Alteração de Login no Situator."));
    const QByteArray conta = c.Fila.Entradas[1].Pacote;
    // 34 bytes: a 2-byte header, a 16-byte account field, a 15-byte zone field and a 1-byte end
    // mark. "1234" leaves 12 NULs in the account field.
    ASSERT_EQ(conta.size(), 34);
    EXPECT_EQ(conta.left(6), QByteArray("\x0B\x04" "1234"));
    EXPECT_EQ(conta.mid(6, 12), QByteArray(12, '\0'));
    // The 16-character zone loses its last character, B, to fit the 15 bytes at positions 18 to
    // 32.
    EXPECT_EQ(conta.mid(18, 15), QByteArray("ZONA0123456789A"));
    EXPECT_EQ(quint8(conta[33]), 0xFF);
    EXPECT_EQ(c.Fila.Entradas[1].Descricao, QStringLiteral("Alteração de Conta/Zona no Situator."));
    // The live record follows even from the desktop.
    EXPECT_EQ(c.V().Rede.TokenSituator, QStringLiteral("abc"));
    EXPECT_EQ(c.V().Rede.ZonaSituator, c.E().Rede.ZonaSituator);
}

// A token that would not fit its 58 bytes, or that holds a byte the PBX
// would read as the end mark, is refused with a clear error.
TEST(Integracao, TokenQueNaoCabeERecusado)
{
    // Three tokens the builder must refuse: one of 59 characters, one holding U+00FF, which in
    // Latin-1 is the 0xFF end mark byte, and one holding a character outside Latin-1.
    for (const QString& token : {QString(59, QLatin1Char('x')), QStringLiteral("abc\u00FFdef"),
                                 QStringLiteral("abc\u4E2D")}) {
        TCenario c;
        c.E().Rede.TokenSituator = token;
        // Run with flag 1, yet the live token must stay at its empty starting value.
        EfeProgSituatorToken(c.C, 1);
        EXPECT_TRUE(c.Fila.Entradas.isEmpty());
        EXPECT_TRUE(c.V().Rede.TokenSituator.isEmpty());
        // Each refused token produces exactly one error message.
        ASSERT_EQ(c.Mensagens.texts().size(), 1);
        EXPECT_TRUE(c.Mensagens.last().startsWith(QStringLiteral("Erro ao efetuar programação Token Situator.\r\nErro: O token do Situator")));
    }
    TCenario c;
    // 58 characters, the full width of the field, are accepted and give the same 61-byte packet.
    c.E().Rede.TokenSituator = QString(58, QLatin1Char('x'));
    EfeProgSituatorToken(c.C, 0);
    ASSERT_EQ(c.Fila.Entradas.size(), 1);
    EXPECT_EQ(c.Fila.Entradas[0].Pacote.size(), 61);
}
}

namespace {
TEST(Integracao, CamposDoSituator)
{
    TCenario c;
    // The setter returns the address in normalised form, with spaces and leading zeros dropped.
    EXPECT_EQ(AlteraIPSituator(c.C, QStringLiteral("192.168.0  .10 ")), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(AlteraIPSituator(c.C, QStringLiteral("192.168.000.010")), QStringLiteral("192.168.0.10"));  // unchanged
    // Only the first call queued a packet, because the second text normalises to the address
    // already stored.
    EXPECT_EQ(c.Fila.Hex(), QStringList{"0B02192168000010CFFF"});
    // Unreadable text returns an empty string and shows an error headed by the IP field label.
    EXPECT_TRUE(AlteraIPSituator(c.C, QStringLiteral("192.   .  0.  1")).isEmpty());
    EXPECT_TRUE(c.Mensagens.last().startsWith(QStringLiteral("Erro no campo IP#13#10")));
    // An octet above 255 is refused before anything is stored or queued.
    EXPECT_TRUE(AlteraIPSituator(c.C, QStringLiteral("10 .0  .300.1  ")).isEmpty());
    EXPECT_EQ(c.Mensagens.last(), QStringLiteral("Erro no campo IP#13#10O valor 300 está fora da faixa 0 a 255."));
    // The working copy and the live record both keep the last accepted address, and the queue
    // still holds a single packet.
    EXPECT_EQ(c.E().Rede.fbIPSituator, (std::array<quint8, 4>{192, 168, 0, 10}));
    EXPECT_EQ(c.V().Rede.fbIPSituator, (std::array<quint8, 4>{192, 168, 0, 10}));
    EXPECT_EQ(c.Fila.Entradas.size(), 1);

    // A port of 70000 and an empty field are both refused with false.
    EXPECT_FALSE(AlteraPortaSituator(c.C, QStringLiteral("70000")));
    EXPECT_FALSE(AlteraPortaSituator(c.C, QString()));
    EXPECT_TRUE(c.Mensagens.last().startsWith(QStringLiteral("Erro no campo porta Situator.#13#10")));
    // The setter returns true only when the port changes; repeating 9090 returns false and queues
    // nothing.
    EXPECT_TRUE(AlteraPortaSituator(c.C, QStringLiteral("9090")));
    EXPECT_FALSE(AlteraPortaSituator(c.C, QStringLiteral("9090")));
    EXPECT_EQ(c.E().Rede.fwPortaSituator, 9090);

    // The zone follows the same rule: true on a change, false on a repeat.
    EXPECT_TRUE(AlteraZonaSituator(c.C, QStringLiteral("Z1")));
    EXPECT_FALSE(AlteraZonaSituator(c.C, QStringLiteral("Z1")));
    EXPECT_TRUE(AlteraTokenSituator(c.C, QStringLiteral("tok")));
    // Four packets so far: address, port, zone and token. The last is the 61-byte token packet.
    EXPECT_EQ(c.Fila.Entradas.size(), 4);
    EXPECT_EQ(c.Fila.Entradas.last().Pacote.size(), 61);
    // A token that does not fit is refused at the field: the working copy
    // keeps the one that was sent.
    EXPECT_FALSE(AlteraTokenSituator(c.C, QString(59, QLatin1Char('t'))));
    EXPECT_TRUE(c.Mensagens.last().startsWith(QStringLiteral("Erro no campo Token#13#10O token do Situator")));
    EXPECT_EQ(c.E().Rede.TokenSituator, QStringLiteral("tok"));
    EXPECT_EQ(c.Fila.Entradas.size(), 4);
}
}
