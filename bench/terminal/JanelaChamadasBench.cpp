// The calls window over a log of 1,000,000 calls: the list opened (its first
// page; the count runs apart) beside the bare statement of that page,
// filtered by type and extension, the count that follows, and its last page
// reached, on SQLite and, when VEK_PG_HOST and VEK_PG_DB name a server, on
// PostgreSQL (a schema of its own, dropped afterwards). The SQLite log is
// kept between runs (see pastaGuardada).
#include "BancoBench.h"
#include "BenchMain.h"
#include "calls/Chamadas.h"
#include "calls/FiltroChamadas.h"
#include "core/db/BancoDados.h"
#include "core/db/ContagemParalela.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "terminal/chamadasdb/ModeloChamadas.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <functional>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QThreadPool>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int TotalChamadas = 1000000;
const QDate Hoje(2024, 12, 31);

// The SQLite log's folder, kept between runs (written once; delete it after
// changing how the log is written): VEK_BENCH_PASTA, or a folder of the
// user's under /tmp.
QString pastaGuardada()
{
    const QString pasta = qEnvironmentVariable("VEK_BENCH_PASTA");
    return pasta.isEmpty() ? QStringLiteral("/tmp/vek-janela-chamadas-%1").arg(getuid()) : pasta;
}

// A log of TotalChamadas calls, one every 30 seconds back from today,
// spread over 64 extensions and the types. On SQLite a kept log of the right
// size is used as it stands.
struct LogGrande {
    QTemporaryDir dir;
    QString pasta;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<TBancoBench> banco;

