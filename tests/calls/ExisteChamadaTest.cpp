#include "ChamadasTeste.h"
#include "calls/Chamadas.h"
#include "calls/MesmaChamada.h"
#include "core/db/XQuery.h"

// Named: its helpers share a compilation unit with other tests.
namespace existe_chamada {

class ExisteChamada_ : public ChamadasParam {};

// A stored ticket against one logged call (outgoing, extension 10, trunk 0,
// number "04133334444" as dialled) that started at `logada` and lasted
// `duracaoLogada` seconds.
struct Caso {
    const char* nome;
    QDateTime logada;
    qint64 duracaoLogada;
    QDateTime bilhete;
    qint64 duracaoBilhete;
    quint8 tipo;
    quint16 ramal;
    quint8 tronco;
    QString numero;
    bool existe;
};

TEST_P(ExisteChamada_, BilheteDeUmaChamadaRegistrada)
{
    const QDate dia(2024, 5, 3);
    const QDateTime meioDia(dia, QTime(12, 0, 0));
    const QDateTime quaseMeiaNoite(dia, QTime(23, 59, 55));
    const QDateTime meiaNoite(dia.addDays(1), QTime(0, 0, 0));
    const QString n = QStringLiteral("04133334444");
    const Caso casos[] = {
        {"mesmo instante", meioDia, 60, meioDia, 60, TipoEfetuada, 10, 0, n, true},
        {"passou a meia-noite", meiaNoite, 60, meiaNoite, 60, TipoEfetuada, 10, 0, n, true},
        // The PBX's clock runs a little apart from the live tracking's.
        {"bilhete 2 s antes, sobrepostas", meioDia, 60, meioDia.addSecs(-2), 63, TipoEfetuada, 10, 0, n, true},
        {"bilhete 2 s depois, sobrepostas", meioDia, 60, meioDia.addSecs(2), 57, TipoEfetuada, 10, 0, n, true},
        {"12 s antes, sobrepostas", meioDia, 60, meioDia.addSecs(-12), 70, TipoEfetuada, 10, 0, n, true},
        // However far apart the starts: a missed call logged live at the end
        // of its ringing, its ticket at the start.
        {"20 s antes, sobrepostas", meioDia, 0, meioDia.addSecs(-20), 20, TipoEfetuada, 10, 0, n, true},
        {"2 s depois do fim", meioDia, 5, meioDia.addSecs(7), 20, TipoEfetuada, 10, 0, n, true},
        {"3 s depois do fim", meioDia, 5, meioDia.addSecs(8), 20, TipoEfetuada, 10, 0, n, false},
        {"virou o dia, sobrepostas", quaseMeiaNoite, 30, meiaNoite.addSecs(3), 20, TipoEfetuada, 10, 0, n, true},
        // Two calls of the same caller a few seconds apart: the second began
        // after the first ended, whichever of them the log holds.
        {"8 s depois do fim", meioDia, 3, meioDia.addSecs(8), 20, TipoEfetuada, 10, 0, n, false},
        {"8 s antes, acabou antes", meioDia, 20, meioDia.addSecs(-8), 3, TipoEfetuada, 10, 0, n, false},
        {"no instante do fim", meioDia, 5, meioDia.addSecs(5), 20, TipoEfetuada, 10, 0, n, true},
        {"outro dia", meioDia, 60, meioDia.addDays(1), 60, TipoEfetuada, 10, 0, n, false},
        {"outro ramal", meioDia, 60, meioDia, 60, TipoEfetuada, 11, 0, n, false},
        {"outro tronco", meioDia, 60, meioDia.addSecs(-2), 60, TipoEfetuada, 10, 1, n, false},
        {"outro tipo", meioDia, 60, meioDia, 60, TipoRecebida, 10, 0, n, false},
        // The live tracking may have caught fewer digits, or none.
        {"numero contido", meioDia, 60, meioDia, 60, TipoEfetuada, 10, 0, QStringLiteral("33334444"), true},
        {"numero que contem", meioDia, 60, meioDia, 60, TipoEfetuada, 10, 0, QStringLiteral("004133334444"), true},
        {"sem numero", meioDia, 60, meioDia, 60, TipoEfetuada, 10, 0, QString(), true},
        {"outro numero", meioDia, 60, meioDia, 60, TipoEfetuada, 10, 0, QStringLiteral("33335555"), false},
        {"curinga nao casa", meioDia, 60, meioDia, 60, TipoEfetuada, 10, 0, QStringLiteral("0_1%4444"), false},
        {"aspas nao quebram", meioDia, 60, meioDia, 60, TipoEfetuada, 10, 0, QStringLiteral("3333'4444"), false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        TChamada logada = chamada(TipoEfetuada, n, k.logada, k.duracaoLogada);
        logada.Tronco = 0;
        grava(logada);
        TChamada bilhete = chamada(k.tipo, k.numero, k.bilhete, k.duracaoBilhete, k.ramal);
        bilhete.Tronco = k.tronco;
        EXPECT_EQ(ExisteChamada(bilhete), k.existe);
    }
    EXPECT_TRUE(mensagens->texts().isEmpty());
}

TEST_P(ExisteChamada_, ComparaONumeroComoFoiDiscado)
{
    // The logged call was dialled without a carrier and rewritten with the
    // default one; the ticket of the same call is rewritten the same way.
    TChamada logada = chamada(TipoEfetuada, QStringLiteral("0154133334444"), agora);
    logada.NumeroDiscado = QStringLiteral("04133334444");
    grava(logada);
    TChamada bilhete = chamada(TipoEfetuada, QStringLiteral("0154133334444"), agora);
    bilhete.NumeroDiscado = QStringLiteral("04133334444");
    EXPECT_TRUE(ExisteChamada(bilhete));
    // The same start and number on another trunk is another call.
    bilhete.Tronco = quint8(logada.Tronco + 1);
    EXPECT_FALSE(ExisteChamada(bilhete));
}

// The same extension calls the same number on the same trunk again a second
// or two after the first call ended: the ticket of each call meets the row it
// overlaps most, not the first row within the tolerance.
TEST_P(ExisteChamada_, RediscagemEncontraALinhaQueMaisSobrepoe)
{
    const QDateTime t(QDate(2024, 5, 3), QTime(12, 0, 0));
    const QString n = QStringLiteral("04133334444");
    for (int pausa : {0, 1, 2}) {
        SCOPED_TRACE(pausa);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        const qint32 primeira = grava(chamada(TipoEfetuada, n, t, 10));
        const qint32 segunda = grava(chamada(TipoEfetuada, n, t.addSecs(10 + pausa), 7));
        const std::optional<TChamada> a = LocalizaMesmaChamada(chamada(TipoEfetuada, n, t, 10));
        const std::optional<TChamada> b = LocalizaMesmaChamada(chamada(TipoEfetuada, n, t.addSecs(10 + pausa), 7));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Codigo, primeira);
        EXPECT_EQ(b->Codigo, segunda);
        // A row the caller turns down is passed over for the next best.
        const std::optional<TChamada> outra = LocalizaMesmaChamada(
            chamada(TipoEfetuada, n, t.addSecs(10 + pausa), 7),
            [&](const TChamada& logada) { return logada.Codigo != segunda; });
        ASSERT_TRUE(outra);
        EXPECT_EQ(outra->Codigo, primeira);
    }
}

// A ticket off by a clock offset nobody told meets the logged call that has
// everything but its time, and tells the offset. The tickets come oldest
// first: of several rows that could be it, the oldest, when the tickets
// waiting after it fit the rows after it at the same offset.
TEST_P(ExisteChamada_, ChamadaDeslocadaDizADiferencaDosRelogios)
{
    const QDateTime t(QDate(2024, 5, 3), QTime(12, 0, 0));
    const QString n = QStringLiteral("04133334444");
    const auto todas = [](const TChamada&) { return true; };
    // Logged live at 12:00 for 40 s; the PBX's clock an hour behind.
    const qint32 viva = grava(chamada(TipoEfetuada, n, t, 40));
    grava(chamada(TipoEfetuada, QStringLiteral("33335555"), t.addSecs(100), 40));
    TChamada bilhete = chamada(TipoEfetuada, n, t.addSecs(-3600 + 1), 41);
    std::optional<TChamadaDeslocada> d = LocalizaChamadaDeslocada(bilhete, {}, 0, todas);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Guardada.Codigo, viva);
    EXPECT_EQ(d->Desvio, 3599);
    // From the code given on, and only rows the caller takes.
    EXPECT_FALSE(LocalizaChamadaDeslocada(bilhete, {}, viva + 1, todas));
    EXPECT_FALSE(LocalizaChamadaDeslocada(bilhete, {}, 0, [&](const TChamada& c) { return c.Codigo != viva; }));
    // Another length is another call.
    bilhete.Duracao = 60;
    EXPECT_FALSE(LocalizaChamadaDeslocada(bilhete, {}, 0, todas));
    bilhete.Duracao = 41;

