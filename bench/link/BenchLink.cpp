// Link throughput: frames built, bytes assembled, and acknowledged
// programming packets through the serial link against the simulated PBX.
#include "../../tests/support/EsperaEventos.h"
#include "BenchMain.h"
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
#include "programming/model/Pacote.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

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
    for (auto _ : state) {
        sim.Programacoes.clear();
        relogio.start();
        for (int i = 0; i < lote; ++i)
            EnviaProgramacao(pacote, 0x92);
        const bool ok = EsperaQue([&] { return form.ComunicacaoSerial.Fila.empty(); }, 120000);
        ns += relogio.nsecsElapsed();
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
    if (baud > 0) {
        const double fio = double(baud) / (10.0 * (bytesPacote + bytesConfirmacao));
        state.counters["fio_pacotes_por_s"] = fio;
        state.counters["fracao_do_fio"] = porSegundo / fio;
    }
    form.FinalizaComunicacao();
}
BENCHMARK(BM_PacotesProgramacaoSerial)->Arg(115200)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

const RegistroPreparoBench preparo([] {
    ConfigRede().IPComputador = QStringLiteral("127.0.0.1");
    return std::function<void()>();
});
