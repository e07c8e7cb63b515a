// The calls window over a log of 1,000,000 calls: the list opened (its first
// page; the count runs apart) beside the bare statement of that page,
// filtered by type and extension, the count that follows, and its last page
// reached, on SQLite and, when VEK_PG_HOST and VEK_PG_DB name a server, on
// PostgreSQL (a schema of its own, dropped afterwards).
#include "BenchMain.h"
#include "calls/Chamadas.h"
#include "calls/FiltroChamadas.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "terminal/chamadasdb/ModeloChamadas.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <functional>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

constexpr int TotalChamadas = 1000000;
const QDate Hoje(2024, 12, 31);

// A log of TotalChamadas calls, one every 30 seconds back from today,
// spread over 64 extensions and the types.
struct LogGrande {
    QTemporaryDir dir;
    std::unique_ptr<VekScope> vek;
    ConfigBanco config;
    QString esquema;

    explicit LogGrande(MotorBanco motor)
    {
        vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = dir.path();
        if (motor == MotorBanco::PostgreSQL) {
            config.Motor = MotorBanco::PostgreSQL;
            config.Servidor = qEnvironmentVariable("VEK_PG_HOST");
            config.Porta = qEnvironmentVariableIntValue("VEK_PG_PORT") ? qEnvironmentVariableIntValue("VEK_PG_PORT") : 5432;
            config.Banco = qEnvironmentVariable("VEK_PG_DB");
            config.Usuario = qEnvironmentVariable("VEK_PG_USER");
            esquema = QStringLiteral("bench_chamadas_%1").arg(QCoreApplication::applicationPid());
            AbreBanco({}, config);
            TXQuery(QStringLiteral("CREATE SCHEMA ") + esquema).exec();
            FechaBanco();
            config.Esquema = esquema;
        }
        AbreBanco(dir.path(), config);
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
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
    ~LogGrande()
    {
        FechaBanco();
        if (!esquema.isEmpty()) {
            config.Esquema.clear();
            AbreBanco({}, config);
            TXQuery(QStringLiteral("DROP SCHEMA ") + esquema + QStringLiteral(" CASCADE")).exec();
            FechaBanco();
        }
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

bool semServidor(MotorBanco motor, benchmark::State& state)
{
    if (motor == MotorBanco::PostgreSQL
        && (qEnvironmentVariableIsEmpty("VEK_PG_HOST") || qEnvironmentVariableIsEmpty("VEK_PG_DB"))) {
        state.SkipWithError("VEK_PG_HOST/VEK_PG_DB not set");
        return true;
    }
    return false;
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

// Every call of the log listed (a period over all of it), newest first.
// With ateContar the time runs until the count arrives (what the status bar
// waits for); without, only to the first page shown, and the count it starts
// is awaited outside the timing.
void abreListaTodas(benchmark::State& state, MotorBanco motor, bool ateContar)
{
    if (semServidor(motor, state))
        return;
    log(motor);
    const TRConfChamadas f = filtroTodas();
    for (auto _ : state) {
        TModeloChamadas m;
        m.Lista(f, Hoje);
        benchmark::DoNotOptimize(m.Linha(0));
        if (!ateContar)
            state.PauseTiming();
        if (!esperaContagem(m) || m.rowCount() != TotalChamadas)
            state.SkipWithError("wrong count");
        if (!ateContar)
            state.ResumeTiming();
    }
}

void BM_AbreListaTodas(benchmark::State& state, MotorBanco motor)
{
    abreListaTodas(state, motor, false);
}

void BM_ContaListaTodas(benchmark::State& state, MotorBanco motor)
{
    abreListaTodas(state, motor, true);
}

// The baseline of BM_AbreListaTodas: the statement of the list's first page
// (its columns, filter, order and page size) prepared, run and every value
// read, on the same connection, with no model around it.
void BM_PrimeiraPaginaSqlPreparada(benchmark::State& state, MotorBanco motor)
{
    if (semServidor(motor, state))
        return;
    log(motor);
    QString filtro;
    QVariantMap valores;
    MontaFiltroChamadas(filtroTodas(), Hoje, filtro, valores);
    const QString sql = QStringLiteral("SELECT CODIGO,TIPO,TRONCO,RAMAL,RAMALA,NUMERO,DESTINO,SENHA,DATA,HORA,DURACAO,"
                                       "TEM_VOZ,RAMAL_LOG,RAMALA_LOG FROM CHAMADAS")
        + filtro + QStringLiteral(" ORDER BY DATA DESC,HORA DESC,CODIGO DESC LIMIT %1").arg(TModeloChamadas::TamanhoPagina);
    int linhas = 0;
    for (auto _ : state) {
        QSqlQuery q(ConexaoBanco());
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            state.SkipWithError("not prepared");
            break;
        }
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            q.bindValue(it.key(), ValorParaBanco(it.value()));
        q.exec();
        linhas = 0;
        while (q.next()) {
            for (int c = 0; c < 14; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++linhas;
        }
    }
    state.counters["linhas"] = linhas;
}

// Received calls of one extension this month.
void BM_FiltraTipoERamal(benchmark::State& state, MotorBanco motor)
{
    if (semServidor(motor, state))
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
    if (semServidor(motor, state))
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
// rows): a fixed number of them keeps a default run to about a minute.
constexpr int Aberturas = 30;
BENCHMARK_CAPTURE(BM_AbreListaTodas, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_PrimeiraPaginaSqlPreparada, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContaListaTodas, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FiltraTipoERamal, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_UltimaPagina, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaginaDoMeio, SQLite, MotorBanco::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AbreListaTodas, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_PrimeiraPaginaSqlPreparada, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContaListaTodas, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FiltraTipoERamal, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(Aberturas);
BENCHMARK_CAPTURE(BM_UltimaPagina, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaginaDoMeio, PostgreSQL, MotorBanco::PostgreSQL)->Unit(benchmark::kMillisecond);

// The logs go before the application object.
const RegistroPreparoBench preparo([] {
    return std::function<void()>([] {
        logs[0].reset();
        logs[1].reset();
    });
});

} // namespace
