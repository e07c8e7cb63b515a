// The phone book: the list's search over 100,000 contacts on SQLite as the
// user types a name, key by key, and the upload of a full PBX phone book
// (139 entries) through the serial link to the simulated PBX at the line's
// rate ("fracao_do_fio" beside bench_link's programming packets).
#include "../../tests/support/EsperaEventos.h"
#include "CanalPty.h"
#include "SimuladorPabx.h"

#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "records/Contatos.h"
#include "records/FiltroAgenda.h"
#include "records/ListaContatos.h"
#include "records/contacts/EnvioAgenda.h"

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

    explicit AgendaBench(int total)
    {
        vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = dir.path();
        AbreBanco(dir.path(), ConfigBanco{});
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
    ~AgendaBench() { FechaBanco(); }
};

// One query of the list per keystroke of "Mariana Costa", as the list runs it.
void BM_BuscaAgendaPorTecla(benchmark::State& state)
{
    AgendaBench agenda(100000);
    const QString digitado = QStringLiteral("mariana cos");
    const TLeitorAgenda leitor{true, 3, true};
    int tecla = 0;
    qint64 linhas = 0;
    for (auto _ : state) {
        TRConfAgenda f;
        f.TextoBusca = digitado.left(1 + tecla % digitado.size());
        ++tecla;
        QString onde;
        QVariantMap valores;
        MontaFiltroAgenda(f, leitor, onde, valores);
        TXQuery q(QStringLiteral("SELECT CODIGO,NOME,TEL_PRINCIPAL,EMPRESA FROM CONTATOS WHERE") + onde);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            q.bind(it.key(), it.value());
        for (q.open(); !q.eof(); q.next())
            ++linhas;
    }
    state.counters["linhas_por_busca"] = benchmark::Counter(double(linhas), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuscaAgendaPorTecla)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The 139 entries of a full PBX phone book, each sent after the previous one's
// acknowledgement, at 9600 bit/s (the serial line's usual rate) and with no line emulated.
void BM_EnvioAgendaCompleta(benchmark::State& state)
{
    const int baud = int(state.range(0));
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
    TfrmComunicacao form;
    LigaAgendaComunicacao(form);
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
