// The window's answer while the station link is flooded: real datagrams from
// 600 loopback addresses (presences, channel records or chat texts, as fast
// as one thread sends them, for a few seconds) reach the link's socket, while
// another thread posts a probe to the window thread every 10 ms. The figures
// to watch are pior_resposta_ms and media_resposta_ms: how late a probe
// was handled (goal: under 100 ms at any rate). The run without a flood
// (tipo:-1) is the baseline: what the machine's own load costs the probes.
#include "EstacaoBench.h"
#include "core/app/Servicos.h"
#include "core/link/Buffer.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "messaging/Canal.h"
#include "messaging/Cliente.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ControleKiv.h"
#include "messaging/LigacaoMensagens.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "messaging/ui/FrmKiv.h"
#include "messaging/ui/RegistroMensagens.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Remetentes = 600;
constexpr int DuracaoMs = 4000;
constexpr int LimiteQuadros = 400000;   // at most this many datagrams per run

// A probe: stamped when posted, read when the window thread handles it.
class Sonda : public QEvent {
public:
    static QEvent::Type tipo()
    {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    explicit Sonda(qint64 ns) : QEvent(tipo()), Postada(ns) {}
    qint64 Postada;
};

class Receptor : public QObject {
public:
    explicit Receptor(const QElapsedTimer& relogio) : relogio_(relogio) {}
    bool event(QEvent* e) override
    {
        if (e->type() != Sonda::tipo())
            return QObject::event(e);
        const double atraso = double(relogio_.nsecsElapsed() - static_cast<Sonda*>(e)->Postada) / 1e6;
        Pior = qMax(Pior, atraso);
        Soma += atraso;
        ++Quantidade;
        return true;
    }
    double Pior = 0;
    double Soma = 0;
    int Quantidade = 0;

private:
    const QElapsedTimer& relogio_;
};

QString enderecoRemetente(int i)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250);
}

QByteArray quadro(int tipo, int i)
{
    TBuffer b(true, 0xA0);
    b.AdicionaByte(quint8(tipo));
    b.AdicionaWord(0);
    if (tipo == TipoMensagemRede::Anuncio) {
        TCliente c;
        c.Apelido = QStringLiteral("E%1").arg(i);
        c.Endereco = enderecoRemetente(i);
        c.Status = 0;
        const QByteArray r = c.MontaRegistro();
        b.AdicionaBloco(r.constData(), quint16(r.size()));
    } else if (tipo == TipoMensagemRede::InfoCanal) {
        TCanal canal(QStringLiteral("canal %1").arg(i % 50), i % 3 == 0 ? TCanal::Particular : TCanal::Publico);
        const QByteArray r = canal.MontaRegistro();
        b.AdicionaBloco(r.constData(), quint16(r.size()));
        b.AdicionaTexto(enderecoRemetente(i) + QStringLiteral(",127.0.0.1"), -1);
    } else {
        b.AdicionaTexto(QString(), 16);
        b.AdicionaTexto(CanalPrincipal, 33);
        b.AdicionaTexto(QStringLiteral("texto %1 de uma estação").arg(i), -1);
    }
    b.Finaliza();
    return b.Quadro();
}

// Sends from every sender's address in turn until the time or the count runs out.
void inunda(int tipo, std::atomic<bool>& parar, int& enviados)
{
    std::vector<int> sockets;
    std::vector<QByteArray> quadros;
    for (int i = 0; i < Remetentes; ++i) {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, enderecoRemetente(i).toLatin1().constData(), &a.sin_addr);
        if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            if (s >= 0)
                ::close(s);
            continue;
        }
        sockets.push_back(s);
        quadros.push_back(quadro(tipo, i));
    }
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_port = htons(quint16(ConfigRede().PortaUDP));
    destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    enviados = 0;
    for (size_t i = 0; !parar && enviados < LimiteQuadros && !sockets.empty(); i = (i + 1) % sockets.size()) {
        const QByteArray& q = quadros[i];
        if (::sendto(sockets[i], q.constData(), size_t(q.size()), 0, reinterpret_cast<sockaddr*>(&destino), sizeof destino) > 0)
            ++enviados;
    }
    for (int s : sockets)
        ::close(s);
}

void BM_JanelaSobInundacao(benchmark::State& state)
{
    const int tipo = int(state.range(0));
    EstacaoBench estacao;

    double pior = 0, soma = 0, taxa = 0;
    int quantidade = 0;
    for (auto _ : state) {
        QElapsedTimer relogio;
        relogio.start();
        Receptor receptor(relogio);
        std::atomic<bool> parar{false};
        int enviados = 0;
        std::thread inundacao([&] {
            if (tipo >= 0)
                inunda(tipo, parar, enviados);
        });
        std::thread sondas([&] {
            while (!parar) {
                QCoreApplication::postEvent(&receptor, new Sonda(relogio.nsecsElapsed()));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        // The window thread waits in its event loop as the program's does.
        QEventLoop laco;
        QTimer::singleShot(DuracaoMs, &laco, &QEventLoop::quit);
        laco.exec();
        parar = true;
        inundacao.join();
        sondas.join();
        const qint64 fim = relogio.elapsed();
        // Whatever is still queued is handled before the figures are read.
        QTimer::singleShot(500, &laco, &QEventLoop::quit);
        laco.exec();
        pior = qMax(pior, receptor.Pior);
        soma += receptor.Soma;
        quantidade += receptor.Quantidade;
        taxa = double(enviados) * 1000.0 / double(fim);
    }
    state.counters["pior_resposta_ms"] = pior;
    state.counters["media_resposta_ms"] = quantidade ? soma / quantidade : 0;
    state.counters["datagramas_por_s"] = taxa;
    state.counters["estacoes"] = ModeloKiv()->Clientes.Count();
}
BENCHMARK(BM_JanelaSobInundacao)
    ->ArgName("tipo")
    ->Arg(-1)
    ->Arg(TipoMensagemRede::Anuncio)
    ->Arg(TipoMensagemRede::InfoCanal)
    ->Arg(TipoMensagemRede::Texto)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
