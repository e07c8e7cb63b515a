#include "calls/MesmaChamada.h"
#include "calls/RelogioPabx.h"
#include "core/state/Vek.h"
#include "pbx/DataHora.h"
#include "platform/Clock.h"

#include <QTemporaryDir>
#include <memory>
#include <gtest/gtest.h>

// Named: its helpers share a compilation unit with other tests.
namespace mesma_chamada {

const QDateTime MeioDia(QDate(2024, 5, 3), QTime(12, 0, 0));
const QString Numero = QStringLiteral("04133334444");

TChamada registro(quint8 tipo, const QDateTime& inicio, qint64 duracao, const QString& numero = Numero,
                  quint16 ramal = 10, quint8 tronco = 1)
{
    TChamada c(inicio);
    c.Tipo = tipo;
    c.Ramal = ramal;
    c.Tronco = tronco;
    c.Numero = numero;
    c.Duracao = duracao;
    c.Finalizada = true;
    return c;
}

// One call as the live tracking logged it and as the PBX's ticket tells it
// (both on the program's clock), or two calls that must stay two.
struct Caso {
    const char* nome;
    TChamada logada;
    TChamada outra;
    bool mesma;
};

TEST(MesmaChamada, UmaChamadaPorDoisCaminhos)
{
    const QDateTime t = MeioDia;
    const Caso casos[] = {
        {"bilhete depois da ligacao", registro(TipoRecebida, t, 40), registro(TipoRecebida, t.addSecs(-1), 41), true},
        // The far end hung up first: the ticket ends with the trunk, the live
        // call when the extension went idle.
        {"tronco livre antes do ramal", registro(TipoEfetuada, t, 30), registro(TipoEfetuada, t, 22), true},
        // Unanswered: logged live when the ringing stopped, with 0 s; the
        // ticket from the start of the ringing, with its length.
        {"nao atendida 3 s", registro(TipoNaoAtendida, t.addSecs(3), 0), registro(TipoNaoAtendida, t, 3), true},
        {"nao atendida 6 s", registro(TipoNaoAtendida, t.addSecs(6), 0), registro(TipoNaoAtendida, t, 6), true},
        {"nao atendida 11 s", registro(TipoNaoAtendida, t.addSecs(11), 0), registro(TipoNaoAtendida, t, 11), true},
        {"nao atendida 20 s", registro(TipoNaoAtendida, t.addSecs(20), 0), registro(TipoNaoAtendida, t, 20), true},
        {"nao atendida, fim 2 s depois", registro(TipoNaoAtendida, t.addSecs(8), 0), registro(TipoNaoAtendida, t, 6), true},
        {"nao atendida de outra vez", registro(TipoNaoAtendida, t.addSecs(60), 0), registro(TipoNaoAtendida, t, 6), false},
        // Cut short when the link went away: the ticket holds the whole call.
        {"retida ate a desconexao", registro(TipoRecebida, t, 8), registro(TipoRecebida, t, 25), true},
        {"passou a meia-noite", registro(TipoRecebida, QDateTime(QDate(2024, 5, 3), QTime(23, 59, 50)), 30),
         registro(TipoRecebida, QDateTime(QDate(2024, 5, 4), QTime(0, 0, 10)), 5), true},
        // Two calls of one caller, the second 8 s after the first began.
        {"8 s depois, a primeira acabada", registro(TipoRecebida, t, 3), registro(TipoRecebida, t.addSecs(8), 20), false},
        {"8 s antes, acabada antes", registro(TipoRecebida, t.addSecs(8), 20), registro(TipoRecebida, t, 3), false},
        {"2 s depois do fim", registro(TipoRecebida, t, 5), registro(TipoRecebida, t.addSecs(7), 20), true},
        {"3 s depois do fim", registro(TipoRecebida, t, 5), registro(TipoRecebida, t.addSecs(8), 20), false},
        {"outro ramal", registro(TipoRecebida, t, 40), registro(TipoRecebida, t, 40, Numero, 11), false},
        {"outro tronco", registro(TipoRecebida, t, 40), registro(TipoRecebida, t, 40, Numero, 10, 2), false},
        {"atendida e nao atendida", registro(TipoRecebida, t, 40), registro(TipoNaoAtendida, t, 40), false},
        {"numero com menos digitos", registro(TipoEfetuada, t, 40, QStringLiteral("33334444")), registro(TipoEfetuada, t, 40), true},
        {"sem numero ao vivo", registro(TipoEfetuada, t, 40, QString()), registro(TipoEfetuada, t, 40), true},
        {"outro numero", registro(TipoEfetuada, t, 40, QStringLiteral("33335555")), registro(TipoEfetuada, t, 40), false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        EXPECT_EQ(MesmaChamada(k.logada, k.outra), k.mesma);
        EXPECT_EQ(MesmaChamada(k.outra, k.logada), k.mesma);
    }
}

// The PBX's clock off the program's: the ticket meets its live call once it
// is brought to the program's clock, and not before.
TEST(MesmaChamada, BilheteNoRelogioDoPrograma)
{
    for (qint64 desvio : {-3600, -30, 0, 30}) {
        SCOPED_TRACE(desvio);
        // Shorter than the offsets: a ticket left on the PBX's clock is another call.
        const TChamada ao_vivo = registro(TipoRecebida, MeioDia, 15);
        // The program's clock runs `desvio` seconds ahead of the PBX's.
        const TChamada bilhete = registro(TipoRecebida, MeioDia.addSecs(-desvio), 15);
        EXPECT_TRUE(MesmaChamada(ao_vivo, NoRelogioDoPrograma(bilhete, desvio)));
        if (desvio != 0)
            EXPECT_FALSE(MesmaChamada(ao_vivo, bilhete));
    }
}

// Whichever came first keeps its row: a ticket brings the PBX's start,
// duration and fuller number; a live call its logical numbers, never its times.
TEST(MesmaChamada, UniaoFicaComOsTemposDoPabxEOsDetalhesAoVivo)
{
    TChamada ao_vivo = registro(TipoEfetuada, MeioDia.addMSecs(700), 8, QStringLiteral("33334444"));
    ao_vivo.RamalLog = QStringLiteral("2010");
    TChamada bilhete = registro(TipoEfetuada, MeioDia.addSecs(-1), 25);
    bilhete.DoBilhete = true;
    bilhete.RamalLog = QStringLiteral("10");

    TChamada linha = ao_vivo;
    EXPECT_TRUE(UneChamadas(linha, bilhete));
    EXPECT_EQ(linha.Inicio(), MeioDia.addSecs(-1));
    EXPECT_EQ(linha.Duracao, 25);
    EXPECT_EQ(linha.NumeroArmazenado(), Numero);
    EXPECT_EQ(linha.RamalLog, QStringLiteral("2010"));
    // The same ticket again changes nothing.
    EXPECT_FALSE(UneChamadas(linha, bilhete));

    linha = bilhete;
    linha.DoBilhete = false;   // as read back from the log
    EXPECT_FALSE(UneChamadas(linha, ao_vivo));
    EXPECT_EQ(linha.Inicio(), MeioDia.addSecs(-1));
    EXPECT_EQ(linha.Duracao, 25);
    EXPECT_EQ(linha.NumeroArmazenado(), Numero);
    EXPECT_EQ(linha.RamalLog, QStringLiteral("2010"));
}

} // namespace mesma_chamada

namespace relogio_pabx {

// A live record on a settings file of its own and two clocks the test moves:
// the wall clock and the monotonic one.
class RelogioPabx_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        vek = std::make_unique<VekScope>(pasta.filePath(QStringLiteral("Vek.ini")));
        Clock::setSource([this] { return parede; });
        Clock::setMonotonicSource([this] { return monotonico; });
    }
    void TearDown() override
    {
        Clock::setSource({});
        Clock::setMonotonicSource({});
    }
    // What the clock answer (or the program setting the PBX's clock) leaves
    // in the live record.
    void le(qint64 programaMenosPabx)
    {
        const QDateTime pabx = parede.addSecs(-programaMenosPabx);
        (*vek)->Pabx.Programacoes.fdDataPabx = DataHora::DeData(pabx.date());
        (*vek)->Pabx.Programacoes.fdDiferencaRelogio = DataHora::DeDataHora(parede) - DataHora::DeHora(pabx.time());
        (*vek)->Pabx.Programacoes.fdMomentoRelogio = DataHora::DeDataHora(parede);
    }
    // The live record as a program just started has it: the PBX's clock
    // never read nor set.
    void semRelogio()
    {
        (*vek)->Pabx.Programacoes.fdDataPabx = 0;
        (*vek)->Pabx.Programacoes.fdDiferencaRelogio = 0;
        (*vek)->Pabx.Programacoes.fdMomentoRelogio = 0;
    }
    // Time passes on both clocks.
    void passa(int segundos)
    {
        parede = parede.addSecs(segundos);
        monotonico += qint64(segundos) * 1000;
    }
    // The PBX's start of a ticket of a call that begins now on the program's
    // clock, the PBX's clock `programaMenosPabx` s behind it.
    QDateTime bilheteAgora(qint64 programaMenosPabx) const { return parede.addSecs(-programaMenosPabx); }

