// Start-up of the program up to its main window on screen, with an empty
// database: the first start (the database and its tables created) and an
// ordinary start on the database left by it. The questions of the start are
// answered "No" by a scripted answerer.
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

void iniciaJanela(const QString& pasta)
{
    TfrmVEK janela(pasta + QStringLiteral("/Vek.ini"), {QStringLiteral("vek")});
    janela.Sair = [] {};
    if (janela.Inicia() != TInicializacao::Resultado::Concluida) {
        if (auto* m = dynamic_cast<ScriptedMessages*>(&Mensagens()))
            qWarning() << m->texts();
        throw std::runtime_error("start-up did not finish");
    }
    janela.showMaximized();
    QApplication::processEvents();
    benchmark::DoNotOptimize(janela.isVisible());
    FechaBanco();
}

// The database folder inside the test folder.
void configura(const QString& pasta)
{
    TVek vek(pasta + QStringLiteral("/Vek.ini"), {QStringLiteral("vek")});
    vek.BaseDados = pasta + QStringLiteral("/DADOS");
    vek.MostrarAlteracoes = false;
    vek.SalvaConfiguracoes();
    QDir().mkpath(vek.BaseDados);
}

void PrimeiroInicio(benchmark::State& state)
{
    ScriptedMessages respostas;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        configura(dir.path());
        state.ResumeTiming();
        iniciaJanela(dir.path());
    }
}
BENCHMARK(PrimeiroInicio)->Unit(benchmark::kMillisecond)->Iterations(10);

void InicioComBancoVazio(benchmark::State& state)
{
    ScriptedMessages respostas;
    QTemporaryDir dir;
    configura(dir.path());
    iniciaJanela(dir.path());
    for (auto _ : state)
        iniciaJanela(dir.path());
}
BENCHMARK(InicioComBancoVazio)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
