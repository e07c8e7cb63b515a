// The live terminal under load: extension state frames of a full 744-extension
// PBX through the mirror and the refresh chain; the PBX full of calls (506 at
// once, the most its 744 extensions hold), tracked and ended into an SQLite
// log, twice; the reading of 10,000 stored
// tickets after a connection, by the handler and over a serial line; and the
// poll's own pace against a PBX that holds more tickets than it drains.
#include "EstacaoLoopback.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/link/Buffer.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "calls/Chamadas.h"
#include "calls/ListaChamadas.h"
#include "billing/classify/ClassificaChamada.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/LeituraBilhetes.h"
#include "terminal/live/RegistroChamada.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/live/TerminalAoVivo.h"
#include "tools/pbxsim/CanalPty.h"
#include "tools/pbxsim/SimuladorPabx.h"
#include "core/link/ComandosLink.h"
#include "core/link/FormComunicacao.h"
#include "platform/Messages.h"
#include "../../tests/support/EsperaEventos.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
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

int ContaLinhas()
{
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS"));
    q.open();
    return q.field(0).asInteger();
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
        // The model of 744 extensions and 16 trunks; its numbers are read
        // from the programming's working copy.
        IniciaProgramacao(v.Pabx, 0x16);
        v.Pabx.Programacoes.fbNumTroncos = 16;
        v.Pabx.Programacoes.fwNumRamais = 744;
        ProgramacoesEdicao = v.Pabx.Programacoes;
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
        ProgramacoesEdicao = TRProgramacoes{};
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

// A full PBX as busy as it gets: each trunk in a call with an extension that
// is consulting another, every other extension in an internal call whose
// caller consults a third one (506 calls at once: the 744 extensions cannot
// hold more). Two such waves are tracked and ended: 1,012 calls stored.
struct OndaPabxCheio {
    std::vector<TBuffer> inicio, fim;
    int chamadas = 0;

    OndaPabxCheio()
    {
        const auto estado = [this](quint16 r, quint8 e, quint8 sub, quint8 linha, quint16 a) {
            inicio.push_back(quadro(0x96, estadoRamal(r, e, sub, linha, a)));
        };
        for (quint16 t = 0; t < 16; ++t) {
            const quint16 consultado = quint16(16 + t);
            estado(t, 3, 0, quint8(t), 255);                 // outgoing on trunk t
            estado(t, 13, 5, 255, consultado);               // consults while the trunk holds
            estado(consultado, 9, 0, 255, t);                // which rings
            chamadas += 2;
        }
        for (quint16 a = 32; a + 2 < 744; a = quint16(a + 3)) {
            const quint16 b = quint16(a + 1), c = quint16(a + 2);
            estado(a, 5, 0, 255, b);                         // a calls b
            estado(b, 6, 0, 255, a);                         // b answers
            estado(a, 6, 0, 255, b);
            estado(a, 13, 5, 255, c);                        // a consults c
            estado(c, 9, 0, 255, a);
            chamadas += 2;
        }
        for (quint16 r = 0; r < 744; ++r)
            fim.push_back(quadro(0x96, estadoRamal(r, 0, 255, 255, 255)));
    }
};

void BM_PabxCheioDuasOndas(benchmark::State& state)
{
    const OndaPabxCheio onda;
    int armazenadas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<Terminal>();
        // The outgoing calls have no number: stored all the same.
        Vek->ConfChamadas.SalvarSemNumero = true;
        state.ResumeTiming();
        for (armazenadas = 0; armazenadas < 2 * onda.chamadas;) {
            for (const TBuffer& b : onda.inicio)
                RecebeEstadoRamais(b);
            if (ListaChamadas->Count() != onda.chamadas) {
                state.SkipWithError("not every call is in progress");
                return;
            }
            for (const TBuffer& b : onda.fim)
                RecebeEstadoRamais(b);
            // Calls that ended together are stored when the turn is over.
            if (!EsperaQue([] { return ChamadasPendentes().Quantidade() == 0; }, 60000)) {
                state.SkipWithError("calls not stored");
                return;
            }
            if (ListaChamadas->Count() != 0) {
                state.SkipWithError("calls left in progress");
                return;
            }
            armazenadas += onda.chamadas;
        }
        state.PauseTiming();
        const bool umaVez = ContaLinhas() == armazenadas && ChamadasPendentes().Quantidade() == 0;
        if (!umaVez)
            fprintf(stderr, "stored %d of %d, %d waiting\n", ContaLinhas(), armazenadas, ChamadasPendentes().Quantidade());
        t.reset();
        state.ResumeTiming();
        if (!umaVez) {
            state.SkipWithError("not every call was stored once");
            break;
        }
    }
    state.counters["simultaneas"] = onda.chamadas;
    state.SetItemsProcessed(state.iterations() * armazenadas);
}
BENCHMARK(BM_PabxCheioDuasOndas)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int BilhetesLidos = 10000;

