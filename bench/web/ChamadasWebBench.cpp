// The call-log screen of the web server on a log of 1,000,000 SQLite calls:
// one request as the server answers it (session, form token, rights, the
// count and a page of 25), for the first page, a middle page and the last,
// with the page kept from before and read afresh after a change.
// The whole path over loopback is measured by wrk: bench/web/wrk-chamadas.
#include "BenchMain.h"
#include "calls/Chamadas.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "platform/Clock.h"
#include "web/ServidorWeb.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int TotalChamadas = 1000000;
const QDateTime Agora(QDate(2024, 12, 31), QTime(23, 59, 59));

struct Ambiente {
    QTemporaryDir dir;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<TServidorWeb> servidor;
    QByteArray cookie;
    QByteArray csrf;

    Ambiente()
    {
        Clock::setSource([] { return Agora; });
        vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = dir.path();
        AbreBanco(dir.path(), ConfigBanco{});
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        Transaction tr;
        TXQuery ins(QStringLiteral(
            "INSERT INTO CHAMADAS (CODIGO,TIPO,TRONCO,RAMAL,RAMALA,NUMERO,SENHA,DATA,HORA,DURACAO,TEM_VOZ,RAMAL_LOG,RAMALA_LOG)"
            " VALUES (?,?,?,?,65535,?,255,?,?,?,?,'','')"));
        // One call every 30 s back from now: about 2,880 a day, a month of 86,400.
        for (int i = 1; i <= TotalChamadas; ++i) {
            const QDateTime inicio = Agora.addSecs(-qint64(i) * 30);
            ins.bind(0, i).bind(1, i % 4).bind(2, i % 16).bind(3, 10 + i % 64).bind(4, QString::number(30000000 + i))
                .bind(5, inicio.date()).bind(6, inicio.time()).bind(7, 30 + i % 600).bind(8, false);
            ins.exec();
        }
        tr.commit();
        TXQuery(QStringLiteral("ANALYZE")).exec();
        CriaListaUsuarios();
        auto u = std::make_unique<TUsuario>();
        u->Codigo = 1;
        u->Login = QStringLiteral("admin");
        u->Categoria = CategoriaAdministrador;
        ListaUsuarios->AdicionaUsuario(std::move(u));
        servidor = std::make_unique<TServidorWeb>();
        // Listening on a free port of loopback loads the page templates (the
        // built-in ones: the folder holds no pages).
        TConfiguracaoWeb conf;
        conf.Porta = 0;
        conf.Pasta = dir.path();
        servidor->Inicia(conf);
        cookie = servidor->Sessoes().Cria(*ListaUsuarios->LocalizaCodigo(1));
        csrf = servidor->Sessoes().Localiza(cookie)->Csrf;
    }
    ~Ambiente()
    {
        servidor.reset();
        LiberaListaUsuarios();
        FechaBanco();
        Clock::setSource({});
    }
};

Ambiente& ambiente()
{
    static Ambiente a;
    return a;
}

// Period: 0 today, 2 this month; page: first, middle or last; the log as it
// was (0: the page kept since the first request answers) or changed before
// each request (1: one row written again, so the page is read afresh).
void BM_TelaChamadasWeb(benchmark::State& state)
{
    Ambiente& a = ambiente();
    TRequisicaoHttp r;
    r.Metodo = "POST";
    r.Caminho = "/vek";
    r.Cabecalhos = {{"content-type", "application/x-www-form-urlencoded"}, {"cookie", "VEKSESSAO=" + a.cookie}};
    const int periodo = int(state.range(0));
    const int porDia = 2880;
    const int total = periodo == 0 ? porDia : 31 * porDia;
    const int pagina = state.range(1) == 0 ? 0 : state.range(1) == 1 ? total / 50 : total / 25 - 1;
    r.Corpo = "TELA=CHAMADAS&ACAO=ATUALIZAR&ckbEfetuadas=1&ckbRecebidas=1&ckbInternas=1&ckbConsultas=1"
              "&ckbNaoAtendidas=1&ckbVoiceMail=1&NUM_LINHAS=25&rbtnPeriodo="
              + QByteArray::number(periodo) + "&PAGINA=" + QByteArray::number(pagina) + "&CSRF=" + a.csrf;
    const bool mudado = state.range(2) == 1;
    TXQuery muda(QStringLiteral("UPDATE CHAMADAS SET DURACAO = DURACAO WHERE CODIGO = :c"));
    for (auto _ : state) {
        if (mudado) {
            state.PauseTiming();
            muda.bind(QStringLiteral("c"), 1).exec();
            state.ResumeTiming();
        }
        const TRespostaHttp resp = a.servidor->Atende(r, QHostAddress::LocalHost);
        if (!resp.Corpo.contains("Total: ")) {
            static std::string erro;
            erro = "the page was not listed: " + resp.Corpo.right(300).toStdString();
            state.SkipWithError(erro.c_str());
            break;
        }
        benchmark::DoNotOptimize(resp.Corpo.size());
    }
}
BENCHMARK(BM_TelaChamadasWeb)->ArgsProduct({{0, 2}, {0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
