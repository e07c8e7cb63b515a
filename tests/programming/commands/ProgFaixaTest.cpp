/*
 * Tests range programming, which copies one source extension onto the selected extensions and
 * queues the 30 commands of ComandosFaixa for each one. RealizaProgFaixa does this in a single
 * pass and calls a progress callback once per live extension. TProgFaixa does the same work paced
 * by a timer, showing and closing progress through injected services and emitting Concluido at the
 * end. The command sender is a recording lambda, so the tests check only the calls made and the
 * resulting working copy.
 */
#include "CenarioComandos.h"
#include "programming/commands/ProgFaixa.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

// One recorded send: the command and the extension it went to. The defaulted == lets EXPECT_EQ
// compare whole calls.
struct Chamada {
    ComandoRamal comando;
    quint16 ramal;
    bool operator==(const Chamada&) const = default;
};

TEST(ProgFaixa, CopiaORamalEEnfileiraOs30Comandos)
{
    TCenario c;
    c.V().fwNumRamais = 100;
    c.E().fwNumRamais = 100;
    c.E().Ramais[4].fwSenha = 4444;
    c.E().Ramais[4].fsDescricao = "Sala";
    QList<Chamada> chamadas;
    TComandosRamais ramais;
    // Records each command sent and expects range programming to send from the desktop, with flag
    // 0.
    ramais.Ramal = [&](TContextoComandos&, ComandoRamal k, quint16 r, quint8 web) {
        EXPECT_EQ(web, 0);
        chamadas.append({k, r});
    };
    std::array<bool, Pabx::Ramais> selecao{};
    // Extension 4 is both the source and a target, so it also receives the 30 commands.
    selecao[4] = selecao[7] = selecao[99] = true;
    selecao[100] = true;   // beyond the live count: not reached
    QList<int> posicoes;
    RealizaProgFaixa(c.C, ramais, 4, selecao, [&](int p) { posicoes.append(p); });
    // 3 targets × 30 commands = 90 calls, sent one extension at a time in ComandosFaixa order.
    ASSERT_EQ(chamadas.size(), 90);
    for (int k = 0; k < 30; ++k) {
        EXPECT_EQ(chamadas[k], (Chamada{ComandosFaixa[k], 4}));
        EXPECT_EQ(chamadas[30 + k], (Chamada{ComandosFaixa[k], 7}));
        EXPECT_EQ(chamadas[60 + k], (Chamada{ComandosFaixa[k], 99}));
    }
    // The source's fields end up in each target's working record.
    EXPECT_EQ(c.E().Ramais[7].fwSenha, 4444);
    EXPECT_EQ(c.E().Ramais[99].fsDescricao, QStringLiteral("Sala"));
    EXPECT_EQ(c.E().Ramais[100].fwSenha, c.V().Ramais[100].fwSenha);
    // Progress is reported for each of the 100 live extensions, 0 to 99, whether selected or not.
    EXPECT_EQ(posicoes.size(), 100);
    EXPECT_EQ(posicoes.last(), 99);
    EXPECT_EQ(ComandosFaixa.front(), ComandoRamal::Desvio);
    EXPECT_EQ(ComandosFaixa.back(), ComandoRamal::TipoTelefone);
}

TEST(ProgFaixa, SemSelecaoNadaEnfileira)
{
    TCenario c;
    int chamadas = 0;
    TComandosRamais ramais;
    ramais.Ramal = [&](auto&, auto, auto, auto) { ++chamadas; };
    std::array<bool, Pabx::Ramais> selecao{};
    const TRProgramacoes antes = c.E();
    int passos = 0;
    RealizaProgFaixa(c.C, ramais, 0, selecao, [&](int) { ++passos; });
    EXPECT_EQ(chamadas, 0);
    // The steps still cover the whole live count even though nothing is selected.
    EXPECT_EQ(passos, c.V().fwNumRamais);
    // The working copy is left exactly as it was.
    EXPECT_TRUE(antes == c.E());
}

// The paced run: the progress, the pause of 2000 / n ms and the copy, one
// extension per timer tick; the progress always closes.
struct Ritmo {
    TCenario c;
    QStringList progresso;
    int fechado = 0;
    int concluido = 0;
    QList<Chamada> chamadas;
    std::unique_ptr<TProgFaixa> faixa;