// The i-th of the stored tickets the readings below hand out.
QByteArray BilheteLido(int i)
{
    const QDateTime base(QDate(2024, 5, 1), QTime(0, 0));
    return TSimuladorPabx::Bilhete(i % 3 == 0 ? 252 : 0, quint16(i % 200), quint8(i % 16),
                                   QStringLiteral("4133%1").arg(i % 1000, 4, 10, QLatin1Char('0')), false,
                                   base.addSecs(qint64(i) * 60), 90);
}

// The reading after a connection: 10,000 stored tickets, one frame each,
// each kept in the pending-call journal until its batch is stored.
void BM_Leitura10MilBilhetes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<Terminal>();
        ChamadasPendentes().DefineDiario(ArquivoChamadasPendentes());
        // Billing on: the reading takes every ticket.
        Vek->ConfChamadas.Tarifar = true;
        Vek->LeituraBilhetesConcluida = 0;
        std::vector<TBuffer> quadros;
        for (int i = 0; i < BilhetesLidos; ++i) {
            const int restantes = qMin(BilhetesLidos - 1 - i, 255);
            quadros.push_back(quadro(0xA5, QByteArray(1, char(restantes)) + BilheteLido(i)));
        }
        state.ResumeTiming();
        for (const TBuffer& b : quadros)
            LeituraBilhetes().RecebeBilhete(b);
        if (ChamadasPendentes().Quantidade() != 0 || !Vek->LeituraBilhetesConcluida || ContaLinhas() != BilhetesLidos)
            state.SkipWithError("reading not finished");
        state.PauseTiming();
        ChamadasPendentes().DefineDiario({});
        t.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * BilhetesLidos);
}
BENCHMARK(BM_Leitura10MilBilhetes)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Its baseline: bilhetes_python.py replays the statements the storing runs
// (and the journal's appends) with Python's sqlite3, on a database of the
// same layout, in batches of the same size.
void BM_Leitura10MilBilhetesPython(benchmark::State& state)
{
    TChamada exemplo;
    exemplo.Numero = QStringLiteral("41330000");
    const qsizetype registro = RegistroChamada(exemplo).size() + qsizetype(sizeof(quint32));
    for (auto _ : state) {
        QTemporaryDir dir;
        {
            // Closed first: the tables are written from the log into the file.
            Terminal t;
            FechaBanco();
            QFile::copy(QDir(t.dir.path()).filePath(ArquivoBanco), dir.filePath(ArquivoBanco));
        }
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral(VEK_BILHETES_PYTHON), dir.filePath(ArquivoBanco), dir.filePath(QStringLiteral("diario.dat")),
                      QString::number(BilhetesLidos), QString::number(TChamadasPendentes::LoteBilhetes),
                      QString::number(registro)});
        bool segundos = false;
        double s = 0;
        if (python.waitForFinished(600000) && python.exitCode() == 0)
            s = python.readAllStandardOutput().trimmed().toDouble(&segundos);
        if (!segundos) {
            static std::string erro;
            erro = "python3 failed: " + python.readAllStandardError().toStdString();
            state.SkipWithError(erro.c_str());
            break;
        }
        state.SetIterationTime(s);
    }
    state.SetItemsProcessed(state.iterations() * BilhetesLidos);
}
BENCHMARK(BM_Leitura10MilBilhetesPython)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The program linked over a pseudo-terminal to a simulated PBX that holds
// Guardados stored tickets, with billing on: the reading benchmarks' setting.
struct LeituraPeloFio {
    std::unique_ptr<Terminal> terminal = std::make_unique<Terminal>();
    ScriptedMessages mensagens;
    TSimuladorPabx sim;
    std::unique_ptr<TCanalPty> pty;
    std::unique_ptr<TfrmComunicacao> form;

    LeituraPeloFio(int Guardados, int Baud)
    {
        Vek->ConfChamadas.Tarifar = true;
        Vek->TipoBackup = 0;
        Vek->ParSerial.TimeOut = 2000;
        Vek->ParSerial.BaudRate = 13;
        Vek->ParSerial.SincronizarHora = false;
        sim.Baud = Baud;
        for (int i = 0; i < Guardados; ++i)
            sim.BilhetesGuardados.push_back(BilheteLido(i));
        pty = std::make_unique<TCanalPty>(sim);
        Vek->ParSerial.Port = pty->Caminho();
        EstacaoNoLoopback();
        form = std::make_unique<TfrmComunicacao>();
        LigaTerminalComunicacao(*form);
    }
    // Starts the link; false when it did not come up.
    bool Conecta()
    {
        form->IniciaComunicacao();
        return SolicitaConexao() && EsperaQue([&] { return form->EstadoLink() == 2; }, 10000);
    }
};

