/*
 * Exercises the call-history purge, ApagaChamadasExcedentes, against rows written through the
 * ChamadasParam fixture: a cap on the row count, an age limit in days, the sparing of outgoing
 * calls when ManterLigacoes is set, removal of the recordings of deleted calls, the purge that
 * SalvaChamada runs, and the wait text shown around large deletions. Each test fills CHAMADAS with
 * grava and chamada, runs the purge with a TRConfChamadas, then checks the returned count and the
 * surviving codes from codigos().
 */
#include "ChamadasTeste.h"
#include "calls/Chamadas.h"
#include "calls/ServicosChamada.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include <QFile>

namespace {

class Purga : public ChamadasParam {
protected:
    // Rows in code order: `tipos` gives each one's type, all started today.
    void enche(const QList<quint8>& tipos)
    {
        // i spaces the rows one second apart from an hour ago, so later entries in tipos are newer
        // and get higher codes, which the tests read as age order.
        int i = 0;
        for (quint8 tipo : tipos)
            grava(chamada(tipo, QStringLiteral("33334444"), agora.addSecs(-3600 + i++)));
    }
    // n copies of one type, e.g. repete(TipoRecebida, 130) for 130 received calls.
    static QList<quint8> repete(quint8 tipo, int n) { return QList<quint8>(n, tipo); }
    // Counts rows of one type straight from the table, apart from codigos().
    static int contaTipo(int tipo)
    {
        TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE TIPO = :t"));
        q.bind(QStringLiteral("t"), tipo);
        q.open();
        return q.field(0).asInteger();
    }
};

TEST_P(Purga, MaximoGuardaAsMaisNovas)
{
    enche(repete(TipoRecebida, 130));
    TRConfChamadas conf;
    conf.SalvarNoMaximo = 100;
    conf.ManterLigacoes = false;
    // 130 rows over a cap of 100: the 30 oldest, codes 1 to 30, go, so the survivors run from 31
    // to 130.
    EXPECT_EQ(ApagaChamadasExcedentes(conf), 30);
    const QList<int> restam = codigos();
    ASSERT_EQ(restam.size(), 100);
    EXPECT_EQ(restam.first(), 31);
    EXPECT_EQ(restam.last(), 130);
    EXPECT_EQ(ApagaChamadasExcedentes(conf), 0); // exactly N rows: nothing to do
}

TEST_P(Purga, MaximoPoupaAsEfetuadasQuandoManterLigacoes)
{
    TRConfChamadas conf;
    conf.SalvarNoMaximo = 100;
    conf.ManterLigacoes = true;
    // 150 rows of which 80 outgoing: the 70 others are within 100.
    QList<quint8> tipos;
    // i % 15 < 8 makes 8 outgoing calls in every run of 15; 150 rows are 10 runs, so 80 outgoing
    // and 70 internal.
    for (int i = 0; i < 150; ++i)
        tipos << (i % 15 < 8 ? TipoEfetuada : TipoInterna);
    enche(tipos);
    ASSERT_EQ(contaTipo(TipoEfetuada), 80);
    // With ManterLigacoes the outgoing rows are not counted against SalvarNoMaximo; the 70 others
    // fit within 100, so nothing goes.
    EXPECT_EQ(ApagaChamadasExcedentes(conf), 0);
    EXPECT_EQ(conta(QStringLiteral("CHAMADAS")), 150);

    // 60 more internal calls: 130 others, the 30 oldest of them go.
    const QList<int> internasAntes = codigos(QStringLiteral("WHERE TIPO = 0"));
    enche(repete(TipoInterna, 60));
    EXPECT_EQ(ApagaChamadasExcedentes(conf), 30);
    EXPECT_EQ(contaTipo(TipoEfetuada), 80);
    EXPECT_EQ(contaTipo(TipoInterna), 100);
    const QList<int> internas = codigos(QStringLiteral("WHERE TIPO = 0"));
    // The oldest internal rows go first, so the 31st internal row from before the new batch is now
    // the first left.
    EXPECT_EQ(internas.first(), internasAntes[30]);
}

TEST_P(Purga, DiasApagaAntesDoPrimeiroDiaGuardado)
{
    // 31/03 with 30 days kept: the 1st of March stays, the 29th of February goes.
    const QTime meioDia(12, 0);
    grava(chamada(TipoRecebida, QStringLiteral("1"), QDateTime(QDate(2024, 2, 28), meioDia)));
    grava(chamada(TipoEfetuada, QStringLiteral("2"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))));
    grava(chamada(TipoInterna, QStringLiteral("3"), QDateTime(QDate(2024, 2, 29), meioDia)));
    // Midnight of the first kept day sits on the boundary and stays.
    grava(chamada(TipoRecebida, QStringLiteral("4"), QDateTime(QDate(2024, 3, 1), QTime(0, 0))));
    grava(chamada(TipoRecebida, QStringLiteral("5"), QDateTime(QDate(2023, 12, 31), meioDia)));
    TRConfChamadas conf;
    conf.ApagarApos = 30;
    conf.ManterLigacoes = true;
    // Rows 1, 3 and 5 fall before 1 March and are not outgoing, so 3 go.
    EXPECT_EQ(ApagaChamadasExcedentes(conf), 3);
    EXPECT_EQ(codigos(), (QList<int>{2, 4})); // the outgoing call is kept for billing
    conf.ManterLigacoes = false;
    // Without ManterLigacoes the outgoing row of the 29th, one second before the cutoff, goes too.
    EXPECT_EQ(ApagaChamadasExcedentes(conf), 1);
    EXPECT_EQ(codigos(), QList<int>{4});
}

