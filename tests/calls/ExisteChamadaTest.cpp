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
    std::optional<TChamadaDeslocada> d = LocalizaChamadaDeslocada(bilhete, {}, 0, todas, {0});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Guardada.Codigo, viva);
    EXPECT_EQ(d->Desvio, 3599);
    // From the code given on, and only rows the caller takes.
    EXPECT_FALSE(LocalizaChamadaDeslocada(bilhete, {}, viva + 1, todas, {0}));
    EXPECT_FALSE(LocalizaChamadaDeslocada(bilhete, {}, 0, [&](const TChamada& c) { return c.Codigo != viva; }, {0}));
    // Another length is another call.
    bilhete.Duracao = 60;
    EXPECT_FALSE(LocalizaChamadaDeslocada(bilhete, {}, 0, todas, {0}));
    bilhete.Duracao = 41;

    // Unanswered: logged live when the ringing stopped, with 0 s; the ends meet.
    TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
    const qint32 perdida = grava(chamada(TipoNaoAtendida, n, t.addSecs(12), 0));
    d = LocalizaChamadaDeslocada(chamada(TipoNaoAtendida, n, t.addSecs(-3600), 12), {}, 0, todas, {0});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Guardada.Codigo, perdida);
    EXPECT_EQ(d->Desvio, 3600);
}

// Two redials of one length (4 s, 5.5 s apart) and a call of another length
// between: the oldest ticket takes the oldest row that fits it when the
// tickets after it take the rows after it; a ticket alone, which either row
// could be, takes the one whose offset is nearest one seen, and says it was
// a guess.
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
        QList<qint64> vistos;
        std::optional<qint32> linha;
        qint64 desvio;
        bool ambigua;
    };
    const Caso casos[] = {
        {"o primeiro sozinho", b1, {}, {0}, primeira, 3600, true},
        {"o primeiro com os seguintes", b1, {&bLonga, &b3}, {0}, primeira, 3600, false},
        {"um repetido e um de outro numero no meio", b1, {&b1, &outroNumero, &b3}, {0}, primeira, 3600, false},
        {"sozinho, nenhum desvio visto perto", b3, {}, {0}, primeira, 3540, true},
        {"sozinho, o desvio visto de uma", b3, {}, {0, 3600}, terceira, 3600, true},
        {"sozinho, perto do desvio visto da outra", b3, {}, {3543}, primeira, 3540, true},
        {"o longo", bLonga, {&b3}, {0}, longa, 3599, false},
        // The third ticket is of a call the log does not hold: the pairs that
        // agree decide.
        {"seguinte de uma chamada fora do registro", b1, {&bLonga, &foraDePasso}, {0}, primeira, 3600, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<TChamadaDeslocada> d = LocalizaChamadaDeslocada(c.bilhete, c.seguintes, 0, todas, c.vistos);
        ASSERT_EQ(d.has_value(), c.linha.has_value());
        if (!d)
            continue;
        EXPECT_EQ(d->Guardada.Codigo, *c.linha);
        EXPECT_EQ(d->Desvio, c.desvio);
        EXPECT_EQ(d->Ambigua, c.ambigua);
    }
    // With the first row met, the next ticket takes the next, the one row left.
    const auto semAPrimeira = [&](const TChamada& c) { return c.Codigo != primeira; };
    const std::optional<TChamadaDeslocada> d = LocalizaChamadaDeslocada(b3, {}, 0, semAPrimeira, {0});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Guardada.Codigo, terceira);
    EXPECT_EQ(d->Desvio, 3600);
    EXPECT_FALSE(d->Ambigua);
}

// An earlier call X of the same extension, trunk and number, within a second
// of the length of the next call Y, whose ticket never came (lost, or taken
// by a station that bills): Y's ticket, with the PBX's clock off and never
// told, meets Y's row, whose offset is nearer those seen, and tells no offset
// unless the tickets after it bear the pairing out.
TEST_P(ExisteChamada_, ChamadaAnteriorSemBilheteNaoTomaOBilheteDaSeguinte)
{
    const QDateTime t(QDate(2024, 5, 3), QTime(12, 0, 0));
    const QString n = QStringLiteral("04133334444");
    const auto todas = [](const TChamada&) { return true; };
    struct Caso {
        const char* nome;
        int duracaoX;
        int adiante;           // s the PBX's clock runs ahead of the program's
        int inicioW;           // a third call W of Y's length, s after X's start (0: none)
        QList<qint64> vistos;
        bool deY;              // the ticket meets Y's row (else X's)
        bool ambigua;
    };
    const Caso casos[] = {
        {"PABX 60 s adiante", 6, 60, 0, {0}, true, true},
        {"PABX 200 s adiante", 6, 200, 0, {0}, true, true},
        {"PABX 60 s atras", 6, -60, 0, {0}, true, true},
        {"X mais curto, ainda na tolerancia", 5, 60, 0, {0}, true, true},
        // Only Y's length fits.
        {"duracoes 3 s distantes", 4, 60, 0, {0}, true, false},
        // The offset X's row shows was seen before: X.
        {"desvio de X visto antes", 6, 60, 0, {0, -260}, false, true},
        // W's ticket follows Y's and meets W at Y's offset; X's pairing would
        // take Y for W at another offset.
        {"bilhete de W depois, outro intervalo", 6, 60, 500, {0}, true, false},
        // The same interval: both pairings hold, the nearer offset wins.
        {"bilhete de W depois, mesmo intervalo", 6, 60, 400, {0}, true, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        const qint32 x = grava(chamada(TipoEfetuada, n, t, k.duracaoX));
        const qint32 y = grava(chamada(TipoEfetuada, n, t.addSecs(200), 7));
        const TChamada bY = chamada(TipoEfetuada, n, t.addSecs(200 + k.adiante), 7);
        const TChamada bW = chamada(TipoEfetuada, n, t.addSecs(k.inicioW + k.adiante), 7);
        std::vector<const TChamada*> seguintes;
        if (k.inicioW != 0) {
            grava(chamada(TipoEfetuada, n, t.addSecs(k.inicioW), 7));
            seguintes.push_back(&bW);
        }
        const std::optional<TChamadaDeslocada> d = LocalizaChamadaDeslocada(bY, seguintes, 0, todas, k.vistos);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Guardada.Codigo, k.deY ? y : x);
        EXPECT_EQ(d->Desvio, k.deY ? -k.adiante : -200 - k.adiante);
        EXPECT_EQ(d->Ambigua, k.ambigua);
    }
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