// BM_Leitura10MilBilhetes's reading from the simulated PBX over a pseudo-terminal at 115,200
// baud, each tick of the poll as soon as the ticket before it is in (the
// poll's 2 s left out), the simulator answering when the poll and the ticket
// would have crossed such a line: "fracao_do_fio" is the tickets per second
// reached over what the line allows (poll and ticket back to back, ten bits a
// byte). "us_volta_vek", "us_atraso_simulador" and "fracao_do_fio_vek" split
// the rest as the link benchmark does (Vek's turnaround with the ticket
// stored, the simulator's lateness, the fraction with a PBX answering on
// time).
void BM_Leitura10MilBilhetesNoFio(benchmark::State& state)
{
    constexpr int Baud = 115200;
    for (auto _ : state) {
        LeituraPeloFio leitura(BilhetesLidos, Baud);
        TSimuladorPabx& sim = leitura.sim;
        TfrmComunicacao& form = *leitura.form;
        const quint64 recebidosAntes = LeituraBilhetes().Recebidos();
        if (!leitura.Conecta()) {
            state.SkipWithError("no connection");
            break;
        }
        // From the first ticket handed out (the poll that follows the connection).
        if (!EsperaQue([&] { return sim.BilhetesGuardados.size() < size_t(BilhetesLidos); }, 20000)) {
            state.SkipWithError("no ticket poll after the connection");
            break;
        }
        QElapsedTimer relogio;
        relogio.start();
        sim.ZeraTempos();
        quint64 tique = 0;
        const bool ok = EsperaQue(
            [&] {
                // The next tick once the ticket before has come.
                if (LeituraBilhetes().Recebidos() != tique && !sim.BilhetesGuardados.empty()) {
                    tique = LeituraBilhetes().Recebidos();
                    LeituraBilhetes().Sonda();
                }
                // Every ticket handed out has come, and is stored.
                return sim.BilhetesGuardados.empty()
                    && LeituraBilhetes().Recebidos() - recebidosAntes == sim.BilhetesEntregues
                    && Vek->LeituraBilhetesConcluida && ChamadasPendentes().Quantidade() == 0;
            },
            600000);
        const double segundos = double(relogio.nsecsElapsed()) / 1e9;
        state.SetIterationTime(segundos);
        form.FinalizaComunicacao();
        if (!ok || ContaLinhas() != BilhetesLidos) {
            fprintf(stderr, "stored %d of %d\n", ContaLinhas(), BilhetesLidos);
            state.SkipWithError("not every ticket was stored");
            break;
        }
        const int bytes = int(TSimuladorPabx::MontaQuadro(0xAD, QByteArray(1, '\0')).size()
                              + TSimuladorPabx::MontaQuadro(0xA5, QByteArray(34, '\0')).size());
        const double fio = double(Baud) / (10.0 * bytes);
        state.counters["bilhetes_por_s"] = double(BilhetesLidos - 1) / segundos;
        state.counters["fio_bilhetes_por_s"] = fio;
        state.counters["fracao_do_fio"] = (double(BilhetesLidos - 1) / segundos) / fio;
        const TSimuladorPabx::TTempos& tempos = sim.Tempos;
        if (tempos.Voltas > 0)
            state.counters["us_volta_vek"] = double(tempos.VoltaNs) / double(tempos.Voltas) / 1e3;
        if (tempos.Respostas > 0) {
            const double semAtraso = segundos - double(tempos.AtrasoNs) / 1e9;
            state.counters["us_atraso_simulador"] = double(tempos.AtrasoNs) / double(tempos.Respostas) / 1e3;
            state.counters["fracao_do_fio_vek"] = (double(BilhetesLidos - 1) / semAtraso) / fio;
        }
    }
}
BENCHMARK(BM_Leitura10MilBilhetesNoFio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The poll at its own pace (one ticket a tick, every 2 s while the PBX
// reports more) over the same line, the PBX holding more tickets than it
// drains in the run: "bilhetes_por_hora" is what the reading takes from a
// PBX whose store never empties, to be set against what a busy PBX stores.
void BM_RitmoDaSondagem(benchmark::State& state)
{
    constexpr int Guardados = 300;
    constexpr int Segundos = 30;
    for (auto _ : state) {
        LeituraPeloFio leitura(Guardados, 115200);
        TSimuladorPabx& sim = leitura.sim;
        TfrmComunicacao& form = *leitura.form;
        if (!leitura.Conecta()) {
            state.SkipWithError("no connection");
            break;
        }
        // From the connection's own ticket on: what the poll alone brings.
        if (!EsperaQue([&] { return LeituraBilhetes().Recebidos() > 0 && sim.BilhetesEntregues > 0; }, 20000)) {
            state.SkipWithError("no ticket poll after the connection");
            break;
        }
        const quint64 inicio = sim.BilhetesEntregues;
        QElapsedTimer relogio;
        relogio.start();
        EsperaQue([] { return false; }, Segundos * 1000);
        const double segundos = double(relogio.nsecsElapsed()) / 1e9;
        const quint64 lidos = sim.BilhetesEntregues - inicio;
        state.SetIterationTime(segundos);
        form.FinalizaComunicacao();
        if (sim.BilhetesGuardados.empty()) {
            state.SkipWithError("the PBX ran out of tickets");
            break;
        }
        state.counters["bilhetes_lidos"] = double(lidos);
        state.counters["bilhetes_por_hora"] = double(lidos) * 3600.0 / segundos;
    }
}
BENCHMARK(BM_RitmoDaSondagem)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
