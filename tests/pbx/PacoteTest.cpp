/*
 * Tests the byte encoding of programming packets and the error texts. Digits and the characters /
 * * # are packed two per byte, padded with an F nibble and closed by an FF byte. MontaProgramacao
 * writes the code byte first, adds a '#' to the parameter, and inserts a two-byte extension index
 * for per-extension codes when the installed flag is set. It throws VekError when the packet would
 * not fit an entry.
 */
#include "platform/VekError.h"
#include "pbx/Erros.h"
#include "pbx/Pacote.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* texto)
{
    return QByteArray::fromHex(texto);
}

TEST(Pacote, CompactaDigitos)
{
    struct Caso {
        const char* texto;
        const char* bytes;
    };
    // The packing adds no '#' of its own. "7" becomes 7F then FF, and an empty text is the single
    // FF byte.
    for (const Caso& c : {Caso{"123#", "123CFF"}, Caso{"12#", "12CFFF"}, Caso{"", "FF"}, Caso{"/*#AD", "ABCDEFFF"},
                          Caso{"7", "7FFF"}, Caso{"x", "8FFF"}})
        EXPECT_EQ(CompactaDigitos(QString::fromUtf8(c.texto)).toHex().toUpper(), QByteArray(c.bytes)) << c.texto;
    // The Windows-1252 byte 0xFF counts as '/'.
    EXPECT_EQ(CompactaDigitos(QString(QChar(0xFF))), hex("AFFF"));
    // A long text is packed whole, never cut.
    EXPECT_EQ(CompactaDigitos(QString(300, QLatin1Char('1'))).size(), 151);
}

TEST(Pacote, MontaProgramacao)
{
    struct Caso {
        const char* parametro;
        int codigo;
        int ramal;
        bool instalado;
        const char* bytes;
    };
    for (const Caso& c : {
             // The first byte is the code as given: code 52 appears as 0x34. The packed parameter
             // with its added '#' follows.
             Caso{"5", 8, 0xFFFF, false, "085CFF"},
             Caso{"", 0xFE, 0xFFFF, false, "FECFFF"},
             Caso{"7", 160, 5, true, "A0000507CFFF"},
             Caso{"7", 160, 5, false, "A07CFF"},
             Caso{"600", 9, 0xFFFF, true, "09600CFF"},
             Caso{"2051", 52, 0xFFFF, true, "342051CFFF"},
             Caso{"1", 0, 0xFFFF, false, "001CFF"},
             // Code 170 is no longer a per-extension code.
             Caso{"1", 170, 5, true, "AA1CFF"},
         })
        EXPECT_EQ(MontaProgramacao(QString::fromUtf8(c.parametro), static_cast<quint8>(c.codigo),
                                   static_cast<quint16>(c.ramal), c.instalado)
                      .toHex()
                      .toUpper(),
                  QByteArray(c.bytes))
            << c.parametro << " " << c.codigo;
}

TEST(Pacote, IndiceDeRamalComByteFFNaoCortaOPacote)
{
    // Extension 255 puts 0xFF in the index: the packet still runs to its end mark.
    const QByteArray pacote = MontaProgramacao(QStringLiteral("1"), 162, 255, true);
    EXPECT_EQ(pacote.toHex().toUpper(), QByteArray("A200FF21CFFF"));
}

TEST(Pacote, PacoteQueNaoCabeNaEntradaERecusado)
{
    // 58 bytes before the end mark is the most an entry holds: the code and
    // 113 digits with the '#' make 58.
    EXPECT_EQ(MontaProgramacao(QString(113, QLatin1Char('1')), 1, 0xFFFF, false).size(), 59);
    try {
        MontaProgramacao(QString(114, QLatin1Char('1')), 1, 0xFFFF, false);
        FAIL() << "packet too long accepted";
    } catch (const VekError& e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Erro ao montar e armazenar programação no buffer auxiliar.\r\nErro: ")));
    }
    // With the two index bytes the limit falls to 108 digits, and the packet is still 59 bytes
    // with the end mark.
    EXPECT_EQ(MontaProgramacao(QString(108, QLatin1Char('1')), 160, 5, true).size(), 59);
    EXPECT_THROW(MontaProgramacao(QString(109, QLatin1Char('1')), 160, 5, true), VekError);
}

// A known code gives the four-digit code and its text before the detail. -1 leaves only the
// detail. Code 7 is padded to "0007" and gets the same text as 1113.
TEST(Erros, TextoPorCodigo)
{
    EXPECT_EQ(TextoErro(1104, QStringLiteral("x")),
              QStringLiteral("Erro: 1104 - Erro ao receber programação de ramal do Pabx.\r\nErro: x"));
    EXPECT_EQ(TextoErro(1113, QStringLiteral("x")), QStringLiteral("Erro: 1113 - Erro no VEK.\r\nErro: x"));
    EXPECT_EQ(TextoErro(1203, QString()),
              QStringLiteral("Erro: 1203 - Erro ao enviar função retenção ao pabx.\r\nErro: "));
    EXPECT_EQ(TextoErro(-1, QStringLiteral("detalhe")), QStringLiteral("Erro: detalhe"));
    EXPECT_EQ(TextoErro(7, QStringLiteral("d")), QStringLiteral("Erro: 0007 - Erro no VEK.\r\nErro: d"));
}

}
