// The phone book: the list's search over 10,000 and 100,000 contacts on SQLite and (when
// VEK_PG_HOST and VEK_PG_DB name a server) PostgreSQL as the user types a
// name, key by key: the first screen the list shows and the count beside it, and the upload of a full PBX phone book
// (139 entries) through the serial link to the simulated PBX at the line's
// rate ("fracao_do_fio" beside bench_link's programming packets).
#include "../../tests/support/EsperaEventos.h"
#include "../support/BancoBench.h"
#include "../support/BenchMain.h"
#include "../support/EstacaoLoopback.h"
#include "CanalPty.h"
#include "SimuladorPabx.h"

#include "contactlist/Contatos.h"
#include "contactlist/FiltroAgenda.h"
#include "contactlist/ListaContatos.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "records/contacts/EnvioAgenda.h"
#include "records/contacts/ModeloAgenda.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

namespace {

const char* const NomesBench[] = {"Ana", "Bruno", "Carla", "Diego", "Elisa", "Fábio", "Gabriela", "Heitor",
                                  "Isabel", "João", "Karina", "Lucas", "Mariana", "Nelson", "Olívia", "Paulo"};
const char* const SobrenomesBench[] = {"Silva", "Souza", "Oliveira", "Santos", "Lima", "Pereira", "Costa",
                                       "Rodrigues", "Almeida", "Nascimento", "Carvalho", "Araújo"};

struct AgendaBench {
    QTemporaryDir dir;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<TBancoBench> banco;

    explicit AgendaBench(int total, MotorBanco motor = MotorBanco::SQLite)
    {
        vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = dir.path();
        banco = std::make_unique<TBancoBench>(motor, dir.path(), QStringLiteral("bench_agenda"));
        AtualizaTabelasBanco();
        AtualizaTabelaContatos();
        Transaction t;
        TXQuery q(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, DDD_PRINCIPAL, TEL_PRINCIPAL, EMPRESA, CIDADE,"
                                 " TIPO_CONTATO, USUARIO_DONO) VALUES (:c, :n, :d, :t, :e, :cid, :p, :u)"));
        for (int i = 0; i < total; ++i) {
            q.bind(QStringLiteral("c"), i + 1)
                .bind(QStringLiteral("n"), QStringLiteral("%1 %2 %3")
                                               .arg(QString::fromUtf8(NomesBench[i % 16]),
                                                    QString::fromUtf8(SobrenomesBench[(i / 16) % 12]))
                                               .arg(i))
                .bind(QStringLiteral("d"), QString::number(11 + i % 80))
                .bind(QStringLiteral("t"), QString::number(30000000 + i * 7))
                .bind(QStringLiteral("e"), QStringLiteral("Empresa %1").arg(i % 500))
                .bind(QStringLiteral("cid"), QStringLiteral("Cidade %1").arg(i % 300))
                .bind(QStringLiteral("p"), i % 10 == 0)
                .bind(QStringLiteral("u"), i % 7);
            q.exec();
        }
        t.commit();
    }
    ~AgendaBench() { banco.reset(); }
};

// The phone book of 100,000 contacts the keystroke runs share, filled once
// for each engine. It goes before another phone book is made and, whatever
// runs a filter leaves out, before the application object.
std::unique_ptr<AgendaBench>& agendaTeclas()
{
    static std::unique_ptr<AgendaBench> agenda;
    return agenda;
}
const RegistroPreparoBench preparo([] { return std::function<void()>([] { agendaTeclas().reset(); }); });

