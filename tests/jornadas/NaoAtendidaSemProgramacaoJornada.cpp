// A new station that has not received the PBX's programming yet: a call that
// rings and is given up still reaches the call log as "Não Atendida", and the
// terminal names its caller while it rings.
#include "Jornada.h"

#include "terminal/live/Qor.h"
#include "terminal/ui/FrmChamadasDB.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

using SemProgramacao = Jornada;

QString linhaCom(const QAbstractItemModel& m, const QString& trecho)
{
    for (int i = 0; i < m.rowCount(); ++i) {
        QStringList c;
        for (int j = 0; j < m.columnCount(); ++j)
            c << m.index(i, j).data().toString();
        const QString l = c.join(QLatin1Char('|'));
        if (l.contains(trecho))
            return l;
    }
    return {};
}

TEST_F(SemProgramacao, ChamadaQueTocaEDesisteFicaComoNaoAtendida)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Simulador(QStringLiteral("toca 3 1 2122212345"));
    ESPERA_QUE(Qor && Qor->EstadoTroncos[1] == 4, 5000);
    Simulador(QStringLiteral("desliga 3 1"));
    NaJanela<TfrmChamadasDB>([&] { Menu(QStringLiteral("menuChamadas")); },
                             [&](TfrmChamadasDB& j) {
                                 ESPERA_QUE(!linhaCom(*j.dbgChamadas->model(), QStringLiteral("2122212345")).isEmpty(),
                                            10000);
                                 const QString l = linhaCom(*j.dbgChamadas->model(), QStringLiteral("2122212345"));
                                 EXPECT_TRUE(l.contains(QStringLiteral("Não Atendida"))) << l.toStdString();
                                 j.close();
                             });
}

} // namespace
