// The event log on SQLite: 100,000 events stored in batches of 1,000, and the
// first page of the events window's filtered list over 1,000,000 events.
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/state/Vek.h"
#include "records/events/Eventos.h"
#include "records/events/ListaEventos.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <memory>

namespace {

// An event of the log: one every 3 seconds from 1 May 2024 on, of every kind.
TEvento eventoBench(int i)
{
    TEvento e;
    e.TIPO = quint8(i % 12);
    e.DESCRICAO = NomeTipoEvento(e.TIPO);
    e.RAMAL = quint16(i % 64);
    e.RAMALA = quint16(i % 7 == 0 ? 0xFFFF : 100 + i % 16);
    e.NUMERO = QString::number(1000 + i % 5000);
    const QDateTime quando = QDateTime(QDate(2024, 5, 1), QTime(0, 0)).addSecs(qint64(i) * 3);
    e.DATA = quando.date();
    e.HORA = quando.time();
    return e;
}

struct LogEventos {
    QTemporaryDir dir;
    std::unique_ptr<VekScope> vek;

    LogEventos()
    {
        vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = dir.path();
        AbreBanco(dir.path(), ConfigBanco{});
        AtualizaTabelasBanco();
        AtualizaTabelaEventos();
    }
    ~LogEventos() { FechaBanco(); }

    void enche(int total)
    {
        std::vector<TEvento> lote;
        for (int i = 0; i < total; i += 1000) {
            lote.clear();
            for (int j = i; j < std::min(total, i + 1000); ++j)
                lote.push_back(eventoBench(j));
            InsereEventos(lote);
        }
    }
};

void BM_Salva100MilEventosEmLotes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto log = std::make_unique<LogEventos>();
        state.ResumeTiming();
        log->enche(100000);
        state.PauseTiming();
        log.reset();
        state.ResumeTiming();
    }
    state.counters["eventos/s"] = benchmark::Counter(100000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Salva100MilEventosEmLotes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrimeiraPaginaEmUmMilhao(benchmark::State& state)
{
    LogEventos log;
    log.enche(1000000);
    TRConfEventos f;
    f.ExibirPeriodo = 3;
    f.PeriodoDe = QStringLiteral("01/05/2024");
    f.PeriodoAte = QStringLiteral("31/12/2024");
    f.ExibirRondas = false;
    f.OrdemCrescente = false;
    TModeloEventos modelo({TModeloEventos::Tipo, TModeloEventos::Local, TModeloEventos::Numero}, false);
    for (auto _ : state) {
        modelo.Abre(f);
        benchmark::DoNotOptimize(modelo.rowCount());
    }
}
BENCHMARK(BM_PrimeiraPaginaEmUmMilhao)->Unit(benchmark::kMillisecond);

} // namespace
