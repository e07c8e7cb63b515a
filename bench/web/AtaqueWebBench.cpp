// The web server under attack, over loopback (its connections on its own
// thread, its screens on this one): the time a normal client waits for its
// answer while
//  - 500 connections sit idle, or 200 send their request a byte at a time;
//  - 6,000 connections from 100 addresses open at once and stay idle, past
//    the server's cap (the goal: every answer within a second, "acima_1s" 0);
//  - one connection pipelines 10,000 requests;
//  - 16 clients post wrong passwords without pause, each time from another
//    address and each at a login name of its own (an unknown name costs the
//    same check), with the longest the event loop was late, "atraso_max_ms",
//    measured by a 1 ms timer: what the desktop's windows would wait;
//  - slow clients that come back when closed, past the caps, while frames
//    arrive on this thread as the PBX's do (their delay: under 100 ms).
// Each iteration is one request of the normal client; its time is the
// iteration's (manual time).
#include "BenchMain.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Senha.h"
#include "tests/web/ConexaoSemEspera.h"
#include "tests/web/InundacaoLenta.h"
#include "web/ServidorWeb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

struct Servidor {
    QTemporaryDir dir;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<UsuariosScope> usuarios;
    std::unique_ptr<TServidorWeb> web;
    QByteArray cookie;
    QByteArray csrf;

