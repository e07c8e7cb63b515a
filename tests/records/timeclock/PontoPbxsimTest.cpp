// Punches from the simulated PBX over a pseudo-terminal, through Vek's real
// link, live terminal and event log, into a day of the time clock shown with
// its totals.
#include "TerminalPbxsim.h"

#include "core/app/Servicos.h"
#include "core/users/ListaUsuarios.h"
#include "records/events/Eventos.h"
#include "records/events/ui/RegistroEventos.h"
#include "records/timeclock/FiltroPontos.h"
#include "records/timeclock/Pontos.h"
#include "records/timeclock/TabelasPonto.h"
#include "records/timeclock/TurnosPonto.h"
#include "records/timeclock/ui/FrmPonto.h"
#include "records/timeclock/ui/RegistroPonto.h"

#include <QLabel>
#include <QTableWidget>

namespace {

// Fixture that starts a program-like set of services with one user, code 12, before the base class
// drives the simulated PBX. The time-clock window can then list that user and show its day.
class PontoPbxsim : public TerminalPbxsim {
protected:
    // As the program does: the entries, then the start-up steps.
    void preparaServicos() override
    {
        // The scopes are created first and released last in TearDown, in the reverse order of
        // their creation.
        servicosPrograma = std::make_unique<ServicosScope>();
        usuarios = std::make_unique<UsuariosScope>();
        // The clock starts at the first punch's time on a Monday; each punch in the tests moves
        // only its time of day.
        agora = QDateTime(QDate(2026, 12, 7), QTime(8, 2));   // a Monday
        AtualizaTabelaEventos();
        TXQuery(QStringLiteral("CREATE TABLE USUARIOS (CODIGO INTEGER PRIMARY KEY, NOME VARCHAR(40), TIPO SMALLINT,"
                               " CATEGORIA SMALLINT, TURNO SMALLINT)"))
            .exec();
        // User 12 goes both into the USUARIOS table and into the in-memory list with the same code
        // and type, so each reader of users finds it.
        TXQuery(QStringLiteral("INSERT INTO USUARIOS VALUES (12, 'Joana Ponto', 2, 2, 0)")).exec();
        auto u = std::make_unique<TUsuario>();
        u->Codigo = 12;
        u->Nome = QStringLiteral("Joana Ponto");
        u->Tipo = 2;
        ListaUsuarios->AdicionaUsuario(std::move(u));
        // Event services and time-clock services are registered before IniciaPonto runs, the same
        // order the overview comment above names.
        RegistraServicosEventos();
        RegistraServicosPonto();
        Servicos().Registros.IniciaPonto();
    }
    // Both sets of handlers hang on the same communication form, so one punch line reaches the
    // event log and the time clock.
    void ligaComunicacao(TfrmComunicacao& f) override
    {
        LigaEventosComunicacao(f);
        LigaPontoComunicacao(f);
    }
    // The base teardown runs first, while the services still exist. The global hooks and the shift
    // array are then cleared so the next test starts empty.
    void TearDown() override
    {
        TerminalPbxsim::TearDown();
        GanchosEventos() = {};
        GanchosPonto() = {};
        TurnosDoPonto().Limpa();
        usuarios.reset();
        servicosPrograma.reset();
    }

    // Reads user 12's days through the same filter the window uses, dated by the clock's today;
    // the tests poll it until a punch lands.
    static std::vector<TPonto> diasDe12()
    {
        TRConfPontos f;
        f.Usuario = 12;
        return LePontosFiltro(f, Clock::today());
    }

