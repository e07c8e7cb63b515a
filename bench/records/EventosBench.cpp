// The event log: 100,000 events stored in batches of 1,000, a burst of live
// event frames stored as they come, and the first page of the events
// window's filtered list over 1,000,000 events, on SQLite
// and, when VEK_PG_HOST and VEK_PG_DB name a server, on PostgreSQL (a schema
// of its own, dropped afterwards).
#include "BancoBench.h"
#include "BenchMain.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "records/events/Eventos.h"
#include "records/events/FilaEventos.h"
#include "records/events/ListaEventos.h"
#include "tests/records/events/QuadrosEvento.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int TotalEventos = 1000000;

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
    std::unique_ptr<TBancoBench> banco;

    explicit LogEventos(MotorBanco motor)
    {
        vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = dir.path();
        banco = std::make_unique<TBancoBench>(motor, dir.path(), QStringLiteral("bench_eventos"));
        AtualizaTabelasBanco();
        AtualizaTabelaEventos();
    }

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

    // The million of the list benchmarks; on the server in one statement
    // (the same rows as eventoBench), then its statistics as autovacuum
    // would leave them.
    void encheMilhao()
    {
        QElapsedTimer t;
        t.start();
        if (banco->motor() == MotorBanco::PostgreSQL) {
            TXQuery(QStringLiteral(
                "INSERT INTO EVENTOS (CODIGO,TIPO,DESCRICAO,RAMAL,RAMALA,USUARIO,NUMERO,DATA,HORA,RAMAL_LOG,RAMALA_LOG,RFID,TEM_FOTO)"
                " SELECT i + 1, i % 12, 'Evento', i % 64, CASE WHEN i % 7 = 0 THEN 65535 ELSE 100 + i % 16 END, 0,"
                " (1000 + i % 5000)::text, (TIMESTAMP '2024-05-01 00:00:00' + i * INTERVAL '3 seconds')::date,"
                " (TIMESTAMP '2024-05-01 00:00:00' + i * INTERVAL '3 seconds')::time, '', '', 0, FALSE"
                " FROM generate_series(0, 999999) AS i"))
                .exec();
            TXQuery(QStringLiteral("ANALYZE EVENTOS")).exec();
        } else {
            enche(TotalEventos);
        }
        std::fprintf(stderr, "log of %d events written in %lld ms\n", TotalEventos, t.elapsed());
    }
};

void BM_Salva100MilEventosEmLotes(benchmark::State& state, MotorBanco motor)
{
    if (SemServidorBench(motor, state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto log = std::make_unique<LogEventos>(motor);
        state.ResumeTiming();
        log->enche(100000);
        state.PauseTiming();
        log.reset();
        state.ResumeTiming();
    }
    state.counters["eventos/s"] = benchmark::Counter(100000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// 2,000 live door-event frames in a burst, through the frame handler, until
// all are stored.
void BM_RajadaDeQuadrosAoVivo(benchmark::State& state, MotorBanco motor)
{
    if (SemServidorBench(motor, state))
        return;
    constexpr int quadros = 2000;
    std::vector<TBuffer> rajada;
    for (int i = 0; i < quadros; ++i)
        rajada.push_back(eventoAoVivo(quint16(i % 64), 1, 'X', QStringLiteral("0")));
    for (auto _ : state) {
        state.PauseTiming();
        auto log = std::make_unique<LogEventos>(motor);
        state.ResumeTiming();
        for (const TBuffer& b : rajada)
            RecebeEventoTerminal(b);
        DescarregaFilaEventos();
        state.PauseTiming();
        TXQuery c(QStringLiteral("SELECT COUNT(*) FROM EVENTOS"));
        c.open();
        if (c.field(0).asInteger() != quadros)
            state.SkipWithError("frames lost");
        c.close();
        log.reset();
        state.ResumeTiming();
    }
    state.counters["eventos/s"] = benchmark::Counter(double(quadros) * double(state.iterations()), benchmark::Counter::kIsRate);
}

std::unique_ptr<LogEventos> milhoes[2];

LogEventos& milhao(MotorBanco motor)
{
    auto& l = milhoes[motor == MotorBanco::PostgreSQL ? 1 : 0];
    if (!l) {
        milhoes[0].reset();
        milhoes[1].reset();
        l = std::make_unique<LogEventos>(motor);
        l->encheMilhao();
    }
    return *l;
}

// The events window's filter: a period over the whole log, every kind but rounds.
TRConfEventos filtroJanela()
{
    TRConfEventos f;
    f.ExibirPeriodo = 3;
    f.PeriodoDe = QStringLiteral("01/05/2024");
    f.PeriodoAte = QStringLiteral("31/12/2024");
    f.ExibirRondas = false;
    f.OrdemCrescente = false;
    return f;
}

void primeiraPagina(benchmark::State& state, MotorBanco motor, const TRConfEventos& f)
{
    if (SemServidorBench(motor, state))
        return;
    milhao(motor);
    TModeloEventos modelo({TModeloEventos::Tipo, TModeloEventos::Local, TModeloEventos::Numero}, false);
    for (auto _ : state) {
        modelo.Abre(f);
        benchmark::DoNotOptimize(modelo.rowCount());
        if (modelo.rowCount() != TModeloEventos::TamanhoPagina)
            state.SkipWithError("short page");
    }
}

void BM_PrimeiraPaginaEmUmMilhao(benchmark::State& state, MotorBanco motor)
{
    primeiraPagina(state, motor, filtroJanela());
}

// The access window's kinds for one extension (as the place or the authoriser).
void BM_PrimeiraPaginaAcessosDeUmRamal(benchmark::State& state, MotorBanco motor)
{
    TRConfEventos f = filtroJanela();
    f.ExibirPontos = f.ExibirConsumos = f.ExibirPortas = f.ExibirAlerta = f.ExibirAlarme = false;
    f.ExibirSomenteRamal = true;
    f.ExibirRamal = 6;
    primeiraPagina(state, motor, f);
}

BENCHMARK_CAPTURE(BM_Salva100MilEventosEmLotes, SQLite, MotorBanco::SQLite)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Salva100MilEventosEmLotes, PostgreSQL, MotorBanco::PostgreSQL)->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RajadaDeQuadrosAoVivo, SQLite, MotorBanco::SQLite)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_RajadaDeQuadrosAoVivo, PostgreSQL, MotorBanco::PostgreSQL)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PrimeiraPaginaEmUmMilhao, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimeiraPaginaAcessosDeUmRamal, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimeiraPaginaEmUmMilhao, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimeiraPaginaAcessosDeUmRamal, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond);

// The logs go before the application object.
const RegistroPreparoBench preparo([] {
    return std::function<void()>([] {
        milhoes[0].reset();
        milhoes[1].reset();
    });
});

} // namespace