// The list's answer to each keystroke of "Mariana Costa": its first screen,
// as the list runs it (the count goes on beside).
void BM_BuscaAgendaPorTecla(benchmark::State& state)
{
    const auto motor = MotorBanco(state.range(0));
    if (SemServidorBench(motor, state))
        return;
    agendaTeclas().reset();
    AgendaBench agenda(int(state.range(1)), motor);
    TXQuery(motor == MotorBanco::PostgreSQL ? QStringLiteral("ANALYZE CONTATOS") : QStringLiteral("ANALYZE")).exec();
    const QString digitado = QStringLiteral("mariana cos");
    const TLeitorAgenda leitor{true, 3, true};
    TModeloAgenda modelo;
    int tecla = 0;
    qint64 linhas = 0;
    for (auto _ : state) {
        TRConfAgenda f;
        f.TextoBusca = digitado.left(1 + tecla % digitado.size());
        ++tecla;
        modelo.Lista(f, leitor);
        linhas += modelo.rowCount();
        // The count beside it is not the keystroke's answer: wait for it
        // untimed, so that counts do not pile up between keystrokes.
        state.PauseTiming();
        EsperaQue([&] { return modelo.TotalConhecido(); }, 60000);
        state.ResumeTiming();
    }
    state.counters["linhas_na_tela"] = benchmark::Counter(double(linhas), benchmark::Counter::kAvgIterations);
    state.counters["indice"] = BuscaIndexadaAgenda() ? 1 : 0;
}
BENCHMARK(BM_BuscaAgendaPorTecla)
    ->ArgNames({"motor", "contatos"})
    ->ArgsProduct({{int(MotorBanco::SQLite), int(MotorBanco::PostgreSQL)}, {10000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Each keystroke alone ("m", "ma", ...): the first screen the list shows at
// once, and the count it runs beside.
void BM_BuscaAgendaTecla(benchmark::State& state)
{
    const auto motor = MotorBanco(state.range(0));
    if (SemServidorBench(motor, state))
        return;
    std::unique_ptr<AgendaBench>& agenda = agendaTeclas();
    static MotorBanco aberta = MotorBanco::SQLite;
    if (!agenda || aberta != motor) {
        agenda.reset();
        agenda = std::make_unique<AgendaBench>(100000, motor);
        aberta = motor;
        TXQuery(motor == MotorBanco::PostgreSQL ? QStringLiteral("ANALYZE CONTATOS") : QStringLiteral("ANALYZE")).exec();
    }
    const TLeitorAgenda leitor{true, 3, true};
    TRConfAgenda f;
    f.TextoBusca = QStringLiteral("mariana cos").left(int(state.range(1)));
    if (state.range(2) == 0) {
        TModeloAgenda modelo;
        for (auto _ : state) {
            modelo.Lista(f, leitor);
            state.PauseTiming();
            EsperaQue([&] { return modelo.TotalConhecido(); }, 60000);
            state.ResumeTiming();
        }
        state.counters["linhas_na_tela"] = modelo.rowCount();
        state.SetLabel(f.TextoBusca.toStdString() + " (tela)");
    } else {
        // The count the list runs beside on a connection of its own.
        QString onde;
        QVariantMap valores;
        MontaFiltroAgenda(f, leitor, onde, valores);
        onde.chop(QStringLiteral(" ORDER BY NOME,EMPRESA").size());
        int total = 0;
        for (auto _ : state) {
            TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CONTATOS WHERE") + onde);
            for (auto it = valores.cbegin(); it != valores.cend(); ++it)
                q.bind(it.key(), it.value());
            q.open();
            total = q.field(0).asInteger();
        }
        state.counters["total"] = total;
        state.SetLabel(f.TextoBusca.toStdString() + " (contagem)");
    }
}
void ArgumentosTecla(benchmark::internal::Benchmark* b)
{
    // One engine after the other: the phone book is filled once for each.
    for (MotorBanco motor : {MotorBanco::SQLite, MotorBanco::PostgreSQL})
        for (int letras : {1, 2, 3, 4, 7, 11})
            for (int contagem : {0, 1})
                b->Args({int(motor), letras, contagem});
}
// A keystroke's screen waits for its count untimed: a fixed number of
// keystrokes keeps a default run to about a minute.
BENCHMARK(BM_BuscaAgendaTecla)->Apply(ArgumentosTecla)->Unit(benchmark::kMillisecond)->Iterations(20);

// The 139 entries of a full PBX phone book, each sent after the previous one's
// acknowledgement, at 9600 bit/s (the serial line's usual rate) and with no line emulated.
void BM_EnvioAgendaCompleta(benchmark::State& state)
{
    const int baud = int(state.range(0));
    agendaTeclas().reset();
    AgendaBench agenda(300);
    ScriptedMessages mensagens;
    Vek->TipoBackup = 0;
    Vek->ParSerial.TimeOut = 2000;
    Vek->ParSerial.AutoReconecta = false;
    TSimuladorPabx sim;
    sim.Baud = baud;
    TCanalPty pty(sim);
    Vek->ParSerial.Port = pty.Caminho();
    Vek->ParSerial.BaudRate = 13;
    EstacaoNoLoopback();
    TfrmComunicacao form;
    form.IniciaComunicacao();
    CarregaContatos();
    const auto entradas = MontaEnvioAgenda(ListaContatos(), nullptr);
    const int bytesEntrada = int(TSimuladorPabx::MontaQuadro(0xAE, QByteArray(12, 0)).size());
    const int bytesConfirmacao = int(TSimuladorPabx::MontaQuadro(0x83, QByteArray(1, '\x01')).size());
    qint64 enviadas = 0;
    qint64 ns = 0;
    QElapsedTimer relogio;
    for (auto _ : state) {
        relogio.start();
        EnvioAgenda().Inicia(entradas);
        const bool ok = EsperaQue([] { return !EnvioAgenda().EmAndamento(); }, 120000);
        ns += relogio.nsecsElapsed();
        if (!ok || EnvioAgenda().Contagem(TEntradaAgendaPabx::Confirmada) != int(entradas.size())) {
            state.SkipWithError("o PABX simulado não confirmou toda a agenda");
            break;
        }
        enviadas += qint64(entradas.size());
    }
    state.SetItemsProcessed(enviadas);
    const double porSegundo = ns > 0 ? double(enviadas) * 1e9 / double(ns) : 0;
    state.counters["entradas_por_s"] = porSegundo;
    if (baud > 0) {
        const double fio = double(baud) / (10.0 * (bytesEntrada + bytesConfirmacao));
        state.counters["fio_entradas_por_s"] = fio;
        state.counters["fracao_do_fio"] = porSegundo / fio;
    }
    form.FinalizaComunicacao();
    LiberaContatos();
}
BENCHMARK(BM_EnvioAgendaCompleta)->Arg(9600)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