    QTemporaryDir pasta;
    std::unique_ptr<VekScope> vek;
    QDateTime parede{QDate(2024, 5, 3), QTime(12, 0, 0)};
    qint64 monotonico = 1000000;
};

// The offset between the two clocks: as read from the PBX (the clock block
// sets the same two values), moved by a step of the program's wall clock
// (told from the monotonic clock) and back to the reading at the next one;
// the offsets seen before stay as candidates for older tickets.
TEST_F(RelogioPabx_, LidoMovidoPorPassosDoRelogioDoPrograma)
{
    TRelogioPabx r;
    EXPECT_EQ(r.Desvios(), QList<qint64>{0});
    le(-3600);
    EXPECT_EQ(r.Desvios(), (QList<qint64>{-3600, 0}));
    // Time passes on both clocks: nothing moves.
    passa(90);
    EXPECT_EQ(r.Desvios().first(), -3600);
    // The program's clock is set one hour back, then 30 s forward.
    parede = parede.addSecs(-3600);
    EXPECT_EQ(r.Desvios(), (QList<qint64>{-7200, -3600, 0}));
    parede = parede.addSecs(30);
    monotonico += 500;   // less than a step
    parede = parede.addMSecs(500);
    EXPECT_EQ(r.Desvios(), (QList<qint64>{-7170, -7200, -3600}));
    // A new reading (or the program setting the PBX's clock) stands alone.
    le(0);
    EXPECT_EQ(r.Desvios(), (QList<qint64>{0, -7170, -7200}));
}

