// The entry of every benchmark program: the system's time zone fixed, the kind
// of Qt application the program was built for, its own preparation, the runs.
#include "BenchMain.h"

#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#if defined(VEK_BENCH_APP_WIDGETS)
#include <QApplication>
using AplicacaoBench = QApplication;
#elif defined(VEK_BENCH_APP_GUI)
#include <QGuiApplication>
using AplicacaoBench = QGuiApplication;
#else
#include <QCoreApplication>
using AplicacaoBench = QCoreApplication;
#endif

namespace {
PreparoBench& preparoRegistrado()
{
    static PreparoBench p;
    return p;
}
} // namespace

RegistroPreparoBench::RegistroPreparoBench(PreparoBench preparo)
{
    preparoRegistrado() = std::move(preparo);
}

int main(int argc, char** argv)
{
#if defined(VEK_BENCH_APP_WIDGETS) || defined(VEK_BENCH_APP_GUI)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    Clock::fixSystemZone();
    AplicacaoBench app(argc, argv);
    const std::function<void()> fim = preparoRegistrado() ? preparoRegistrado()() : std::function<void()>();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (fim)
        fim();
    return 0;
}