TEST_P(Purga, GravacoesDasChamadasApagadasVaoJunto)
{
    enche(repete(TipoRecebida, 5));
    // Calls 1, 2 and 5 each get a VOZ row, the TEM_VOZ flag and an empty file at
    // ArquivoVozChamada, so the purge has both the table and the files to clean.
    for (int codigo : {1, 2, 5}) {
        TXQuery v(QStringLiteral("INSERT INTO VOZ (CODIGO, TEM_VOZ, PROTECAO, VOZ) VALUES (:c, TRUE, FALSE, :v)"));
        v.bind(QStringLiteral("c"), codigo).bind(QStringLiteral("v"), QByteArray("RIFF"));
        v.exec();
        TXQuery m(QStringLiteral("UPDATE CHAMADAS SET TEM_VOZ = TRUE WHERE CODIGO = :c"));
        m.bind(QStringLiteral("c"), codigo);
        m.exec();
        QFile f(ArquivoVozChamada(codigo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TRConfChamadas conf;
    conf.SalvarNoMaximo = 3;
    // A cap of 3 over 5 rows deletes codes 1 and 2; only call 5's recording row and file remain.
    EXPECT_EQ(ApagaChamadasExcedentes(conf), 2);
    EXPECT_EQ(codigos(), (QList<int>{3, 4, 5}));
    EXPECT_EQ(conta(QStringLiteral("VOZ")), 1);
    EXPECT_FALSE(QFile::exists(ArquivoVozChamada(1)));
    EXPECT_FALSE(QFile::exists(ArquivoVozChamada(2)));
    EXPECT_TRUE(QFile::exists(ArquivoVozChamada(5)));
}

TEST_P(Purga, SalvaChamadaPurgaComAsRegrasDoVek)
{
    (*vek)->ConfChamadas.SalvarNoMaximo = 2;
    (*vek)->ConfChamadas.ManterLigacoes = false;
    // Each SalvaChamada purges with vek's ConfChamadas, so with a cap of 2 the four saves leave
    // codes 3 and 4, and no message is raised.
    for (int i = 0; i < 4; ++i) {
        TChamada c = chamada(TipoRecebida, QStringLiteral("33334444"), agora.addSecs(i));
        EXPECT_TRUE(SalvaChamada(c));
    }
    EXPECT_EQ(codigos(), (QList<int>{3, 4}));
    EXPECT_TRUE(mensagens->texts().isEmpty());
}

// More than 100 rows to delete in a step show the wait text until the purge
// ends; fewer show nothing (the purge runs after every stored call).
TEST_P(Purga, EsperaSoQuandoApagaMaisDeCem)
{
    struct Caso {
        const char* nome;
        int novas;       // rows of today
        int antigas;     // rows 40 days old
        int maximo;
        int dias;
        bool manter;     // ManterLigacoes, the first row of today outgoing
        int apagadas;
        bool espera;
    };
    // A maximo or dias of 0 disables that rule, as the dias cases keep their 10 new rows with a
    // cap of 0. In the last case the cap of 1000 deletes nothing and the age rule alone deletes
    // 101, so the wait shows because one step passes 100. In the third, 201 rows with one outgoing
    // spared leave 200 counted and 100 deleted, so no wait.
    const Caso casos[] = {
        {"maximo, 100 a apagar", 200, 0, 100, 0, false, 100, false},
        {"maximo, 101 a apagar", 201, 0, 100, 0, false, 101, true},
        {"maximo, a efetuada poupada deixa 100", 201, 0, 100, 0, true, 100, false},
        {"dias, 100 antigas", 10, 100, 0, 30, false, 100, false},
        {"dias, 101 antigas", 10, 101, 0, 30, false, 101, true},
        {"maximo e dias, 101 so no segundo", 50, 101, 1000, 30, false, 101, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case starts from an empty table so rows from one case do not reach the next.
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        Transaction linhas;   // one commit for the rows
        for (int i = 0; i < k.antigas; ++i)
            grava(chamada(TipoRecebida, QStringLiteral("33334444"), agora.addDays(-40).addSecs(i)));
        for (int i = 0; i < k.novas; ++i)
            grava(chamada(i == 0 && k.manter ? TipoEfetuada : TipoRecebida, QStringLiteral("33334444"),
                          agora.addSecs(-3600 + i)));
        linhas.commit();
        QStringList mostradas;
        int fechadas = 0;
        int abertasAoApagar = -1;
        TServicosChamada s;
        s.MostraEspera = [&](const QString& texto) { mostradas << texto; };
        s.FechaEspera = [&] {
            // Closed only once the rows are gone.
            abertasAoApagar = conta(QStringLiteral("CHAMADAS"));
            ++fechadas;
        };
        // While the scope lives, the purge's MostraEspera and FechaEspera calls land in the
        // lambdas above.
        ServicosChamadaScope servicos(s);
        TRConfChamadas conf;
        conf.SalvarNoMaximo = k.maximo;
        conf.ApagarApos = k.dias;
        conf.ManterLigacoes = k.manter;
        EXPECT_EQ(ApagaChamadasExcedentes(conf), k.apagadas);
        EXPECT_EQ(mostradas, k.espera ? QStringList{QStringLiteral("Apagando chamadas adicionais...")} : QStringList{});
        EXPECT_EQ(fechadas, k.espera ? 1 : 0);
        // The count taken at closing must already equal what remains, e.g. 201 - 101 = 100 in the
        // second case.
        if (k.espera)
            EXPECT_EQ(abertasAoApagar, k.novas + k.antigas - k.apagadas);
    }
}

VEK_NOS_DOIS_MOTORES(Purga);

} // namespace
