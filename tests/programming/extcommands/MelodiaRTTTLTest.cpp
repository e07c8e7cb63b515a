/*
 * Tests TMelodiaRTTTL, which turns RTTTL text into pairs of note code and duration in 5 ms units,
 * closed by the end mark 40 64 FF FF. It also covers its error texts, its 108-note and 220-byte
 * limits, and how Pacotes splits the bytes. TEnvioMelodia is checked by sending those packets over
 * a callback. TTocadorMelodia is checked by decoding the bytes back into notes and playing one
 * pair per timer step. Conversao keeps each converter together with the message sink that captures
 * its warnings.
 */
#include "programming/extcommands/MelodiaRTTTL.h"
#include "programming/extcommands/TocadorMelodia.h"

#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Uppercase hex lets the byte output be compared with the literals below.
QString Hex(const QByteArray& b) { return QString::fromLatin1(b.toHex().toUpper()); }

struct Conversao {
    TMelodiaRTTTL m;
    QStringList valores;
    QString notas;
    ScriptedMessages msgs;
    void converte(const QString& t) { m.Converte(t, valores, notas); }
};

TEST(MelodiaRTTTL, ConversoesDosExemplos)
{
    struct Caso {
        const char* texto;
        const char* hex;
    };
    const Caso casos[] = {
        // W = 2400 ms, a quarter C5 is 600 ms = 120 units.
        {"x:d=4,o=5,b=100:c", "0078" "4064FFFF"},
        // A dotted eighth at 120 bpm: 250 + 125 ms = 75 units.
        {"x:d=4,o=5,b=120:8c.", "004B" "4064FFFF"},
        {"x:d=4,o=5,b=120:8c#6.", "0D4B" "4064FFFF"},
        // Octave 4 adds 36, a pause takes none; the trailing comma is dropped.
        {"x : d=8, o=4, b=120 : a, p,", "2D32" "4032" "4064FFFF"},
        // 2 s = 400 units: two pairs of 200; 3 s = 600 units: three of t div 15.
        {"x:d=2,o=5,b=60:c", "00C800C8" "4064FFFF"},
        {"x:d=1,o=5,b=80:e", "04C804C804C8" "4064FFFF"},
    };
    for (const Caso& k : casos) {
        Conversao c;
        c.converte(QString::fromUtf8(k.texto));
        EXPECT_EQ(Hex(c.m.Bytes()), QString::fromLatin1(k.hex)) << k.texto;
        EXPECT_TRUE(c.msgs.texts().isEmpty()) << k.texto;
    }
    Conversao c;
    c.converte("tom:d=4,o=5,b=100:c");
    EXPECT_EQ(c.valores, QStringList({"NOME=tom", "D=4", "O=5", "B=100"}));
    // The count includes the end mark's two pairs: one note plus 40 64 plus FF FF gives 3.
    EXPECT_EQ(c.m.QuantidadeNotas(), 3);
    EXPECT_EQ(c.notas, "   NOTA_DO5,120,\r\n");
}

TEST(MelodiaRTTTL, TextosRecusados)
{
    const std::pair<const char*, const char*> casos[] = {
        {"", "Não existe toque a ser convertido"},
        {"x:d=4,o=5", "O toque não possui as 3 partes necessárias \"nome : tempos : notas\"."},
        {"x:d=4,o=5:c", "O toque não possui as 3 tempos necessarios \"d= ,o= ,b= \"."},
        {"x:d=4,o=5,x=9:c", "O toque não possui um  tempo válido \"b= \"."},
        {"x:d=q,o=5,b=9:c", "O toque não possui um  tempo válido \"d= \"."},
        {"x:d=4,o=5,b=0:c", "O toque não possui um  tempo válido \"b= \"."},
        {"x:d=0,o=5,b=100:c", "O toque não possui um  tempo válido \"d= \"."},
        {"x:d=4,o=5,b=100:0c,d", "A nota \"0C\" tem duração zero."},
        {"x:d=4,o=5,b=100:4,d", "A nota \"4\" é invalida."},
        {"x:d=4,o=5,b=100:x,d", "A nota \"X\" é invalida."},
    };
    // Each refused text must throw VekError with exactly the expected message. Returning normally
    // counts as a failure.
    for (const auto& [texto, erro] : casos) {
        Conversao c;
        try {
            c.converte(QString::fromUtf8(texto));
            ADD_FAILURE() << texto;
        } catch (const VekError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(erro)) << texto;
        }
    }
    Conversao c;
    c.converte("x:d=4,o=5,b=100:c,4");
    // An invalid last note is skipped. The same note placed before another note throws, as "4,d"
    // shows above.
    EXPECT_EQ(Hex(c.m.Bytes()), "0078" "4064FFFF") << "an invalid last note is skipped";
}

