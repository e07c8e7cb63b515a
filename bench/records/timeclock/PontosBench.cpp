// The time clock on SQLite: recalculating a month (November 2026) for 1,000
// users who punched on most working days: every stored day is written again
// (the tolerances changed since) and the missing working days get absence rows.
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "billing/Feriados.h"
#include "records/timeclock/Ponto.h"
#include "records/timeclock/RecalculaPontos.h"
#include "records/timeclock/TabelasPonto.h"
#include "records/timeclock/TurnosPonto.h"
#include "records/timeclock/TurnosPontoConf.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The recalculated period is all 30 days of November 2026.
const QDate Inicio(2026, 11, 1);
const QDate Fim(2026, 11, 30);

// A database of the month, made once and copied for every run.
struct MesDePontos {
    // modelo holds the database built once; trabalho holds the copy that each run opens and
    // rewrites.
    QTemporaryDir modelo;
    QTemporaryDir trabalho;
    // Counts the punch rows inserted; it is reported as a counter.
    int linhas = 0;

    explicit MesDePontos(int Usuarios)
    {
        AbreBanco(modelo.path(), ConfigBanco{});
        AtualizaTabelasBanco();
        {
            // A holiday table with one date, which CarregaFeriados reads back when each copy is
            // opened.
            TAtualizaEsquema e(QStringLiteral("BENCH_FERIADOS"));
            e.criaTabela(QStringLiteral("FERIADOS"), QStringLiteral("DATA DATE, DESCRICAO VARCHAR(60)"));
            e.conclui();
        }
        TXQuery(QStringLiteral("INSERT INTO FERIADOS (DATA, DESCRICAO) VALUES ('2026-11-02', 'Finados')")).exec();
        AtualizaTabelasPonto();
        TPontoConf dia = TPontoConf::Padrao();
        // Day slots 0 and 6 are marked as non-working.
        dia.Trabalha[0] = dia.Trabalha[6] = false;
        dia.FERIADOS = true;
        GravaTurnoPontoConf(dia);
        // The night shift, in seconds: punches at 22:00, 02:00, 03:00 and 06:00, with a 7-hour
        // (25200 s) total each day.
        TPontoConf noite = dia;
        noite.TURNO = 0;
        for (size_t d = 0; d < 7; ++d) {
            noite.HORA[0][d] = 22 * 3600;
            noite.HORA[1][d] = 2 * 3600;
            noite.HORA[2][d] = 3 * 3600;
            noite.HORA[3][d] = 6 * 3600;
            noite.TOTAL[d] = 7 * 3600;
        }
        GravaTurnoPontoConf(noite);
        Transaction t;
        TXQuery q(QStringLiteral("INSERT INTO PONTOS (CODIGO, COD_USUARIO, TURNO, DATA, DIA_SEMANA, ENTRADA1, SAIDA1,"
                                 " ENTRADA2, SAIDA2, ATRASADO, ADIANTADO) VALUES (?,?,?,?,?,?,?,?,?,FALSE,FALSE)"));
        int codigo = 0;
        for (int u = 1; u <= Usuarios; ++u) {
            // Every fifth user (5, 10, …) is on shift 2, and the rest are on shift 1.
            const int turno = u % 5 == 0 ? 2 : 1;
            for (QDate d = Inicio; d <= Fim; d = d.addDays(1)) {
                // Besides days 1 and 7, a user skips each day where (u + day) % 7 == 0; user 1,
                // for example, skips days 6, 13, 20 and 27.
                const int dia = DiaSemanaPonto(d);
                // Weekdays, one day in seven missed.
                if (dia == 1 || dia == 7 || (u + d.day()) % 7 == 0)
                    continue;
                // Lateness runs from 0 to 14 minutes; for user 1 on day 3 it is (31+21) % 15 = 7.
                const int atraso = (u * 31 + d.day() * 7) % 15;
                const QTime base = turno == 1 ? QTime(8, 0) : QTime(22, 0);
                q.bind(0, ++codigo).bind(1, u).bind(2, turno).bind(3, d).bind(4, dia);
                // With a lateness of 7 on shift 1, the punches are 08:07, 12:00, 14:00 and
                // 17:56:30; night-shift times wrap past midnight.
                q.bind(5, base.addSecs(atraso * 60)).bind(6, base.addSecs(4 * 3600));
                q.bind(7, base.addSecs(6 * 3600)).bind(8, base.addSecs(10 * 3600 - atraso * 30));
                q.exec();
            }
        }
        t.commit();
        linhas = codigo;
        // The database is closed so that the model file can be copied whole.
        FechaBanco();
    }
    ~MesDePontos() { FechaBanco(); }

    // Called untimed before each run, so every recalculation starts from the same rows.
    void abreCopia()
    {
        FechaBanco();
        const QString destino = trabalho.filePath(QStringLiteral("BASEVEK.db"));
        // QFile::copy will not overwrite an existing file, so the previous run's copy is removed
        // first.
        QFile::remove(destino);
        QFile::copy(modelo.filePath(QStringLiteral("BASEVEK.db")), destino);
        AbreBanco(trabalho.path(), ConfigBanco{});
        CarregaFeriados();
        CarregaPontoConf();
        // The tolerances changed since the days were written: every day changes.
        TPontoConf c = TurnosDoPonto().Turno(1);
        // A 5-minute tolerance both ways on shift 1 differs from what the stored days were written
        // with.
        c.TOLERA_ACIMA = c.TOLERA_ABAIXO = 5 * 60;
        TurnosDoPonto().Define(c);
    }
};

void BM_RecalculaMes(benchmark::State& state)
{
    MesDePontos mes(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        mes.abreCopia();
        state.ResumeTiming();
        TRConfPontos f;
        f.Periodo = true;
        f.DataDe = Inicio.toString(QStringLiteral("dd/MM/yyyy"));
        f.DataAte = Fim.toString(QStringLiteral("dd/MM/yyyy"));
        if (!RecalculaPontos(-1, f, Fim))
            state.SkipWithError("recalculation failed");
    }
    state.counters["linhas"] = mes.linhas;
    state.counters["usuarios"] = double(state.range(0));
}
// Each size (100 and 1,000 users) runs three times, each on a fresh copy.
BENCHMARK(BM_RecalculaMes)->ArgName("usuarios")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