    // Unanswered: logged live when the ringing stopped, with 0 s; the ends meet.
    TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
    const qint32 perdida = grava(chamada(TipoNaoAtendida, n, t.addSecs(12), 0));
    d = LocalizaChamadaDeslocada(chamada(TipoNaoAtendida, n, t.addSecs(-3600), 12), {}, 0, todas);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Guardada.Codigo, perdida);
    EXPECT_EQ(d->Desvio, 3600);
}

// Two redials of one length (4 s, 5.5 s apart) and a call of another length
// between: the oldest ticket takes the oldest row that fits it.
TEST_P(ExisteChamada_, BilhetesTomamAsLinhasNaOrdem)
{
    const QDateTime t(QDate(2024, 5, 3), QTime(12, 0, 0));
    const QString n = QStringLiteral("04133334444");
    const auto todas = [](const TChamada&) { return true; };
    const qint32 primeira = grava(chamada(TipoEfetuada, n, t, 4));
    const qint32 longa = grava(chamada(TipoEfetuada, n, t.addSecs(20), 30));
    const qint32 terceira = grava(chamada(TipoEfetuada, n, t.addSecs(60), 4));
    const TChamada b1 = chamada(TipoEfetuada, n, t.addSecs(-3600), 4);
    const TChamada bLonga = chamada(TipoEfetuada, n, t.addSecs(-3600 + 21), 29);
    const TChamada b3 = chamada(TipoEfetuada, n, t.addSecs(-3600 + 60), 4);
    const TChamada outroNumero = chamada(TipoEfetuada, QStringLiteral("33335555"), t.addSecs(-3000), 4);
    const TChamada foraDePasso = chamada(TipoEfetuada, n, t.addSecs(-3600 + 200), 4);

    struct Caso {
        const char* nome;
        TChamada bilhete;
        std::vector<const TChamada*> seguintes;
        std::optional<qint32> linha;
        qint64 desvio;
    };
    const Caso casos[] = {
        {"o primeiro sozinho", b1, {}, primeira, 3600},
        {"o primeiro com os seguintes", b1, {&bLonga, &b3}, primeira, 3600},
        {"um repetido e um de outro numero no meio", b1, {&b1, &outroNumero, &b3}, primeira, 3600},
        // Alone, a ticket takes the oldest row that fits it: an older
        // ticket would have come first.
        {"sozinho, a mais antiga", b3, {}, primeira, 3540},
        {"o longo", bLonga, {&b3}, longa, 3599},
        // The pairs show two offsets: only a row no other could be.
        {"seguinte fora de passo", b1, {&bLonga, &foraDePasso}, {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<TChamadaDeslocada> d = LocalizaChamadaDeslocada(c.bilhete, c.seguintes, 0, todas);
        ASSERT_EQ(d.has_value(), c.linha.has_value());
        if (!d)
            continue;
        EXPECT_EQ(d->Guardada.Codigo, *c.linha);
        EXPECT_EQ(d->Desvio, c.desvio);
    }
    // With the first row met, the next ticket takes the next.
    const auto semAPrimeira = [&](const TChamada& c) { return c.Codigo != primeira; };
    const std::optional<TChamadaDeslocada> d = LocalizaChamadaDeslocada(b3, {}, 0, semAPrimeira);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Guardada.Codigo, terceira);
    EXPECT_EQ(d->Desvio, 3600);
}

TEST_P(ExisteChamada_, FalhaEhAvisadaEDaFalso)
{
    TXQuery(QStringLiteral("DROP TABLE CHAMADAS")).exec();
    EXPECT_FALSE(ExisteChamada(chamada(TipoEfetuada, QStringLiteral("1"), agora)));
    ASSERT_FALSE(mensagens->texts().isEmpty());
    EXPECT_TRUE(mensagens->last().startsWith(QStringLiteral("Erro ao localizar Chamada.\r\nErro: ")));
}

VEK_NOS_DOIS_MOTORES(ExisteChamada_);

} // namespace
