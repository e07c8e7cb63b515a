// Records that lack what they cannot go without, as a clerk types them: a
// time-clock day with an impossible date is refused once, and the times typed
// stay.
#include "Jornada.h"
#include "UsuarioComTurno.h"

#include "core/db/XQuery.h"
#include "core/users/TabelaUsuarios.h"
#include "records/timeclock/ui/FrmDigitarPonto.h"
#include "records/timeclock/ui/FrmPonto.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using CamposRecusados = Jornada;

TEST_F(CamposRecusados, DiaDoPontoComDataImpossivel)
{
    // PreparaBanco fills the database before Inicia runs: the user table, then one user with a
    // shift under code 12, the code every PONTOS count below filters on.
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
        CriaUsuarioComTurno(12, QStringLiteral("Joana Ponto"), 2, 2);
    }));
    // Tomorrow 07:00: the hourly check writes a punching user's day as an
    // absence once the first period is over, which would count below as a day
    // saved. Before it, every row counted is the editor's.
    const QDateTime agora = QDateTime::currentDateTime();
    // The clock is moved by the seconds from now to 07:00 tomorrow: for example, at 22:30 that is
    // 8.5 h, so 30600 s.
    AvancaRelogio(int(agora.secsTo(QDateTime(agora.date().addDays(1), QTime(7, 0)))));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // The refusal is announced to Caixas before the start, so each time it is shown it is counted
    // by Vistas rather than taken as an unexpected box.
    const QString recusa = QStringLiteral("Data inválida: 31/02/2026");
    Caixas.Espera(recusa);
    // The count is queried again on each call, so it reflects whatever Salvar wrote just before.
    const auto dias = [] {
        return NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM PONTOS WHERE COD_USUARIO = 12"));
    };
    // The list must hold exactly the one user, and selecting his row is what lets Criar open the
    // editor for him.
    NaJanela<TfrmPonto>([&] { Menu(QStringLiteral("menuPonto")); }, [&](TfrmPonto& p) {
        ASSERT_EQ(p.dbgListaUsuarios->rowCount(), 1);
        p.dbgListaUsuarios->setCurrentCell(0, 1);
        NaJanela<TfrmDigitarPonto>([&] { QTest::mouseClick(p.bbtnCriar, Qt::LeftButton); },
                                   [&](TfrmDigitarPonto& d) {
                                       // The date field has to be editable, because a new day
                                       // starts with its date typed in.
                                       ASSERT_TRUE(d.eData->isEnabled());
                                       // Each edit typed and left with Enter.
                                       const auto digita = [](QLineEdit* e, const QString& texto) {
                                           e->selectAll();
                                           QTest::keyClicks(e, texto);
                                           QTest::keyClick(e, Qt::Key_Return);
                                           QCoreApplication::processEvents();
                                       };
                                       digita(d.eData, QStringLiteral("31/02/2026"));
                                       // Enter on the date field alone must raise the first
                                       // refusal; the wait allows up to 30 s for the box.
                                       ESPERA_QUE(Caixas.Vistas(recusa) == 1, 30000);
                                       const char* const digitadas[] = {"08:00", "12:00", "13:00", "17:30"};
                                       // digitadas is indexed by the slot value, so this relies on
                                       // ENTRADA1, SAIDA1, ENTRADA2 and SAIDA2 being 0 to 3 in
                                       // that order; the expected list at the end assumes the
                                       // same.
                                       for (int s : {ENTRADA1, SAIDA1, ENTRADA2, SAIDA2})
                                           digita(d.eSlots[size_t(s)], QLatin1String(digitadas[s]));
                                       EXPECT_EQ(Caixas.Vistas(recusa), 1) << "one refusal for one mistake";
                                       QTest::mouseClick(d.btnSalvar, Qt::LeftButton);
                                       QCoreApplication::processEvents();
                                       EXPECT_EQ(Caixas.Vistas(recusa), 2) << "Salvar says why it did not save, once";
                                       EXPECT_EQ(dias(), 0);
                                       QStringList horas;
                                       for (int s : {ENTRADA1, SAIDA1, ENTRADA2, SAIDA2})
                                           horas << d.eSlots[size_t(s)]->text();
                                       EXPECT_EQ(horas, (QStringList{QStringLiteral("08:00"), QStringLiteral("12:00"),
                                                                     QStringLiteral("13:00"), QStringLiteral("17:30")}));
                                       EXPECT_EQ(d.eData->text(), QStringLiteral("31/02/2026"));

                                       // The corrected date is typed without Enter, so only Salvar
                                       // checks it.
                                       d.eData->selectAll();
                                       QTest::keyClicks(d.eData, QStringLiteral("27/02/2026"));
                                       QTest::mouseClick(d.btnSalvar, Qt::LeftButton);
                                       QCoreApplication::processEvents();
                                       // The count stays at 2: the valid date raises no refusal.
                                       EXPECT_EQ(Caixas.Vistas(recusa), 2);
                                       EXPECT_EQ(dias(), 1);
                                       // After the save the last exit reads back with seconds:
                                       // "17:30" typed becomes "17:30:00".
                                       EXPECT_EQ(d.eSlots[SAIDA2]->text(), QStringLiteral("17:30:00"));
                                       d.btnSair->click();
                                   });
        // Closing the list ends the outer NaJanela once the editor has been left with Sair.
        p.close();
    });
}

} // namespace
