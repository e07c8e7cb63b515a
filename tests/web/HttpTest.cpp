#include "ConexaoSemEspera.h"
#include "Espera.h"
#include "web/RequisicaoHttp.h"
#include "web/ServidorHttp.h"
#include "web/ServidorWeb.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Senha.h"
#include "platform/VekError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Estado = TLeitorHttp::Estado;

TEST(LeitorHttp, CorpoEmPedacosSoFicaProntoQuandoCompleto)
{
    const QByteArray req = "POST /vek HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                           "Content-Length: 21\r\nCookie: a=1; VEKSESSAO=abc\r\n\r\nTELA=LOGIN&ACAO=LOGIN";
    // Every split point, byte by byte included.
    for (int corte = 1; corte < req.size(); ++corte) {
        TLeitorHttp l;
        ASSERT_EQ(l.Alimenta(req.left(corte)), Estado::Incompleto) << corte;
        ASSERT_EQ(l.Alimenta(req.mid(corte)), Estado::Pronto) << corte;
        const TRequisicaoHttp r = l.Toma();
        EXPECT_EQ(r.Corpo, "TELA=LOGIN&ACAO=LOGIN");
        EXPECT_EQ(r.Cookie("VEKSESSAO"), "abc");
    }
}

TEST(LeitorHttp, VariasRequisicoesSeguidasSaoLidasUmaAUma)
{
    TLeitorHttp l;
    ASSERT_EQ(l.Alimenta("GET /a.htm?x=1 HTTP/1.1\r\nHost: h\r\n\r\nPOST /vek HTTP/1.0\r\nContent-Length: 3\r\n\r\nabcGET"),
              Estado::Pronto);
    TRequisicaoHttp a = l.Toma();
    EXPECT_EQ(a.Metodo, "GET");
    EXPECT_EQ(a.Caminho, "/a.htm");
    EXPECT_EQ(a.Consulta, "x=1");
    EXPECT_TRUE(a.MantemConexao());
    ASSERT_EQ(l.Alimenta({}), Estado::Pronto);
    TRequisicaoHttp b = l.Toma();
    EXPECT_EQ(b.Corpo, "abc");
    EXPECT_FALSE(b.MantemConexao());
    EXPECT_EQ(l.Alimenta({}), Estado::Incompleto);
    EXPECT_TRUE(l.TemDadosPendentes());
}

TEST(LeitorHttp, RequisicoesMalFormadasTemSeuStatus)
{
    struct Caso {
        QByteArray texto;
        int status;
    } casos[] = {
        {"POST /vek HTTP/1.1\r\nHost: h\r\nContent-Length: 2000000\r\n\r\n", 413},
        {"POST /vek HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
        {"POST /vek HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", 400},
        {"POST /vek HTTP/1.1\r\nHost: h\r\nContent-Length: -1\r\n\r\n", 400},
        {"POST /vek HTTP/1.1\r\nHost: h\r\n folded\r\n\r\n", 400},
        {"GET /x HTTP/2.0\r\nHost: h\r\n\r\n", 505},
        {"GET x HTTP/1.1\r\nHost: h\r\n\r\n", 400},
        {"GET /x HTTP/1.1\r\n\r\n", 400},
        {"GET /x HTTP/1.1\r\nHost: h\r\nX: " + QByteArray(20000, 'a') + "\r\n\r\n", 431},
        {"GET /x HTTP/1.1\r\nX: " + QByteArray(20000, 'a'), 431},
        {"GET /" + QByteArray(9000, 'a') + " HTTP/1.1\r\nHost: h\r\n\r\n", 414},
        {"GET /" + QByteArray(9000, 'a'), 414},
        {"\r\nGET /?" + QByteArray(9000, 'a'), 414},
    };
    for (const Caso& c : casos) {
        TLeitorHttp l;
        EXPECT_EQ(l.Alimenta(c.texto), Estado::Erro) << c.texto.left(60).constData();
        EXPECT_EQ(l.StatusErro(), c.status) << c.texto.left(60).constData();
    }
}

// A server on a free loopback port whose handler echoes the body.
class ServidorHttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        servidor = std::make_unique<TServidorHttp>([this](const TRequisicaoHttp& r, const QHostAddress&) {
            ++atendidas;
            return TRespostaHttp{200, "text/plain", {}, r.Metodo + ":" + r.Corpo};
        });
        servidor->DefineLimiteCorpo(1000);
        servidor->DefinePrazo(700);
        ASSERT_TRUE(servidor->Inicia(QHostAddress::LocalHost, 0)) << servidor->ErroInicio().toStdString();
    }
    std::unique_ptr<QTcpSocket> conecta()
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, servidor->Porta());
        EXPECT_TRUE(s->waitForConnected(5000));
        return s;
    }
    // Reads until the text holds `fim` or the connection closes.
    static QByteArray leAte(QTcpSocket& s, const QByteArray& fim)
    {
        QByteArray r;
        EsperaQue([&] {
            r += s.readAll();
            return r.contains(fim) || s.state() != QAbstractSocket::ConnectedState;
        }, 10000);
        return r + s.readAll();
    }
    int atendidas = 0;
    std::unique_ptr<TServidorHttp> servidor;
};

