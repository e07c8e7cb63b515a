// The reading of a 2 MB journal of verified records: one made of false
// frames (each claiming most of what follows) with records before and after
// them, beside a file of the same size as the program writes it.
#include "terminal/live/RegistrosVerificados.h"
#include "../../tests/terminal/live/QuadrosFalsos.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 Tamanho = 2 * 1024 * 1024;

QByteArray registro(int i)
{
    return TRegistrosVerificados::Emoldura(QByteArray(60, char('a' + i % 26)));
}

QByteArray arquivoInteiro()
{
    QByteArray d;
    for (int i = 0; d.size() < Tamanho; ++i)
        d += registro(i);
    return d;
}

QByteArray arquivoForjado()
{
    std::mt19937 sorte(2);
    QByteArray d = registro(0) + registro(1);
    d += QuadrosFalsos(Tamanho - d.size() - 2 * registro(2).size(), sorte);
    return d + registro(2) + registro(3);
}

void le(benchmark::State& state, const QByteArray& d, size_t registros)
{
    qint64 verificados = 0;
    for (auto _ : state) {
        const TRegistrosVerificados::Leitura l = TRegistrosVerificados::Le(d, 0);
        if (l.Registros.size() != registros) {
            state.SkipWithError("records lost");
            break;
        }
        verificados = l.Verificados;
        benchmark::DoNotOptimize(l);
    }
    state.SetBytesProcessed(state.iterations() * d.size());
    state.counters["verificados_por_byte"] = double(verificados) / double(d.size());
}

void BM_LeArquivoInteiro2MB(benchmark::State& state)
{
    const QByteArray d = arquivoInteiro();
    le(state, d, size_t(d.size() / registro(0).size()));
}
BENCHMARK(BM_LeArquivoInteiro2MB)->Unit(benchmark::kMillisecond);

void BM_LeArquivoForjado2MB(benchmark::State& state)
{
    le(state, arquivoForjado(), 4);
}
BENCHMARK(BM_LeArquivoForjado2MB)->Unit(benchmark::kMillisecond);

} // namespace
