// The server as an outsider attacks it, over loopback: links out of the page
// folder, floods of connections, pipelined requests, logins.
#include "ConexaoSemEspera.h"
#include "InundacaoLenta.h"
#include "Espera.h"
#include "web/ServidorWeb.h"
#include "web/VerificadorSenhasWeb.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Senha.h"
#include "platform/Clock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <thread>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A page folder with index.htm, and a server on a free loopback port.
class ServidorWebDefesa : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(paginas.isValid() && fora.isValid());
        escreve(paginas.filePath("index.htm"), "<p>ok</p>");
        conf.Porta = 0;
        conf.Pasta = paginas.path();
    }
    void inicia()
    {
        servidor.Inicia(conf);
        ASSERT_TRUE(servidor.Ativo());
    }
    static void escreve(const QString& caminho, const QByteArray& texto)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    std::unique_ptr<QTcpSocket> conecta()
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, servidor.Porta());
        EXPECT_TRUE(s->waitForConnected(5000));
        return s;
    }
    // One request on a connection of its own, up to the close.
    QByteArray pede(const QByteArray& requisicao)
    {
        auto s = conecta();
        s->write(requisicao);
        QByteArray r;
        EsperaQue([&] {
            r += s->readAll();
            return s->state() != QAbstractSocket::ConnectedState;
        }, 10000);
        return r + s->readAll();
    }
    QByteArray get(const QByteArray& caminho)
    {
        return pede("GET " + caminho + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    }

    QTemporaryDir paginas;
    QTemporaryDir fora;
    TConfiguracaoWeb conf;
    TServidorWeb servidor;
};

// A link in the page folder is served only when it leads to a regular file
// inside the folder.
TEST_F(ServidorWebDefesa, LinkParaForaDaPastaNaoEServido)
{
    escreve(fora.filePath("segredo.htm"), "senha do banco");
    QDir().mkpath(fora.filePath("pasta.htm"));
    struct Caso {
        const char* nome;
        QString alvo;
        bool servido;
    } casos[] = {
        {"passwd.htm", fora.filePath("segredo.htm"), false},
        {"pasta.htm", fora.filePath("pasta.htm"), false},
        {"dentro.htm", paginas.filePath("index.htm"), true},
        {"relativo.htm", QStringLiteral("index.htm"), true},
        {"subindo.htm", QStringLiteral("../") + QDir(fora.path()).dirName() + QStringLiteral("/segredo.htm"), false},
    };
    for (const Caso& c : casos)
        ASSERT_TRUE(QFile::link(c.alvo, paginas.filePath(c.nome))) << c.nome;
    QDir().mkpath(paginas.filePath("sub.htm"));
    inicia();
    for (const Caso& c : casos) {
        const QByteArray r = get(QByteArray("/") + c.nome);
        if (c.servido) {
            EXPECT_TRUE(r.startsWith("HTTP/1.1 200 ") && r.endsWith("<p>ok</p>")) << c.nome << r.constData();
        } else {
            EXPECT_TRUE(r.startsWith("HTTP/1.1 404 ")) << c.nome << r.constData();
            EXPECT_FALSE(r.contains("senha")) << c.nome;
        }
    }
    EXPECT_TRUE(get("/sub.htm").startsWith("HTTP/1.1 404 "));
}

} // namespace