TEST_F(ServidorHttpTest, CorpoEmSegmentosSeparadosEConexaoMantida)
{
    auto s = conecta();
    s->write("POST /vek HTTP/1.1\r\nHost: h\r\nContent-Length: 10\r\n\r\nabcde");
    s->flush();
    // The first half alone is no request.
    EsperaQue([&] { return false; }, 100);
    EXPECT_EQ(atendidas, 0);
    s->write("fghij");
    const QByteArray r = leAte(*s, "POST:abcdefghij");
    EXPECT_TRUE(r.startsWith("HTTP/1.1 200 OK\r\n")) << r.constData();
    EXPECT_TRUE(r.contains("Content-Length: 15\r\n"));
    EXPECT_TRUE(r.contains("Connection: keep-alive\r\n"));
    // The same connection serves a second request, which asks to close.
    s->write("GET /b HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    const QByteArray r2 = leAte(*s, "GET:");
    EXPECT_TRUE(r2.contains("Connection: close\r\n"));
    ESPERA_QUE(s->state() == QAbstractSocket::UnconnectedState, 5000);
    EXPECT_EQ(atendidas, 2);
}

TEST_F(ServidorHttpTest, CorpoGrandeDemaisERecusadoSemSerLido)
{
    auto s = conecta();
    s->write("POST /vek HTTP/1.1\r\nHost: h\r\nContent-Length: 5000\r\n\r\n" + QByteArray(100, 'x'));
    const QByteArray r = leAte(*s, "\r\n\r\n");
    EXPECT_TRUE(r.startsWith("HTTP/1.1 413 ")) << r.constData();
    ESPERA_QUE(s->state() == QAbstractSocket::UnconnectedState, 5000);
    EXPECT_EQ(atendidas, 0);
}

TEST_F(ServidorHttpTest, ClienteLentoRecebe408EAConexaoFecha)
{
    auto s = conecta();
    QElapsedTimer t;
    t.start();
    // A byte at a time, slower than the request may take altogether.
    s->write("POST /vek HTTP/1.1\r\nHost: h\r\nContent-Length: 50\r\n\r\nab");
    const QByteArray r = leAte(*s, "408");
    EXPECT_TRUE(r.startsWith("HTTP/1.1 408 ")) << r.constData();
    EXPECT_GE(t.elapsed(), 600);
    ESPERA_QUE(s->state() == QAbstractSocket::UnconnectedState, 5000);
    EXPECT_EQ(atendidas, 0);
    // An idle connection is closed without a reply.
    auto ociosa = conecta();
    ESPERA_QUE(ociosa->state() == QAbstractSocket::UnconnectedState, 5000);
    EXPECT_TRUE(ociosa->readAll().isEmpty());
}

// A client that goes on sending what is too big (a URL, a header section, a
// body) gets its status and then the close, never a reset: what it sends
// after the answer is read and dropped until it stops. It sends until the
// answer is there, so that what the server drops is what the system's
// buffers held then, however slowly the machine drains them.
TEST_F(ServidorHttpTest, ExcessoRecebeSeuStatusSemReset)
{
    servidor->DefinePrazo(15000);
    const QByteArray linhaCabecalho = "X-A: " + QByteArray(93, 'a') + "\r\n";
    const struct {
        const char* nome;
        QByteArray inicio;
        QByteArray enchimento;
        int status;
    } casos[] = {
        {"URL", "GET /", QByteArray(64 * 1024, 'a'), 414},
        {"cabeçalhos", "GET / HTTP/1.1\r\nHost: h\r\n", linhaCabecalho.repeated(640), 431},
        {"corpo", "POST /vek HTTP/1.1\r\nHost: h\r\nContent-Length: 100000000\r\n\r\n", QByteArray(64 * 1024, 'x'), 413},
    };
    const quint16 porta = servidor->Porta();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::atomic<bool> pronto = false;
        int erroEnvio = 0;
        int erroLeitura = 0;
        QByteArray resposta;
        std::thread cliente([&] {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(porta);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
                erroEnvio = errno;
            } else {
                if (::send(fd, c.inicio.constData(), size_t(c.inicio.size()), MSG_NOSIGNAL) < 0)
                    erroEnvio = errno;
                // Up to far more than the system's buffers hold: still sending when answered.
                pollfd p{fd, POLLIN | POLLOUT, 0};
                for (qsizetype total = 0; total < 32 * 1024 * 1024 && erroEnvio == 0;) {
                    if (::poll(&p, 1, 60000) <= 0 || (p.revents & POLLIN))
                        break;
                    const ssize_t n = ::send(fd, c.enchimento.constData(), size_t(c.enchimento.size()),
                                             MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (n >= 0)
                        total += n;
                    else if (errno != EAGAIN && errno != EWOULDBLOCK)
                        erroEnvio = errno;
                }
                // Once more after the answer, then the end of the sending.
                if (erroEnvio == 0 && ::send(fd, c.enchimento.constData(), size_t(c.enchimento.size()), MSG_NOSIGNAL) < 0)
                    erroEnvio = errno;
                ::shutdown(fd, SHUT_WR);
                char buf[4096];
                for (;;) {
                    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                    if (n <= 0) {
                        erroLeitura = n < 0 ? errno : 0;
                        break;
                    }
                    resposta.append(buf, n);
                }
            }
            ::close(fd);
            pronto = true;
        });
        const bool terminou = EsperaQue([&] { return pronto.load(); }, 60000);
        if (!terminou)
            servidor->Para();
        cliente.join();
        EXPECT_TRUE(terminou);
        EXPECT_EQ(erroEnvio, 0) << strerror(erroEnvio);
        EXPECT_EQ(erroLeitura, 0) << strerror(erroLeitura);
        EXPECT_TRUE(resposta.startsWith("HTTP/1.1 " + QByteArray::number(c.status) + ' ')) << resposta.left(80).constData();
        EXPECT_TRUE(resposta.contains("Connection: close\r\n")) << resposta.left(200).constData();
    }
    EXPECT_EQ(atendidas, 0);
    EXPECT_EQ(servidor->Conexoes(), 0);
}

