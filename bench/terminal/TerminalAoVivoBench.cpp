// The live terminal under load: extension state frames of a full 744-extension
// PBX through the mirror and the refresh chain; 1,000 calls in progress at
// once, tracked and ended into an SQLite log; the reading of 10,000 stored
// tickets after a connection.
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/link/Buffer.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "programming/model/ModeloPabx.h"
#include "terminal/Chamadas.h"
#include "terminal/ListaChamadas.h"
#include "terminal/classify/ClassificaChamada.h"
#include "terminal/live/LeituraBilhetes.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/live/TerminalAoVivo.h"
#include "tools/pbxsim/SimuladorPabx.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

TBuffer quadro(quint8 opcode, const QByteArray& dados)
{
    TBuffer b(false, opcode);
    b.AdicionaBloco(dados.constData(), quint16(dados.size()));
    b.Finaliza();
    return b;
}

QByteArray estadoRamal(quint16 ramal, quint8 estado, quint8 sub, quint8 linha, quint16 ramalA)
{
    return TSimuladorPabx::DadosEstadoRamal(ramal, estado, sub, linha, ramalA);
}

// A full PBX (744 extensions, 16 trunks) with the live terminal, and an SQLite
// call log in a folder of its own.
struct Terminal {
    QTemporaryDir dir;
    std::unique_ptr<VekScope> vek;

    Terminal()
    {
        vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
        TVek& v = **vek;
        v.BaseDados = dir.path();
        v.Codigo = 0x21;
        IniciaProgramacao(v.Pabx, 0x26);
        v.Pabx.Programacoes.fbNumTroncos = 16;
        v.Pabx.Programacoes.fwNumRamais = 744;
        AbreBanco(dir.path(), ConfigBanco{});
        AtualizaTabelasBanco();
        CriaListaChamadas();
        InstalaServicosClassificacao();
        InstalaTerminalAoVivo();
        IniciaTerminal();
        IniciaLigacoes();
        AtualizaTerminal();
    }
    ~Terminal()
    {
        LiberaListaChamadas();
        LiberaTerminal();
        FechaBanco();
    }
};

// State frames of every extension in turn (off hook, ringing, idle, in an
// internal call with its neighbour), none of which starts or ends a call.
void BM_QuadrosEstado744Ramais(benchmark::State& state)
{
    Terminal t;
    const quint8 estados[] = {11, 9, 8, 17};
    std::vector<TBuffer> quadros;
    for (int i = 0; i < 4 * 744; ++i)
        quadros.push_back(quadro(0x96, estadoRamal(quint16(i % 744), estados[i / 744], 0, 255, quint16((i + 1) % 744))));
    size_t i = 0;
    for (auto _ : state) {
        RecebeEstadoRamais(quadros[i]);
        i = (i + 1) % quadros.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuadrosEstado744Ramais)->Unit(benchmark::kMicrosecond);

// 1,000 extensions call out at once, then each hangs up: every call is stored.
void BM_MilLigacoesSimultaneas(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<Terminal>();
        Vek->Pabx.EstadoTerminal.Ramais = {};
        std::vector<TBuffer> inicio, fim;
        for (int r = 0; r < 1000; ++r) {
            const quint16 ramal = quint16(r % 744);
            // Extensions past 744 would be refused: the last 256 calls are internal ones of the first extensions.
            if (r < 744)
                inicio.push_back(quadro(0x96, estadoRamal(ramal, 3, 0, quint8(r % 16), 255)));
            else
                inicio.push_back(quadro(0x96, estadoRamal(ramal, 13, 5, 255, quint16((r + 7) % 744))));
            fim.push_back(quadro(0x96, estadoRamal(ramal, 0, 255, 255, 255)));
        }
        state.ResumeTiming();
        for (const TBuffer& b : inicio)
            RecebeEstadoRamais(b);
        if (ListaChamadas->Count() != 1000) {
            state.SkipWithError("not every call is in progress");
            break;
        }
        for (int r = 0; r < 744; ++r)
            RecebeEstadoRamais(fim[size_t(r)]);
        if (ListaChamadas->Count() != 0) {
            state.SkipWithError("calls left in progress");
            break;
        }
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MilLigacoesSimultaneas)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reading after a connection: 10,000 stored tickets, one frame each.
void BM_Leitura10MilBilhetes(benchmark::State& state)
{
    constexpr int Total = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<Terminal>();
        Vek->LeituraBilhetesConcluida = 0;
        std::vector<TBuffer> quadros;
        const QDateTime base(QDate(2024, 5, 1), QTime(0, 0));
        for (int i = 0; i < Total; ++i) {
            const int restantes = qMin(Total - 1 - i, 255);
            const QByteArray bilhete = TSimuladorPabx::Bilhete(
                i % 3 == 0 ? 252 : 0, quint16(i % 200), quint8(i % 16), QStringLiteral("4133%1").arg(i % 1000, 4, 10, QLatin1Char('0')),
                false, base.addSecs(qint64(i) * 60), 90);
            quadros.push_back(quadro(0xA5, QByteArray(1, char(restantes)) + bilhete));
        }
        state.ResumeTiming();
        for (const TBuffer& b : quadros)
            LeituraBilhetes().RecebeBilhete(b);
        if (LeituraBilhetes().Pendentes() != 0 || !Vek->LeituraBilhetesConcluida)
            state.SkipWithError("reading not finished");
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Total);
}
BENCHMARK(BM_Leitura10MilBilhetes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