namespace {

// Many idle connections, or many that send their request a byte now and then
// (all from the same address as the real client), leave room for a client
// that asks at once.
TEST_F(ServidorWebDefesa, ConexoesOciosasOuLentasNaoBarramUmClienteNormal)
{
    inicia();
    for (const bool lentas : {false, true}) {
        std::vector<std::unique_ptr<QTcpSocket>> atacantes;
        for (int i = 0; i < (lentas ? 200 : 500); ++i) {
            atacantes.push_back(conecta());
            if (lentas)
                atacantes.back()->write("GET /index.htm HTTP/1.1\r\nHost: x\r\nX-A: ");
        }
        // The server has taken them all in before the real client comes.
        ESPERA_QUE(servidor.Http().Conexoes() >= 64, 10000);
        const QByteArray r = get("/index.htm");
        EXPECT_TRUE(r.startsWith("HTTP/1.1 200 ")) << lentas << r.left(40).constData();
        EXPECT_LE(servidor.Http().Conexoes(), servidor.Http().MaximoConexoes());
    }
}

// A normal request that arrives at the per-address cap in one burst with
// idle connections from the same address: the idle ones make room, the
// request (already in the system when the burst is taken in) is answered,
// never reset.
TEST_F(ServidorWebDefesa, PedidoNormalNoLimitePorEnderecoEAtendido)
{
    servidor.Http().DefineMaximoPorCliente(4);
    inicia();
    std::vector<int> ociosas;
    for (int i = 0; i < 4; ++i)
        ociosas.push_back(ConectaSemLaco(servidor.Porta()));
    ESPERA_QUE(servidor.Http().Conexoes() == 4, 10000);
    // The event loop stands still: the request and the idle connections that
    // follow it are all waiting when it turns.
    const int normal = ConectaSemLaco(servidor.Porta());
    ASSERT_GE(normal, 0);
    const QByteArray pedido = "GET /index.htm HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(::send(normal, pedido.constData(), size_t(pedido.size()), 0), pedido.size());
    for (int i = 0; i < 20; ++i)
        ociosas.push_back(ConectaSemLaco(servidor.Porta()));
    QByteArray resposta;
    int erro = 0;
    EsperaQue([&] {
        char buf[4096];
        const ssize_t n = ::recv(normal, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            resposta.append(buf, n);
            return false;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        erro = n < 0 ? errno : 0;
        return true;
    }, 10000);
    EXPECT_EQ(erro, 0) << strerror(erro);
    EXPECT_TRUE(resposta.startsWith("HTTP/1.1 200 ") && resposta.endsWith("<p>ok</p>")) << resposta.constData();
    EXPECT_LE(servidor.Http().Conexoes(), 4);
    ::close(normal);
    for (const int fd : ociosas)
        if (fd >= 0)
            ::close(fd);
}

// Idle connections from a hundred addresses, twice what the server holds and
// all opened at once without waiting for each: at the cap, a client from
// another address is still answered.
TEST_F(ServidorWebDefesa, PedidoNormalNoLimiteTotalComMuitosEnderecos)
{
    servidor.Http().DefineMaximoConexoes(300);
    inicia();
    const quint16 porta = servidor.Porta();
    std::atomic<bool> prontas = false;
    std::vector<int> ociosas;
    std::thread inundacao([&] {
        for (int i = 0; i < 600; ++i)
            if (const int fd = ConectaSemEsperaDe(1 + i % 100, porta); fd >= 0)   // 127.0.1.1 to 127.0.1.100
                ociosas.push_back(fd);
        prontas = true;
    });
    const bool cheio = EsperaQue([&] { return prontas && servidor.Http().Conexoes() == 300; }, 30000);
    if (!cheio)
        EsperaQue([&] { return prontas.load(); }, 30000);
    inundacao.join();
    EXPECT_TRUE(cheio) << servidor.Http().Conexoes();
    const QByteArray r = get("/index.htm");
    EXPECT_TRUE(r.startsWith("HTTP/1.1 200 ") && r.endsWith("<p>ok</p>")) << r.left(40).constData();
    EXPECT_LE(servidor.Http().Conexoes(), 300);
    for (const int fd : ociosas)
        ::close(fd);
}

// At the cap the connection whose wait began first goes: an answer starts a
// kept connection's wait again, so it outlasts one opened after it.
TEST_F(ServidorWebDefesa, NoLimiteFechaAOciosaMaisAntiga)
{
    servidor.Http().DefineMaximoConexoes(3);
    inicia();
    std::vector<std::unique_ptr<QTcpSocket>> c;
    for (int i = 0; i < 3; ++i) {
        c.push_back(conecta());
        ESPERA_QUE(servidor.Http().Conexoes() == i + 1, 5000);
    }
    // The first one asks and is answered: now it waited least.
    c[0]->write("GET /index.htm HTTP/1.1\r\nHost: x\r\n\r\n");
    QByteArray r;
    ESPERA_QUE((r += c[0]->readAll()).endsWith("<p>ok</p>"), 5000);
    const auto aberta = [](const std::unique_ptr<QTcpSocket>& s) {
        s->readAll();
        return s->state() == QAbstractSocket::ConnectedState;
    };
    for (const int fechada : {1, 2}) {
        c.push_back(conecta());
        ESPERA_QUE(!aberta(c[size_t(fechada)]), 5000);
        EXPECT_TRUE(aberta(c[0])) << fechada;
    }
    EXPECT_EQ(servidor.Http().Conexoes(), 3);
}

// The server's thread has read what had reached it: two turns of its event
// loop (a turn serves the calls posted to it, then the sockets ready).
void sincroniza(TServidorWeb& servidor)
{
    for (int i = 0; i < 2; ++i)
        QMetaObject::invokeMethod(&servidor.Http(), [] {}, Qt::BlockingQueuedConnection);
}

// At the per-address cap the connection that has gone longest without a byte
// goes, not the newest because it has sent nothing yet: a client that has
// just connected outlasts slow ones that sent part of a request before it.
TEST_F(ServidorWebDefesa, ClienteRecemConectadoNaoSaiPorUmLento)
{
    servidor.Http().DefineMaximoPorCliente(4);
    inicia();
    const QByteArray parte = "GET /index.htm HTTP/1.1\r\nHost: x\r\n";
    std::vector<std::unique_ptr<QTcpSocket>> lentas;
    for (int i = 0; i < 4; ++i) {
        lentas.push_back(conecta());
        lentas.back()->write(parte);
        ASSERT_TRUE(lentas.back()->waitForBytesWritten(5000));
    }
    sincroniza(servidor);
    ASSERT_EQ(servidor.Http().Conexoes(), 4);
    auto normal = conecta();
    sincroniza(servidor);
    // A slow one comes back before the client sends its request.
    lentas.push_back(conecta());
    lentas.back()->write(parte);
    ASSERT_TRUE(lentas.back()->waitForBytesWritten(5000));
    sincroniza(servidor);
    EXPECT_EQ(servidor.Http().Trocas(), 2);
    normal->write("GET /index.htm HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    QByteArray r;
    EsperaQue([&] {
        r += normal->readAll();
        return normal->state() != QAbstractSocket::ConnectedState;
    }, 10000);
    r += normal->readAll();
    EXPECT_TRUE(r.startsWith("HTTP/1.1 200 ") && r.endsWith("<p>ok</p>")) << r.constData();
    EXPECT_LE(servidor.Http().Conexoes(), 4);
}

// At the cap in all, the address holding most gives way, even when another
// address's connections are staler: one address cannot push the others out.
TEST_F(ServidorWebDefesa, NoLimiteTotalCedeOEnderecoQueMaisTem)
{
    servidor.Http().DefineMaximoConexoes(8);
    inicia();
    std::vector<int> poucas;
    for (int i = 0; i < 2; ++i)
        poucas.push_back(ConectaSemEsperaDe(2, servidor.Porta()));
    sincroniza(servidor);
    std::vector<int> muitas;
    for (int i = 0; i < 6; ++i)
        muitas.push_back(ConectaSemEsperaDe(1, servidor.Porta()));
    ESPERA_QUE(servidor.Http().Conexoes() == 8, 10000);
    const QByteArray r = get("/index.htm");
    EXPECT_TRUE(r.startsWith("HTTP/1.1 200 ")) << r.constData();
    sincroniza(servidor);
    const auto fechadas = [](const std::vector<int>& fds) {
        int n = 0;
        for (const int fd : fds) {
            char c;
            const ssize_t lido = ::recv(fd, &c, 1, MSG_DONTWAIT);
            n += lido == 0 || (lido < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        }
        return n;
    };
    EXPECT_EQ(fechadas(poucas), 0);
    EXPECT_EQ(fechadas(muitas), 1);
    for (const int fd : poucas)
        ::close(fd);
    for (const int fd : muitas)
        ::close(fd);
}

// Slow clients from many addresses, more than the server holds, each coming
// straight back when closed: the closings per window stay within the limit,
// whatever the clients' pace, and a client from another address is answered.
TEST_F(ServidorWebDefesa, RodizioNoLimiteTemTeto)
{
    constexpr int PorJanela = 10;
    constexpr int JanelaMs = 200;
    servidor.Http().DefineMaximoConexoes(20);
    servidor.Http().DefineLimiteTrocas(PorJanela, JanelaMs);
    inicia();
    QElapsedTimer relogio;
    relogio.start();
    InundacaoLenta lentas(servidor.Porta(), 40, 10, 50);
    ESPERA_QUE(lentas.Fechadas() >= 3 * PorJanela, 30000);
    // The count before the time: the server's thread goes on closing, and
    // a closing counted after the time was read would have no window.
    const qint64 trocas = servidor.Http().Trocas();
    const qint64 passou = relogio.elapsed();
    // The first window's closings, then one window's for each that ended.
    EXPECT_LE(trocas, PorJanela * (passou / JanelaMs + 1)) << passou << " ms";
    const QByteArray r = get("/index.htm");
    EXPECT_TRUE(r.startsWith("HTTP/1.1 200 ") && r.endsWith("<p>ok</p>")) << r.left(40).constData();
}

// The connections and the page files are served while the thread the screens
// run on is busy; the screens' requests wait for it, a bounded number of
// them: past that they are answered busy at once, and the ones waiting are
// answered when it is free again.
TEST_F(ServidorWebDefesa, PaginasServidasComOFioDasTelasParado)
{
    // All from one address: its own cap is out of the way here.
    servidor.Http().DefineMaximoPorCliente(1000);
    inicia();
    const quint16 porta = servidor.Porta();
    const QByteArray tela = "POST /vek HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 8\r\n\r\nTELA=TOP";
    constexpr int Alem = 8;
    std::vector<int> fds;
    std::vector<QByteArray> respostas(size_t(TServidorWeb::MaximoNaFila + Alem));
    QByteArray pagina;
    int ocupados = 0;
    // This thread stands still until the other has the answers it can get.
    std::thread([&] {
        pagina = PedeBloqueando(porta, "GET /index.htm HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        for (size_t i = 0; i < respostas.size(); ++i) {
            fds.push_back(ConectaSemLaco(porta));
            (void)::send(fds.back(), tela.constData(), size_t(tela.size()), MSG_NOSIGNAL);
        }
        QElapsedTimer t;
        t.start();
        while (ocupados < Alem && t.elapsed() < 20000) {
            for (size_t i = 0; i < fds.size(); ++i) {
                char buf[4096];
                const ssize_t n = ::recv(fds[i], buf, sizeof buf, MSG_DONTWAIT);
                if (n > 0)
                    respostas[i].append(buf, n);
                // Closed after its answer: counted once, the descriptor kept.
                if (n == 0 && respostas[i].startsWith("HTTP/1.1 503 ") && !respostas[i].endsWith('\0')) {
                    ++ocupados;
                    respostas[i] += '\0';
                }
            }
            std::this_thread::yield();
        }
    }).join();
    EXPECT_TRUE(pagina.startsWith("HTTP/1.1 200 ") && pagina.endsWith("<p>ok</p>")) << pagina.constData();
    EXPECT_EQ(ocupados, Alem);
    for (const QByteArray& r : respostas)
        if (r.startsWith("HTTP/1.1 503 "))
            EXPECT_TRUE(r.contains(TDespachoWeb::MsgOcupado.toUtf8())) << r.constData();
    // Free again: the ones waiting are answered.
    int respondidas = 0;
    EsperaQue([&] {
        for (size_t i = 0; i < fds.size(); ++i) {
            char buf[4096];
            const ssize_t n = fds[i] >= 0 ? ::recv(fds[i], buf, sizeof buf, MSG_DONTWAIT) : -1;
            if (n > 0)
                respostas[i].append(buf, n);
            if (n == 0) {
                respondidas += respostas[i].startsWith("HTTP/1.1 200 ");
                ::close(fds[i]);
                fds[i] = -1;
            }
        }
        return respondidas == TServidorWeb::MaximoNaFila;
    }, 20000);
    EXPECT_EQ(respondidas, TServidorWeb::MaximoNaFila);
    for (const int fd : fds)
        if (fd >= 0)
            ::close(fd);
}

// A connection that pipelines a thousand requests is served a few at a time,
// the event loop turning in between: another client is answered long before
// the thousandth.
TEST(ServidorHttpVez, PipelineLongoNaoAtrasaOsOutros)
{
    int atendidasA = 0;
    int aoAtenderB = -1;
    int seguidasSemVolta = 0;
    int maiorSequencia = 0;
    bool voltou = true;
    QObject contexto;
    TServidorHttp servidor([&](const TRequisicaoHttp& r, const QHostAddress&) {
        if (r.Caminho == "/b") {
            aoAtenderB = atendidasA;
        } else {
            ++atendidasA;
            // Requests served since the event loop last turned.
            if (voltou) {
                voltou = false;
                seguidasSemVolta = 0;
                QTimer::singleShot(0, &contexto, [&] { voltou = true; });
            }
            maiorSequencia = qMax(maiorSequencia, ++seguidasSemVolta);
        }
        return TRespostaHttp{200, "text/plain", {}, "ok"};
    });
    ASSERT_TRUE(servidor.Inicia(QHostAddress::LocalHost, 0));
    QTcpSocket a;
    QTcpSocket b;
    for (QTcpSocket* s : {&a, &b}) {
        s->connectToHost(QHostAddress::LocalHost, servidor.Porta());
        ASSERT_TRUE(s->waitForConnected(5000));
    }
    ESPERA_QUE(servidor.Conexoes() == 2, 5000);
    constexpr int Total = 1000;
    QByteArray muitas;
    for (int i = 0; i < Total; ++i)
        muitas += "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";
    a.write(muitas);
    ASSERT_TRUE(a.waitForBytesWritten(5000));
    b.write("GET /b HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(b.waitForBytesWritten(5000));
    ESPERA_QUE(aoAtenderB >= 0, 10000);
    ESPERA_QUE(atendidasA == Total, 20000);
    EXPECT_LE(maiorSequencia, TServidorHttp::RequisicoesPorVez);
    EXPECT_LT(aoAtenderB, Total / 2);
}

} // namespace

namespace {

// A user "ana" (password "pw") on the server of the fixture.
class LoginWebDefesa : public ServidorWebDefesa {
protected:
    void SetUp() override
    {
        ServidorWebDefesa::SetUp();
        auto u = std::make_unique<TUsuario>();
        u->Codigo = 5;
        u->Login = QStringLiteral("ana");
        u->SenhaCry = CriptografaSenha(QStringLiteral("pw"));
        u->Tipo = 1;
        ListaUsuarios->AdicionaUsuario(std::move(u));
        inicia();
    }
    // A login form posted from a loopback address of the test's choice.
    std::unique_ptr<QTcpSocket> posta(const QByteArray& corpo, const QHostAddress& de = QHostAddress::LocalHost)
    {
        auto s = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(s->bind(de));
        s->connectToHost(QHostAddress::LocalHost, servidor.Porta());
        EXPECT_TRUE(s->waitForConnected(5000));
        s->write("POST /vek HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                 + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
        EXPECT_TRUE(s->waitForBytesWritten(5000));
        return s;
    }
    static bool fechou(QTcpSocket& s, QByteArray& r)
    {
        r += s.readAll();
        return s.state() != QAbstractSocket::ConnectedState;
    }
    // A password check, one at a time, takes seconds under the sanitizers
    // on a busy core: a wait for a few of them.
    static constexpr int EsperaSenhasMs = 60000;
    UsuariosScope usuarios;
};

// The password check runs on a worker: while it runs, the server goes on
// answering other clients.
TEST_F(LoginWebDefesa, SenhaConferidaForaDaThreadDoServidor)
{
    auto login = posta("TELA=LOGIN&ACAO=LOGIN&eLogin=ana&eSenha=errada");
    QByteArray r;
    int servidasNoMeio = 0;
    while (!fechou(*login, r) && servidasNoMeio < 1000) {
        if (get("/index.htm").startsWith("HTTP/1.1 200 "))
            ++servidasNoMeio;
    }
    EXPECT_TRUE(EsperaQue([&] { return fechou(*login, r); }, EsperaSenhasMs));
    EXPECT_TRUE(r.startsWith("HTTP/1.1 200 ") && r.contains("Usuário/Senha incorreta.")) << r.constData();
    EXPECT_GE(servidasNoMeio, 3);
    // The right password still logs in.
    auto certo = posta("TELA=LOGIN&ACAO=LOGIN&eLogin=ana&eSenha=pw");
    r.clear();
    ESPERA_QUE(fechou(*certo, r), EsperaSenhasMs);
    EXPECT_TRUE(r.contains("Set-Cookie: VEKSESSAO=") && r.contains("home.htm")) << r.constData();
}

// A guesser at one address is told to wait longer after each failure, on a
// clock of the test's own; meanwhile the server answers at once, and the user
// logs on from another address.
TEST_F(LoginWebDefesa, AdivinhadorEsperaCadaVezMaisEAUsuariaEntraDeOutroLugar)
{
    qint64 agora = 1'000'000'000;
    Clock::setMonotonicSource([&agora] { return agora; });
    const auto relogio = qScopeGuard([] { Clock::setMonotonicSource({}); });
    const auto resposta = [this](const QByteArray& senha, const QHostAddress& de) {
        auto s = posta("TELA=LOGIN&ACAO=LOGIN&eLogin=ana&eSenha=" + senha, de);
        QByteArray r;
        EXPECT_TRUE(EsperaQue([&] { return fechou(*s, r); }, EsperaSenhasMs));
        return r;
    };
    const QString espere = QStringLiteral("Muitas tentativas sem sucesso. Tente de novo em %1 segundos.");
    QStringList vistas;
    for (int i = 0; i < 9; ++i) {
        const QByteArray r = resposta("chute" + QByteArray::number(i), QHostAddress::LocalHost);
        ASSERT_TRUE(r.startsWith("HTTP/1.1 200 ")) << r.constData();
        if (r.contains("Usuário/Senha incorreta.")) {
            vistas << QStringLiteral("incorreta");
        } else {
            const qint64 segundos = QString::fromUtf8(r).section(QStringLiteral("Tente de novo em "), 1).section(u' ', 0, 0).toLongLong();
            ASSERT_TRUE(r.contains(espere.arg(segundos).toUtf8())) << r.constData();
            vistas << QString::number(segundos);
            // Told to wait, the guesser waits and tries again.
            agora += segundos * 1000;
        }
    }
    EXPECT_EQ(vistas, (QStringList{"incorreta", "incorreta", "incorreta", "1", "incorreta", "2", "incorreta", "4",
                                   "incorreta"}));
    // The guesser's address still waits; the right password from elsewhere logs on.
    EXPECT_TRUE(resposta("pw", QHostAddress::LocalHost).contains("Tente de novo em 8 segundos."));
    const QByteArray entrou = resposta("pw", QHostAddress(QStringLiteral("127.0.0.2")));
    EXPECT_TRUE(entrou.contains("Set-Cookie: VEKSESSAO=") && entrou.contains("home.htm")) << entrou.constData();

    // Guesses at the name spread over addresses: each address that failed
    // then waits for the name, and the user still logs on from a new one.
    for (const char* de : {"127.0.0.3", "127.0.0.4", "127.0.0.5"})
        EXPECT_TRUE(resposta("chute", QHostAddress(QString::fromLatin1(de))).contains("Usuário/Senha incorreta.")) << de;
    EXPECT_TRUE(resposta("chute", QHostAddress(QStringLiteral("127.0.0.3"))).contains(espere.arg(1).toUtf8()));
    EXPECT_TRUE(resposta("pw", QHostAddress(QStringLiteral("127.0.0.6"))).contains("Set-Cookie: VEKSESSAO="));
}

// Guesses sent side by side from one address, before any is answered: only
// the free ones are checked.
TEST_F(LoginWebDefesa, AdivinhacoesEmParaleloNaoPassamDoFreio)
{
    // Time stands still: no wait runs out while they arrive.
    Clock::setMonotonicSource([] { return qint64(1'000'000'000); });
    const auto relogio = qScopeGuard([] { Clock::setMonotonicSource({}); });
    std::vector<std::unique_ptr<QTcpSocket>> chutes;
    for (int i = 0; i < 8; ++i)
        chutes.push_back(posta("TELA=LOGIN&ACAO=LOGIN&eLogin=ana&eSenha=chute" + QByteArray::number(i)));
    std::vector<QByteArray> r(chutes.size());
    const auto todas = [&] {
        bool fechadas = true;
        for (size_t i = 0; i < chutes.size(); ++i)
            fechadas = fechou(*chutes[i], r[i]) && fechadas;
        return fechadas;
    };
    ESPERA_QUE(todas(), EsperaSenhasMs);
    int conferidas = 0;
    int freadas = 0;
    for (const QByteArray& x : r) {
        conferidas += x.contains("Usuário/Senha incorreta.");
        freadas += x.contains("Muitas tentativas sem sucesso.");
    }
    EXPECT_EQ(conferidas, TFreioLogin::FalhasLivres);
    EXPECT_EQ(freadas, int(r.size()) - TFreioLogin::FalhasLivres);
}

// A client that shuts its sending side right after its request (as some
// scripts do) still gets its whole answer: the screen's answer comes from
// another thread, after the end of the client's sending has arrived, and a
// big page outlasts it too. Raw sockets, so that the test owns the
// half-close; each answer is read to its end.
TEST_F(LoginWebDefesa, MeioFechadoRecebeARespostaInteira)
{
    escreve(paginas.filePath("grande.htm"), QByteArray(8 << 20, 'x'));
    const auto pedeMeioFechado = [this](const QByteArray& pedido) {
        const int fd = ConectaSemLaco(servidor.Porta());
        EXPECT_GE(fd, 0);
        if (fd < 0)
            return QByteArray();
        EXPECT_EQ(::send(fd, pedido.constData(), size_t(pedido.size()), MSG_NOSIGNAL), pedido.size());
        EXPECT_EQ(::shutdown(fd, SHUT_WR), 0);
        // Read until the server closes: its answer, whole or not.
        QByteArray r;
        EsperaQue([&] {
            char buf[64 * 1024];
            ssize_t n;
            while ((n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0)
                r.append(buf, qsizetype(n));
            return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }, EsperaSenhasMs);
        ::close(fd);
        return r;
    };
    // The body's length as its header says: the answer came whole.
    const auto inteira = [](const QByteArray& r) {
        const qsizetype fimCabecalho = r.indexOf("\r\n\r\n");
        const qsizetype campo = r.indexOf("Content-Length: ") + 16;
        const QByteArray tamanho = r.mid(campo, r.indexOf('\r', campo) - campo);
        return fimCabecalho > 0 && r.size() - fimCabecalho - 4 == tamanho.toLongLong();
    };
    const QByteArray corpo = "TELA=LOGIN&ACAO=LOGIN&eLogin=ana&eSenha=pw";
    for (int i = 0; i < 12; ++i) {
        // Kept alive or closed after the answer, both ways.
        const QByteArray conexao = i % 2 ? "Connection: close\r\n" : "";
        const QByteArray r = pedeMeioFechado("POST /vek HTTP/1.1\r\nHost: x\r\n" + conexao
                                             + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                                             + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
        EXPECT_TRUE(r.startsWith("HTTP/1.1 200 ") && r.contains("Set-Cookie: VEKSESSAO=") && r.contains("home.htm")
                    && inteira(r))
            << i << ": " << r.left(300).constData();
    }
    const QByteArray grande = pedeMeioFechado("GET /grande.htm HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(grande.startsWith("HTTP/1.1 200 ") && inteira(grande)) << grande.size();
}

// Beyond the checks that may wait, a login is refused as busy, not queued.
TEST_F(LoginWebDefesa, FilaDeSenhasCheiaResponde503)
{
    servidor.Verificador().DefineMaximo(1);
    std::vector<std::unique_ptr<QTcpSocket>> logins;
    for (const char* login : {"ana", "ninguem", "ana"})
        logins.push_back(posta(QByteArray("TELA=LOGIN&ACAO=LOGIN&eSenha=x&eLogin=") + login));
    std::vector<QByteArray> r(logins.size());
    ESPERA_QUE(fechou(*logins[0], r[0]) && fechou(*logins[1], r[1]) && fechou(*logins[2], r[2]), EsperaSenhasMs);
    int ocupado = 0;
    int recusado = 0;
    for (const QByteArray& x : r) {
        ocupado += x.startsWith("HTTP/1.1 503 ") && x.contains("Servidor ocupado") && x.contains("Retry-After: 1");
        recusado += x.startsWith("HTTP/1.1 200 ") && x.contains("Usuário/Senha incorreta.");
    }
    EXPECT_EQ(ocupado + recusado, 3);
    EXPECT_GE(ocupado, 1);
    EXPECT_GE(recusado, 1);
}

// An unknown login is checked against a hash of the same cost as a real one.
TEST(SenhaWeb, LoginDesconhecidoCustaOMesmoQueUmConhecido)
{
    const QString real = CriptografaSenha(QStringLiteral("pw"));
    const QString ficticio = HashFicticioWeb();
    // "$argon2id$v=19$m=...,t=...,p=...$" : the algorithm and its costs.
    EXPECT_EQ(ficticio.section(u'$', 0, 3), real.section(u'$', 0, 3));
    EXPECT_FALSE(SenhaPrecisaRecriptografar(ficticio));
    EXPECT_FALSE(ConfereSenhaWeb(QStringLiteral("pw"), QString()));
    EXPECT_FALSE(ConfereSenhaWeb(QString::fromLatin1(TokenAleatorio()), QString()));
    EXPECT_TRUE(ConfereSenhaWeb(QStringLiteral("pw"), real));
    EXPECT_FALSE(ConfereSenhaWeb(QStringLiteral("pW"), real));
}

} // namespace
