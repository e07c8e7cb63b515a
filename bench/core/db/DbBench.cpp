// Inserting and reading back 100,000 rows through TXQuery on SQLite.
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

namespace {

constexpr int Linhas = 100000;

// Creates the table in the database already opened by AbreBanco, so the database must be opened
// first. conclui ends the schema update begun by TAtualizaEsquema.
void criaTabela()
{
    TAtualizaEsquema e(QStringLiteral("BENCH"));
    e.criaTabela(QStringLiteral("CHAMADAS"),
                 QStringLiteral("CODIGO INTEGER NOT NULL PRIMARY KEY, RAMAL SMALLINT, NUMERO VARCHAR(24), "
                                "DATA DATE, HORA TIME, CUSTO DOUBLE PRECISION"));
    e.conclui();
}

// All rows go into one transaction committed once. Row i = 1500 gets ramal 228 (200 + 1500 % 64),
// numero "011900001500", data 2024-05-02, hora 00:25:00 and custo 15.0.
void insere(int linhas)
{
    Transaction t;
    TXQuery q(QStringLiteral("INSERT INTO CHAMADAS (CODIGO, RAMAL, NUMERO, DATA, HORA, CUSTO) "
                             "VALUES (:codigo, :ramal, :numero, :data, :hora, :custo)"));
    const QDate dia(2024, 5, 1);
    for (int i = 1; i <= linhas; ++i) {
        q.bind(QStringLiteral("codigo"), i);
        q.bind(QStringLiteral("ramal"), 200 + i % 64);
        q.bind(QStringLiteral("numero"), QStringLiteral("0119%1").arg(i, 8, 10, QLatin1Char('0')));
        q.bind(QStringLiteral("data"), dia.addDays(i / 1000));
        q.bind(QStringLiteral("hora"), QTime(0, 0).addSecs(i % 86400));
        q.bind(QStringLiteral("custo"), i * 0.01);
        q.exec();
    }
    t.commit();
}

// Only the insert is timed. Each iteration opens a new empty database in a folder of its own, so
// CODIGO keys never collide with an earlier run.
void BM_Insere100Mil(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        AbreBanco(dir.path(), ConfigBanco{});
        criaTabela();
        state.ResumeTiming();
        insere(Linhas);
        state.PauseTiming();
        FechaBanco();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Linhas);
}
BENCHMARK(BM_Insere100Mil)->Unit(benchmark::kMillisecond);

// The rows are written once, outside the timing. Each iteration reads every column of every row by
// name and folds them into sums, so the reads cannot be optimized away.
void BM_Le100Mil(benchmark::State& state)
{
    QTemporaryDir dir;
    AbreBanco(dir.path(), ConfigBanco{});
    criaTabela();
    insere(Linhas);
    for (auto _ : state) {
        TXQuery q(QStringLiteral("SELECT CODIGO, RAMAL, NUMERO, DATA, HORA, CUSTO FROM CHAMADAS ORDER BY CODIGO"));
        q.open();
        qint64 soma = 0;
        double custo = 0;
        int n = 0;
        for (; !q.eof(); q.next(), ++n) {
            soma += q.field(QStringLiteral("CODIGO")).asInteger() + q.field(QStringLiteral("RAMAL")).asInteger();
            soma += q.field(QStringLiteral("NUMERO")).asString().size();
            soma += q.field(QStringLiteral("DATA")).asDate().day() + q.field(QStringLiteral("HORA")).asTime().second();
            custo += q.field(QStringLiteral("CUSTO")).asFloat();
        }
        // Counts rows read; fewer than Linhas marks the run as failed.
        if (n != Linhas)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(custo);
    }
    state.SetItemsProcessed(state.iterations() * Linhas);
    // Closed before dir goes out of scope and removes the database's folder.
    FechaBanco();
}
BENCHMARK(BM_Le100Mil)->Unit(benchmark::kMillisecond);

} // namespace
