// The time-clock windows on an SQLite database: the user search and the day
// list with its counts, the buttons' rights, deleting and recalculating from
// the window, the day editor's recompute, fill and new day, the shift
// editor's totals and the holiday editor's right.
#include "Espera.h"
#include "PontoTeste.h"
#include "core/db/XQuery.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "records/events/Evento.h"
#include "records/timeclock/Pontos.h"
#include "billing/ConfiguracaoTarifacao.h"
#include "records/timeclock/TurnosPonto.h"
#include "records/timeclock/TurnosPontoConf.h"
#include "billing/ui/GradeFeriados.h"
#include "records/timeclock/ui/FrmConfFeriados.h"
#include "records/timeclock/ui/FrmDigitarPonto.h"
#include "records/timeclock/ui/FrmPonto.h"
#include "records/timeclock/ui/FrmPontoConf.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// 7 December 2026 is a Monday, and every day in these tests is counted from it: +1 Tuesday, +4
// Friday, +6 Sunday.
const QDate Seg(2026, 12, 7);

// Runs on the database the base fixture sets up for each engine; SetUp stops early when the base
// skipped or failed, and otherwise fixes the clock at Friday 11/12/2026 19:00, so the week filter
// and the date a new day takes both come from that Friday.
class JanelasPonto : public PontoBanco {
protected:
    void SetUp() override
    {
        PontoBanco::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::setSource([] { return QDateTime(Seg.addDays(4), QTime(19, 0)); });   // Friday evening
    }
    // DefinePermissoes must come after the category is set, since the rights are read from it.
    static void administrador()
    {
        usuario(1, 1, 0, QStringLiteral("Admin"));
        UsuarioAtual = ListaUsuarios->LocalizaCodigo(1);
        UsuarioAtual->Categoria = CategoriaAdministrador;
        DefinePermissoes(UsuarioAtual);
    }
    // Stores one entry and one exit at whole hours on one day, e.g. dia(5, Seg, 8, 16) gives an
    // 8-hour Monday.
    static void dia(qint32 usuario, const QDate& d, int e1, int s1)
    {
        TEvento e;
        e.USUARIO = usuario;
        e.DATA = d;
        e.TIPO = 0;
        e.HORA = QTime(e1, 0);
        SalvaPontoEvento(e);
        e.TIPO = 1;
        e.HORA = QTime(s1, 0);
        SalvaPontoEvento(e);
    }
    // Returns -1 when no row matches.
    static int linhaDe(QTableWidget* g, int coluna, const QString& texto)
    {
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->item(i, coluna) && g->item(i, coluna)->text() == texto)
                return i;
        return -1;
    }
};