// An offset learnt from the calls stands first until the PBX's clock is read
// or set again, moved by steps of the program's clock like a reading.
TEST_F(RelogioPabx_, AprendidoDasChamadasAteONovoAcerto)
{
    TRelogioPabx r;
    // Never read: 0, until a call shows the PBX an hour behind.
    EXPECT_EQ(r.Desvios(), QList<qint64>{0});
    EXPECT_TRUE(r.Aprende(3600, bilheteAgora(3600)));
    EXPECT_EQ(r.Desvios(), (QList<qint64>{3600, 0}));
    passa(90);
    EXPECT_EQ(r.Desvios().first(), 3600);
    // The program's clock set 30 s forward.
    parede = parede.addSecs(30);
    EXPECT_EQ(r.Desvios().first(), 3630);
    // The program sets the PBX's clock: that setting stands.
    le(0);
    EXPECT_EQ(r.Desvios().first(), 0);
    // Moved at the PBX afterwards: learnt again.
    EXPECT_TRUE(r.Aprende(-600, bilheteAgora(-600)));
    EXPECT_EQ(r.Desvios().first(), -600);
}

// A ticket of a call that began before the program last read or set the
// PBX's clock was timed by the clock before: it may meet its row, but the
// offset now stays; a call that began after it teaches the offset, by
// Aprende (its call found by all but the time) and by Confirma (lined up at
// an offset seen). The call's start decides (one in progress at the setting
// was stamped before it), on the program's clock: by the PBX's own, a
// ticket of a clock an hour ahead seems newer than the setting. A step of
// the program's clock since moves the setting with it. A row a run before
// this one stored is of a call before the setting, whatever its time says
// (the program's clock may have been set back while it was off).
TEST_F(RelogioPabx_, BilheteAnteriorAoAcertoNaoEnsinaODesvio)
{
    using E = TRelogioPabx::Execucao;
    struct Caso {
        const char* nome;
        int passo;       // the program's clock stepped after the setting, s
        int inicio;      // the call's start, s from the setting (program's clock, after the step)
        qint64 desvio;   // what lines the ticket up with its call
        bool aprende;
        E linha = E::Desconhecida;   // the run that stored the call's row
    };
    const Caso casos[] = {
        {"uma hora adiante, começou antes do acerto", 0, -60, -3600, false},
        {"uma hora adiante, começou 1 s antes do acerto e terminou depois", 0, -1, -3600, false},
        {"uma hora adiante, começou depois do acerto", 0, 1, -3600, true},
        {"dez minutos atrás, começou antes do acerto", 0, -120, 600, false},
        {"dez minutos atrás, começou depois do acerto", 0, 120, 600, true},
        {"relógio do programa voltou uma hora, chamada antes do acerto", -3600, -30, 600, false},
        {"relógio do programa voltou uma hora, chamada depois do acerto", -3600, 30, 600, true},
        {"relógio do programa avançou uma hora, chamada antes do acerto", 3600, -30, 600, false},
        {"chamada desta execução depois do acerto", 0, 120, 600, true, E::Esta},
        {"chamada desta execução antes do acerto", 0, -120, 600, false, E::Esta},
        {"linha de uma execução anterior, horário depois do acerto", 0, 120, 600, false, E::Anterior},
    };
    const QDateTime inicioTeste = parede;
    for (const Caso& k : casos) {
        for (const bool confirma : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.nome << (confirma ? ", Confirma" : ", Aprende"));
            parede = inicioTeste;
            TRelogioPabx r;
            r.Desvios();
            le(0);
            const QDateTime acerto = parede.addSecs(k.passo);
            EXPECT_EQ(r.Desvios().first(), 0);
            passa(600);
            parede = parede.addSecs(k.passo);
            ASSERT_EQ(r.Desvios().first(), k.passo);
            const QDateTime noPabx = acerto.addSecs(k.inicio - k.desvio);
            EXPECT_EQ(confirma ? r.Confirma(k.desvio, noPabx, k.linha) : r.Aprende(k.desvio, noPabx, k.linha),
                      k.aprende);
            EXPECT_EQ(r.Desvios().first(), k.aprende ? k.desvio : k.passo);
        }
    }

    // Never read nor set: any ticket lined up with its call tells the offset.
    TRelogioPabx r;
    (*vek)->Pabx.Programacoes.fdDiferencaRelogio = 0;
    EXPECT_TRUE(r.Aprende(-3600, bilheteAgora(-3600).addDays(-2)));
    EXPECT_EQ(r.Desvios().first(), -3600);
}

