// Storing 100,000 call tickets on SQLite, one store per call as the link does
// it (rules, code from the database, insert, purge check, each committed), and
// the duplicate test against logs of 10,000 and 100,000 calls.
#include "calls/Chamadas.h"
#include "calls/MesmaChamada.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/state/Vek.h"

#include "platform/Clock.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int Chamadas = 100000;

// A call of the log: a ticket every 7 seconds from 1 May 2024 on.
TChamada bilhete(int i)
{
    TChamada c;
    c.DefineTipo(i % 3 == 0 ? TipoRecebida : TipoEfetuada);
    c.Numero = QStringLiteral("0154%1").arg(33330000 + i % 9000000, 8, 10, QLatin1Char('0'));
    const QDateTime inicio = QDateTime(QDate(2024, 5, 1), QTime(0, 0)).addSecs(qint64(i) * 7);
    c.Data = inicio.date();
    c.Hora = inicio.time();
    c.Duracao = 30 + i % 600;
    c.Ramal = quint16(200 + i % 64);
    c.Tronco = quint8(i % 16);
    c.Senha = 255;
    c.Fase = 3;
    c.Finalizada = true;
    return c;
}

// An SQLite call log in a folder of its own, with a TVek on a settings file there.
struct Log {
    QTemporaryDir dir;
    std::unique_ptr<VekScope> vek;

    Log()
    {
        vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = dir.path();
        AbreBanco(dir.path(), ConfigBanco{});
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
    }
    ~Log() { FechaBanco(); }
};

void BM_Salva100MilChamadas(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto log = std::make_unique<Log>();
        state.ResumeTiming();
        for (int i = 0; i < Chamadas; ++i) {
            TChamada c = bilhete(i);
            if (!SalvaChamada(c)) {
                state.SkipWithError("call not stored");
                break;
            }
        }
        state.PauseTiming();
        log.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Chamadas);
}
BENCHMARK(BM_Salva100MilChamadas)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExisteChamada(benchmark::State& state)
{
    const int n = int(state.range(0));
    Log log;
    {
        // The log is the fixture, not the measure: written in one commit.
        Transaction t;
        for (int i = 0; i < n; ++i) {
            TChamada c = bilhete(i);
            qint32 codigo = -1;
            InsereChamada(codigo, c, true);
        }
        t.commit();
    }
    int i = 0;
    for (auto _ : state) {
        const TChamada c = bilhete((i++ * 7919) % n);
        if (!ExisteChamada(c))
            state.SkipWithError("logged call not found");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExisteChamada)->Arg(10000)->Arg(Chamadas)->Unit(benchmark::kMicrosecond);

} // namespace
