/*
 * Checks TBuffer, which builds and reads protocol frames. A frame has a header byte, a length, an
 * opcode and data, and Finaliza closes it with a two-byte checksum. A short frame has a three-byte
 * header and a one-byte length of at most 255. An extended frame also carries the computer's
 * address as origin and a target as 16-byte text fields, with data starting at 36. Decodifica
 * reads a frame copied into Bytes back into Opcode, Origem and Destino, and ConverteParaCurto
 * rewrites an extended frame as a short one. The fixture saves and restores ConfigRede, because
 * extended frames take their origin from it.
 */
#include "core/link/Buffer.h"
#include "Hex.h"
#include "core/link/ConfigRede.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>

namespace {


class BufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ConfigRede() returns the shared settings by reference, so they are copied before the
        // change and assigned back in TearDown.
        salvo_ = ConfigRede();
        ConfigRede().IPComputador = QStringLiteral("192.168.10.20");
    }
    void TearDown() override { ConfigRede() = salvo_; }
    TConfigRede salvo_;
};

TEST_F(BufferTest, ShortFrameOfTheDumpRequest)
{
    TBuffer b(false, 0x90);
    b.AdicionaByte(0);
    b.Finaliza();
    EXPECT_EQ(b.Quadro(), Hex("fa069000fa73"));
    // LeChecksum reads the two bytes that Finaliza appended.
    EXPECT_EQ(b.LeChecksum(), 0xFA73);
    // These are a new buffer's defaults, untouched by building the frame.
    EXPECT_EQ(b.Resposta, 255);
    EXPECT_EQ(b.Tentativas, 10);
    EXPECT_TRUE(b.Perguntar);
}

TEST_F(BufferTest, ExtendedFrameCarriesBothAddressesAndVerifies)
{
    TBuffer vazio(true, 0xA0);
    vazio.Finaliza();
    // An empty extended frame is 36 bytes of header plus 2 of checksum, giving 38. The length sits
    // in bytes 1 and 2, high byte first (0x0026 = 38), the origin text at 4 and the target at 20.
    ASSERT_EQ(vazio.Tamanho, 38);
    EXPECT_EQ(vazio.LeByte(1), 0x00);
    EXPECT_EQ(vazio.LeByte(2), 0x26);
    EXPECT_EQ(vazio.LeTexto(4), QStringLiteral("192.168.10.20"));
    EXPECT_EQ(vazio.LeByte(20), 0) << "target field empty: every station";
    EXPECT_EQ(vazio.LeChecksum(), vazio.CalculaChecksum(36));

    // A target equal to the broadcast address is written as an empty field.
    TBuffer difusao(true, 0xA0);
    // A target equal to the broadcast address.
    difusao.Destino = ConfigRede().IPBroadCast;
    difusao.AdicionaByte(7);
    difusao.Finaliza();
    // Only the raw bytes are copied, so every field checked below comes from Decodifica.
    TBuffer lido(true, 0);
    lido.Bytes = difusao.Bytes;
    lido.Decodifica();
    EXPECT_EQ(lido.Opcode, 0xA0);
    EXPECT_EQ(lido.Origem, QStringLiteral("192.168.10.20"));
    EXPECT_TRUE(lido.Destino.isEmpty());
    EXPECT_EQ(lido.LeByte(4), 7);
}

TEST_F(BufferTest, TextFields)
{
    struct Caso {
        QString texto;
        int largura;
        QByteArray esperado;
    } casos[] = {
        {QStringLiteral("10.0.0.123.4"), 16, QByteArray("10.0.0.123.4\0\0\0\0", 16)},
        {QStringLiteral("abcdefghijklmnopqrst"), 16, QByteArray("abcdefghijklmno\0", 16)},
        {QString(), -1, QByteArray("\0", 1)},
        {QStringLiteral("Ação"), -1, QByteArray("A\xE7\xE3o\0", 5)},
    };
    // Text goes in at the data start, offset 3. Width 16 pads with zeros or cuts the text to 15
    // characters plus a zero. Width -1 writes the whole text and one zero, with ç and ã stored as
    // single bytes.
    for (const Caso& c : casos) {
        TBuffer b(false, 1);
        ASSERT_TRUE(b.AdicionaTexto(c.texto, c.largura));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b.Bytes.data()) + 3, b.Tamanho - 3), c.esperado)
            << c.texto.toStdString();
    }
}

TEST_F(BufferTest, Readers)
{
    TBuffer b(false, 1);
    const quint8 dados[] = {0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 'V', 'e', 'k', 0};
    b.AdicionaBloco(dados, sizeof dados);
    // Words are read high byte first and double words low word first. So 00 05 00 00 is 5, and 00
    // 00 00 01 has a high word of 1, which is 65536.
    EXPECT_EQ(b.LeDWord(3), 5);
    EXPECT_EQ(b.LeDWord(7), 65536);
    EXPECT_EQ(b.LeWord(3), 5);
    EXPECT_EQ(b.LeTexto(11), QStringLiteral("Vek"));
    // Outside the store nothing is read.
    EXPECT_EQ(b.LeByte(-1), 0);
    EXPECT_EQ(b.LeByte(5000), 0);
    quint8 copia[4] = {9, 9, 9, 9};
    // A block that would run past the store is refused, and the destination keeps its 9s.
    EXPECT_FALSE(b.LeBloco(1022, copia, 4));
    EXPECT_EQ(copia[0], 9);
    // A text that runs to the end of the frame stops there.
    TBuffer t(false, 1);
    t.AdicionaBloco("abc", 3);
    EXPECT_EQ(t.LeTexto(3), QStringLiteral("abc"));
}

