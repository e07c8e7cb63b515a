// What the program keeps across its own absence: a call that ended while the
// program (or its link to the PBX) was away is stored with the duration it
// had, not up to the moment the program came back; the trunks the PBX
// reported are shown again after a restart without a programming.
#include "Jornada.h"
#include "SimuladorPabx.h"

#include "calls/ListaChamadas.h"
#include "core/app/programa/Programa.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/XQuery.h"
#include "core/link/FormComunicacao.h"
#include "terminal/live/DiarioLigacoes.h"
#include "terminal/ui/FrmTerminal.h"

#include <QListWidget>
#include <QToolButton>
#include <ostream>

namespace {

struct Ausencia {
    const char* nome;
    bool enlace;    // the link goes (Desconectar, Conectar); otherwise the program ends and starts again
    bool bilhete;   // the PBX stored a ticket of the call meanwhile
};

void PrintTo(const Ausencia& a, std::ostream* os)
{
    *os << a.nome;
}

class ChamadaNaAusencia : public Jornada, public ::testing::WithParamInterface<Ausencia> {};

// A call answered at extension index 3 on trunk 1 is seen alive 20 s in; then
// the program (or the link) is gone for a minute, and the call ends 23 s in,
// meanwhile (the PBX keeps its ticket, or loses it). Back, the PBX reports the
// extension idle and the trunk free: the call is stored once, with the PBX's
// ticket when it kept one, otherwise up to when it was last seen alive; never
// up to the return.
TEST_P(ChamadaNaAusencia, GuardaADuracaoQueTeveENaoAteAVolta)
{
    const Ausencia a = GetParam();
    Caixas.Espera(QStringLiteral("VEK desconectado do PABX"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Simulador(QStringLiteral("toca 3 1 1122223333"));
    Simulador(QStringLiteral("atende 3 1"));
    ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 1 && ListaChamadas->PegaChamada(0)->Tipo == TipoRecebida,
               10000);
    const QDateTime inicio = ListaChamadas->PegaChamada(0)->Inicio();
    AvancaRelogio(20);
    if (a.enlace) {
        Principal().ConectaDesconecta();
        ESPERA_QUE(Programa().Comunicacao()->EstadoLink() == 0, 15000);
    } else {
        ASSERT_NO_FATAL_FAILURE(Encerra());
    }
    AvancaRelogio(3);
    Simulador(QStringLiteral("desliga 3 1"));
    // The simulator times its own ticket from the answer, which may fall a
    // second after the start the program saw: the ticket the PBX keeps here
    // is written with the call's start, or there is none.
    Simulador(QStringLiteral("perde-bilhetes"));
    if (a.bilhete)
        Simulador(QStringLiteral("registro entrante 3 1 1122223333 %1 23")
                      .arg(inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    AvancaRelogio(57);
    if (a.enlace) {
        Principal().ConectaDesconecta();
        ESPERA_QUE(Programa().Comunicacao()->EstadoLink() == 2, 15000);
    } else {
        ASSERT_NO_FATAL_FAILURE(Inicia());
    }
    ESPERA_QUE(!ChamadasGravadas().empty() && DiarioLigacoes().Retidas().empty(), 20000);
    QTest::qWait(500);   // only checks that it is not stored twice
    const auto r = ChamadasGravadas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].ramal, 3);
    EXPECT_EQ(r[0].inicio, inicio.addMSecs(-inicio.time().msec()));
    if (a.bilhete) {
        EXPECT_EQ(r[0].duracao, 23);
    } else {
        EXPECT_GE(r[0].duracao, 20);
        EXPECT_LE(r[0].duracao, 23);
    }
}

INSTANTIATE_TEST_SUITE_P(Diarios, ChamadaNaAusencia,
                         ::testing::Values(Ausencia{"ProgramaSemBilhete", false, false},
                                           Ausencia{"ProgramaComBilhete", false, true},
                                           Ausencia{"EnlaceSemBilhete", true, false},
                                           Ausencia{"EnlaceComBilhete", true, true}),
                         [](const ::testing::TestParamInfo<Ausencia>& i) { return std::string(i.param.nome); });

using TroncosSemProgramacao = Jornada;

// No programming received nor saved: the terminal shows the trunks of the
// PBX's model, and after a restart the same ones.
TEST_F(TroncosSemProgramacao, TerminalMostraOsTroncosDepoisDeReiniciar)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Simulador(QStringLiteral("tronco 1 2"));
    Principal().sbtnTerminal2->click();
    TfrmTerminal* terminal = EsperaJanela<TfrmTerminal>();
    ASSERT_NE(terminal, nullptr);
    ESPERA_QUE(terminal->lwTroncos->count() > 0, 5000);
    const int troncos = terminal->lwTroncos->count();
    ASSERT_NO_FATAL_FAILURE(Encerra());

    ASSERT_NO_FATAL_FAILURE(Inicia());
    Principal().sbtnTerminal2->click();
    terminal = EsperaJanela<TfrmTerminal>();
    ASSERT_NE(terminal, nullptr);
    ESPERA_IGUAL(terminal->lwTroncos->count(), troncos, 5000);
}

} // namespace