// The offsets a run before this one saw come after this run's own: the
// offset now is the reading or what the calls show, never one recalled.
TEST_F(RelogioPabx_, DesviosDeUmaExecucaoAnteriorVemDepoisDosDestaExecucao)
{
    TRelogioPabx r;
    r.Recorda({.Desvios = {-2400, 0, 45, 600}});
    EXPECT_EQ(r.Desvios(), (QList<qint64>{0, -2400, 45}));
    EXPECT_TRUE(r.Aprende(30, bilheteAgora(30)));
    EXPECT_EQ(r.Desvios(), (QList<qint64>{30, 0, -2400}));
    le(-3600);
    EXPECT_EQ(r.Desvios(), (QList<qint64>{-3600, 30, 0}));
}

// The moment the program last read or set the PBX's clock outlives the run
// with the offsets: after a restart, a ticket of a call that began before it
// still teaches nothing, by Aprende and by Confirma, moved by the steps the
// program's clock took before the exit. A reading of this run stands over it.
// The program's clock set back while the program was off (the moment still
// to come by the clock now) changes neither: a row of the run that set the
// clock was timed by the same clock as the moment, and a call this run
// followed from its start came after the moment, whatever the time.
TEST_F(RelogioPabx_, AcertoDeUmaExecucaoAnteriorAindaBarraOBilheteMaisAntigo)
{
    using E = TRelogioPabx::Execucao;
    struct Caso {
        const char* nome;
        int passo;          // the program's clock stepped after the setting, before the exit, s
        int desligado;      // the program's clock moved while it was off, s
        bool relido;        // this run read the PBX's clock again, right after the start
        int inicio;         // the call's start, s from the setting as remembered (or from that reading)
        qint64 desvio;      // what lines the ticket up with its call
        bool aprende;
        E linha = E::Anterior;   // the run that stored the call's row
    };
    const Caso casos[] = {
        {"uma hora adiante, começou antes do acerto", 0, 600, false, -60, -3600, false},
        {"uma hora adiante, começou 1 s antes do acerto", 0, 600, false, -1, -3600, false},
        {"uma hora adiante, começou depois do acerto", 0, 600, false, 1, -3600, true},
        {"dez minutos atrás, começou antes do acerto", 0, 600, false, -120, 600, false},
        {"dez minutos atrás, começou depois do acerto", 0, 600, false, 120, 600, true},
        {"relógio do programa voltou uma hora antes da saída, chamada antes do acerto", -3600, 600, false, -30, 600,
         false},
        {"relógio do programa voltou uma hora antes da saída, chamada depois do acerto", -3600, 600, false, 30, 600,
         true},
        {"relido nesta execução, chamada anterior ao reinício", 0, 600, true, -30, 600, false},
        {"relido nesta execução, linha anterior com horário depois da leitura", 0, 600, true, 30, 600, false},
        {"relido nesta execução, chamada desta execução depois da leitura", 0, 600, true, 30, 600, true, E::Esta},
        {"relógio do programa voltou dez minutos com ele desligado, chamada anterior ao acerto", 0, -600, false, -60,
         -3600, false},
        {"relógio do programa voltou dez minutos com ele desligado, linha de origem desconhecida", 0, -600, false, -60,
         -3600, false, E::Desconhecida},
        {"relógio do programa voltou dez minutos com ele desligado, chamada desta execução", 0, -600, false, -300, -600,
         true, E::Esta},
        {"relógio do programa voltou duas horas com ele desligado, chamada desta execução", 0, -7200, false, -60, -3600,
         true, E::Esta},
        // Held across the restart and stored by this run: it began before.
        {"chamada retida, guardada nesta execução", 0, 0, false, -60, -3600, false, E::Esta},
    };
    const QDateTime inicioTeste = parede;
    for (const Caso& k : casos) {
        for (const bool confirma : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.nome << (confirma ? ", Confirma" : ", Aprende"));
            parede = inicioTeste;
            semRelogio();
            TLembrancaRelogioPabx lembranca;
            QDateTime acerto;
            {
                TRelogioPabx antes;
                antes.Esquece();
                ASSERT_TRUE(antes.Aprende(-60, bilheteAgora(-60)));
                passa(300);
                le(0);
                antes.Desvios();
                acerto = parede.addSecs(k.passo);
                passa(60);
                parede = parede.addSecs(k.passo);
                lembranca = antes.Lembranca();
            }
            EXPECT_EQ(lembranca.Desvios.first(), k.passo);
            EXPECT_EQ(lembranca.Momento, acerto);
            // The program ends and starts again: the live record knows no clock.
            semRelogio();
            passa(60);
            parede = parede.addSecs(k.desligado);
            TRelogioPabx r;
            r.Esquece();
            r.Recorda(lembranca);
            EXPECT_EQ(r.Desvios().first(), 0);
            QDateTime referencia = acerto;
            if (k.relido) {
                passa(5);
                le(0);
                referencia = parede;
            }
            passa(600);
            const QDateTime noPabx = referencia.addSecs(k.inicio - k.desvio);
            EXPECT_EQ(confirma ? r.Confirma(k.desvio, noPabx, k.linha) : r.Aprende(k.desvio, noPabx, k.linha), k.aprende);
            EXPECT_EQ(r.Desvios().first(), k.aprende ? k.desvio : 0);
        }
    }
}

} // namespace relogio_pabx
