// One user's punches from the PBX, in, in, out, out: "Controle de Pontos"
// shows them in one row in time order, its flags in Portuguese.
#include "Jornada.h"

#include "core/db/XQuery.h"
#include "core/users/TabelaUsuarios.h"
#include "records/timeclock/ui/FrmPonto.h"

#include <QTableWidget>
#include <QDateTime>
#include <QTime>

namespace {

using Ponto = Jornada;

TEST_F(Ponto, EntradaEntradaSaidaSaidaEmOrdemNaLinhaDoDia)
{
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        // Tables of this version: no upgrade step.
        AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
        TXQuery(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, TURNO) "
                               "VALUES (12, 'Joana Ponto', 2, 2, 0)"))
            .exec();
    }));
    // Tomorrow 07:00: before the shift's first period ends (12:00), when the
    // hourly check would write the day as an absence, and far from midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    AvancaRelogio(int(agora.secsTo(QDateTime(agora.date().addDays(1), QTime(7, 0)))));
    ASSERT_NO_FATAL_FAILURE(Inicia());

    NaJanela<TfrmPonto>([&] { Menu(QStringLiteral("menuPonto")); }, [&](TfrmPonto& j) {
        ASSERT_EQ(j.dbgListaUsuarios->rowCount(), 1);
        // Entrada1 .. the last exit column.
        const auto horarios = [&] {
            QStringList r;
            for (int c = 3; c <= 8; ++c)
                r << (j.dbgListaPontos->rowCount() > 0 && j.dbgListaPontos->item(0, c)
                          ? j.dbgListaPontos->item(0, c)->text()
                          : QString());
            return r;
        };
        const auto batidas = [&] { return int(horarios().size() - horarios().count(QString())); };
        const std::pair<const char*, int> punches[] = {
            {"ev entrada 6 - 12", 0}, {"ev entrada 6 - 12", 141}, {"ev saida 6 - 12", 3}, {"ev saida 6 - 12", 216}};
        int n = 0;
        for (const auto& [linha, depois] : punches) {
            AvancaRelogio(depois);
            Simulador(QString::fromLatin1(linha));
            ++n;
            ESPERA_IGUAL(batidas(), n, 10000);
        }
        const QStringList h = horarios();
        // The second entry opens the second period; the exits follow it.
        EXPECT_FALSE(h[0].isEmpty());
        EXPECT_TRUE(h[1].isEmpty()) << h.join(QLatin1Char('|')).toStdString();
        QList<QTime> vistos;
        for (const QString& t : h)
            if (!t.isEmpty())
                vistos << QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        ASSERT_EQ(vistos.size(), 4) << h.join(QLatin1Char('|')).toStdString();
        for (int i = 1; i < vistos.size(); ++i)
            EXPECT_LT(vistos[i - 1], vistos[i]) << h.join(QLatin1Char('|')).toStdString();
        for (int c : {12, 13}) {
            const QString flag = j.dbgListaPontos->item(0, c)->text();
            EXPECT_TRUE(flag == QStringLiteral("Sim") || flag == QStringLiteral("Não")) << flag.toStdString();
        }
        j.close();
    });
}

} // namespace
