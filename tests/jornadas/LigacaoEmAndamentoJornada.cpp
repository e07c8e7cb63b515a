// A call goes on while the program ends and starts again: it is stored once
// when it ends, with its own start; its end is the hang-up the PBX reports
// once it has shown the call still going on after the restart, or the PBX's
// stored ticket of a call that ended while the program was away.
#include "Jornada.h"
#include "SimuladorPabx.h"

#include "calls/ListaChamadas.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "terminal/live/DiarioLigacoes.h"

#include <QFile>

#include "core/app/ui/FrmVEK.h"
#include "core/link/FormComunicacao.h"
#include "core/app/programa/Programa.h"

namespace {

class LigacaoEmAndamento : public Jornada {
protected:
    // A started program with the programming received, and an incoming call
    // answered at extension index 3 on trunk 1: its start, once the PBX's
    // report of the answer (which starts the call) has come after its state.
    void AtendeChamadaRecebida(QDateTime& Inicio)
    {
        ASSERT_NO_FATAL_FAILURE(Inicia());
        ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
        Simulador(QStringLiteral("toca 3 1 1122223333"));
        Simulador(QStringLiteral("atende 3 1"));
        ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 1 &&
                       ListaChamadas->PegaChamada(0)->Tipo == TipoRecebida && ListaChamadas->PegaChamada(0)->Fase == 3,
                   10000);
        Inicio = ListaChamadas->PegaChamada(0)->Inicio();
    }
};

// The rows of CHAMADAS: type, extension, number, start, duration.
QList<QStringList> chamadas()
{
    QList<QStringList> r;
    TXQuery q(QStringLiteral("SELECT TIPO, RAMAL, NUMERO, DATA, HORA, DURACAO FROM CHAMADAS"));
    for (q.open(); !q.eof(); q.next())
        r.append({QString::number(q.field(0).asInteger()), QString::number(q.field(1).asInteger()),
                  q.field(2).asString(), QDateTime(q.field(3).asDate(), q.field(4).asTime()).toString(Qt::ISODate),
                  QString::number(q.field(5).asInteger())});
    return r;
}

QString semMilissegundos(const QDateTime& d)
{
    return d.addMSecs(-d.time().msec()).toString(Qt::ISODate);
}

TEST_F(LigacaoEmAndamento, ChamadaQueAtravessaUmReinicioESalvaUmaVezComSeuInicio)
{
    QDateTime inicio;
    ASSERT_NO_FATAL_FAILURE(AtendeChamadaRecebida(inicio));
    const QString diario = ArquivoDiarioLigacoes();
    ESPERA_QUE(QFile::exists(diario), 10000);
    AvancaRelogio(60);
    ASSERT_NO_FATAL_FAILURE(Encerra());
    ASSERT_TRUE(QFile::exists(diario));

    AvancaRelogio(600);   // away for ten minutes
    // The call is held from the journal until the PBX shows it still going
    // on (its states at the connection, or this one).
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Simulador(QStringLiteral("ramal 3 3 252 1"));   // still talking on trunk 1
    ESPERA_QUE(DiarioLigacoes().Retidas().empty() && ListaChamadas->Count() == 1, 10000);
    Simulador(QStringLiteral("desliga 3 1"));
    ESPERA_QUE(!chamadas().isEmpty(), 10000);
    // No longer than the program's clock ran from the answer to the row: the
    // 660 s moved by hand and whatever a slow machine took besides.
    const qint64 decorrido = inicio.secsTo(Clock::now());
    ESPERA_QUE(!QFile::exists(diario), 10000);
    const auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0].toInt(), TipoRecebida);
    EXPECT_EQ(r[0][1].toInt(), 3);
    EXPECT_EQ(r[0][2].toStdString(), "1122223333");
    EXPECT_EQ(r[0][3].toStdString(), semMilissegundos(inicio).toStdString());
    // The PBX showed it going on after the restart, then its hang-up: the
    // call went on through the ten minutes away.
    EXPECT_GE(r[0][4].toInt(), 660);
    EXPECT_LE(r[0][4].toInt(), decorrido + 1);
}

// The call ends while the program is away and the PBX keeps its ticket: the
// ticket read after the restart gives the call its real end, and the call
// held from before is not stored a second time.
TEST_F(LigacaoEmAndamento, ChamadaQueTerminaNaAusenciaTomaOBilheteDoPabx)
{
    QDateTime inicio;
    ASSERT_NO_FATAL_FAILURE(AtendeChamadaRecebida(inicio));
    AvancaRelogio(5);
    ASSERT_NO_FATAL_FAILURE(Encerra());
    // The call ends 26 s in while nobody listens; the PBX stores its ticket.
    AvancaRelogio(21);
    Simulador(QStringLiteral("registro entrante 3 1 1122223333 %1 26")
                  .arg(inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ESPERA_QUE(Pabx().BilhetesGuardados.empty(), 15000);
    ESPERA_QUE(DiarioLigacoes().Retidas().empty(), 10000);
    // The PBX still shows the extension on the trunk: the ticket waits for
    // that call to end, and the one row takes the ticket's times.
    AvancaRelogio(60);
    Simulador(QStringLiteral("desliga 3 1"));
    ESPERA_QUE(!chamadas().isEmpty(), 10000);
    Simulador(QStringLiteral("toca 4 2 1122224444"));
    Simulador(QStringLiteral("atende 4 2"));
    Simulador(QStringLiteral("desliga 4 2"));
    ESPERA_QUE(chamadas().size() == 2, 10000);
    const auto r = chamadas();
    EXPECT_EQ(r[0][1].toInt(), 3);
    EXPECT_EQ(r[0][3].toStdString(), semMilissegundos(inicio).toStdString());
    EXPECT_EQ(r[0][4].toInt(), 26);
    EXPECT_EQ(r[1][1].toInt(), 4);
}

// Desconectar and Conectar during a call: the PBX then shows it still going
// on, and it is stored once when it ends, from its own start to its end.
TEST_F(LigacaoEmAndamento, ChamadaQueAtravessaUmaReconexaoESalvaInteira)
{
    Caixas.Espera(QStringLiteral("VEK desconectado do PABX"));
    QDateTime inicio;
    ASSERT_NO_FATAL_FAILURE(AtendeChamadaRecebida(inicio));
    AvancaRelogio(30);
    Principal().ConectaDesconecta();
    ESPERA_QUE(Programa().Comunicacao()->EstadoLink() == 0, 15000);
    AvancaRelogio(30);
    Principal().ConectaDesconecta();
    ESPERA_QUE(Programa().Comunicacao()->EstadoLink() == 2, 15000);
    Simulador(QStringLiteral("ramal 3 3 252 1"));   // still talking on trunk 1
    ESPERA_QUE(ListaChamadas->Count() == 1, 10000);
    AvancaRelogio(30);
    Simulador(QStringLiteral("desliga 3 1"));
    ESPERA_QUE(!chamadas().isEmpty(), 10000);
    const auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][3].toStdString(), semMilissegundos(inicio).toStdString());
    EXPECT_GE(r[0][4].toInt(), 90);
    EXPECT_LT(r[0][4].toInt(), 120);
}

} // namespace
