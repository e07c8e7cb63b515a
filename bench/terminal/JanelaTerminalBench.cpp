// The operator terminal window under a burst: state changes of a full
// 744-extension PBX arrive at 1,000 a second and each 300-ms status tick
// repaints what changed (offscreen). The target: every change on screen within
// one frame (16 ms) of its tick. Beside it, in the same run, the state changes
// a second the window keeps up with, frames and painting timed together, and
// the same frames with the window open and nothing painted.
//
// The frames are the simulator's, handed to the routes the link hands every
// frame to (the terminal's own handlers, as the program registers them); the
// painting is what the event loop paints after the tick, into the window's
// backing store, as it does for the user.
#include "core/link/Buffer.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "terminal/live/ArranjoTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/live/TerminalAoVivo.h"
#include "terminal/ui/FrmTerminal.h"
#include "terminal/ui/IconesTerminal.h"
#include "tools/pbxsim/SimuladorPabx.h"
#include "EstacaoLoopback.h"
#include "../../tests/support/ContaPinturas.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

TBuffer quadroEstado(quint16 ramal, quint8 estado)
{
    const QByteArray d = TSimuladorPabx::DadosEstadoRamal(ramal, estado, 0, 255, 255);
    TBuffer b(false, 0x96);
    b.AdicionaBloco(d.constData(), quint16(d.size()));
    b.Finaliza();
    return b;
}

// The extensions whose item does not show the icon the mirror gives it (a
// blinking icon in its "as painted" step is left out).
int ItensErrados(const TfrmTerminal& j)
{
    int errados = 0;
    for (int p = 0; p < j.lwRamais->count(); ++p) {
        const int r = j.IndiceDoItem(j.lwRamais, p);
        const int pinta = ImagemPiscando(Qor->IconesRamais[size_t(r)], j.Piscar, true);
        if (pinta >= 0 && j.lwRamais->item(p)->icon().cacheKey() != IconeTerminal(TListaIcones::Ramais, pinta, 23).cacheKey())
            ++errados;
    }
    return errados;
}

enum class Medida { SoPintura, QuadrosEPintura, SoQuadros };

// One tick's worth of changes (300 at 1,000 a second) through the mirror,
// then the tick that paints them; what is timed is the Medida.
void RajadaTerminal(benchmark::State& state, Medida medida)
{
    QTemporaryDir dir;
    auto vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
    TVek& v = **vek;
    v.Codigo = 0x21;
    IniciaProgramacao(v.Pabx, 0x16);
    v.Pabx.Programacoes.fbNumTroncos = 16;
    v.Pabx.Programacoes.fwNumRamais = 744;
    for (int r = 0; r < Pabx::Ramais; ++r)
        v.Pabx.Programacoes.Ramais[size_t(r)].fsNomeUsuario = QStringLiteral("Ramal %1").arg(r);
    ProgramacoesEdicao = v.Pabx.Programacoes;
    EstacaoNoLoopback();
    IniciaTerminal();
    {
        TfrmComunicacao comunicacao;
        LigaTerminalComunicacao(comunicacao);
        AtualizaTerminal();
        TfrmTerminal janela;
        janela.show();
        janela.tmStatus2.stop();
        QApplication::processEvents();
        if (janela.lwRamais->count() != 744) {
            state.SkipWithError("not every extension is in the window");
            return;
        }
        ContaPinturas pinturas;
        janela.lwRamais->viewport()->installEventFilter(&pinturas);
        constexpr int PorTick = 300;
        const quint8 estados[] = {9, 1, 0};
        std::vector<TBuffer> quadros;
        for (int i = 0; i < 3 * 744; ++i)
            quadros.push_back(quadroEstado(quint16((i * 7) % 744), estados[i / 744]));
        size_t proximo = 0;
        for (auto _ : state) {
            if (medida == Medida::SoPintura)
                state.PauseTiming();
            for (int i = 0; i < PorTick; ++i) {
                comunicacao.Rotas.Despacha(quadros[proximo]);
                proximo = (proximo + 1) % quadros.size();
            }
            if (medida == Medida::SoPintura)
                state.ResumeTiming();
            if (medida == Medida::SoQuadros)
                state.PauseTiming();
            janela.tmStatus2Timer();
            QApplication::processEvents();
            if (medida == Medida::SoQuadros)
                state.ResumeTiming();
        }
        if (pinturas.Pinturas == 0)
            state.SkipWithError("the list painted nothing");
        else if (const int errados = ItensErrados(janela); errados > 0)
            state.SkipWithError("the window does not show the states the frames carried");
        state.counters["mudancas_por_tick"] = PorTick;
        if (medida != Medida::SoPintura)
            state.counters["mudancas/s"] =
                benchmark::Counter(double(PorTick) * double(state.iterations()), benchmark::Counter::kIsRate);
    }
    LiberaTerminal();
    ProgramacoesEdicao = TRProgramacoes{};
}

void BM_JanelaTerminalRajada744Ramais(benchmark::State& state)
{
    RajadaTerminal(state, Medida::SoPintura);
}
BENCHMARK(BM_JanelaTerminalRajada744Ramais)->Unit(benchmark::kMillisecond);

// The goal's figure: state changes a second, frames and painting together.
void BM_MudancasComPintura744Ramais(benchmark::State& state)
{
    RajadaTerminal(state, Medida::QuadrosEPintura);
}
BENCHMARK(BM_MudancasComPintura744Ramais)->UseRealTime()->Unit(benchmark::kMillisecond);

// Its baseline: the same frames into the mirror beside the open window, unpainted.
void BM_MudancasSemPintura744Ramais(benchmark::State& state)
{
    RajadaTerminal(state, Medida::SoQuadros);
}
BENCHMARK(BM_MudancasSemPintura744Ramais)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