    explicit LogGrande(MotorBanco motor)
        : pasta(motor == MotorBanco::SQLite ? pastaGuardada() : dir.path())
    {
        QDir().mkpath(pasta);
        vek = std::make_unique<VekScope>(QDir(pasta).filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = pasta;
        banco = std::make_unique<TBancoBench>(motor, pasta, QStringLiteral("bench_chamadas"));
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        TXQuery conta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS"));
        conta.open();
        const int antes = conta.field(0).asInteger();
        conta.close();
        if (antes == TotalChamadas) {
            std::fprintf(stderr, "log of %d calls kept in %s\n", TotalChamadas, qPrintable(pasta));
            return;
        }
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        QElapsedTimer t;
        t.start();
        if (motor == MotorBanco::PostgreSQL) {
            TXQuery(QStringLiteral(
                "INSERT INTO CHAMADAS (CODIGO,TIPO,TRONCO,RAMAL,RAMALA,NUMERO,SENHA,DATA,HORA,DURACAO,TEM_VOZ,RAMAL_LOG,RAMALA_LOG)"
                " SELECT i, (i % 4), (i % 16), 200 + (i % 64), 65535, (30000000 + i)::text, 255,"
                " (TIMESTAMP '2024-12-31 23:59:30' - i * INTERVAL '30 seconds')::date,"
                " (TIMESTAMP '2024-12-31 23:59:30' - i * INTERVAL '30 seconds')::time,"
                " 30 + (i % 600), (i % 50 = 0), '', '' FROM generate_series(1, 1000000) AS i")).exec();
            TXQuery(QStringLiteral("ANALYZE CHAMADAS")).exec();
        } else {
            Transaction tr;
            TXQuery ins(QStringLiteral(
                "INSERT INTO CHAMADAS (CODIGO,TIPO,TRONCO,RAMAL,RAMALA,NUMERO,SENHA,DATA,HORA,DURACAO,TEM_VOZ,RAMAL_LOG,RAMALA_LOG)"
                " VALUES (?,?,?,?,65535,?,255,?,?,?,?,'','')"));
            const QDateTime fim(Hoje, QTime(23, 59, 30));
            for (int i = 1; i <= TotalChamadas; ++i) {
                const QDateTime inicio = fim.addSecs(-qint64(i) * 30);
                ins.bind(0, i).bind(1, i % 4).bind(2, i % 16).bind(3, 200 + i % 64).bind(4, QString::number(30000000 + i))
                    .bind(5, inicio.date()).bind(6, inicio.time()).bind(7, 30 + i % 600).bind(8, i % 50 == 0);
                ins.exec();
            }
            tr.commit();
            TXQuery(QStringLiteral("ANALYZE")).exec();
        }
        std::fprintf(stderr, "log of %d calls written in %lld ms\n", TotalChamadas, t.elapsed());
    }
};

std::unique_ptr<LogGrande> logs[2];

std::unique_ptr<LogGrande>& log(MotorBanco motor)
{
    auto& l = logs[motor == MotorBanco::PostgreSQL ? 1 : 0];
    if (!l) {
        logs[0].reset();
        logs[1].reset();
        l = std::make_unique<LogGrande>(motor);
    }
    return l;
}

// Waits for the list's background count; false after a minute.
bool esperaContagem(TModeloChamadas& m)
{
    if (m.TotalConhecido())
        return true;
    QEventLoop laco;
    QObject::connect(&m, &TModeloChamadas::Contado, &laco, &QEventLoop::quit);
    QTimer::singleShot(60000, &laco, &QEventLoop::quit);
    laco.exec();
    return m.TotalConhecido();
}

// A period that holds the whole log.
TRConfChamadas filtroTodas()
{
    TRConfChamadas f;
    f.ExibirPeriodo = 3;
    f.PeriodoDe = QStringLiteral("01/01/2020");
    f.PeriodoAte = QStringLiteral("31/12/2024");
    return f;
}

// The rows a window of the list shows at once.
constexpr int LinhasNaTela = 25;

// What the window asks of the model to show its first screen: every cell's text.
void mostraTela(const TModeloChamadas& m)
{
    for (int r = 0; r < qMin(LinhasNaTela, m.rowCount()); ++r)
        for (int c = 0; c < TModeloChamadas::TotalColunas; ++c)
            benchmark::DoNotOptimize(m.data(m.index(r, c)));
}

// The statement of the list's first page (its columns, filter, order and
// page size bound as the list binds them) prepared, run and every value read,
// on the same connection, with no model around it.
class PaginaSqlPura {
public:
    PaginaSqlPura()
    {
        MontaFiltroChamadas(filtroTodas(), Hoje, filtro_, valores_);
        sql_ = QStringLiteral("SELECT CODIGO,TIPO,TRONCO,RAMAL,RAMALA,NUMERO,DESTINO,SENHA,DATA,HORA,DURACAO,"
                              "TEM_VOZ,RAMAL_LOG,RAMALA_LOG FROM CHAMADAS")
            + filtro_ + QStringLiteral(" ORDER BY DATA DESC,HORA DESC,CODIGO DESC LIMIT :lim_n OFFSET :lim_o");
    }
    // The rows read; -1 when the statement cannot be prepared.
    int le() const
    {
        QSqlQuery q(ConexaoBanco());
        q.setForwardOnly(true);
        if (!q.prepare(sql_))
            return -1;
        for (auto it = valores_.cbegin(); it != valores_.cend(); ++it)
            q.bindValue(it.key(), ValorParaBanco(it.value()));
        q.bindValue(QStringLiteral(":lim_n"), TModeloChamadas::TamanhoPagina);
        q.bindValue(QStringLiteral(":lim_o"), 0);
        q.exec();
        int linhas = 0;
        while (q.next()) {
            for (int c = 0; c < 14; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++linhas;
        }
        return linhas;
    }
    // The list's count, run to its end on the thread pool as the list runs
    // it, the caller idle meanwhile. Every timed first page, the list's or
    // the bare statement's, follows one: after a third of a second idle the
    // caches are cold, and both must meet them alike.
    void contaAparte() const
    {
        const TContagemParalela contagem(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS") + filtro_, valores_);
        QThreadPool::globalInstance()->start([contagem] { contagem.Conta(); });
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    QString filtro_;
    QVariantMap valores_;
    QString sql_;
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Every call of the log listed (a period over all of it), newest first,
// until the first screen's cells are there; the count it starts is awaited
// outside the timing, and so is the model's end (nobody waits for it). In
// the same iterations the bare statement of the page is timed after the same
// count (x_sql: the ratio of the medians), so both meet the same machine.
void BM_AbreListaTodas(benchmark::State& state, MotorBanco motor)
{
    if (SemServidorBench(motor, state))
        return;
    log(motor);
    const TRConfChamadas f = filtroTodas();
    const PaginaSqlPura pura;
    std::vector<double> lista, sql;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto m = std::make_unique<TModeloChamadas>();
        m->Lista(f, Hoje);
        mostraTela(*m);
        lista.push_back(t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        const bool contado = esperaContagem(*m) && m->rowCount() == TotalChamadas;
        m.reset();
        t.start();
        const int linhas = pura.le();
        sql.push_back(t.nsecsElapsed() / 1e6);
        pura.contaAparte();
        state.ResumeTiming();
        if (!contado || linhas != TModeloChamadas::TamanhoPagina) {
            state.SkipWithError(contado ? "bare page not read" : "wrong count");
            break;
        }
    }
    state.counters["lista_ms"] = mediana(lista);
    state.counters["sql_ms"] = mediana(sql);
    state.counters["x_sql"] = mediana(lista) / std::max(mediana(sql), 1e-9);
}

// Until the count arrives (what the status bar waits for).
void BM_ContaListaTodas(benchmark::State& state, MotorBanco motor)
{
    if (SemServidorBench(motor, state))
        return;
    log(motor);
    const TRConfChamadas f = filtroTodas();
    for (auto _ : state) {
        auto m = std::make_unique<TModeloChamadas>();
        m->Lista(f, Hoje);
        const bool contado = esperaContagem(*m) && m->rowCount() == TotalChamadas;
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
        if (!contado) {
            state.SkipWithError("wrong count");
            break;
        }
    }
}

// The baseline of BM_AbreListaTodas on its own: the bare statement of the
// page, each run after the list's count as each opening of the list is.
void BM_PrimeiraPaginaSqlPreparada(benchmark::State& state, MotorBanco motor)
{
    if (SemServidorBench(motor, state))
        return;
    log(motor);
    const PaginaSqlPura pura;
    int linhas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pura.contaAparte();
        state.ResumeTiming();
        linhas = pura.le();
        if (linhas < 0) {
            state.SkipWithError("not prepared");
            break;
        }
    }
    state.counters["linhas"] = linhas;
}

// Received calls of one extension this month.
void BM_FiltraTipoERamal(benchmark::State& state, MotorBanco motor)
{
    if (SemServidorBench(motor, state))
        return;
    log(motor);
    TRConfChamadas f;
    f.ExibirPeriodo = 2;
    f.ExibirSaintes = f.ExibirInternas = f.ExibirConsultas = f.ExibirNaoAtendidas = f.ExibirVoiceMail = false;
    f.ExibirSomenteRamal = true;
    f.ExibirRamal = 210;
    for (auto _ : state) {
        TModeloChamadas m;
        m.Lista(f, Hoje);
        benchmark::DoNotOptimize(m.Linha(0));
        state.PauseTiming();
        esperaContagem(m);
        state.ResumeTiming();
    }
}

// The whole log listed and counted, then one row shown: the last (the scroll
// bar dragged to the end) or the one in the middle. One page read, not a
// million rows; each timed apart, since they cost apart.
void RolaAte(benchmark::State& state, MotorBanco motor, bool ultima)
{
    if (SemServidorBench(motor, state))
        return;
    log(motor);
    const TRConfChamadas f = filtroTodas();
    TModeloChamadas m;
    int paginas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.Lista(f, Hoje);
        if (!esperaContagem(m))
            state.SkipWithError("no count");
        const int antes = m.PaginasLidas();
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.Linha(ultima ? m.rowCount() - 1 : m.rowCount() / 2));
        paginas = m.PaginasLidas() - antes;
    }
    state.counters["paginas"] = paginas;
}

void BM_UltimaPagina(benchmark::State& state, MotorBanco motor)
{
    RolaAte(state, motor, true);
}

void BM_PaginaDoMeio(benchmark::State& state, MotorBanco motor)
{
    RolaAte(state, motor, false);
}

// Each opening waits for its count untimed (up to half a second on a million
// rows), and so does each scroll after its listing: a fixed number of them
// keeps a default run to about a minute.
constexpr int Aberturas = 30;
BENCHMARK_CAPTURE(BM_AbreListaTodas, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_PrimeiraPaginaSqlPreparada, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_ContaListaTodas, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FiltraTipoERamal, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_UltimaPagina, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_PaginaDoMeio, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_AbreListaTodas, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_PrimeiraPaginaSqlPreparada, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_ContaListaTodas, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FiltraTipoERamal, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_UltimaPagina, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_PaginaDoMeio, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);

// The logs go before the application object.
const RegistroPreparoBench preparo([] {
    return std::function<void()>([] {
        logs[0].reset();
        logs[1].reset();
    });
});

} // namespace
