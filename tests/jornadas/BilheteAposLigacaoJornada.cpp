// With billing on, the program reads the PBX's tickets every 30 s after the
// calls it followed live: a call followed live stays one row in Chamadas when
// its ticket comes, two calls of one caller a few seconds apart stay two, and
// a call whose frames were lost is stored from its ticket.
#include "Jornada.h"
#include "SimuladorPabx.h"

#include "calls/ListaChamadas.h"
#include "terminal/ui/FrmChamadasDB.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

using BilheteAposLigacao = Jornada;

TEST_F(BilheteAposLigacao, ChamadaSeguidaAoVivoFicaUmaLinhaEAPerdidaVemDoBilhete)
{
    ASSERT_NO_FATAL_FAILURE(PreparaTarifacao());
    Ajusta(QStringLiteral("Chamadas\\Tarifar"), QStringLiteral("dword:1"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const auto emAndamento = [] { return ListaChamadas ? ListaChamadas->Count() : -1; };

    // The PBX's clock runs 2 s behind the program's.
    Simulador(QStringLiteral("desvio -2"));
    // Two calls of one caller on extension 203, trunk 2: the second begins
    // 8 s after the first, 5 s after it ended.
    const QString chamador = QStringLiteral("1122223333");
    for (int duracao : {3, 20}) {
        Simulador(QStringLiteral("toca 3 1 ") + chamador);
        Simulador(QStringLiteral("atende 3 1"));
        ESPERA_IGUAL(emAndamento(), 1, 10000);
        AvancaRelogio(duracao);
        Simulador(QStringLiteral("desliga 3 1"));
        ESPERA_IGUAL(emAndamento(), 0, 10000);
        AvancaRelogio(5);
    }
    // A call the program never saw: its extension's frames are lost.
    AvancaRelogio(60);
    const QString perdido = QStringLiteral("1144445555");
    Simulador(QStringLiteral("corromper 3 96"));
    Simulador(QStringLiteral("toca 3 1 ") + perdido);
    Simulador(QStringLiteral("atende 3 1"));
    AvancaRelogio(40);
    Simulador(QStringLiteral("desliga 3 1"));
    ESPERA_IGUAL(Pabx().CorromperProximos, 0, 10000);
    EXPECT_EQ(emAndamento(), 0);

    // The PBX keeps a ticket of each; the poll hands them out.
    ESPERA_QUE(Pabx().BilhetesGuardados.empty(), 45000);

    NaJanela<TfrmChamadasDB>([&] { Menu(QStringLiteral("menuChamadas")); },
                             [&](TfrmChamadasDB& j) {
                                 const auto linhas = [&](const QString& numero) {
                                     QStringList r;
                                     const QAbstractItemModel* m = j.dbgChamadas->model();
                                     for (int i = 0; i < m->rowCount(); ++i) {
                                         QStringList celulas;
                                         for (int c = 0; c < m->columnCount(); ++c)
                                             celulas << m->index(i, c).data().toString();
                                         if (celulas.join(QLatin1Char('|')).contains(numero))
                                             r << celulas.join(QLatin1Char('|'));
                                     }
                                     return r;
                                 };
                                 ESPERA_IGUAL(int(linhas(perdido).size()), 1, 15000);
                                 const QStringList doChamador = linhas(chamador);
                                 EXPECT_EQ(doChamador.size(), 2) << doChamador.join(QLatin1Char('\n')).toStdString();
                                 EXPECT_EQ(doChamador.filter(QStringLiteral("|00:00:0")).size(), 1)
                                     << doChamador.join(QLatin1Char('\n')).toStdString();
                                 EXPECT_EQ(doChamador.filter(QStringLiteral("|00:00:2")).size(), 1)
                                     << doChamador.join(QLatin1Char('\n')).toStdString();
                                 EXPECT_TRUE(linhas(perdido).first().contains(QStringLiteral("|00:00:4")))
                                     << linhas(perdido).first().toStdString();
                                 j.close();
                             });
}

} // namespace
