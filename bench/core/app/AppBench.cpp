// Start-up of the program up to its main window on screen, with every area
// registered as the program does: the first start (the database and its tables
// created), an ordinary start on the empty database left by it, and starts on
// call logs of 10,000 and 1,000,000 calls.
// The questions of the start are answered "No" by a scripted answerer.
// Each timed start begins once the background database check of the one
// before has ended: a program starts once, beside its own check, while starts
// repeated in one process would otherwise pile up behind the earlier checks
// (which read the whole file, a million calls included).
#include "BenchMain.h"
#include "calls/Chamada.h"
#include "calls/Chamadas.h"
#include "core/app/Servicos.h"
#include "core/app/programa/Programa.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/IntegridadeBanco.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "platform/Messages.h"


#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace {

// The program started in the folder, up to its main window on screen.
std::unique_ptr<TfrmVEK> iniciaJanela(const QString& pasta)
{
    auto janela = std::make_unique<TfrmVEK>(pasta + QStringLiteral("/Vek.ini"), QStringList{QStringLiteral("vek")});
    janela->Sair = [] {};
    if (janela->Inicia() != TInicializacao::Resultado::Concluida) {
        if (auto* m = dynamic_cast<ScriptedMessages*>(&Mensagens()))
            qWarning() << m->texts();
        throw std::runtime_error("start-up did not finish");
    }
    janela->showMaximized();
    QApplication::processEvents();
    benchmark::DoNotOptimize(janela->isVisible());
    return janela;
}

// The program ends: not part of its start.
void fechaJanela(std::unique_ptr<TfrmVEK> janela)
{
    FechaBanco();
    janela.reset();
}

// The next start on its own, as a program's start is, timed up to its main
// window on screen.
void iniciaJanelaMedida(benchmark::State& state, const QString& pasta)
{
    state.PauseTiming();
    AguardaVerificacoesIntegridade();
    state.ResumeTiming();
    auto janela = iniciaJanela(pasta);
    state.PauseTiming();
    fechaJanela(std::move(janela));
    state.ResumeTiming();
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
        AguardaVerificacoesIntegridade();
        state.ResumeTiming();
        auto janela = iniciaJanela(dir.path());
        state.PauseTiming();
        fechaJanela(std::move(janela));
        AguardaVerificacoesIntegridade();   // before its folder goes
        state.ResumeTiming();
    }
}
BENCHMARK(PrimeiroInicio)->Unit(benchmark::kMillisecond)->Iterations(10);

void InicioComBancoVazio(benchmark::State& state)
{
    ScriptedMessages respostas;
    QTemporaryDir dir;
    configura(dir.path());
    fechaJanela(iniciaJanela(dir.path()));
    for (auto _ : state)
        iniciaJanelaMedida(state, dir.path());
    AguardaVerificacoesIntegridade();
}
BENCHMARK(InicioComBancoVazio)->Unit(benchmark::kMillisecond)->Iterations(20);

// A log of `n` calls, one a minute back from now, written once through the
// call log's own tables in one transaction.
void gravaChamadas(const QString& pasta, int n)
{
    AbreBanco(pasta + QStringLiteral("/DADOS"), ConfigBanco{});
    AtualizaTabelasBanco();
    AtualizaTabelaChamadas();
    Transaction t;
    TXQuery q(QStringLiteral(
        "INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,USUARIO,OPERADORA,DDD,NUMERO,"
        "DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ,SUB_SISTEMA,RAMAL_LOG,RAMALA_LOG) VALUES "
        "(?,?,?,?,?,?,65535,65535,?,?,?,'',255,?,?,?,-1,?,FALSE,2,?,'')"));
    const QDateTime agora = Clock::now();
    for (int i = 0; i < n; ++i) {
        const int tipo = i % 3 == 0 ? TipoRecebida : TipoEfetuada;
        const QDateTime inicio = agora.addSecs(-60 * qint64(i));
        q.bind(0, n - i)
            .bind(1, tipo)
            .bind(2, tipo == TipoEfetuada ? int(CategoriaDDD) : int(CategoriaOutra))
            .bind(3, NomesTiposChamada[tipo])
            .bind(4, i % 16)
            .bind(5, 200 + i % 64)
            .bind(6, tipo == TipoEfetuada ? 15 : 0)
            .bind(7, tipo == TipoEfetuada ? 21 : 0)
            .bind(8, QStringLiteral("015421%1").arg(30000000 + i % 9000000))
            .bind(9, inicio.date())
            .bind(10, inicio.time())
            .bind(11, 30 + i % 600)
            .bind(12, tipo == TipoEfetuada ? 1.25 : 0.0)
            .bind(13, QString::number(200 + i % 64));
        q.exec();
    }
    t.commit();
    FechaBanco();
}

void InicioComUmMilhaoDeChamadas(benchmark::State& state)
{
    ScriptedMessages respostas;
    QTemporaryDir dir;
    configura(dir.path());
    gravaChamadas(dir.path(), int(state.range(0)));
    fechaJanela(iniciaJanela(dir.path()));
    for (auto _ : state)
        iniciaJanelaMedida(state, dir.path());
    AguardaVerificacoesIntegridade();
    state.counters["chamadas"] = double(state.range(0));
}
BENCHMARK(InicioComUmMilhaoDeChamadas)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

// As the program entry does.
const RegistroPreparoBench preparo([] {
    QApplication::setQuitOnLastWindowClosed(false);
    RegistraServicosPrograma();
    return std::function<void()>();
});