TEST_P(JanelasPonto, ListsPunchingUsersAndTheirDaysWithCounts)
{
    administrador();
    usuario(5, 2, 0, QStringLiteral("Maria Silva"));
    usuario(6, 4, 0, QStringLiteral("OMAR"));
    usuario(7, 3, 0, QStringLiteral("Marcos Vek"));     // not a punching type
    usuario(8, 2, 0, QStringLiteral("100% Ana"));
    dia(5, Seg, 8, 16);
    dia(5, Seg.addDays(1), 8, 17);
    dia(5, Seg.addDays(-7), 8, 17);   // last week: out of the week filter

    TfrmPonto janela;
    janela.show();
    // Only punching types are listed, so user 7 (type 3) is left out.
    ASSERT_EQ(janela.dbgListaUsuarios->rowCount(), 4);   // 1, 5, 6, 8
    // The search ignores case and matches anywhere in the name: "mar" finds Maria Silva and OMAR,
    // but not Marcos, who is not listed at all.
    janela.eLocalizar->setText("mar");
    janela.AtualizaUsuarios();
    ASSERT_EQ(janela.dbgListaUsuarios->rowCount(), 2);
    EXPECT_EQ(janela.dbgListaUsuarios->item(0, 1)->text(), "Maria Silva");
    EXPECT_EQ(janela.dbgListaUsuarios->item(1, 1)->text(), "OMAR");
    EXPECT_EQ(janela.dbgListaUsuarios->item(0, 2)->text(), NomeTipo(2));
    janela.eLocalizar->setText("100%");
    janela.AtualizaUsuarios();
    ASSERT_EQ(janela.dbgListaUsuarios->rowCount(), 1) << "% is literal";
    janela.eLocalizar->setText("o'mar");
    janela.AtualizaUsuarios();
    EXPECT_EQ(janela.dbgListaUsuarios->rowCount(), 0) << "a quote is data";

    // Typing with "Localizar ao digitar" lists 800 ms after the last key.
    janela.ckbBusca->setChecked(true);
    janela.eLocalizar->setText("Maria");
    emit janela.eLocalizar->textEdited("Maria");
    EXPECT_TRUE(janela.tmAtualiza->isActive());
    ESPERA_IGUAL(janela.dbgListaUsuarios->rowCount(), 1, 5000);
    EXPECT_FALSE(janela.tmAtualiza->isActive());

    // Maria's week is Monday 8 h plus Tuesday 9 h = 17,00, written with a decimal comma; the day
    // of the week before falls outside the week filter.
    EXPECT_EQ(janela.stbDias->text(), "Total dias: 2");
    EXPECT_EQ(janela.stbHoras->text(), "Total horas: 17,00");
    ASSERT_EQ(janela.dbgListaPontos->rowCount(), 2);
    // Rows run oldest first: row 0 is Monday 07/12, whose column 9 holds its 8 hours.
    EXPECT_EQ(janela.dbgListaPontos->item(0, 1)->text(), "07/12/2026");
    EXPECT_EQ(janela.dbgListaPontos->item(0, 2)->text(), "Segunda");
    EXPECT_EQ(janela.dbgListaPontos->item(0, 9)->text(), "08:00:00");
    EXPECT_EQ(janela.dbgListaPontos->item(1, 10)->text(), "01:00:00");
    for (int linha = 0; linha < 2; ++linha)
        for (const int coluna : {12, 13})   // Adiantado, Atrasado
            EXPECT_TRUE(QStringList({"Sim", QString::fromUtf8("Não")}).contains(janela.dbgListaPontos->item(linha, coluna)->text()))
                << janela.dbgListaPontos->item(linha, coluna)->text().toStdString();

    // An empty start date means from the beginning, so up to 07/12 finds last week's Monday and
    // this Monday: 2 days.
    janela.rbtnDe->setChecked(true);
    janela.eDe->clear();
    janela.eAte->setText("07/12/2026");
    janela.AtualizaPontos();
    EXPECT_EQ(janela.stbDias->text(), "Total dias: 2") << "up to the end date, from the start";
    janela.eAte->clear();
    // With no end date and only late days wanted, all 3 days are found, each with an exit after
    // 12:00; asking for early days as well leaves none, and both totals then read as words.
    janela.ckbAtrasado->setChecked(true);
    janela.AtualizaPontos();
    EXPECT_EQ(janela.stbDias->text(), "Total dias: 3") << "exits after 12:00 are late";
    janela.ckbAdiantado->setChecked(true);
    janela.AtualizaPontos();
    EXPECT_EQ(janela.stbDias->text(), "Total dias: Nenhum");
    EXPECT_EQ(janela.stbHoras->text(), "Total horas: Nenhuma");
}