// Bytes the client's side holds unread.
int bytesProntos(int fd)
{
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

// Requests that reach the server in the same turn of its event loop, on two
// connections or one after the other on the same one: each answer is on its
// way to its client before the next request is handled, never held until the
// turn's last one is done.
TEST(ServidorHttpRajada, CadaRespostaSaiAntesDaProximaRequisicao)
{
    const QByteArray req = "GET /a HTTP/1.1\r\nHost: h\r\n\r\n";
    const struct {
        const char* nome;
        int conexoes;
    } casos[] = {{"duas conexões", 2}, {"duas seguidas na mesma conexão", 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<int> fds;
        int atendidas = 0;
        int prontosNaSegunda = -1;
        TServidorHttp servidor([&](const TRequisicaoHttp&, const QHostAddress&) {
            if (++atendidas == 2) {
                prontosNaSegunda = 0;
                for (const int fd : fds)
                    prontosNaSegunda += bytesProntos(fd);
            }
            return TRespostaHttp{200, "text/plain", {}, "ok"};
        });
        ASSERT_TRUE(servidor.Inicia(QHostAddress::LocalHost, 0)) << servidor.ErroInicio().toStdString();
        for (int i = 0; i < c.conexoes; ++i) {
            fds.push_back(ConectaSemLaco(servidor.Porta()));
            ASSERT_GE(fds.back(), 0);
        }
        ESPERA_QUE(servidor.Conexoes() == c.conexoes, 5000);
        // Both requests are in the system before the event loop runs again.
        for (int i = 0; i < 2; ++i) {
            const int fd = fds[size_t(i) % fds.size()];
            ASSERT_EQ(::send(fd, req.constData(), size_t(req.size()), MSG_NOSIGNAL), req.size());
        }
        ESPERA_QUE(atendidas == 2, 5000);
        EXPECT_GT(prontosNaSegunda, 0) << "the first answer was still held by the server";
        ESPERA_QUE([&] {
            int total = 0;
            for (const int fd : fds)
                total += bytesProntos(fd);
            return total;
        }() >= 2 * int(MontaRespostaHttp(TRespostaHttp{200, "text/plain", {}, "ok"}, true).size()), 5000);
        for (const int fd : fds)
            ::close(fd);
    }
}

TEST_F(ServidorHttpTest, LixoRecebe400)
{
    auto s = conecta();
    s->write("isto nao e http\r\n\r\n");
    const QByteArray r = leAte(*s, "\r\n\r\n");
    EXPECT_TRUE(r.startsWith("HTTP/1.1 400 "));
    // Plain HTTP never asks for HTTPS.
    EXPECT_FALSE(r.contains("Strict-Transport-Security"));
}

} // namespace

namespace {

// A self-signed certificate and its key in the folder; false when openssl fails.
bool criaCertificado(const QTemporaryDir& dir, TConfiguracaoWeb& conf)
{
    conf.Certificado = dir.filePath("cert.pem");
    conf.ChaveCertificado = dir.filePath("chave.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-days", "1",
                              "-keyout", conf.ChaveCertificado, "-out", conf.Certificado});
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}

// A port that cannot be opened is said; below 1024 the message says that
// such a port needs rights a normal user lacks, and where the port is set.
TEST(ServidorWebPorta, PortaQueNaoAbreDizOMotivoEAbaixoDe1024OsDireitos)
{
    QTemporaryDir dir;
    for (const bool baixa : {true, false}) {
        SCOPED_TRACE(baixa);
        // The port taken first (a normal user cannot even do that below 1024:
        // the server fails all the same).
        QTcpServer ocupante;
        quint16 porta = 1023;
        if (!baixa) {
            ASSERT_TRUE(ocupante.listen(QHostAddress::LocalHost, 0));
            porta = ocupante.serverPort();
        } else {
            // Held here when the system lets this user have one (root): a
            // port another process holds may be let go before the server
            // tries it.
            while (!ocupante.listen(QHostAddress::LocalHost, porta) && porta > 512)
                --porta;
        }
        TConfiguracaoWeb conf;
        conf.Endereco = QHostAddress::LocalHost;
        conf.Porta = porta;
        conf.Pasta = dir.path();
        TServidorWeb servidor;
        QString falha;
        try {
            servidor.Inicia(conf);
        } catch (const VekError& e) {
            falha = e.message();
        }
        EXPECT_FALSE(servidor.Ativo());
        EXPECT_TRUE(falha.startsWith(QStringLiteral("Servidor web: não foi possível escutar em 127.0.0.1:%1").arg(porta)))
            << falha.toStdString();
        EXPECT_FALSE(falha.contains(QStringLiteral(".."))) << falha.toStdString();
        EXPECT_EQ(falha.contains(QStringLiteral("Uma porta abaixo de 1024 exige permissões que um usuário comum não tem")),
                  baixa)
            << falha.toStdString();
        EXPECT_EQ(falha.contains(QStringLiteral("WebServer\\Porta no Vek.ini")), baixa) << falha.toStdString();
    }
}

// Under TLS plain HTTP gets nothing, and the session cookie is Secure.
TEST(ServidorWebTls, SoTlsECookieSeguro)
{
    QTemporaryDir dir;
    TConfiguracaoWeb conf;
    if (!criaCertificado(dir, conf))
        GTEST_SKIP() << "openssl could not make a certificate";
    UsuariosScope usuarios;
    auto u = std::make_unique<TUsuario>();
    u->Codigo = 3;
    u->Login = "ana";
    u->SenhaCry = CriptografaSenha("pw");
    ListaUsuarios->AdicionaUsuario(std::move(u));
    TServidorWeb servidor;
    conf.Porta = 0;
    conf.Pasta = dir.path();
    servidor.Inicia(conf);
    ASSERT_TRUE(servidor.Ativo());

    QTcpSocket claro;
    claro.connectToHost(QHostAddress::LocalHost, servidor.Porta());
    ASSERT_TRUE(claro.waitForConnected(5000));
    claro.write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    ESPERA_QUE(claro.state() == QAbstractSocket::UnconnectedState, 15000);
    EXPECT_FALSE(claro.readAll().startsWith("HTTP/1.1"));

    QSslSocket s;
    s.setPeerVerifyMode(QSslSocket::VerifyNone);
    s.connectToHostEncrypted("127.0.0.1", servidor.Porta());
    ESPERA_QUE(s.isEncrypted(), 15000);
    const QByteArray corpo = "TELA=LOGIN&ACAO=LOGIN&eLogin=ana&eSenha=pw";
    s.write("POST /vek HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
            + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
    QByteArray r;
    EsperaQue([&] {
        r += s.readAll();
        return r.contains("home.htm");
    }, 15000);
    EXPECT_TRUE(r.contains("; HttpOnly; SameSite=Strict; Secure\r\n")) << r.constData();
    // The browser keeps to HTTPS from then on.
    EXPECT_TRUE(r.contains("\r\nStrict-Transport-Security: max-age=31536000\r\n")) << r.constData();
}

// Clients that connect and never start the handshake are dropped at the
// deadline, and more of them than the server keeps waiting do not stop a real
// client from being served.
TEST(ServidorWebTls, HandshakeQueNuncaTerminaNaoPrendeOServidor)
{
    QTemporaryDir dir;
    TConfiguracaoWeb conf;
    if (!criaCertificado(dir, conf))
        GTEST_SKIP() << "openssl could not make a certificate";
    QFile index(dir.filePath("index.htm"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("<p>ok</p>");
    index.close();
    TServidorWeb servidor;
    // The real client's handshake and request must fit in the deadline too,
    // on a busy machine as well.
    servidor.Http().DefinePrazo(2000);
    servidor.Http().DefineMaximoConexoes(16);
    conf.Porta = 0;
    conf.Pasta = dir.path();
    servidor.Inicia(conf);
    ASSERT_TRUE(servidor.Ativo());

    std::vector<std::unique_ptr<QTcpSocket>> mudos;
    for (int i = 0; i < 40; ++i) {
        mudos.push_back(std::make_unique<QTcpSocket>());
        mudos.back()->connectToHost(QHostAddress::LocalHost, servidor.Porta());
        ASSERT_TRUE(mudos.back()->waitForConnected(5000));
    }
    QSslSocket s;
    s.setPeerVerifyMode(QSslSocket::VerifyNone);
    s.connectToHostEncrypted("127.0.0.1", servidor.Porta());
    ESPERA_QUE(s.isEncrypted(), 15000);
    s.write("GET /index.htm HTTP/1.1\r\nHost: x\r\n\r\n");
    QByteArray r;
    EsperaQue([&] {
        r += s.readAll();
        return r.contains("<p>ok</p>");
    }, 15000);
    EXPECT_TRUE(r.startsWith("HTTP/1.1 200 OK")) << r.constData();
    for (const auto& m : mudos)
        ESPERA_QUE(m->state() == QAbstractSocket::UnconnectedState, 15000);
}

} // namespace
