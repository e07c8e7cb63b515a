/*
 * Tests the receiver that builds frames byte by byte. Alimentador feeds bytes one at a time and
 * sorts what comes out into frames reported whole and frames reported as failing their checksum.
 * The cases cover garbage between frames, start bytes inside data, impossible lengths, the largest
 * extended frame, the wrong start byte and clearing a partial frame.
 */
#include "core/link/Buffer.h"
#include "Hex.h"
#include "core/link/Recebimento.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using R = TRecebimento::Resultado;


// Builds a finished frame with TBuffer, so its length and trailing bytes are whatever Finaliza
// writes; estendido picks the extended form.
QByteArray Quadro(quint8 opcode, QByteArray dados, bool estendido = false)
{
    TBuffer b(estendido, opcode);
    b.AdicionaBloco(dados.constData(), quint16(dados.size()));
    b.Finaliza();
    return b.Quadro();
}

// Feeds every byte and keeps the frames that came out whole, and the ones
// that failed their checksum.
struct Alimentador {
    TRecebimento r;
    std::vector<QByteArray> quadros;
    std::vector<QByteArray> erros;

    void operator()(const QByteArray& bytes, quint8 inicio = 0xFA)
    {
        for (char c : bytes) {
            const R res = r.RecebeByte(quint8(c), inicio);
            // The frame bytes are read after every byte but kept only when the result says a frame
            // ended or failed its checksum.
            const QByteArray q(reinterpret_cast<const char*>(r.Quadro()), r.TamanhoQuadro());
            if (res == R::Quadro)
                quadros.push_back(q);
            else if (res == R::ErroChecksum)
                erros.push_back(q);
        }
    }
};

TEST(Recebimento, FramesAmongGarbage)
{
    Alimentador a;
    const QByteArray f1 = Hex("fa069000fa73");
    const QByteArray f2 = Quadro(0x83, Hex("01"));
    // The garbage 00 11 FB before f1 and 77 between the frames add up to the four ignored bytes
    // checked below; FB is not the start byte 0xFA here.
    a(Hex("0011fb") + f1 + Hex("77") + f2);
    ASSERT_EQ(a.quadros.size(), 2u);
    EXPECT_EQ(a.quadros[0], f1);
    EXPECT_EQ(a.quadros[1], f2);
    EXPECT_EQ(a.r.Estatisticas().BytesIgnorados, 4u);
    EXPECT_EQ(a.r.Estatisticas().Quadros, 2u);
    EXPECT_FALSE(a.r.EmAndamento());
}

TEST(Recebimento, StartByteInsideAFrameIsData)
{
    Alimentador a;
    // The data holds 0xFA bytes, and inside a declared length they must be taken as data, not as
    // the start of a new frame.
    const QByteArray f = Quadro(0x96, Hex("fafafa00fa"));
    a(f);
    ASSERT_EQ(a.quadros.size(), 1u);
    EXPECT_EQ(a.quadros[0], f);
}

TEST(Recebimento, ChecksumErrorIsReportedAndTheNextFrameIsTaken)
{
    Alimentador a;
    QByteArray ruim = Quadro(0x83, Hex("01"));
    // Flipping one bit of the last byte must be reported as a checksum error, not a length error,
    // and the good frame right after it must still come through whole.
    ruim[ruim.size() - 1] = char(ruim.back() ^ 0x01);
    const QByteArray bom = Quadro(0x81, Hex("23050f00000100040102"));
    a(ruim + bom);
    ASSERT_EQ(a.erros.size(), 1u);
    EXPECT_EQ(a.erros[0], ruim);
    ASSERT_EQ(a.quadros.size(), 1u);
    EXPECT_EQ(a.quadros[0], bom);
    EXPECT_EQ(a.r.Estatisticas().ErrosChecksum, 1u);
}

TEST(Recebimento, ImpossibleLengthsDoNotSwallowTheFramesBehind)
{
    const QByteArray bomCurto = Hex("fa069000fa73");
    const QByteArray bomEstendido = Quadro(0xA0, Hex("0102"), true);
    struct Caso {
        const char* nome;
        QByteArray lixo;
        quint8 inicio;
        QByteArray bom;
    } casos[] = {
        {"short length 0", Hex("fa00"), 0xFA, bomCurto},
        {"short length 2", Hex("fa02"), 0xFA, bomCurto},
        {"short length 4", Hex("fa0490"), 0xFA, bomCurto},
        {"start byte as length", Hex("fa03"), 0xFA, bomCurto},
        {"extended below 38", Hex("fb0010"), 0xFB, bomEstendido},
        {"extended above 1024", Hex("fb0401"), 0xFB, bomEstendido},
        {"extended 0xFFFF", Hex("fbffff"), 0xFB, bomEstendido},
    };
    // Each case gets a fresh receiver, and the good frame follows the garbage twice, so a rejected
    // length that swallowed the first one would show as one frame instead of two.
    for (const Caso& c : casos) {
        Alimentador a;
        a(c.lixo + c.bom + c.bom, c.inicio);
        ASSERT_EQ(a.quadros.size(), 2u) << c.nome;
        EXPECT_EQ(a.quadros[0], c.bom) << c.nome;
        EXPECT_GE(a.r.Estatisticas().ErrosTamanho, 1u) << c.nome;
    }
}

TEST(Recebimento, LongExtendedFrameAndAFullStore)
{
    Alimentador a;
    const QByteArray longo = Quadro(0xA0, QByteArray(900, '\x5a'), true);
    // 900 data bytes make 938, so an extended frame is 38 bytes longer than its data; 986 data
    // bytes below give exactly 1024.
    ASSERT_EQ(longo.size(), 938);
    a(longo, 0xFB);
    ASSERT_EQ(a.quadros.size(), 1u);
    EXPECT_EQ(a.quadros[0], longo);

    // The largest declared length is taken; the byte after it starts afresh.
    Alimentador b;
    TBuffer maximo(true, 0xA0);
    maximo.AdicionaBloco(QByteArray(986, '\x01').constData(), 986);
    maximo.Finaliza();
    ASSERT_EQ(maximo.Tamanho, 1024);
    // The trailing FB opens a new frame, so the receiver is left in progress after the full one.
    b(maximo.Quadro() + Hex("fb"), 0xFB);
    EXPECT_EQ(b.quadros.size(), 1u);
    EXPECT_TRUE(b.r.EmAndamento());
}

TEST(Recebimento, OtherStartByteIsNotAFrame)
{
    Alimentador a;
    a(Quadro(0xA0, Hex("01"), true), 0xFA);   // a station frame on a PBX link
    EXPECT_TRUE(a.quadros.empty());
    Alimentador b;
    // A short frame begins with 0xFA, so a receiver waiting for 0xFB takes none of it.
    b(Hex("fa069000fa73"), 0xFB);
    EXPECT_TRUE(b.quadros.empty());
}

TEST(Recebimento, ClearingDropsAPartialFrame)
{
    Alimentador a;
    a(Hex("fa0690"));
    EXPECT_TRUE(a.r.EmAndamento());
    a.r.LimpaRecebimento();
    // After clearing, 00 11 are skipped as garbage and the next frame is taken whole, not added to
    // the dropped fa 06 90.
    a(Hex("0011") + Hex("fa069000fa73"));
    ASSERT_EQ(a.quadros.size(), 1u);
    EXPECT_EQ(a.quadros[0], Hex("fa069000fa73"));
}

} // namespace
