#include "Espera.h"
#include "platform/som/EscritorWave.h"
#include "platform/som/GravadorWave.h"
#include "platform/som/LeitorWave.h"
#include "platform/som/ReprodutorWave.h"

#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

quint32 le32(const QByteArray& b, int pos) { return qFromLittleEndian<quint32>(b.constData() + pos); }
quint16 le16(const QByteArray& b, int pos) { return qFromLittleEndian<quint16>(b.constData() + pos); }

// CI starts a sound server for these; elsewhere a machine without one skips them.
bool semSom(bool entrada)
{
    const bool tem = entrada ? !QMediaDevices::audioInputs().isEmpty() : !QMediaDevices::audioOutputs().isEmpty();
    return !tem && qEnvironmentVariableIsEmpty("VEK_REQUIRE_SOM");
}

QString escreveWave(const QTemporaryDir& dir, const QString& nome, const FormatoWave& f, const QByteArray& dados)
{
    const QString caminho = dir.filePath(nome);
    QFile arq(caminho);
    if (!arq.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    EscritorWave w(arq, f);
    if (!w.inicia() || !w.escreve(dados) || !w.conclui())
        return {};
    return caminho;
}

} // namespace

// Each quality: the header read back states the rate, bits, byte rate and
// alignment of the data, and the sizes match the samples written; a partial
// trailing sample is dropped and an odd chunk is padded.
TEST(EscritorWave, CabecalhoConfereComOsDadosEmCadaQualidade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Caso { int qualidade; int taxa; int bits; int bytesSegundo; };
    const Caso casos[] = {{0, 8000, 8, 8000}, {1, 11025, 8, 11025}, {2, 22050, 8, 22050}, {3, 22050, 16, 44100}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qualidade);
        const auto f = FormatoQualidade(c.qualidade);
        ASSERT_TRUE(f);
        // One second and a half; 16-bit data gets a stray byte more.
        const int amostras = c.taxa * 3 / 2 + 1;
        QByteArray dados(amostras * (c.bits / 8) + (c.bits == 16 ? 1 : 0), '\x42');
        const QString caminho = escreveWave(dir, QStringLiteral("q%1.wav").arg(c.qualidade), *f, dados);
        ASSERT_FALSE(caminho.isEmpty());

        QFile arq(caminho);
        ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
        const QByteArray bruto = arq.readAll();
        const qint64 esperado = qint64(amostras) * (c.bits / 8);
        const qint64 pad = esperado & 1;
        EXPECT_EQ(bruto.size(), 44 + esperado + pad);
        EXPECT_EQ(le32(bruto, 4), quint32(36 + esperado + pad));
        EXPECT_EQ(le16(bruto, 20), 1);              // PCM
        EXPECT_EQ(le16(bruto, 22), 1);              // mono
        EXPECT_EQ(le32(bruto, 24), quint32(c.taxa));
        EXPECT_EQ(le32(bruto, 28), quint32(c.bytesSegundo));
        EXPECT_EQ(le16(bruto, 32), c.bits / 8);
        EXPECT_EQ(le16(bruto, 34), c.bits);
        EXPECT_EQ(le32(bruto, 40), quint32(esperado));

        const auto cab = LeCabecalhoWave(arq);
        ASSERT_TRUE(cab);
        EXPECT_EQ(cab->Formato, *f);
        EXPECT_EQ(cab->InicioDados, 44);
        EXPECT_EQ(cab->TamanhoDados, esperado);
        EXPECT_EQ(cab->Formato.Milissegundos(cab->TamanhoDados), qint64(amostras) * 1000 / c.taxa);
    }
    EXPECT_FALSE(FormatoQualidade(4));
    EXPECT_FALSE(FormatoQualidade(-1));
}