TEST(MelodiaRTTTL, NotaLongaDemaisEDescartada)
{
    Conversao c;
    // A whole note at 60 bpm lasts 4000 ms. This is past what pairs of 200 units can carry, so
    // each note gets a warning and is dropped.
    c.converte("x:d=1,o=5,b=60:p,c");
    EXPECT_EQ(c.msgs.texts(), QStringList({"A nota \"P\" é muito extensa e não pode ser convertida.",
                                           "A nota \"C\" é muito extensa e não pode ser convertida."}));
    // The C of 4 s is too long as well; only the end mark remains.
    EXPECT_EQ(Hex(c.m.Bytes()), "4064FFFF");
}

TEST(MelodiaRTTTL, LimiteDeNotasEMarcaDeFimPreservada)
{
    QStringList notas;
    for (int i = 0; i < 109; ++i)
        notas << "c";
    Conversao c;
    c.converte("x:d=4,o=5,b=100:" + notas.join(','));
    EXPECT_EQ(c.msgs.last(), "O limite de (108) notas por musica foi ultrapassado.\r\nO restante da musica (1) notas "
                             "será descartado.");
    // 108 notes of two bytes plus the four-byte end mark give 220 bytes.
    EXPECT_EQ(c.m.Bytes().size(), 220);
    EXPECT_EQ(Hex(c.m.Bytes().right(4)), "4064FFFF");

    // Long notes take several pairs: a melody past its 220 bytes is
    // converted, its tail dropped (here within the 36th long note) and its
    // end mark kept; the note lines are those of the pairs kept.
    QStringList longas{"4e"};
    for (int i = 0; i < 40; ++i)
        longas << "1c";
    Conversao d;
    d.converte("x:d=4,o=5,b=80:" + longas.join(','));
    EXPECT_TRUE(d.msgs.texts().isEmpty()) << d.msgs.last().toStdString();
    // The "4e" at 80 bpm lasts 750 ms, which is 150 = 0x96 units. Each whole C lasts 3000 ms,
    // which is three pairs of 200. That gives 1 + 107 pairs plus the end mark's two: 110 pairs, or
    // 220 bytes. Since 107 = 35 × 3 + 2, the 36th C keeps two pairs.
    EXPECT_EQ(Hex(d.m.Bytes()), "0496" + QString("00C8").repeated(107) + "4064FFFF");
    EXPECT_EQ(d.m.QuantidadeNotas(), 110);
    EXPECT_EQ(d.notas.count(QStringLiteral("\r\n")), 108);
    EXPECT_TRUE(d.notas.startsWith(QStringLiteral("   NOTA_MI5,150,\r\n   NOTA_DO5,200,\r\n")));
}