TEST_P(JanelasPonto, WithoutTheRightTheEditingButtonsAreOff)
{
    usuario(1, 1, 0, QStringLiteral("Admin"));
    usuario(2, 1, 0, QStringLiteral("Operador"));
    UsuarioAtual = ListaUsuarios->LocalizaCodigo(2);
    // Category 4 lacks the right to change settings, so the four editing buttons start disabled
    // while Atualizar stays enabled.
    UsuarioAtual->Categoria = 4;
    DefinePermissoes(UsuarioAtual);
    ASSERT_FALSE(VerificaPermissao(DireitoConfiguracoes, AcaoAlterar));
    TfrmPonto janela;
    for (QPushButton* b : {janela.bbtnDigitar, janela.bbtnCalcular, janela.bbtnCriar, janela.bbtnApagar})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(janela.bbtnAtualizar->isEnabled());
    // The holiday editor refuses too.
    MostraConfFeriados();
    EXPECT_EQ(mensagens->last(), MsgAcaoNegada);
}

// The day editor opens from "&Digitar" only: a double click on a day opens
// nothing (for a user without the right, not even the refusal), and the
// period's dates carry no hint of their format.
TEST_P(JanelasPonto, ADoubleClickOnADayOpensNothingAndTheDatesHaveNoHint)
{
    usuario(2, 2, 0, QStringLiteral("Operador"));
    UsuarioAtual = ListaUsuarios->LocalizaCodigo(2);
    UsuarioAtual->Categoria = 4;
    DefinePermissoes(UsuarioAtual);
    dia(2, Seg, 8, 16);
    TfrmPonto janela;
    janela.show();
    ASSERT_EQ(janela.dbgListaPontos->rowCount(), 1);
    const QRect dia = janela.dbgListaPontos->visualRect(janela.dbgListaPontos->model()->index(0, 1));
    // A double click on the date cell of the only row must raise no message of any kind.
    QTest::mouseDClick(janela.dbgListaPontos->viewport(), Qt::LeftButton, {}, dia.center());
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->last().toStdString();
    for (const QLineEdit* e : {janela.eDe, janela.eAte})
        EXPECT_EQ(e->placeholderText(), QString());
}

TEST_P(JanelasPonto, DeletingAtOnceAndRecalculatingShowsTheNewRows)
{
    administrador();
    // Maria is on shift 1 (usuario's third argument), which Calcula uses to build her days.
    turno(1);
    usuario(5, 2, 1, QStringLiteral("Maria"));
    dia(5, Seg.addDays(2), 8, 17);
    TfrmPonto janela;
    janela.show();
    janela.dbgListaUsuarios->setCurrentCell(linhaDe(janela.dbgListaUsuarios, 1, "Maria"), 1);
    ASSERT_EQ(janela.dbgListaPontos->rowCount(), 1);

    // The Yes is queued before Calcula asks, while the question's default stays No, so Enter alone
    // never recalculates. The one stored Wednesday becomes Monday to Friday, listed without a
    // separate refresh.
    mensagens->answer(MsgButton::Yes);
    janela.Calcula();
    EXPECT_EQ(mensagens->shown().back().defaultButton, MsgButton::No);   // Enter recalculates nothing
    EXPECT_EQ(janela.dbgListaPontos->rowCount(), 5) << "Monday to Friday, shown at once";
    EXPECT_EQ(janela.stbDias->text(), "Total dias: 5");

    // "Apagar" deletes the chosen day with no question.
    janela.dbgListaPontos->setCurrentCell(0, 1);
    mensagens->clear();
    janela.bbtnApagar->click();
    EXPECT_TRUE(mensagens->shown().empty()) << mensagens->last().toStdString();
    // The deletion reaches both the database and the grid, with no confirmation.
    EXPECT_EQ(dias(5).size(), 4u);
    EXPECT_EQ(janela.dbgListaPontos->rowCount(), 4);
}