    // Sets the live extension count that drives the run and wires recorders for commands, progress
    // text, closing and completion.
    explicit Ritmo(int Ramais)
    {
        c.V().fwNumRamais = quint16(Ramais);
        TComandosRamais ramais;
        ramais.Ramal = [this](TContextoComandos&, ComandoRamal k, quint16 r, quint8) { chamadas.append({k, r}); };
        TProgFaixa::Servicos s;
        s.MostraProgresso = [this](const QString& t, int p) { progresso << t + " " + QString::number(p); };
        s.FechaProgresso = [this] { ++fechado; };
        faixa = std::make_unique<TProgFaixa>(c.C, ramais, s);
        QObject::connect(faixa.get(), &TProgFaixa::Concluido, [this] { ++concluido; });
    }
    void Espera()
    {
        // Pumps the event loop so the timer can fire, and gives up after 60 s if the run never
        // ends.
        QDeadlineTimer prazo(60000);
        while (faixa->Executando() && !prazo.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
    }
};

TEST(ProgFaixa, RitmoFixoConduzidoPeloTimer)
{
    int argc = 0;
    // The timer needs a QCoreApplication, so each test that uses it creates one.
    QCoreApplication app(argc, nullptr);
    struct Caso {
        const char* Nome;
        int Ramais;
        QList<int> Marcados;
        int Intervalo;
    };
    // The interval is 2000 / n ms: 100 extensions give 20 ms, and 8 give 250 ms.
    const Caso casos[] = {
        {"três ramais de 100", 100, {4, 7, 99}, 20},
        {"seletor cancelado", 8, {}, 250},
        {"o próprio ramal de origem", 8, {2}, 250},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.Nome);
        Ritmo r(k.Ramais);
        r.c.E().Ramais[2].fwSenha = 2222;
        std::array<bool, Pabx::Ramais> selecao{};
        for (int m : k.Marcados)
            selecao[size_t(m)] = true;
        const TRRamal origem = r.c.E().Ramais[2];
        // Starts the run from source extension 2, whose record was snapshotted just above.
        r.faixa->Inicia(2, selecao);
        EXPECT_TRUE(r.faixa->Executando());
        EXPECT_EQ(r.faixa->Intervalo(), k.Intervalo);
        EXPECT_TRUE(r.chamadas.isEmpty()) << "nothing before the first pause";
        r.Espera();
        ASSERT_FALSE(r.faixa->Executando());
        EXPECT_EQ(r.chamadas.size(), 30 * k.Marcados.size());
        for (int i = 0; i < k.Marcados.size(); ++i) {
            EXPECT_EQ(r.chamadas.value(30 * i), (Chamada{ComandoRamal::Desvio, quint16(k.Marcados[i])}));
            // Each marked target must end equal to the snapshot, including the source itself when
            // it is marked.
            EXPECT_TRUE(r.c.E().Ramais[k.Marcados[i]] == origem);
        }
        // One progress report per live extension. The last percentage is (n − 1) × 100 / n, which
        // is 99 for 100 extensions and 87 for 8.
        EXPECT_EQ(r.progresso.size(), k.Ramais);
        EXPECT_EQ(r.progresso.first(), "Programando... 0");
        EXPECT_EQ(r.progresso.last(), "Programando... " + QString::number((k.Ramais - 1) * 100 / k.Ramais));
        // Closing and completion each happen once, including when nothing was selected.
        EXPECT_EQ(r.fechado, 1);
        EXPECT_EQ(r.concluido, 1);
    }
}

TEST(ProgFaixa, PararNoMeioFechaOProgresso)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    Ritmo r(8);
    std::array<bool, Pabx::Ramais> selecao{};
    selecao.fill(true);
    r.faixa->Inicia(0, selecao);
    // Stopping before the first tick sends nothing and still closes the progress.
    r.faixa->Para();
    EXPECT_FALSE(r.faixa->Executando());
    EXPECT_EQ(r.fechado, 1);
    EXPECT_TRUE(r.chamadas.isEmpty());
    // Source 900 does not exist, so the start is refused and the progress is closed a second time.
    r.faixa->Inicia(900, selecao);
    EXPECT_FALSE(r.faixa->Executando()) << "no such source extension";
    EXPECT_EQ(r.fechado, 2);
}
}