TEST(MelodiaRTTTL, PacotesEEnvio)
{
    Conversao c;
    QStringList notas;
    for (int i = 0; i < 58; ++i)
        notas << "c";
    c.converte("x:d=4,o=5,b=100:" + notas.join(','));
    // 58 notes give 116 bytes plus the 4-byte end mark.
    ASSERT_EQ(c.m.Bytes().size(), 120);
    const QList<QByteArray> p = c.m.Pacotes();
    ASSERT_EQ(p.size(), 3);
    // Each data packet starts with a two-byte header whose second byte counts up. The first packet
    // holds 110 melody bytes, and the second holds the remaining 10. A separate FE FF packet
    // follows.
    EXPECT_EQ(p[0].size(), 112);
    EXPECT_EQ(Hex(p[0].left(2)), "0890");
    EXPECT_EQ(p[1].size(), 12);
    EXPECT_EQ(Hex(p[1]), "0891" "007800780078" "4064FFFF");
    EXPECT_EQ(Hex(p[2]), "FEFF");

    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QList<QByteArray> quadros;
    TEnvioMelodia envio([&](std::unique_ptr<TBuffer> b) {
        quadros << b->Quadro();
        return true;
    });
    // Link state 0 refuses the send before any frame is built.
    EXPECT_FALSE(envio.Envia(c.m, 0)) << "nothing while the link is down";
    ASSERT_TRUE(envio.Envia(c.m, 2));
    QDeadlineTimer prazo(20000);
    // The packets leave on later events, so events are processed until Enviando turns false or 20
    // s pass.
    while (envio.Enviando() && !prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    ASSERT_EQ(quadros.size(), 3);
    EXPECT_EQ(quint8(quadros[0][2]), 0x92);
    EXPECT_EQ(quadros[0].mid(3, 112), p[0]);
    EXPECT_EQ(quadros[2].mid(3, 2), p[2]);
    EXPECT_EQ(c.msgs.last(), "A música foi enviada para a central,\r\nverifique através do código *152.");
}


TEST(TocadorMelodia, NotasComFrequenciaEDuracao)
{
    struct Caso {
        const char* texto;
        QList<TNotaMelodia> notas;
    };
    // Key = code + 48; A4 (key 69) is 440 Hz; a pause has no key and no pitch.
    // The end mark's (64, 100) plays as a pause of 500 ms.
    const TNotaMelodia fim{64, 100, -1, 0, 500};
    // The frequency follows 440 × 2^((key − 69) / 12). Key 48 gives 130.8128 Hz. DuracaoMs is
    // units × 5.
    const Caso casos[] = {
        {"x:d=4,o=5,b=100:c", {{0, 120, 48, 130.8128, 600}, fim}},
        {"x:d=4,o=6,b=120:8a.", {{21, 75, 69, 440.0, 375}, fim}},
        {"x:d=8,o=4,b=120:a,p", {{45, 50, 93, 1760.0, 250}, {64, 50, -1, 0, 250}, fim}},
        // 2 s is sent as two pairs of 1 s.
        {"x:d=2,o=5,b=60:c", {{0, 200, 48, 130.8128, 1000}, {0, 200, 48, 130.8128, 1000}, fim}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        Conversao c;
        c.converte(QString::fromUtf8(k.texto));
        const QList<TNotaMelodia> notas = TTocadorMelodia::Notas(c.m.Bytes());
        ASSERT_EQ(notas.size(), k.notas.size());
        for (int i = 0; i < notas.size(); ++i) {
            EXPECT_EQ(notas[i].Codigo, k.notas[i].Codigo);
            EXPECT_EQ(notas[i].Duracao, k.notas[i].Duracao);
            EXPECT_EQ(notas[i].Tecla, k.notas[i].Tecla);
            EXPECT_NEAR(notas[i].Frequencia, k.notas[i].Frequencia, 0.001);
            EXPECT_EQ(notas[i].DuracaoMs, k.notas[i].DuracaoMs);
        }
    }
    EXPECT_TRUE(TTocadorMelodia::Notas(QByteArray("\x00\x78\x04", 3)).size() == 1) << "an odd byte is left out";
    // Decoding stops at a pair whose first byte is 0xFF, which is why the end mark's FF FF never
    // appears as a note. Here that pair comes first, so the list is empty.
    EXPECT_TRUE(TTocadorMelodia::Notas(QByteArray("\xFF\x10\x00\x78", 4)).isEmpty());
}

TEST(TocadorMelodia, TocaUmParPorPassoERecusas)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    Conversao c;
    QStringList eventos;
    TTocadorMelodia::Servicos s;
    s.Pressiona = [&](const TNotaMelodia& n, int v) { eventos << QStringLiteral("+%1/%2").arg(n.Tecla).arg(v); };
    s.Solta = [&](int t) { eventos << QStringLiteral("-%1").arg(t); };
    s.Lista = [&](const QString& l) { eventos << (l.isEmpty() ? QStringLiteral("limpa") : l); };
    TTocadorMelodia tocador(s);

    // Playing with nothing converted is refused with a message.
    EXPECT_FALSE(tocador.Toca(c.m));
    EXPECT_EQ(c.msgs.last(), "Não existe nenhuma musica convertida na tela\r\nAbra e converte um arquivo *.rtl");
    c.converte("x:d=16,o=5,b=200:c,p,d");
    ASSERT_TRUE(tocador.Toca(c.m));
    EXPECT_EQ(tocador.Intervalo(), 100);
    EXPECT_FALSE(tocador.Parado());
    EXPECT_EQ(c.msgs.last(), "A música está tocando, pressione \"Stop\"\r\npara realizar essa operação.");
    // A second Toca while playing is refused, and the "press Stop" message is shown.
    EXPECT_FALSE(tocador.Toca(c.m));
    QDeadlineTimer prazo(20000);
    while (tocador.Tocando() && !prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    ASSERT_FALSE(tocador.Tocando());
    // 16th notes at 200 bpm: 75 ms = 15 units.
    EXPECT_EQ(eventos, QStringList({"limpa", "+48/120", "0,15", "-48", "64,15", "+50/120", "2,15", "-50", "64,100"}));
    EXPECT_TRUE(tocador.Parado());

    eventos.clear();
    ASSERT_TRUE(tocador.Toca(c.m));
    // Para right after Toca stops before the first note, so only the list clear is seen.
    tocador.Para();
    EXPECT_FALSE(tocador.Tocando());
    EXPECT_EQ(eventos, QStringList({"limpa"}));
}

}