// Files from outside: anything but PCM 8/16 is refused with a reason, extra
// chunks are skipped, and a data chunk longer than the file is cut.
TEST(LeitorWave, RecusaOQueNaoEPcmECortaDadosTruncados)
{
    QTemporaryDir dir;
    const QString bom = escreveWave(dir, QStringLiteral("bom.wav"), {8000, 16, 1}, QByteArray(1000, '\1'));
    QFile f(bom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();

    const auto le = [&](const QByteArray& bytes, QString* erro) {
        QTemporaryFile t(dir.filePath(QStringLiteral("XXXXXX.wav")));
        t.open();
        t.write(bytes);
        t.flush();
        return LeCabecalhoWave(t, erro);
    };
    QString erro;
    EXPECT_FALSE(le(QByteArray("texto qualquer, não é wave"), &erro));
    EXPECT_EQ(erro, QStringLiteral("O arquivo não é um som wave."));
    EXPECT_FALSE(le(QByteArray(), &erro));
    EXPECT_FALSE(le(original.left(30), &erro));

    QByteArray adpcm = original;
    qToLittleEndian<quint16>(2, adpcm.data() + 20);
    EXPECT_FALSE(le(adpcm, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("PCM")));

    // A LIST chunk (odd size, padded) before the data.
    QByteArray comLista = original.left(36);
    comLista += QByteArray("LIST") + QByteArray("\x03\0\0\0", 4) + QByteArray("abc\0", 4);
    comLista += original.mid(36);
    const auto c1 = le(comLista, &erro);
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1->InicioDados, 56);
    EXPECT_EQ(c1->TamanhoDados, 1000);

    const auto c2 = le(original.left(44 + 301), &erro);
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->TamanhoDeclarado, 1000u);
    EXPECT_EQ(c2->TamanhoDados, 300);   // whole 16-bit samples only
}

// Recording from the default input (the null sink's monitor in CI) gives a
// wave file of the asked format whose length follows the time recorded.
TEST(GravadorWave, GravaDaEntradaPadraoNoFormatoPedido)
{
    if (semSom(true))
        GTEST_SKIP() << "sem dispositivo de gravação";
    QTemporaryDir dir;
    const auto f = FormatoQualidade(3);
    auto arq = std::make_unique<QFile>(dir.filePath(QStringLiteral("g.wav")));
    ASSERT_TRUE(arq->open(QIODevice::WriteOnly | QIODevice::NewOnly));
    GravadorWave g;
    QString erro;
    ASSERT_TRUE(g.inicia(std::move(arq), *f, &erro)) << erro.toStdString();
    EXPECT_TRUE(g.gravando());
    // A second start while one runs is refused and leaves the first alone.
    auto outro = std::make_unique<QFile>(dir.filePath(QStringLiteral("h.wav")));
    ASSERT_TRUE(outro->open(QIODevice::WriteOnly | QIODevice::NewOnly));
    EXPECT_FALSE(g.inicia(std::move(outro), *f, &erro));
    EXPECT_EQ(erro, QStringLiteral("Já existe uma gravação em andamento."));

    ESPERA_QUE(g.bytesGravados() >= f->BytesPorSegundo() / 2, 10000);
    EXPECT_TRUE(g.para());
    EXPECT_FALSE(g.gravando());

    QFile lido(dir.filePath(QStringLiteral("g.wav")));
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const auto cab = LeCabecalhoWave(lido);
    ASSERT_TRUE(cab);
    EXPECT_EQ(cab->Formato, *f);
    EXPECT_GE(cab->TamanhoDados, f->BytesPorSegundo() / 2);
    EXPECT_EQ(cab->TamanhoDeclarado, cab->TamanhoDados);
    EXPECT_EQ(lido.size(), 44 + cab->TamanhoDados);
}

// Playback reaches the end of a short sound and says so; stopping it early
// does not.
TEST(ReprodutorWave, TocaAteOFimOuAtePararEAvisaFormatoRuim)
{
    if (semSom(false))
        GTEST_SKIP() << "sem dispositivo de som";
    QTemporaryDir dir;
    const QString curto = escreveWave(dir, QStringLiteral("curto.wav"), {11025, 8, 1}, QByteArray(2205, '\x80'));
    ReprodutorWave r;
    QSignalSpy fim(&r, &ReprodutorWave::terminou);
    QString erro;
    ASSERT_TRUE(r.toca(curto, &erro)) << erro.toStdString();
    EXPECT_EQ(r.duracao(), 200);
    EXPECT_TRUE(fim.wait(10000));
    EXPECT_FALSE(r.tocando());

    const QString longo = escreveWave(dir, QStringLiteral("longo.wav"), {8000, 8, 1}, QByteArray(80000, '\x80'));
    ASSERT_TRUE(r.toca(longo, &erro));
    EXPECT_TRUE(r.tocando());
    r.para();
    EXPECT_FALSE(r.tocando());
    EXPECT_FALSE(fim.wait(300));
    EXPECT_EQ(fim.count(), 1);

    QFile texto(dir.filePath(QStringLiteral("x.wav")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("nada");
    texto.close();
    EXPECT_FALSE(r.toca(texto.fileName(), &erro));
    EXPECT_EQ(erro, QStringLiteral("O arquivo não é um som wave."));
    EXPECT_FALSE(r.toca(dir.filePath(QStringLiteral("falta.wav")), &erro));
}
