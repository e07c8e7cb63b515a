// Link throughput: frames built, bytes assembled, and acknowledged
// programming packets through the serial link against the simulated PBX.
#include "../../tests/support/EsperaEventos.h"
#include "BenchMain.h"
#include "EstacaoLoopback.h"
#include "CanalPty.h"
#include "SimuladorPabx.h"

#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/Comunicacao.h"
#include "core/link/ConfigRede.h"
#include "core/link/ControleLink.h"
#include "core/link/FormComunicacao.h"
#include "core/link/Recebimento.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "pbx/Pacote.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

// A programming packet of ten digits, as the editor's builders make them.
QByteArray Pacote()
{
    return MontaProgramacao(QStringLiteral("1234567890"), 40, 0xFFFF, false);
}

void BM_QuadroMontadoEVerificado(benchmark::State& state)
{
    const QByteArray pacote = Pacote();
    for (auto _ : state) {
        TBuffer b(false, 0x92);
        b.AdicionaBloco(pacote.constData(), quint16(pacote.size()));
        b.AdicionaWord(0);
        b.Resposta = 0x83;
        b.Finaliza();
        benchmark::DoNotOptimize(b.LeChecksum() == b.CalculaChecksum((b.Tamanho - 2) % 256));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuadroMontadoEVerificado);

// A stream as the PBX sends it: states, tickets, acknowledgements, a little noise.
QByteArray Fluxo()
{
    QByteArray fluxo;
    for (int i = 0; i < 200; ++i) {
        fluxo += TSimuladorPabx::MontaQuadro(0x96, QByteArray(15, char(i)));
        fluxo += TSimuladorPabx::MontaQuadro(0xA5, QByteArray(60, char(i)));
        fluxo += TSimuladorPabx::MontaQuadro(0x83, QByteArray(1, '\x01'));
        if (i % 10 == 0)
            fluxo += QByteArray("\x00\x13\x37", 3);
    }
    return fluxo;
}

void BM_MontagemRecebimento(benchmark::State& state)
{
    const QByteArray fluxo = Fluxo();
    TRecebimento r;
    quint64 quadros = 0;
    for (auto _ : state) {
        for (char c : fluxo)
            quadros += r.RecebeByte(quint8(c), 0xFA) == TRecebimento::Resultado::Quadro;
    }
    benchmark::DoNotOptimize(quadros);
    state.SetBytesProcessed(qint64(state.iterations()) * fluxo.size());
}
BENCHMARK(BM_MontagemRecebimento);

// The same through a link: assembly, checks, router call and trace.
class ControleMudo : public TControleLink {
public:
    quint8 EstadoLink() const override { return 2; }
    void AtualizaEstado(quint8) override {}
    void SinalizaTX() override {}
    void SinalizaRX() override {}
    void DespachaBuffer(TComunicacao&, TBuffer& b) override { benchmark::DoNotOptimize(b.LeByte(3)); }
    void AlternaConexao() override {}
    bool ModoEscuta() const override { return false; }
    bool AutoReconecta() const override { return true; }
    int TimeOutSerial() const override { return 900; }
};

void BM_RecebimentoNoLink(benchmark::State& state)
{
    const QByteArray fluxo = Fluxo();
    ControleMudo controle;
    TComunicacao link(controle);
    for (auto _ : state)
        link.RecebeBytes(fluxo, 0xFA);
    state.SetBytesProcessed(qint64(state.iterations()) * fluxo.size());
}
BENCHMARK(BM_RecebimentoNoLink);

// Programming packets sent one per acknowledgement through the serial link to
// the simulated PBX on a pseudo-terminal. With a bit rate the simulator
// answers when the packet and its acknowledgement would have crossed a serial
// line of that rate; "fracao_do_fio" is the rate reached over the rate such a
// line allows (packet and acknowledgement back to back, ten bits a byte).
// Where the rest goes, per exchange: "us_volta_vek" from the simulator writing
// an acknowledgement to reading the next packet (Vek's turnaround and both
// crossings of the pseudo-terminal), "us_atraso_simulador" how late the
// simulator's own timer let the answer leave; "fracao_do_fio_vek" is the
// fraction with that lateness taken out (a PBX answering on time).
void BM_PacotesProgramacaoSerial(benchmark::State& state)
{
    const int baud = int(state.range(0));
    QTemporaryDir pasta;
    VekScope vek(pasta.filePath(QStringLiteral("Vek.ini")));
    ScriptedMessages mensagens;
    Vek->TipoBackup = 0;
    Vek->ParSerial.TimeOut = 2000;
    TSimuladorPabx sim;
    sim.Baud = baud;
    TCanalPty pty(sim);
    Vek->ParSerial.Port = pty.Caminho();
    Vek->ParSerial.BaudRate = 13;
    TfrmComunicacao form;
    form.IniciaComunicacao();

    const QByteArray pacote = Pacote();
    const int bytesPacote = int(TSimuladorPabx::MontaQuadro(0x92, pacote + QByteArray(2, 0)).size());
    const int bytesConfirmacao = int(TSimuladorPabx::MontaQuadro(0x83, QByteArray(1, '\x01')).size());
    const int lote = 200;
    qint64 enviados = 0;
    QElapsedTimer relogio;
    qint64 ns = 0;
    TSimuladorPabx::TTempos tempos;
    for (auto _ : state) {
        sim.Programacoes.clear();
        sim.ZeraTempos();
        relogio.start();
        for (int i = 0; i < lote; ++i)
            EnviaProgramacao(pacote, 0x92);
        const bool ok = EsperaQue([&] { return form.ComunicacaoSerial.Fila.empty(); }, 120000);
        ns += relogio.nsecsElapsed();
        tempos.Respostas += sim.Tempos.Respostas;
        tempos.AtrasoNs += sim.Tempos.AtrasoNs;
        tempos.Voltas += sim.Tempos.Voltas;
        tempos.VoltaNs += sim.Tempos.VoltaNs;
        if (!ok || sim.Programacoes.size() != lote) {
            state.SkipWithError("o PABX simulado não confirmou todos os pacotes");
            break;
        }
        enviados += lote;
    }
    state.SetItemsProcessed(enviados);
    const double porSegundo = ns > 0 ? double(enviados) * 1e9 / double(ns) : 0;
    state.counters["pacotes_por_s"] = porSegundo;
    state.counters["bytes_por_pacote"] = bytesPacote + bytesConfirmacao;
    if (tempos.Voltas > 0)
        state.counters["us_volta_vek"] = double(tempos.VoltaNs) / double(tempos.Voltas) / 1e3;
    if (baud > 0) {
        const double fio = double(baud) / (10.0 * (bytesPacote + bytesConfirmacao));
        state.counters["fio_pacotes_por_s"] = fio;
        state.counters["fracao_do_fio"] = porSegundo / fio;
        if (tempos.Respostas > 0 && ns > tempos.AtrasoNs) {
            state.counters["us_atraso_simulador"] = double(tempos.AtrasoNs) / double(tempos.Respostas) / 1e3;
            state.counters["fracao_do_fio_vek"] = double(enviados) * 1e9 / double(ns - tempos.AtrasoNs) / fio;
        }
    }
    form.FinalizaComunicacao();
}
BENCHMARK(BM_PacotesProgramacaoSerial)->Arg(115200)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The baseline of the one above: the same exchanges with nothing but the
// system in between. One thread plays both ends of a pseudo-terminal pair
// with plain reads and writes, the PBX end answering through a timer when the
// packet and its acknowledgement would have crossed the line, as the
// simulator does. What it reaches is what this machine allows any program.
void BM_PacotesSoSistema(benchmark::State& state)
{
    const int baud = int(state.range(0));
    const QByteArray pacote = TSimuladorPabx::MontaQuadro(0x92, Pacote() + QByteArray(2, 0));
    const QByteArray confirmacao = TSimuladorPabx::MontaQuadro(0x83, QByteArray(1, '\x01'));
    const qint64 fioNs = qint64(pacote.size() + confirmacao.size()) * 10 * 1000000000LL / baud;
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char nome[128] = {};
    if (mestre < 0 || grantpt(mestre) != 0 || unlockpt(mestre) != 0 || ptsname_r(mestre, nome, sizeof nome) != 0) {
        state.SkipWithError("sem pseudo-terminal");
        return;
    }
    const int escravo = ::open(nome, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios t{};
    tcgetattr(escravo, &t);
    cfmakeraw(&t);
    tcsetattr(escravo, TCSANOW, &t);
    const int relogio = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    pollfd fds[3] = {{escravo, POLLIN, 0}, {mestre, POLLIN, 0}, {relogio, POLLIN, 0}};
    const auto agora = [] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    };
    // Until Bytes bytes were read from Fd, or a timer expiry when Bytes is 0.
    const auto espera = [&](int Fd, qsizetype Bytes) {
        char buffer[256];
        qsizetype lidos = 0;
        for (;;) {
            ::poll(fds, 3, 1000);
            const ssize_t n = ::read(Fd, buffer, sizeof buffer);
            if (n > 0 && (lidos += n) >= qMax<qsizetype>(Bytes, 1))
                return;
        }
    };
    const int lote = 200;
    qint64 trocas = 0, ns = 0, atrasoNs = 0;
    for (auto _ : state) {
        const qint64 inicio = agora();
        for (int i = 0; i < lote; ++i) {
            [[maybe_unused]] ssize_t n = ::write(escravo, pacote.constData(), size_t(pacote.size()));
            espera(mestre, pacote.size());
            const qint64 quando = agora() + fioNs;
            itimerspec it{};
            it.it_value.tv_sec = quando / 1000000000;
            it.it_value.tv_nsec = quando % 1000000000;
            timerfd_settime(relogio, TFD_TIMER_ABSTIME, &it, nullptr);
            espera(relogio, 0);
            atrasoNs += agora() - quando;
            n = ::write(mestre, confirmacao.constData(), size_t(confirmacao.size()));
            espera(escravo, confirmacao.size());
        }
        ns += agora() - inicio;
        trocas += lote;
    }
    ::close(relogio);
    ::close(escravo);
    ::close(mestre);
    const double fio = 1e9 / double(fioNs);
    state.SetItemsProcessed(trocas);
    state.counters["pacotes_por_s"] = double(trocas) * 1e9 / double(ns);
    state.counters["fracao_do_fio"] = double(trocas) * 1e9 / double(ns) / fio;
    state.counters["us_atraso_relogio"] = double(atrasoNs) / double(trocas) / 1e3;
    state.counters["fracao_do_fio_sem_atraso"] = double(trocas) * 1e9 / double(ns - atrasoNs) / fio;
}
BENCHMARK(BM_PacotesSoSistema)->Arg(115200)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

const RegistroPreparoBench preparo([] {
    EstacaoNoLoopback();
    return std::function<void()>();
});