TEST_F(BufferTest, TemDadosStopsBeforeTheChecksum)
{
    TBuffer b(false, 0x83);
    b.AdicionaByte(1);
    b.Finaliza();   // FA 06 83 01 cs cs
    // The data is the single byte at 3. Byte 4 begins the checksum, so any range reaching it, or
    // starting before 0, fails.
    EXPECT_TRUE(b.TemDados(3, 1));
    EXPECT_FALSE(b.TemDados(3, 2));
    EXPECT_FALSE(b.TemDados(4, 1));
    EXPECT_FALSE(b.TemDados(-1, 1));
}

TEST_F(BufferTest, AppendsThatDoNotFitAreRefusedWhole)
{
    TBuffer b(true, 0xA0);
    QByteArray grande(1019, 'x');
    ASSERT_TRUE(b.AdicionaBloco(grande.constData(), quint16(grande.size())));   // 1023 held
    // A full buffer refuses every further append whole and keeps Tamanho at 1023, and Finaliza
    // throws.
    EXPECT_FALSE(b.AdicionaByte(1));
    EXPECT_FALSE(b.AdicionaWord(1));
    EXPECT_FALSE(b.AdicionaTexto(QStringLiteral("a"), -1));
    EXPECT_EQ(b.Tamanho, 1023);
    EXPECT_THROW(b.Finaliza(), VekError);

    TBuffer curto(false, 0x92);
    QByteArray dados(251, 'y');
    curto.AdicionaBloco(dados.constData(), quint16(dados.size()));   // 254 + 2 > 255
    EXPECT_THROW(curto.Finaliza(), VekError);
    TBuffer cabe(false, 0x92);
    // 3 + 250 + 2 = 255, which fits, and the length byte then reads 255.
    cabe.AdicionaBloco(dados.constData(), 250);
    EXPECT_NO_THROW(cabe.Finaliza());
    EXPECT_EQ(cabe.Tamanho, 255);
    EXPECT_EQ(cabe.LeByte(1), 255);
}

TEST_F(BufferTest, ChecksumCountIsTakenModulo256)
{
    // N = 258: (N - 2) mod 256 = 0 covers no byte at all.
    TBuffer b(true, 0xA0);
    QByteArray dados(220, 'z');
    b.AdicionaBloco(dados.constData(), 220);
    b.Finaliza();
    ASSERT_EQ(b.Tamanho, 258);
    // 0xFFFF is the checksum of zero bytes, as ChecksumQuadro with count 0 shows.
    EXPECT_EQ(b.LeChecksum(), 0xFFFF);
    EXPECT_EQ(ChecksumQuadro(b.Bytes.data(), 0), 0xFFFF);

    // N = 300: only the first 42 bytes count.
    TBuffer c(true, 0xA0);
    // 300 - 2 = 298, and 298 mod 256 = 42, so the checksum covers only the first 42 bytes.
    c.AdicionaBloco(QByteArray(262, 'w').constData(), 262);
    c.Finaliza();
    ASSERT_EQ(c.Tamanho, 300);
    EXPECT_EQ(c.LeChecksum(), ChecksumQuadro(c.Bytes.data(), 42));
}

TEST_F(BufferTest, ExtendedToShortKeepsDataOffsets)
{
    TBuffer e(true, 0x9A);
    const quint8 dados[] = {1, 2, 3, 4};
    e.AdicionaBloco(dados, 4);
    e.Finaliza();   // 42 bytes

    TBuffer curto(false, 0x9A);
    curto.AdicionaBloco(dados, 4);
    curto.Finaliza();

    // Both modes drop 33 bytes (42 becomes 9) and move the data to offset 3, matching a frame
    // built short directly. Only mode 0 must also match its full bytes, checksum included.
    for (quint8 modo : {quint8(0), quint8(1)}) {
        TBuffer r(true, 0);
        r.Bytes = e.Bytes;
        r.Decodifica();
        ASSERT_TRUE(r.ConverteParaCurto(modo));
        EXPECT_FALSE(r.Estendido);
        EXPECT_EQ(r.Cabecalho, 0xFA);
        EXPECT_EQ(r.InicioDados, 3);
        EXPECT_EQ(r.Tamanho, 42 - 33);
        EXPECT_EQ(r.LeByte(1), 9);
        EXPECT_EQ(r.LeByte(2), 0x9A);
        for (int i = 3; i < 7; ++i)
            EXPECT_EQ(r.LeByte(i), curto.LeByte(i)) << int(modo) << " " << i;
        if (modo == 0) {
            EXPECT_EQ(r.Quadro(), curto.Quadro());
        }
    }

    // More than 255 bytes once short: refused, unchanged.
    TBuffer longo(true, 0x9A);
    longo.AdicionaBloco(QByteArray(260, 'q').constData(), 260);
    longo.Finaliza();   // 298
    TBuffer r(true, 0);
    r.Bytes = longo.Bytes;
    r.Decodifica();
    // 298 - 33 = 265 is more than 255, so the conversion is refused and the buffer stays extended
    // at 298 bytes.
    EXPECT_FALSE(r.ConverteParaCurto(1));
    EXPECT_TRUE(r.Estendido);
    EXPECT_EQ(r.Tamanho, 298);
}

} // namespace
