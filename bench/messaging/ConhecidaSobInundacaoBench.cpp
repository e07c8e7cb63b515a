// A known station beside a flood of the station link: 1,000 loopback
// stations that never announced themselves send texts at a steady rate
// (datagramas_por_s asked) for a few seconds from another thread, while Ana,
// announced, sends ten texts spread over it. The figures to watch:
// textos_ana_mostrados (goal: 10 of 10), descartados_sistema (what the
// system dropped on the station socket because its buffer was full; goal:
// 0), descartados_programa (what the program dropped beyond the others'
// share) and cpu_por_s (the window thread's CPU time a second of flood).
#include "EstacaoBench.h"
#include "EstacoesNoLoopback.h"
#include "QuadroTextoEstacao.h"
#include "core/link/Buffer.h"
#include "messaging/Cliente.h"
#include "messaging/RecepcaoEstacoes.h"

#include <benchmark/benchmark.h>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

constexpr int RemetentesSemAnuncio = 1000;
constexpr int DuracaoInundacaoMs = 5000;
constexpr int TextosAna = 10;

QString remetenteSemAnuncio(int i)
{
    return QStringLiteral("127.0.%1.%2").arg(10 + i / 250).arg(1 + i % 250);
}

// Rate datagrams a second, in slices of a millisecond, until told to stop.
void inundaNoRitmo(int taxa, quint16 porta, std::atomic<bool>& parar, qint64& enviados)
{
    EstacoesNoLoopback estacoes;
    std::vector<QByteArray> quadros;
    for (int i = 0; i < RemetentesSemAnuncio; ++i)
        quadros.push_back(QuadroTextoEstacao(QStringLiteral("propaganda de uma estação sem anúncio %1").arg(i), remetenteSemAnuncio(i)).Quadro());
    const auto inicio = std::chrono::steady_clock::now();
    enviados = 0;
    while (!parar) {
        const auto agora = std::chrono::steady_clock::now();
        const qint64 devidos = qint64(taxa) * std::chrono::duration_cast<std::chrono::microseconds>(agora - inicio).count() / 1000000;
        for (; enviados < devidos && !parar; ++enviados) {
            const int i = int(enviados % RemetentesSemAnuncio);
            estacoes.Envia(quadros[size_t(i)], remetenteSemAnuncio(i), porta);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

double cpuSegundos()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_ConhecidaSobInundacao(benchmark::State& state)
{
    const int taxa = int(state.range(0));
    EstacaoBench estacao;
    const quint16 porta = quint16(ConfigRede().PortaUDP);
    const QString enderecoAna = QStringLiteral("127.0.0.2");
    EstacoesNoLoopback ana;
    TCliente registro;
    registro.Apelido = QStringLiteral("Ana");
    registro.Endereco = enderecoAna;
    registro.Status = 0;
    {
        TBuffer b(true, 0xA0);
        b.Origem = enderecoAna;
        b.AdicionaByte(TipoMensagemRede::Anuncio);
        b.AdicionaWord(0);
        const QByteArray r = registro.MontaRegistro();
        b.AdicionaBloco(r.constData(), quint16(r.size()));
        b.Finaliza();
        ana.Envia(b.Quadro(), enderecoAna, porta);
    }
    QEventLoop laco;
    QTimer::singleShot(300, &laco, &QEventLoop::quit);
    laco.exec();

    int mostrados = 0;
    double taxaReal = 0, cpu = 0;
    for (auto _ : state) {
        std::atomic<bool> parar{false};
        qint64 enviados = 0;
        const double cpuAntes = cpuSegundos();
        std::thread inundacao([&] { inundaNoRitmo(taxa, porta, parar, enviados); });
        int t = 0;
        QTimer avisos;
        QObject::connect(&avisos, &QTimer::timeout, [&] {
            if (t < TextosAna)
                ana.Envia(QuadroTextoEstacao(QStringLiteral("aviso %1").arg(t++), enderecoAna).Quadro(), enderecoAna, porta);
        });
        avisos.start(DuracaoInundacaoMs / (TextosAna + 1));
        QTimer::singleShot(DuracaoInundacaoMs, &laco, &QEventLoop::quit);
        laco.exec();
        parar = true;
        inundacao.join();
        avisos.stop();
        cpu = (cpuSegundos() - cpuAntes) * 1000.0 / DuracaoInundacaoMs;
        // What is still queued is handled before the figures are read.
        QTimer::singleShot(1000, &laco, &QEventLoop::quit);
        laco.exec();
        taxaReal = double(enviados) * 1000.0 / DuracaoInundacaoMs;
        mostrados = 0;
        for (const TMensagem& m : ModeloKiv()->Canais.PegaCanalPrincipal()->Mensagens)
            mostrados += m.Endereco == enderecoAna && !m.Sistema;
    }
    state.counters["textos_ana_mostrados"] = mostrados;
    state.counters["datagramas_por_s"] = taxaReal;
    state.counters["descartados_sistema"] = double(DescartadosNoSistema(estacao.Comunicacao().UDPSocket.socketDescriptor()));
    state.counters["descartados_programa"] = double(RecepcaoMensagens()->TotalDescartados());
    state.counters["cpu_por_s"] = cpu;
}
BENCHMARK(BM_ConhecidaSobInundacao)
    ->ArgName("datagramas_por_s")
    ->Arg(2000)
    ->Arg(35000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
