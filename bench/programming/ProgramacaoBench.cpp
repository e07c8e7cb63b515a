// The programming model at the size of the largest PBX: a whole dump decoded,
// and its ".pax" file written and read.
#include "pbx/ArquivoPabx.h"
#include "pbx/DecodificadorDump.h"
#include "pbx/ModeloPabx.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"
#include "MemoriaBench.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

// The largest model with every extension in use.
std::unique_ptr<TProgramacaoSimulada> pabxMaior()
{
    auto pbx = std::make_unique<TProgramacaoSimulada>(0x16, QStringLiteral("V4.08"));
    TRProgramacoes& p = pbx->Pabx.Programacoes;
    p.fwNumRamais = Pabx::Ramais;
    // Each extension gets a description and an external forward number, and every special-number
    // entry below is filled. This makes every block of the dump carry data.
    for (int x = 0; x < Pabx::Ramais; ++x) {
        p.Ramais[x].fsDescricao = QStringLiteral("Apartamento %1").arg(x);
        p.Ramais[x].fsDesvioExterno = QStringLiteral("01199990000");
    }
    for (int i = 0; i < Pabx::Tabela; ++i)
        p.fsNumerosEspeciais[i] = QStringLiteral("0800%1").arg(i);
    return pbx;
}

// Each dump block is wrapped as 0xFA, a length byte, 0x91, the block and two zero bytes. The
// length byte counts the whole frame, so a 10-byte block gives a length of 15 and a 15-byte frame.
QList<QByteArray> quadros(const TProgramacaoSimulada& pbx)
{
    QList<QByteArray> lista;
    for (const QByteArray& bloco : pbx.BlocosDump()) {
        QByteArray q;
        q.append(char(0xFA));
        q.append(char(bloco.size() + 5));
        q.append(char(0x91));
        q.append(bloco);
        q.append(2, '\0');
        lista << q;
    }
    return lista;
}

void DecodificaDumpCompleto(benchmark::State& state)
{
    // The frames are built once outside the timing. The model and its editing copy outlive the
    // loop, so every iteration after the first decodes into data already filled.
    const QList<QByteArray> dump = quadros(*pabxMaior());
    auto pabx = std::make_unique<TRPabx>();
    IniciaProgramacao(*pabx, 0x16);
    auto edicao = std::make_unique<TRProgramacoes>(pabx->Programacoes);
    TDecodificadorDump::Ganchos ganchos;
    // The trace hook throws its text away, so no logging is timed.
    ganchos.rastro = [](const QString&) {};
    qint64 bytes = 0;
    for (const QByteArray& q : dump)
        bytes += q.size();
    for (auto _ : state) {
        TProgressoRecebimento progresso;
        // A fresh decoder and progress record are made each iteration, so no decoding state
        // carries over between runs.
        TDecodificadorDump decodificador(*pabx, *edicao, progresso, ganchos);
        for (const QByteArray& q : dump)
            decodificador.RecebeProgramacoes(q);
        benchmark::DoNotOptimize(progresso.PassoAtualRecebimento);
    }
    state.counters["quadros"] = double(dump.size());
    state.SetItemsProcessed(state.iterations() * dump.size());
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(DecodificaDumpCompleto)->Unit(benchmark::kMillisecond);

// The largest programming and where its file goes.
struct PaxMaior {
    // caminho is built from pasta, so pasta must stay declared before it; members are initialised
    // in declaration order.
    const std::unique_ptr<TProgramacaoSimulada> pbx = pabxMaior();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("maior.pax"));

    // The size is read from disk when asked. QFileInfo gives 0 for a missing file, so it is called
    // only after the file has been written.
    qint64 tamanho() const { return QFileInfo(caminho).size(); }
};

void EscrevePax(benchmark::State& state)
{
    const PaxMaior pax;
    TArquivoPabx arquivo;
    // The same path is overwritten on every iteration.
    for (auto _ : state)
        arquivo.SalvaArquivo(pax.caminho, pax.pbx->Pabx);
    QFile escrito(pax.caminho);
    escrito.open(QIODevice::ReadOnly);
    // This counts newline characters in the last file written, so a final line without '\n' is not
    // counted.
    state.counters["linhas"] = double(escrito.readAll().count('\n'));
    state.SetBytesProcessed(state.iterations() * pax.tamanho());
}
BENCHMARK(EscrevePax)->Unit(benchmark::kMillisecond);

