// A call goes on while the program ends and starts again: it is stored once
// when it ends, with its own start, and without the time the program was
// away (it cannot know when the call ended in between).
#include "Jornada.h"

#include "core/db/XQuery.h"
#include "terminal/ListaChamadas.h"
#include "terminal/live/DiarioLigacoes.h"

#include <QFile>

namespace {

using LigacaoEmAndamento = Jornada;

TEST_F(LigacaoEmAndamento, ChamadaQueAtravessaUmReinicioESalvaUmaVezComSeuInicio)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    Simulador(QStringLiteral("toca 3 1 1122223333"));
    Simulador(QStringLiteral("atende 3 1"));
    ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 1 && ListaChamadas->PegaChamada(0)->Tipo == TipoRecebida,
               10000);
    const QDateTime inicio = ListaChamadas->PegaChamada(0)->Inicio();
    const QString diario = PastaDados() + QStringLiteral("/LigacoesEmAndamento.dat");
    ESPERA_QUE(QFile::exists(diario), 10000);
    AvancaRelogio(60);
    ASSERT_NO_FATAL_FAILURE(Encerra());
    ASSERT_TRUE(QFile::exists(diario));

    AvancaRelogio(600);   // away for ten minutes
    ASSERT_NO_FATAL_FAILURE(Inicia());
    EXPECT_EQ(DiarioLigacoes().Retidas().size(), 1u);
    Simulador(QStringLiteral("desliga 3 1"));
    const auto linhas = [] {
        QStringList r;
        TXQuery q(QStringLiteral("SELECT TIPO, RAMAL, NUMERO, DATA, HORA, DURACAO FROM CHAMADAS"));
        for (q.open(); !q.eof(); q.next())
            r << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(q.field(0).asInteger())
                     .arg(q.field(1).asInteger())
                     .arg(q.field(2).asString(),
                          QDateTime(q.field(3).asDate(), q.field(4).asTime()).toString(Qt::ISODate))
                     .arg(q.field(5).asInteger());
        return r;
    };
    ESPERA_QUE(!linhas().isEmpty(), 10000);
    ESPERA_QUE(!QFile::exists(diario), 10000);
    const QStringList r = linhas();
    ASSERT_EQ(r.size(), 1) << r.join(u'\n').toStdString();
    const QStringList c = r[0].split(u'|');
    EXPECT_EQ(c[0].toInt(), TipoRecebida);
    EXPECT_EQ(c[1].toInt(), 3);
    EXPECT_EQ(c[2], QStringLiteral("1122223333"));
    const QDateTime semMs = inicio.addMSecs(-inicio.time().msec());
    EXPECT_EQ(c[3], semMs.toString(Qt::ISODate));
    // Seen alive until the program closed; not the ten minutes away.
    EXPECT_GE(c[4].toInt(), 60);
    EXPECT_LT(c[4].toInt(), 120);
}

} // namespace
