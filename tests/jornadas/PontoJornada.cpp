// One user's punches from the PBX, in, in, out, out: "Controle de Pontos"
// shows them in one row, each exit closing the entry of its rank, the day's
// total of both periods and its flags in Portuguese. "A&pagar" deletes at
// once in the time-clock window and in its shift and holiday editors.
#include "Jornada.h"
#include "UsuarioComTurno.h"

#include "core/db/XQuery.h"
#include "core/users/TabelaUsuarios.h"
#include "billing/ConfiguracaoTarifacao.h"
#include "billing/Tarifacao.h"
#include "billing/ui/GradeFeriados.h"
#include "records/timeclock/Pontos.h"
#include "records/timeclock/ui/FrmConfFeriados.h"
#include "records/timeclock/ui/FrmPonto.h"
#include "records/timeclock/ui/FrmPontoConf.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <QTableWidget>
#include <QDateTime>
#include <QTime>

namespace {

using Ponto = Jornada;

TEST_F(Ponto, EntradaEntradaSaidaSaidaCadaSaidaFechaAEntradaDaSuaVez)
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
        // Entrada1, Saida1, Entrada2, Saida2 filled; the extras empty.
        QList<QTime> t;
        for (const QString& x : h)
            t << QTime::fromString(x, QStringLiteral("HH:mm:ss"));
        ASSERT_TRUE(t[0].isValid() && t[1].isValid() && t[2].isValid() && t[3].isValid())
            << h.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(h[4].isEmpty() && h[5].isEmpty()) << h.join(QLatin1Char('|')).toStdString();
        // The second entry came before the first exit: the first exit still
        // closes the first entry, the last exit the second.
        EXPECT_LT(t[0], t[2]);
        EXPECT_LT(t[2], t[1]);
        EXPECT_LT(t[1], t[3]);
        const int total = int(t[0].secsTo(t[1]) + t[2].secsTo(t[3]));
        EXPECT_GT(total, 5 * 60) << "both periods, some six minutes, not the few seconds of the last two punches";
        EXPECT_EQ(j.dbgListaPontos->item(0, 9)->text(), QTime(0, 0).addSecs(total).toString(QStringLiteral("HH:mm:ss")));
        for (int c : {12, 13}) {
            const QString flag = j.dbgListaPontos->item(0, c)->text();
            EXPECT_TRUE(flag == QStringLiteral("Sim") || flag == QStringLiteral("Não")) << flag.toStdString();
        }
        j.close();
    });
}

// A journey fails on a box it did not announce: each "A&pagar" below must ask
// nothing. The shift goes only when no user punches on it.
TEST_F(Ponto, ApagarNaoPerguntaNoPontoNosTurnosENosFeriados)
{
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
        CriaUsuarioComTurno(12, QStringLiteral("Joana Ponto"), 2, 2);   // on shift 1
        TPontoConf livre = TPontoConf::Padrao();
        livre.TURNO = 0;
        GravaTurnoPontoConf(livre);   // shift 2, nobody on it
        InsereFaltaPonto(1, 12, QDate(2026, 12, 21));
        InsereFaltaPonto(1, 12, QDate(2026, 12, 22));
        AtualizaTabelasTarifacao();
        GravaFeriado({}, {QDate(2026, 12, 25), QStringLiteral("Natal")});
    }));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const auto conta = [](const char* tabela) {
        return NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela));
    };
    NaJanela<TfrmPonto>([&] { Menu(QStringLiteral("menuPonto")); }, [&](TfrmPonto& j) {
        ASSERT_EQ(j.dbgListaUsuarios->rowCount(), 1);
        QTest::mouseClick(j.rbtnDe, Qt::LeftButton);   // no dates: every day of the user
        ESPERA_QUE(j.dbgListaPontos->rowCount() >= 2, 5000);
        const int dias = conta("PONTOS");
        const int linhas = j.dbgListaPontos->rowCount();
        j.dbgListaPontos->setCurrentCell(0, 1);
        QTest::mouseClick(j.bbtnApagar, Qt::LeftButton);
        EXPECT_EQ(conta("PONTOS"), dias - 1);
        EXPECT_EQ(j.dbgListaPontos->rowCount(), linhas - 1);

        QTest::mouseClick(j.btnConfigurar, Qt::LeftButton);
        TfrmPontoConf* turnos = EsperaJanela<TfrmPontoConf>();
        ASSERT_NE(turnos, nullptr);
        ASSERT_EQ(conta("PONTOCONF"), 2);
        QTest::mouseClick(turnos->btnUltimo, Qt::LeftButton);
        EXPECT_EQ(turnos->eTurno->text(), QStringLiteral("2"));
        QTest::mouseClick(turnos->bbtnApagar, Qt::LeftButton);
        EXPECT_EQ(conta("PONTOCONF"), 1);
        EXPECT_EQ(turnos->eTurno->text(), QStringLiteral("1"));

        NaJanela<TfrmConfFeriados>([&] { emit turnos->lbFeriados->linkActivated(QStringLiteral("#")); },
                                   [&](TfrmConfFeriados& f) {
                                       ASSERT_EQ(f.dbgFeriados->rowCount(), 1);
                                       f.dbgFeriados->setCurrentCell(0, 0);
                                       QTest::mouseClick(f.bbtnApagar, Qt::LeftButton);
                                       EXPECT_EQ(conta("FERIADOS"), 0);
                                       EXPECT_EQ(f.dbgFeriados->rowCount(), 0);
                                       QTest::mouseClick(f.btnOK, Qt::LeftButton);
                                   });
        QTest::mouseClick(turnos->bbtnSair, Qt::LeftButton);
        j.close();
    });
}

} // namespace
