// A call from outside: it rings, is answered and ends; "Ligações em
// Andamento" shows it while it lasts, and "Chamadas" after with its
// duration; so does a call made after it, with its locality.
#include "billing/ui/FrmTarifacao.h"
#include "Jornada.h"

#include "terminal/ui/FrmChamadasDB.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/TextosTerminal.h"
#include "terminal/ui/FrmLigacoes.h"

#include <QAbstractItemModel>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>

namespace {

// The texts of a grid's rows, cells joined by "|".
QStringList linhas(const QTableWidget& g)
{
    // Cells without an item count as empty text, so every row joins to columnCount - 1 bars: three
    // columns with only the middle one set give "|x|".
    QStringList r;
    for (int i = 0; i < g.rowCount(); ++i) {
        QStringList c;
        for (int j = 0; j < g.columnCount(); ++j)
            c << (g.item(i, j) ? g.item(i, j)->text() : QString());
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

// The same for a model, reading each index's display data as text; the database grids of Chamadas
// and Tarifação are read through their model().
QStringList linhas(const QAbstractItemModel& m)
{
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i) {
        QStringList c;
        for (int j = 0; j < m.columnCount(); ++j)
            c << m.index(i, j).data().toString();
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

using Ligacao = Jornada;

TEST_F(Ligacao, TocaEAtendidaApareceEmLigacoesEDepoisEmChamadas)
{
    // Done before Inicia, so the outgoing call made below can be priced and found in Tarifação at
    // the end.
    ASSERT_NO_FATAL_FAILURE(PreparaTarifacao());
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    NaJanela<TfrmLigacoes>([&] { Menu(QStringLiteral("menuLigacoes")); },
                           [&](TfrmLigacoes& j) {
                               // No call: one empty row under the header.
                               const QString vazia(ColunasLigacoes - 1, QLatin1Char('|'));
                               // The empty grid is one row of ColunasLigacoes empty cells, which
                               // linhas turns into ColunasLigacoes - 1 bars; the same string is
                               // awaited after each hang-up.
                               ESPERA_QUE(linhas(*j.stgLigacoes) == QStringList{vazia}, 5000);
                               // A trunk ringing is no call yet.
                               Simulador(QStringLiteral("toca 3 1 1122223333"));
                               ESPERA_QUE(!ToquesTroncos().isEmpty(), 10000);
                               // The wait above only proves the ring reached ToquesTroncos;
                               // refreshing by hand makes the check below see the grid after that
                               // ring, not one drawn before it.
                               j.AtualizaLigacoes();
                               EXPECT_EQ(linhas(*j.stgLigacoes), QStringList{vazia});
                               Simulador(QStringLiteral("atende 3 1"));
                               // Polled rather than refreshed by hand: the answered call shows its
                               // number after " N: " once the grid updates.
                               ESPERA_QUE(linhas(*j.stgLigacoes).join(QLatin1Char('\n')).contains(QStringLiteral(" N: 1122223333")), 10000);
                               AvancaRelogio(95);
                               Simulador(QStringLiteral("desliga 3 1"));
                               ESPERA_QUE(linhas(*j.stgLigacoes) == QStringList{vazia}, 10000);
                               Simulador(QStringLiteral("disca 3 2 33335555"));
                               ESPERA_QUE(linhas(*j.stgLigacoes).join(QLatin1Char('\n')).contains(QStringLiteral("33335555")), 10000);
                               // 125 s should read 00:02:05 in Chamadas; the check there keeps
                               // only "00:02:0" so the real time the test takes can add a few
                               // seconds.
                               AvancaRelogio(125);
                               Simulador(QStringLiteral("desliga 3 2"));
                               ESPERA_QUE(linhas(*j.stgLigacoes) == QStringList{vazia}, 10000);
                               j.reject();
                           });
    NaJanela<TfrmChamadasDB>([&] { Menu(QStringLiteral("menuChamadas")); },
                             [&](TfrmChamadasDB& j) {
                                 // Finds the first row holding the number, or an empty string, so
                                 // the wait below polls until both calls are listed.
                                 const auto linha = [&](const QString& numero) {
                                     for (const QString& l : linhas(*j.dbgChamadas->model()))
                                         if (l.contains(numero))
                                             return l;
                                     return QString();
                                 };
                                 ESPERA_QUE(!linha(QStringLiteral("1122223333")).isEmpty()
                                                && !linha(QStringLiteral("33335555")).isEmpty(),
                                            10000);
                                 // 95 s from answer to hang-up reads 00:01:35; matching "|00:01:3"
                                 // accepts anything from 30 to 39 s.
                                 EXPECT_TRUE(linha(QStringLiteral("1122223333")).contains(QStringLiteral("|00:01:3")))
                                     << linha(QStringLiteral("1122223333")).toStdString();
                                 // Bars on both sides make the locality a whole cell, not part of
                                 // another text.
                                 EXPECT_TRUE(linha(QStringLiteral("33335555")).contains(QStringLiteral("|São Paulo - SP|"))
                                             && linha(QStringLiteral("33335555")).contains(QStringLiteral("|00:02:0")))
                                     << linha(QStringLiteral("33335555")).toStdString();
                                 j.close();
                             });
    // The outgoing call is priced: Tarifação shows its cost.
    NaJanela<TfrmTarifacao>([&] { Menu(QStringLiteral("menuTarifacao")); },
                            [&](TfrmTarifacao& j) {
                                const auto linha = [&] {
                                    for (const QString& l : linhas(*j.dbgTarifacao->model()))
                                        if (l.contains(QStringLiteral("33335555")))
                                            return l;
                                    return QString();
                                };
                                ESPERA_QUE(!linha().isEmpty(), 10000);
                                // The cost is the row's last cell.
                                const QString custo = linha().section(QLatin1Char('|'), -1);
                                QString centavos = custo;
                                // Only digits are kept before the positive check: for "R$ 0,45"
                                // centavos becomes "045", which is 45.
                                centavos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
                                EXPECT_TRUE(custo.startsWith(QStringLiteral("R$")) && centavos.toInt() > 0)
                                    << linha().toStdString();
                                j.reject();
                            });
}

} // namespace