    Servidor()
    {
        vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
        QFile index(dir.filePath(QStringLiteral("index.htm")));
        index.open(QIODevice::WriteOnly);
        index.write("<p>ok</p>");
        index.close();
        usuarios = std::make_unique<UsuariosScope>();
        auto u = std::make_unique<TUsuario>();
        u->Codigo = 1;
        u->Login = QStringLiteral("admin");
        u->SenhaCry = CriptografaSenha(QStringLiteral("admin123"));
        u->Categoria = CategoriaAdministrador;
        u->Tipo = 1;
        ListaUsuarios->AdicionaUsuario(std::move(u));
        web = std::make_unique<TServidorWeb>();
        TConfiguracaoWeb conf;
        conf.Porta = 0;
        conf.Pasta = dir.path();
        web->Inicia(conf);
        cookie = web->Sessoes().Cria(*ListaUsuarios->LocalizaCodigo(1));
        csrf = web->Sessoes().Localiza(cookie)->Csrf;
    }
    std::unique_ptr<QTcpSocket> conecta(const QHostAddress& de = QHostAddress::LocalHost) const
    {
        auto s = std::make_unique<QTcpSocket>();
        if (de != QHostAddress::LocalHost)
            s->bind(de);
        s->connectToHost(QHostAddress::LocalHost, web->Porta());
        // The server takes it in meanwhile (the same event loop).
        QElapsedTimer t;
        t.start();
        while (s->state() != QAbstractSocket::ConnectedState && s->state() != QAbstractSocket::UnconnectedState
               && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return s;
    }
    // One request on a new connection: ms to the whole answer, -1 on anything but 200.
    double pede(const QByteArray& requisicao) const
    {
        QElapsedTimer t;
        t.start();
        auto s = conecta();
        s->write(requisicao);
        QByteArray r;
        while (s->state() == QAbstractSocket::ConnectedState && t.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            r += s->readAll();
        }
        r += s->readAll();
        return r.startsWith("HTTP/1.1 200 ") ? t.nsecsElapsed() / 1e6 : -1;
    }
    static QByteArray post(const QByteArray& corpo, const QByteArray& cookie = {})
    {
        return "POST /vek HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
               + (cookie.isEmpty() ? QByteArray() : "Cookie: VEKSESSAO=" + cookie + "\r\n")
               + "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo;
    }
};

void roda(benchmark::State& state, Servidor& s, const QByteArray& requisicao)
{
    int falhas = 0;
    double pior = 0;
    for (auto _ : state) {
        const double ms = s.pede(requisicao);
        if (ms < 0)
            ++falhas;
        pior = qMax(pior, ms);
        state.SetIterationTime(qMax(ms, 0.0) / 1000);
    }
    state.counters["falhas"] = falhas;
    state.counters["pior_ms"] = pior;
}

const QByteArray Index = "GET /index.htm HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";

void BM_ClienteComConexoesOciosas(benchmark::State& state)
{
    Servidor s;
    const bool lentas = state.range(0) == 1;
    std::vector<std::unique_ptr<QTcpSocket>> atacantes;
    for (int i = 0; i < (lentas ? 200 : 500); ++i) {
        atacantes.push_back(s.conecta());
        if (lentas)
            atacantes.back()->write("GET /index.htm HTTP/1.1\r\n");
    }
    QTimer gota;
    // The slow ones send a byte now and then.
    QObject::connect(&gota, &QTimer::timeout, [&] {
        for (auto& a : atacantes)
            if (a->state() == QAbstractSocket::ConnectedState)
                a->write("X");
    });
    if (lentas)
        gota.start(200);
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    roda(state, s, Index);
}
BENCHMARK(BM_ClienteComConexoesOciosas)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ClienteComPipelineLongo(benchmark::State& state)
{
    Servidor s;
    QByteArray muitas;
    for (int i = 0; i < 10000; ++i)
        muitas += "GET /index.htm HTTP/1.1\r\nHost: x\r\n\r\n";
    auto a = s.conecta();
    // Read and thrown away, as a client that keeps pipelining does.
    QObject::connect(a.get(), &QTcpSocket::readyRead, [&] {
        a->readAll();
        if (a->bytesToWrite() == 0)
            a->write(muitas);
    });
    a->write(muitas);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    roda(state, s, Index);
}
BENCHMARK(BM_ClienteComPipelineLongo)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ClienteLogadoComSenhasErradas(benchmark::State& state)
{
    Servidor s;
    // 16 clients, each from its own address, posting again as each answer comes.
    std::vector<std::unique_ptr<QTcpSocket>> inundacao;
    std::function<void(int)> ataca;
    int tentativas = 0;
    QObject vida;   // the pending new attacks end with it
    ataca = [&](int i) {
        auto& c = inundacao[size_t(i)];
        if (c)
            c.release()->deleteLater();
        // Every attempt from a new address at the client's own login name,
        // the failed-login brake emptied before it: every attempt checks a
        // password (past a name's ceiling the brake would answer at once).
        s.web->Freio() = TFreioLogin();
        ++tentativas;
        c = s.conecta(QHostAddress(QStringLiteral("127.%1.%2.%3").arg(1 + i).arg(tentativas / 250 % 250).arg(1 + tentativas % 250)));
        QObject::connect(c.get(), &QTcpSocket::disconnected, c.get(), [&, i] {
            QTimer::singleShot(0, &vida, [&ataca, i] { ataca(i); });
        });
        c->write(Servidor::post("TELA=LOGIN&ACAO=LOGIN&eLogin=admin" + QByteArray::number(i) + "&eSenha=errada"));
    };
    inundacao.resize(16);
    for (int i = 0; i < 16; ++i)
        ataca(i);
    // A precise 1 ms probe: a stall shorter than the probe's period would
    // never show as lateness.
    QElapsedTimer relogio;
    relogio.start();
    qint64 esperadoNs = 1000000;
    double atraso = 0;
    QTimer sonda;
    sonda.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        const qint64 agora = relogio.nsecsElapsed();
        atraso = qMax(atraso, double(agora - esperadoNs) / 1e6);
        esperadoNs = agora + 1000000;
    });
    sonda.start(1);
    const QByteArray pagina = Servidor::post("TELA=TOP&ACAO=SALVAR&CSRF=" + s.csrf, s.cookie);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    atraso = 0;
    roda(state, s, pagina);
    state.counters["atraso_max_ms"] = atraso;
    sonda.stop();
    for (auto& c : inundacao) {
        c->disconnect();
        c->abort();
    }
    inundacao.clear();
}
BENCHMARK(BM_ClienteLogadoComSenhasErradas)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// 6,000 connections from 100 addresses open and stay idle, more than the
// server holds (each address past its own cap too), while the normal client
// asks from another address: "acima_1s" counts its answers later than a second.
void BM_ClienteNoLimiteDeConexoes(benchmark::State& state)
{
    Servidor s;
    const quint16 porta = s.web->Porta();
    std::atomic<bool> fim = false;
    std::atomic<int> abertas = 0;
    std::atomic<bool> terminou = false;
    std::vector<int> fds;
    std::thread inundacao([&] {
        for (int i = 0; i < 6000 && !fim; ++i) {
            const int fd = ConectaSemEsperaDe(1 + i % 100, porta);   // 127.0.1.1 to 127.0.1.100
            if (fd >= 0) {
                ++abertas;
                fds.push_back(fd);
            }
        }
        terminou = true;
    });
    // The client starts asking as the server reaches its cap.
    QElapsedTimer espera;
    espera.start();
    while (s.web->Http().Conexoes() < s.web->Http().MaximoConexoes() && espera.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    int acima = 0;
    int falhas = 0;
    double pior = 0;
    for (auto _ : state) {
        const double ms = s.pede(Index);
        falhas += ms < 0;
        acima += ms > 1000;
        pior = qMax(pior, ms);
        state.SetIterationTime(qMax(ms, 0.0) / 1000);
    }
    fim = true;
    // The server keeps taking connections in while the flood ends.
    while (!terminou)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    inundacao.join();
    for (const int fd : fds)
        ::close(fd);
    state.counters["falhas"] = falhas;
    state.counters["pior_ms"] = pior;
    state.counters["acima_1s"] = acima;
    state.counters["abertas"] = abertas.load();
}
BENCHMARK(BM_ClienteNoLimiteDeConexoes)->UseManualTime()->Iterations(160)->Unit(benchmark::kMillisecond);

// Frames as the PBX's link gets them: a thread writes one every 5 ms, stamped
// with the time it was written, on a socket pair whose other end this thread
// reads through its event loop, as the link reads its port. The delay of a
// frame is the time from its writing to its handling.
class QuadrosCronometrados {
public:
    QuadrosCronometrados()
    {
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, par_);
        leitor_ = std::make_unique<QSocketNotifier>(par_[0], QSocketNotifier::Read);
        QObject::connect(leitor_.get(), &QSocketNotifier::activated, [this] { le(); });
        escritor_ = std::thread([this] {
            while (!fim_) {
                const qint64 agora = relogio();
                (void)::send(par_[1], &agora, sizeof agora, MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~QuadrosCronometrados()
    {
        fim_ = true;
        escritor_.join();
        leitor_.reset();
        ::close(par_[0]);
        ::close(par_[1]);
    }
    void Zera() { atrasos_.clear(); }
    double Maximo() const { return atrasos_.empty() ? 0 : *std::max_element(atrasos_.begin(), atrasos_.end()); }
    double P99()
    {
        if (atrasos_.empty())
            return 0;
        std::sort(atrasos_.begin(), atrasos_.end());
        return atrasos_[std::min(atrasos_.size() - 1, atrasos_.size() * 99 / 100)];
    }
    size_t Quantos() const { return atrasos_.size(); }

private:
    static qint64 relogio()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void le()
    {
        qint64 carimbo;
        while (::recv(par_[0], &carimbo, sizeof carimbo, MSG_DONTWAIT) == sizeof carimbo)
            atrasos_.push_back(double(relogio() - carimbo) / 1e6);
    }
    int par_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> leitor_;
    std::atomic<bool> fim_ = false;
    std::thread escritor_;
    std::vector<double> atrasos_;
};

// Slow clients (one header line a second, back at once when closed) from
// many addresses, more than the server holds, while frames come in and a
// normal client asks for a page, then for a screen (the top frame, on this
// thread), in turns: "quadro_max_ms" and "quadro_p99_ms" are the frames'
// delays (the goal: under 100 ms), "pior_ms" the client's longest wait,
// "trocas_s" the connections closed to make room each second.
// Args: connections, addresses (0: all from 127.0.0.1), the server's cap;
// the baseline is the same without slow clients.
void BM_QuadrosComConexoesLentasAcimaDoLimite(benchmark::State& state)
{
    Servidor s;
    const int cap = int(state.range(2));
    s.web->Http().DefineMaximoConexoes(cap);
    QuadrosCronometrados quadros;
    InundacaoLenta lentas(s.web->Porta(), int(state.range(0)), int(state.range(1)));
    QElapsedTimer espera;
    espera.start();
    const int alvo = state.range(0) == 0 ? 0 : state.range(1) == 0 ? 64 : cap;
    while (s.web->Http().Conexoes() < alvo && espera.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 trocasAntes = s.web->Http().Trocas();
    QElapsedTimer duracao;
    duracao.start();
    quadros.Zera();
    const QByteArray tela = Servidor::post("TELA=TOP&ACAO=SALVAR&CSRF=" + s.csrf, s.cookie);
    int falhas = 0;
    double pior = 0;
    int n = 0;
    for (auto _ : state) {
        // As a browser asks: the request right after the connection, from
        // another thread, while this one goes on serving its events.
        const QByteArray pedido = n++ % 2 ? tela : Index;
        std::atomic<bool> pronto = false;
        double ms = -1;
        std::thread cliente([&] {
            QElapsedTimer t;
            t.start();
            if (PedeBloqueando(s.web->Porta(), pedido).startsWith("HTTP/1.1 200 "))
                ms = t.nsecsElapsed() / 1e6;
            pronto = true;
        });
        while (!pronto)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        cliente.join();
        falhas += ms < 0;
        pior = qMax(pior, ms);
        state.SetIterationTime(qMax(ms, 0.0) / 1000);
    }
    // The frames are watched for 10 s at least, whatever the client took.
    while (duracao.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.counters["falhas"] = falhas;
    state.counters["pior_ms"] = pior;
    state.counters["quadro_max_ms"] = quadros.Maximo();
    state.counters["quadro_p99_ms"] = quadros.P99();
    state.counters["quadros"] = double(quadros.Quantos());
    state.counters["conexoes"] = s.web->Http().Conexoes();
    state.counters["trocas_s"] = double(s.web->Http().Trocas() - trocasAntes) * 1000 / qMax<qint64>(1, duracao.elapsed());
}
BENCHMARK(BM_QuadrosComConexoesLentasAcimaDoLimite)
    ->Args({0, 1, 4096})
    ->Args({5120, 80, 4096})
    ->Args({200, 0, 4096})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// An unknown login's answer takes as long as a known one's.
void BM_LoginRecusado(benchmark::State& state)
{
    Servidor s;
    const QByteArray login = state.range(0) ? "admin" : "ninguem";
    for (auto _ : state) {
        const double ms = s.pede(Servidor::post("TELA=LOGIN&ACAO=LOGIN&eSenha=errada&eLogin=" + login));
        state.SetIterationTime(qMax(ms, 0.0) / 1000);
        // Each attempt's count is given back to the brake: every attempt checks a password.
        s.web->Freio().Acertou(QStringLiteral("127.0.0.1"), QString::fromLatin1(login));
    }
}
BENCHMARK(BM_LoginRecusado)->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
