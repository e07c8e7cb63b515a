// The programming editor on the largest model, every extension in use:
// opened and its extension page shown.
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/commands/ContextoPrograma.h"
#include "pbx/ModeloPabx.h"
#include "programming/ui/FrmProgramacoes.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

// Nothing ever reaches a PBX through this link: state queries return 0 or false, every send,
// restart, cancel or request reports failure, and the other calls do nothing. This lets the editor
// be built and shown with no PBX on the line.
class EnlaceDesligado : public TEnlaceProgramacao {
public:
    quint8 EstadoLink() const override { return 0; }
    void IniciaComunicacao() override {}
    void FinalizaComunicacao() override {}
    bool EnviaProgramacao(const QByteArray&, quint8) override { return false; }
    bool ReiniciaPabx() override { return false; }
    bool CancelaProgramacao() override { return false; }
    bool SolicitaProgramacoes() override { return false; }
    bool PabxIP() const override { return false; }
    bool SerialAberta() const override { return false; }
    void ReabreSerial() override {}
    bool AguardandoSerial() const override { return false; }
    void AlternaConexao() override {}
};

// One benchmark's surroundings. The temporary folder is declared first, so it exists before the
// Vek.ini scope is placed inside it and is destroyed after that scope.
struct Ambiente {
    QTemporaryDir pasta;
    std::optional<VekScope> vek;
    ScriptedMessages mensagens;
    EnlaceDesligado enlace;
    Ambiente()
    {
        vek.emplace(pasta.filePath(QStringLiteral("Vek.ini")));
        IniciaProgramacao(PabxVivo(), CodigoModelo::Cume);
        TRProgramacoes& p = PabxVivo().Programacoes;
        p.fwNumRamais = Pabx::Ramais;
        // Every extension gets a description. The whole programming is then copied into
        // ProgramacoesEdicao, so the editor opens on the full model and not on an empty one.
        for (int x = 0; x < Pabx::Ramais; ++x)
            p.Ramais[size_t(x)].fsDescricao = QStringLiteral("Apartamento %1").arg(x);
        ProgramacoesEdicao = p;
    }
};

void mostraRamais(TfrmProgramacoes& j)
{
    // The page is chosen after show, and the events are processed before returning. The layout and
    // painting of the extension page therefore fall inside the measured time.
    j.show();
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Ramais);
    QApplication::processEvents();
}

// The first opening: the window built, filled and its extension page shown.
void AbreEditorMaiorModelo(benchmark::State& state)
{
    Ambiente a;
    TContextoComandos c = ContextoPrograma();
    for (auto _ : state) {
        // The window lives only for one iteration. Its destructor runs at the end of the loop body
        // after ResumeTiming, so building and tearing it down are both timed; only the hide is
        // left out.
        TfrmProgramacoes j(c, a.enlace);
        mostraRamais(j);
        state.PauseTiming();
        j.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(AbreEditorMaiorModelo)->Unit(benchmark::kMillisecond);

// Every later opening of the window the program keeps.
void ReabreEditorMaiorModelo(benchmark::State& state)
{
    Ambiente a;
    TContextoComandos c = ContextoPrograma();
    // Built once, outside the loop. Each iteration times only showing the window and switching to
    // the extension page. The hide and the events it queues are handled with timing paused, so
    // every show starts from a hidden window.
    TfrmProgramacoes j(c, a.enlace);
    for (auto _ : state) {
        mostraRamais(j);
        state.PauseTiming();
        j.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(ReabreEditorMaiorModelo)->Unit(benchmark::kMillisecond);

}