TEST_P(JanelasPonto, DayEditorRecomputesCancelsAndSaves)
{
    administrador();
    usuario(5, 2, 0);
    // Two spans, 08:00–12:00 and 14:00–18:00, make an 8-hour day.
    SalvaPontoEvento(punch(0, 5, QDateTime(Seg, QTime(8, 0))));
    SalvaPontoEvento(punch(1, 5, QDateTime(Seg, QTime(12, 0))));
    SalvaPontoEvento(punch(0, 5, QDateTime(Seg, QTime(14, 0))));
    SalvaPontoEvento(punch(1, 5, QDateTime(Seg, QTime(18, 0))));
    const TPonto gravado = dias(5).at(0);

    // A stored day opens with its date locked and Salvar disabled until something changes.
    TfrmDigitarPonto janela(gravado);
    EXPECT_FALSE(janela.eData->isEnabled());
    EXPECT_FALSE(janela.btnSalvar->isEnabled());
    // 12:30 makes the day 4 h 30 + 4 h = 8 h 30, so 30 minutes of credit and a late mark.
    // processEvents lets the recompute run, since it waits for the focus change to finish.
    janela.eSlots[SAIDA1]->setText("12:30");
    emit janela.eSlots[SAIDA1]->editingFinished();
    // Once the event that moved the focus is done.
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.eTotal->text(), "08:30:00");
    EXPECT_EQ(janela.eCredito->text(), "00:30:00");
    EXPECT_EQ(janela.eAtrasado->text(), "Sim");
    EXPECT_TRUE(janela.btnSalvar->isEnabled());
    // Cancela restores the stored times and their totals.
    janela.Cancela();
    EXPECT_EQ(janela.eSlots[SAIDA1]->text(), "12:00:00");
    EXPECT_EQ(janela.eTotal->text(), "08:00:00");
    EXPECT_EQ(janela.eAtrasado->text(), "Não");

    // An afternoon exit at 17:00 gives 4 h + 3 h = 7 h: 3600 s of debit, saved as an early day.
    janela.eSlots[SAIDA2]->setText("17:00");
    ASSERT_TRUE(janela.Salva());
    const TPonto salvo = dias(5).at(0);
    EXPECT_EQ(salvo.Slots[SAIDA2], QTime(17, 0));
    EXPECT_EQ(salvo.DEBITO, 3600);
    EXPECT_TRUE(salvo.ADIANTADO);

    // An impossible time makes Recalcula return false and show the edit error.
    janela.eSlots[EXTRA1]->setText("25:99");
    EXPECT_FALSE(janela.Recalcula());
    EXPECT_TRUE(mensagens->last().startsWith("Erro ao reeditar ponto.\r\nErro: "));
}

TEST_P(JanelasPonto, DayEditorFillsFromTheShiftAndNewDaysFollowTheirDate)
{
    administrador();
    // Shift 1 has no Sunday, so Preenche refuses to fill the Sunday and leaves its slots empty.
    turno(1);   // no Sundays
    TPonto novo;
    novo.COD_USUARIO = 5;
    novo.TURNO = 1;
    novo.DATA = Seg.addDays(6);   // Sunday
    novo.DIA_SEMANA = 1;
    TfrmDigitarPonto janela(novo);
    EXPECT_TRUE(janela.eData->isEnabled());
    janela.Preenche();
    EXPECT_EQ(mensagens->last(), QString::fromUtf8("Não é necessário preecher o ponto nesta data.Dia de folga ou Feriado"));
    EXPECT_TRUE(janela.eSlots[ENTRADA1]->text().isEmpty());

    // Preenche keeps the entry typed, 08:05, and takes the rest from the shift: 08:05–12:00 is 3 h
    // 55 and the afternoon ending 18:00 adds 4 h. The extra slot stays empty.
    janela.eData->setText("08/12/2026");   // a Tuesday
    janela.eSlots[ENTRADA1]->setText("08:05");
    janela.Preenche();
    EXPECT_EQ(janela.eSlots[ENTRADA1]->text(), "08:05:00");
    EXPECT_EQ(janela.eSlots[SAIDA1]->text(), "12:00:00");
    EXPECT_EQ(janela.eSlots[SAIDA2]->text(), "18:00:00");
    EXPECT_TRUE(janela.eSlots[EXTRA1]->text().isEmpty());
    ASSERT_TRUE(janela.Salva());
    const std::vector<TPonto> d = dias(5);
    ASSERT_EQ(d.size(), 1u);
    // The day is saved on the date typed, not the one it opened with, with that date's weekday
    // number (3 for Tuesday, as 1 was Sunday above) and the shift it opened with.
    EXPECT_EQ(d[0].DATA, Seg.addDays(1));
    EXPECT_EQ(d[0].DIA_SEMANA, 3);
    EXPECT_EQ(d[0].TURNO, 1);
    EXPECT_EQ(d[0].TOTAL_DIA, 3 * 3600 + 55 * 60 + 4 * 3600);
}

