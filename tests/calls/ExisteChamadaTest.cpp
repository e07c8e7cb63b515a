#include "ChamadasTeste.h"
#include "calls/Chamadas.h"
#include "core/db/XQuery.h"

// Named: its helpers share a compilation unit with other tests.
namespace existe_chamada {

class ExisteChamada_ : public ChamadasParam {};

// A stored ticket against one logged call (outgoing, extension 10, number
// "04133334444" as dialled) that started at `logada`.
struct Caso {
    const char* nome;
    QDateTime logada;
    QDateTime bilhete;
    quint8 tipo;
    quint16 ramal;
    QString numero;
    bool existe;
};

TEST_P(ExisteChamada_, BilheteIgualAUmaChamadaRegistrada)
{
    const QDate dia(2024, 5, 3);
    const QDateTime meioDia(dia, QTime(12, 0, 0));
    const QDateTime quaseMeiaNoite(dia, QTime(23, 59, 55));
    const QDateTime meiaNoite(dia.addDays(1), QTime(0, 0, 0));
    const QString n = QStringLiteral("04133334444");
    const Caso casos[] = {
        {"mesmo instante", meioDia, meioDia, TipoEfetuada, 10, n, true},
        {"passou a meia-noite", meiaNoite, meiaNoite, TipoEfetuada, 10, n, true},
        // Another call of the same caller a few seconds apart.
        {"1 s depois", meioDia, meioDia.addSecs(1), TipoEfetuada, 10, n, false},
        {"8 s depois", meioDia, meioDia.addSecs(8), TipoEfetuada, 10, n, false},
        {"12 s antes", meioDia, meioDia.addSecs(-12), TipoEfetuada, 10, n, false},
        {"virou o dia", quaseMeiaNoite, meiaNoite.addSecs(3), TipoEfetuada, 10, n, false},
        {"outro dia", meioDia, meioDia.addDays(1), TipoEfetuada, 10, n, false},
        {"outro ramal", meioDia, meioDia, TipoEfetuada, 11, n, false},
        {"outro tipo", meioDia, meioDia, TipoRecebida, 10, n, false},
        {"numero contido", meioDia, meioDia, TipoEfetuada, 10, QStringLiteral("33334444"), false},
        {"sem numero", meioDia, meioDia, TipoEfetuada, 10, QString(), false},
        {"outro numero", meioDia, meioDia, TipoEfetuada, 10, QStringLiteral("33335555"), false},
        {"curinga nao casa", meioDia, meioDia, TipoEfetuada, 10, QStringLiteral("0_1%4444"), false},
        {"aspas nao quebram", meioDia, meioDia, TipoEfetuada, 10, QStringLiteral("3333'4444"), false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        grava(chamada(TipoEfetuada, n, k.logada));
        TChamada bilhete = chamada(k.tipo, k.numero, k.bilhete, 60, k.ramal);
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

TEST_P(ExisteChamada_, FalhaEhAvisadaEDaFalso)
{
    TXQuery(QStringLiteral("DROP TABLE CHAMADAS")).exec();
    EXPECT_FALSE(ExisteChamada(chamada(TipoEfetuada, QStringLiteral("1"), agora)));
    ASSERT_FALSE(mensagens->texts().isEmpty());
    EXPECT_TRUE(mensagens->last().startsWith(QStringLiteral("Erro ao localizar Chamada.\r\nErro: ")));
}

VEK_NOS_DOIS_MOTORES(ExisteChamada_);

} // namespace