void LePax(benchmark::State& state)
{
    const PaxMaior pax;
    TArquivoPabx escritor;
    // The file is written once before the loop, so only reading is timed. The same target model is
    // read into every iteration.
    escritor.SalvaArquivo(pax.caminho, pax.pbx->Pabx);
    auto lido = std::make_unique<TRPabx>();
    TArquivoPabx leitor;
    for (auto _ : state) {
        const bool ok = leitor.LeArquivo(pax.caminho, *lido);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(state.iterations() * pax.tamanho());
}
BENCHMARK(LePax)->Unit(benchmark::kMillisecond);


// Save and read back together, beside the same work done by a plain Qt
// program (PaxBaseQt): the lines joined, encoded, saved through QSaveFile and
// committed, then read whole, decoded, split into lines and each line into
// key and value.
void EscreveELePax(benchmark::State& state)
{
    const PaxMaior pax;
    TArquivoPabx arquivo;
    auto lido = std::make_unique<TRPabx>();
    for (auto _ : state) {
        arquivo.SalvaArquivo(pax.caminho, pax.pbx->Pabx);
        benchmark::DoNotOptimize(arquivo.LeArquivo(pax.caminho, *lido));
    }
    state.SetBytesProcessed(state.iterations() * pax.tamanho());
}
BENCHMARK(EscreveELePax)->Unit(benchmark::kMillisecond);

void PaxBaseQt(benchmark::State& state)
{
    const PaxMaior pax;
    TArquivoPabx modelo;
    // The model's text is produced and split on CRLF once. Each iteration joins the lines again,
    // so joining and encoding are part of the baseline's timed work.
    const QStringList linhas = QString::fromLatin1(modelo.Texto(pax.pbx->Pabx)).split(QStringLiteral("\r\n"));
    qint64 valores = 0;
    for (auto _ : state) {
        {
            QSaveFile f(pax.caminho);
            f.open(QIODevice::WriteOnly);
            f.write(linhas.join(QStringLiteral("\r\n")).toLatin1());
            f.flush();
            f.commit();
        }
        QFile f(pax.caminho);
        f.open(QIODevice::ReadOnly);
        const QStringList lidas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        for (const QString& l : lidas) {
            // Each line is split at its first '='; lines without one are skipped. The value
            // lengths are summed and passed to DoNotOptimize, so the parsing cannot be optimised
            // away.
            const qsizetype igual = l.indexOf(QLatin1Char('='));
            if (igual >= 0)
                valores += l.mid(igual + 1).size();
        }
    }
    benchmark::DoNotOptimize(valores);
    state.SetBytesProcessed(state.iterations() * pax.tamanho());
}
BENCHMARK(PaxBaseQt)->Unit(benchmark::kMillisecond);

// A large file that is no ".pax" (60 MB of noise) given as the file to open
// at start-up: how long the text reader takes to refuse it and how much
// memory it takes meanwhile.
void LeArquivoGrandeQueNaoEPax(benchmark::State& state)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("grande.pax"));
    {
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        // With a fixed seed the 60 blocks of 1 MiB are the same on every run. Each byte takes the
        // low 8 bits of one draw.
        std::mt19937 aleatorio(60);
        QByteArray bloco(1024 * 1024, '\0');
        for (int i = 0; i < 60; ++i) {
            for (char& c : bloco)
                c = char(aleatorio() & 0xFF);
            f.write(bloco);
        }
    }
    auto lido = std::make_unique<TRPabx>();
    double crescimento = 0;
    for (auto _ : state) {
        // The peak is reset before each read, so VmHWM reflects this read alone. The growth is
        // that peak minus the RSS measured just before, kept as the largest over both iterations.
        ReiniciaPicoMemoria();
        const double antes = MemoriaMB("VmRSS:");
        TArquivoPabx leitor;
        const bool ok = leitor.LeArquivo(caminho, *lido);
        benchmark::DoNotOptimize(ok);
        crescimento = qMax(crescimento, MemoriaMB("VmHWM:") - antes);
    }
    state.counters["pico_MB"] = crescimento;
    state.SetBytesProcessed(state.iterations() * QFileInfo(caminho).size());
}
BENCHMARK(LeArquivoGrandeQueNaoEPax)->Unit(benchmark::kMillisecond)->Iterations(2);
}