// An impossible date is refused once when it is left, not again while the
// times are typed after it; what was typed stays through that refusal and
// through "Salvar"'s, and the day mended is saved with those times.
TEST_P(JanelasPonto, DayEditorRefusesAnImpossibleDateOnceAndKeepsWhatWasTyped)
{
    administrador();
    turno(1);
    TPonto novo;
    novo.COD_USUARIO = 5;
    novo.TURNO = 1;
    novo.DATA = Seg;
    novo.DIA_SEMANA = quint8(DiaSemanaPonto(Seg));
    TfrmDigitarPonto janela(novo);
    janela.show();
    janela.activateWindow();
    // Real key presses need the window active, or Tab would not move the focus and fire the date
    // check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    const QString recusa = QStringLiteral("Erro ao criar ponto.\r\nErro: Data inválida: 31/02/2026");

    janela.eData->setFocus();
    janela.eData->selectAll();
    QTest::keyClicks(janela.eData, "31/02/2026");
    QTest::keyClick(janela.eData, Qt::Key_Tab);
    // Leaving the bad date shows one error, keeps the text and sends the focus back to the date
    // field.
    ESPERA_QUE(mensagens->shown().size() == 1u, 5000);
    EXPECT_EQ(mensagens->last(), recusa);
    EXPECT_EQ(mensagens->shown().back().kind, MsgKind::Error);
    EXPECT_EQ(janela.eData->text(), "31/02/2026");
    EXPECT_EQ(QApplication::focusWidget(), janela.eData) << "back where the mistake is";

    const char* const horas[] = {"08:00", "12:00", "13:00", "17:30"};
    janela.eSlots[ENTRADA1]->setFocus();
    // Each time is typed into whatever has the focus and Tab moves on, so the four slots fill in
    // order; processEvents lets any check on leaving a field run before the next key.
    for (const char* h : horas) {
        QTest::keyClicks(QApplication::focusWidget(), h);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(mensagens->texts(), QStringList{recusa}) << "leaving a time does not repeat the date's refusal";
    const auto digitadas = [&] {
        QStringList r;
        for (int s : {ENTRADA1, SAIDA1, ENTRADA2, SAIDA2})
            r << janela.eSlots[size_t(s)]->text();
        return r;
    };
    EXPECT_EQ(digitadas(), (QStringList{"08:00", "12:00", "13:00", "17:30"}));

    // "Salvar" is a new attempt: refused once, nothing saved, nothing wiped.
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(mensagens->texts(), (QStringList{recusa, recusa}));
    EXPECT_TRUE(dias(5).empty());
    EXPECT_EQ(janela.eData->text(), "31/02/2026");
    EXPECT_EQ(digitadas(), (QStringList{"08:00", "12:00", "13:00", "17:30"}));

    janela.eData->setFocus();
    janela.eData->selectAll();
    // Once the date is valid, saving adds no message and keeps the times: 08:00–12:00 plus
    // 13:00–17:30 is 4 h + 4 h 30.
    QTest::keyClicks(janela.eData, "27/02/2026");
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(mensagens->shown().size(), 2u);
    const std::vector<TPonto> salvos = dias(5);
    ASSERT_EQ(salvos.size(), 1u);
    EXPECT_EQ(salvos[0].DATA, QDate(2026, 2, 27));
    EXPECT_EQ(salvos[0].Slots[SAIDA2], QTime(17, 30));
    EXPECT_EQ(salvos[0].TOTAL_DIA, 4 * 3600 + 4 * 3600 + 30 * 60);
}

TEST_P(JanelasPonto, NewDayFromTheWindowBelongsToTheChosenUser)
{
    administrador();
    usuario(5, 2, 0, QStringLiteral("Ana"));
    usuario(6, 2, 0, QStringLiteral("Bia"));
    dia(5, Seg, 8, 12);
    TfrmPonto janela;
    janela.show();
    janela.dbgListaUsuarios->setCurrentCell(linhaDe(janela.dbgListaUsuarios, 1, "Bia"), 1);
    // Selecting a user in the grid makes them the filter's user, even with no days to list.
    EXPECT_EQ(janela.Filtro().Usuario, 6);
    EXPECT_EQ(janela.stbDias->text(), "Total dias: Nenhum");
    // The editor is modal: answer it from inside by saving a fill.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfrmDigitarPonto*>(w); d && d->isVisible()) {
                d->eSlots[ENTRADA1]->setText("09:00");
                d->Salva();
                d->close();
            }
    });
    janela.Cria();
    ASSERT_EQ(dias(6).size(), 1u);
    // The new day takes the clock's date, Friday, and the chosen user; the list refreshes to show
    // it, and Ana's day is untouched.
    EXPECT_EQ(dias(6)[0].DATA, Seg.addDays(4));
    EXPECT_EQ(janela.stbDias->text(), "Total dias: 1");
    EXPECT_EQ(dias(5).size(), 1u);
}

