// Building the full reprogramming ("Todas as Programações") of the largest
// PBX: every table filled, every extension in use.
#include "platform/Messages.h"
#include "programming/commands/Reprogramacao.h"
#include "pbx/ModeloPabx.h"
#include "programming/extcommands/CatalogoRamais.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A queue that only counts: each packet the reprogramming stores raises Pacotes and adds its size
// to Bytes, and nothing is kept, so the run measures building the packets rather than storing
// them.
class FilaContada : public TFilaProgramacoes {
public:
    qint64 Pacotes = 0;
    qint64 Bytes = 0;
    bool ArmazenaProgramacao(quint8, const QByteArray& Pacote, const QString& Descricao, bool) override
    {
        ++Pacotes;
        Bytes += Pacote.size();
        // Using the description's size keeps the compiler from dropping the description's
        // construction as unused.
        benchmark::DoNotOptimize(Descricao.size());
        return true;
    }
    // The desktop count is the packet count, so anything reading QuantidadeDesktop sees every
    // packet stored since the last LimpaDesktop.
    int QuantidadeDesktop() const override { return static_cast<int>(Pacotes); }
    // Zeroes both counters; each iteration calls it first, so the counts read afterwards cover
    // only that run.
    void LimpaDesktop() override { Pacotes = Bytes = 0; }
    void RemoveCodigoDesktop(quint8) override {}
};

// The largest model, loaded as far as the record goes.
std::unique_ptr<TRPabx> PabxCheio()
{
    auto pabx = std::make_unique<TRPabx>();
    // The model's defaults go in first; the assignments below then raise the counts and fill the
    // tables to their limits.
    IniciaProgramacao(*pabx, CodigoModelo::Monte);
    TRProgramacoes& p = pabx->Programacoes;
    p.fwNumRamais = pabx->fwNumMaxRamais;
    p.fbNumTroncos = Pabx::Troncos;
    p.fbNumPlacas = 10;
    p.fbNumCameras = 40;
    p.fbNumSaidas = 4;
    // Trunk t's queue entry k holds t*8+k; for example, trunk 2, entry 2 gets 18.
    for (int t = 0; t < Pabx::Troncos; ++t) {
        p.Troncos[t].fbSainte = p.Troncos[t].fbEntrante = 1;
        for (int k = 0; k < Pabx::Transbordos; ++k)
            p.Troncos[t].fwFila[k] = static_cast<quint16>(t * 8 + k);
    }
    // Group g's member k is extension g*12+k; for example, group 1, member 3 is extension 15.
    for (int g = 0; g < Pabx::GruposUsados; ++g) {
        p.Grupos[g].fbTipo = 1;
        for (int k = 0; k < Pabx::MembrosGrupo; ++k)
            p.Grupos[g].fwRamal[k] = static_cast<quint16>(g * 12 + k);
    }
    for (int k = 0; k < Pabx::Transbordos; ++k)
        p.fwFila[k] = static_cast<quint16>(k);
    // Every row of each table gets values built from k; for example, k=5 gives "33225" and
    // "1100000005", the latter padded to eight digits.
    for (int k = 0; k < Pabx::Tabela; ++k) {
        p.fwEncARamal[k] = static_cast<quint16>(k);
        p.fsEncANumero[k] = QStringLiteral("3322%1").arg(k);
        p.fbCallTipo[k] = k % 2;
        p.fbCallOperadora[k] = 0x21;
        p.fsCallNumero[k] = QStringLiteral("11%1").arg(k, 8, 10, QLatin1Char('0'));
        p.fbOperadoraBloqueada[k] = 0x15;
        p.fsNumerosEspeciais[k] = QStringLiteral("0800%1").arg(k);
        p.fsPrefixos[k] = QStringLiteral("0900%1").arg(k);
    }
    for (int a = 0; a < Pabx::Acionamentos; ++a)
        p.Acionamentos[a] = {2, 7, 30, 15, 0};
    for (int r = 0; r < Pabx::Ramais; ++r)
        p.Ramais[r].fbCamera = static_cast<quint8>(r % 40);
    return pabx;
}

// The extension, door-phone and private-code builders.
TComandosRamais Ramais()
{
    return CatalogoRamais();
}

void BM_ReprogramaTudo(benchmark::State& state)
{
    ScriptedMessages mensagens;
    const auto modelo = PabxCheio();
    // The PBX and the edited tables are both built from the full model, so they start out
    // matching.
    auto pabx = std::make_unique<TRPabx>(*modelo);
    auto edicao = std::make_unique<TRProgramacoes>(pabx->Programacoes);
    FilaContada fila;
    // The context binds the PBX, the edited tables and the counting queue; the reprogramming
    // reaches the queue only through it.
    TContextoComandos C{*pabx, *edicao, fila};
    const TComandosRamais ramais = Ramais();
    qint64 pacotes = 0, bytes = 0;
    for (auto _ : state) {
        fila.LimpaDesktop();
        ReprogramaTudo(C, ramais);
        pacotes = fila.Pacotes;
        bytes = fila.Bytes;
    }
    state.counters["pacotes"] = static_cast<double>(pacotes);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["ramais"] = pabx->Programacoes.fwNumRamais;
    state.counters["mensagens"] = mensagens.texts().size();
    // Items processed is the number of iterations times the last run's packet count, so the
    // reported rate is in packets per second.
    state.SetItemsProcessed(state.iterations() * pacotes);
}
BENCHMARK(BM_ReprogramaTudo)->Unit(benchmark::kMillisecond);

void BM_ReprogramaAlteracoes(benchmark::State& state)
{
    ScriptedMessages mensagens;
    const auto modelo = PabxCheio();
    auto pabx = std::make_unique<TRPabx>(*modelo);
    auto edicao = std::make_unique<TRProgramacoes>(pabx->Programacoes);
    FilaContada fila;
    TContextoComandos C{*pabx, *edicao, fila};
    const TComandosRamais ramais = Ramais();
    qint64 pacotes = 0;
    for (auto _ : state) {
        fila.LimpaDesktop();
        // Runs with the same context as the full reprogramming; the pacotes counter shows how many
        // packets the changes alone queue.
        ReprogramaAlteracoes(C, ramais);
        pacotes = fila.Pacotes;
    }
    state.counters["pacotes"] = static_cast<double>(pacotes);
}
BENCHMARK(BM_ReprogramaAlteracoes)->Unit(benchmark::kMillisecond);

}