    std::unique_ptr<ServicosScope> servicosPrograma;
    std::unique_ptr<UsuariosScope> usuarios;
};

TEST_P(PontoPbxsim, PunchesBecomeADayInTheTimeClockWindow)
{
    // The window is shown before any punch, so the later checks prove it refreshes live rather
    // than on opening.
    TfrmPonto janela;
    janela.show();
    ASSERT_EQ(janela.dbgListaUsuarios->rowCount(), 1);
    EXPECT_EQ(janela.stbDias->text(), "Total dias: Nenhum");

    const std::pair<const char*, QTime> punches[] = {{"ev entrada 6 - 12", QTime(8, 2)},
                                                     {"ev saida 6 - 12", QTime(12, 0)},
                                                     {"ev entrada 6 - 12", QTime(13, 58)},
                                                     {"ev saida 6 - 12", QTime(18, 5)}};
    // n walks the slots in order; with entry, exit, entry, exit that is slots 0 to 3.
    size_t n = 0;
    for (const auto& punch : punches) {
        const QTime hora = punch.second;
        // The clock moves before the command, so the punch is stamped with this time.
        agora.setTime(hora);
        comando(QString::fromLatin1(punch.first));
        // The punch travels asynchronously through the pseudo-terminal, so the day is polled for
        // up to 10 s until slot n holds the punch's time, for example 13:58 in slot 2.
        ESPERA_QUE(!diasDe12().empty() && diasDe12()[0].Slots[n] == hora, 10000);
        ++n;
    }
    // The open window followed every punch.
    ESPERA_IGUAL(janela.stbDias->text(), QStringLiteral("Total dias: 1"), 5000);
    // Total column: 12:00 − 08:02 = 3:58 plus 18:05 − 13:58 = 4:07, giving 8:05.
    ESPERA_IGUAL(janela.dbgListaPontos->item(0, 9)->text(), QStringLiteral("08:05:00"), 5000);
    EXPECT_EQ(janela.dbgListaPontos->item(0, 3)->text(), "08:02:00");
    EXPECT_EQ(janela.dbgListaPontos->item(0, 6)->text(), "18:05:00");
    // Five minutes of credit and no debit, as 8:05 is five minutes over an 8-hour day.
    EXPECT_EQ(janela.dbgListaPontos->item(0, 10)->text(), "00:05:00");
    EXPECT_EQ(janela.dbgListaPontos->item(0, 11)->text(), "00:00:00");
    // 8 h 5 min is 8.083 h, shown with two decimals and a decimal comma.
    EXPECT_EQ(janela.stbHoras->text(), "Total horas: 8,08");
    // No error message may appear anywhere along the path.
    for (const auto& m : mensagens->shown())
        EXPECT_NE(m.kind, MsgKind::Error) << m.text.toStdString();
}

// In, in, out, out: each exit closes the entry of its rank (the first exit
// the first entry), so the day counts both periods; the flags read in
// Portuguese.
TEST_P(PontoPbxsim, InInOutOutPairsEachExitWithTheEntryOfItsRank)
{
    TfrmPonto janela;
    janela.show();
    // Each tuple also names the slot the punch should land in; the second entry takes ENTRADA2
    // rather than closing anything.
    const std::tuple<const char*, QTime, int> punches[] = {{"ev entrada 6 - 12", QTime(11, 14, 0), ENTRADA1},
                                                          {"ev entrada 6 - 12", QTime(11, 16, 21), ENTRADA2},
                                                          {"ev saida 6 - 12", QTime(11, 16, 24), SAIDA1},
                                                          {"ev saida 6 - 12", QTime(11, 20, 0), SAIDA2}};
    for (const auto& punch : punches) {
        const QTime hora = std::get<1>(punch);
        const int slot = std::get<2>(punch);
        agora.setTime(hora);
        comando(QString::fromLatin1(std::get<0>(punch)));
        // Polls the punch's own slot, so an entry written into an exit slot would time out here.
        ESPERA_QUE(!diasDe12().empty() && diasDe12()[0].Slots[size_t(slot)] == hora, 10000);
    }
    // Waits for the last exit to reach column 6 (SAIDA2) before reading the whole row.
    ESPERA_IGUAL(janela.dbgListaPontos->item(0, 6)->text(), QStringLiteral("11:20:00"), 5000);
    QStringList linha;
    for (int c = 3; c <= 8; ++c)
        linha << janela.dbgListaPontos->item(0, c)->text();
    // Columns 3 to 8 read ENTRADA1, SAIDA1, ENTRADA2, SAIDA2 and then the two empty extras.
    EXPECT_EQ(linha, QStringList({"11:14:00", "11:16:24", "11:16:21", "11:20:00", "", ""}));
    // 11:16:24 − 11:14:00 = 2:24 and 11:20:00 − 11:16:21 = 3:39, which add up to 6:03.
    EXPECT_EQ(janela.dbgListaPontos->item(0, 9)->text(), "00:06:03");   // Total
    EXPECT_EQ(janela.dbgListaPontos->item(0, 12)->text(), "Sim");   // Adiantado
    EXPECT_EQ(janela.dbgListaPontos->item(0, 13)->text(), "Sim");   // Atrasado
}

// Instantiates each test of this fixture once per database engine.
VEK_NOS_DOIS_MOTORES(PontoPbxsim);

} // namespace