TEST_P(JanelasPonto, ShiftEditorTotalsWeekdaysAndKeepsOnlySavedShifts)
{
    administrador();
    // The shift starts as Monday to Saturday.
    turno(1, false, true);   // Monday to Saturday
    TfrmPontoConf janela;
    janela.show();
    ASSERT_EQ(janela.Turnos().size(), 1u);
    EXPECT_EQ(janela.eTurno->text(), "1");
    const auto digita = [&](int linha, int coluna, const QString& t) {
        QLineEdit* e = janela.eDias[size_t(linha)][size_t(coluna)];
        e->setText(t);
        emit e->textEdited(t);
    };
    // Row 0 with 08:00–12:00 and 13:00–17:30 totals 8 h 30 in column 4 as soon as each time is
    // typed.
    digita(0, 0, "08:00");
    digita(0, 1, "12:00");
    digita(0, 2, "13:00");
    digita(0, 3, "17:30");
    EXPECT_EQ(janela.eDias[0][4]->text(), "08:30:00");
    EXPECT_TRUE(janela.bbtnSalvar->isEnabled());

    // Clearing Saturday empties and disables its row.
    janela.ckbDias[5]->click();
    EXPECT_FALSE(janela.ckbDias[5]->isChecked());
    for (QLineEdit* e : janela.eDias[5]) {
        EXPECT_TRUE(e->text().isEmpty());
        EXPECT_FALSE(e->isEnabled());
    }
    // Closing without saving leaves the shift as stored.
    janela.close();
    // Nothing reaches the stored shift before Salva: its exit is still 18:00 and the day still a
    // working one.
    EXPECT_EQ(TurnosDoPonto().Turno(1).HORA[3][1], 18 * 3600);
    EXPECT_TRUE(TurnosDoPonto().Turno(1).Trabalha[6]);

    janela.show();
    digita(0, 3, "17:30");
    // CopiaPrimeiro copies row 0's times to the other rows, so the last row gets 17:30 as well;
    // once saved the stored shift carries that exit and its recomputed total.
    janela.CopiaPrimeiro();
    EXPECT_EQ(janela.eDias[6][3]->text(), "17:30:00");
    ASSERT_TRUE(janela.Salva());
    janela.close();
    EXPECT_EQ(TurnosDoPonto().Turno(1).HORA[3][0], 17 * 3600 + 1800);
    EXPECT_EQ(TurnosDoPonto().Turno(1).TOTAL[1], 7 * 3600 + 1800);

    // A shift of a punching user is not deleted.
    usuario(5, 2, 1);
    janela.show();
    mensagens->clear();
    janela.bbtnApagar->click();
    ASSERT_EQ(mensagens->shown().size(), 1u);
    EXPECT_EQ(mensagens->last(), MsgTurnoEmUso);
    EXPECT_EQ(LeTurnosPontoConf().size(), 1u);
    // Novo picks the next free number, 2, once saved.
    janela.Novo();
    digita(2, 0, "22:00");
    ASSERT_TRUE(janela.Salva());
    EXPECT_EQ(janela.eTurno->text(), "2");
    // One nobody punches on goes at once, with no question; then the other
    // refusal, on an empty table, once the last one is gone.
    mensagens->clear();
    janela.bbtnApagar->click();
    EXPECT_TRUE(mensagens->shown().empty()) << mensagens->last().toStdString();
    ASSERT_EQ(LeTurnosPontoConf().size(), 1u);
    EXPECT_EQ(LeTurnosPontoConf()[0].TURNO, 1);
    // The table is emptied behind the window, so after Lista there is nothing to delete: a
    // message, and Apagar stays disabled.
    TXQuery(QStringLiteral("DELETE FROM PONTOCONF")).exec();
    janela.Lista();
    janela.Apaga();
    EXPECT_EQ(mensagens->last(), QStringLiteral("Não existe nenhum registro para ser apagado"));
    EXPECT_FALSE(janela.bbtnApagar->isEnabled());
}

TEST_P(JanelasPonto, HolidayEditorSavesRowsAndDeletesAtOnce)
{
    administrador();
    TfrmConfFeriados janela;
    // Each cell edit is saved at once, with no Save step: the new row is stored as soon as its
    // date is set, and EhFeriado sees it straight away.
    janela.bbtnNovo->click();
    const int linha = janela.dbgFeriados->rowCount() - 1;
    janela.dbgFeriados->item(linha, 1)->setText("Natal");
    janela.dbgFeriados->item(linha, 0)->setText("25/12/2026");
    ASSERT_EQ(LeFeriados().size(), 1u);
    EXPECT_EQ(LeFeriados()[0].first, QDate(2026, 12, 25));
    EXPECT_EQ(LeFeriados()[0].second, "Natal");
    EXPECT_TRUE(EhFeriado(QDate(2026, 12, 25))) << "the time clock sees it at once";
    // Changing the date updates the same holiday instead of adding a second one.
    janela.dbgFeriados->item(linha, 0)->setText("26/12/2026");
    ASSERT_EQ(LeFeriados().size(), 1u);
    EXPECT_EQ(LeFeriados()[0].first, QDate(2026, 12, 26));
    janela.dbgFeriados->Lista();
    janela.dbgFeriados->setCurrentCell(0, 0);
    mensagens->clear();
    // Deleting asks nothing, empties both the table and the grid, and EhFeriado no longer sees the
    // day.
    janela.bbtnApagar->click();
    EXPECT_TRUE(mensagens->shown().empty()) << mensagens->last().toStdString();
    EXPECT_TRUE(LeFeriados().empty());
    EXPECT_EQ(janela.dbgFeriados->rowCount(), 0);
    EXPECT_FALSE(EhFeriado(QDate(2026, 12, 26)));
    janela.btnOK->click();
}

// The suite runs on SQLite only, with each test named by nomeDoMotor.
INSTANTIATE_TEST_SUITE_P(SQLite, JanelasPonto, ::testing::Values(MotorBanco::SQLite), nomeDoMotor);

} // namespace
