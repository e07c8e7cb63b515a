#include "web/ServidorHttp.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>

QByteArray TextoStatusHttp(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}

QByteArray MontaRespostaHttp(const TRespostaHttp& r, bool mantem)
{
    QByteArray s = "HTTP/1.1 " + QByteArray::number(r.Status) + ' ' + TextoStatusHttp(r.Status) + "\r\n";
    if (!r.TipoConteudo.isEmpty())
        s += "Content-Type: " + r.TipoConteudo + "\r\n";
    s += "Content-Length: " + QByteArray::number(r.Corpo.size()) + "\r\n";
    s += mantem ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto& [nome, valor] : r.Cabecalhos)
        s += nome + ": " + valor + "\r\n";
    s += "\r\n";
    s += r.Corpo;
    return s;
}

namespace {

// Unsent answers a connection may pile up before it reads no more requests.
constexpr qint64 LimiteEscrita = 256 * 1024;
// Bytes of a connection read ahead of the request being answered.
constexpr qint64 LimiteLeitura = 64 * 1024;
// After its last answer a connection reads and drops what the client still
// sends until the client closes, or this long passes without a byte.
constexpr int SilencioAoFechar = 2000;

} // namespace

// One client connection: its reader, the time its request may take and the
// answer it waits for.
class TConexaoHttp : public QObject {
public:
    enum class Fase { Ociosa, Lendo, Atendendo };

    TConexaoHttp(QTcpSocket* socket, TServidorHttp& servidor)
        : QObject(socket), socket_(socket), servidor_(servidor), leitor_(servidor.limiteCorpo_),
          cliente_(socket->peerAddress())
    {
        socket_->setReadBufferSize(LimiteLeitura);
        prazo_.setSingleShot(true);
        prazo_.setInterval(servidor.prazo_);
        connect(&prazo_, &QTimer::timeout, this, [this] { venceu(); });
        connect(socket_, &QTcpSocket::readyRead, this, [this] { processa(); });
        connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
            // Within envia's own flush: its caller goes on from there.
            if (escrevendo_)
                return;
            if (despedindo_)
                fechaEscrita();
            else if (pausada_ && socket_->bytesToWrite() < LimiteEscrita)
                processa();
        });
        connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
        connect(socket_, &QAbstractSocket::errorOccurred, this, [this] { fecha(); });
        iniciaPrazo();
    }
    ~TConexaoHttp() override { servidor_.sai(this); }

    const QHostAddress& Cliente() const { return cliente_; }
    Fase FaseAtual() const
    {
        if (aguardando_)
            return Fase::Atendendo;
        return leitor_.TemDadosPendentes() || socket_->bytesAvailable() > 0 || chegouNoSistema() ? Fase::Lendo
                                                                                                : Fase::Ociosa;
    }
    // Ms since the request now due began (the connection or the last answer).
    qint64 Idade() const { return desde_.elapsed(); }
    // Closes at once, its place free for another.
    void fecha()
    {
        servidor_.sai(this);
        fechando_ = true;
        prazo_.stop();
        socket_->abort();
        socket_->deleteLater();
    }

private:
    // Bytes the system holds for the socket that the event loop has not read
    // yet: a request that came with its connection, in the same burst as
    // the connections that now want its place, is no idle connection.
    bool chegouNoSistema() const
    {
        int n = 0;
        const qintptr fd = socket_->socketDescriptor();
        return fd >= 0 && ::ioctl(int(fd), FIONREAD, &n) == 0 && n > 0;
    }
    void iniciaPrazo()
    {
        desde_.start();
        prazo_.start();
        servidor_.renova(this);
    }
    // Serves the whole requests read, a few per turn of the event loop.
    void processa()
    {
        if (despedindo_) {
            descarta();
            return;
        }
        if (dentro_)
            return;
        dentro_ = true;
        pausada_ = false;
        int servidas = 0;
        while (!fechando_ && !aguardando_) {
            if (socket_->bytesToWrite() >= LimiteEscrita) {
                pausada_ = true;
                break;
            }
            TLeitorHttp::Estado e = leitor_.Alimenta({});
            if (e == TLeitorHttp::Estado::Incompleto) {
                if (socket_->bytesAvailable() <= 0)
                    break;
                leitor_.Alimenta(socket_->read(32 * 1024));
                continue;
            }
            if (e == TLeitorHttp::Estado::Erro) {
                const int status = leitor_.StatusErro();
                envia(TRespostaHttp{status, "text/plain; charset=utf-8", {}, TextoStatusHttp(status)}, false);
                break;
            }
            if (servidas == TServidorHttp::RequisicoesPorVez) {
                QTimer::singleShot(0, this, [this] { processa(); });
                break;
            }
            ++servidas;
            atende(leitor_.Toma());
        }
        dentro_ = false;
    }
    void atende(const TRequisicaoHttp& req)
    {
        aguardando_ = true;
        prazo_.stop();
        const bool mantem = req.MantemConexao();
        const quint64 vez = ++vez_;
        QPointer<TConexaoHttp> eu(this);
        auto responde = [eu, vez, mantem](TRespostaHttp r) {
            if (eu && eu->aguardando_ && eu->vez_ == vez)
                eu->respondida(r, mantem);
        };
        try {
            servidor_.tratador_(req, cliente_, responde);
        } catch (...) {
            responde(TRespostaHttp{500, "text/plain; charset=utf-8", {}, "Erro interno."});
        }
    }
    void respondida(const TRespostaHttp& r, bool mantem)
    {
        aguardando_ = false;
        envia(r, mantem);
        if (fechando_)
            return;
        iniciaPrazo();
        // An answer that came later: the requests read meanwhile go on now.
        if (!dentro_)
            processa();
    }
    void envia(TRespostaHttp r, bool mantem)
    {
        if (servidor_.tls_)
            r.Cabecalhos.emplaceBack("Strict-Transport-Security", "max-age=31536000");
        socket_->write(MontaRespostaHttp(r, mantem));
        // Out now, not at the event loop's next turn: requests that came in
        // the same turn on other connections are served first, and this
        // answer would wait for all of them.
        escrevendo_ = true;
        socket_->flush();
        escrevendo_ = false;
        if (!mantem)
            despede();
    }
    // The last answer: closing a socket with bytes unread resets the
    // connection, and a client still sending (a body or URL too big) would
    // lose the answer. So the answer goes out, the sending side closes, and
    // what the client still sends is read and dropped until it closes too.
    void despede()
    {
        servidor_.sai(this);
        fechando_ = true;
        despedindo_ = true;
        prazo_.stop();
        disconnect(&prazo_, nullptr, this, nullptr);
        connect(&prazo_, &QTimer::timeout, this, [this] { socket_->abort(); });
        prazo_.setInterval(SilencioAoFechar);
        desde_.start();
        prazo_.start();
        fechaEscrita();
        descarta();
    }
    void fechaEscrita()
    {
        if (escritaFechada_ || socket_->bytesToWrite() > 0)
            return;
        escritaFechada_ = true;
        // Under TLS the client ends at the answer's length and closes.
        if (!servidor_.tls_ && socket_->socketDescriptor() >= 0)
            ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
    }
    void descarta()
    {
        if (socket_->bytesAvailable() <= 0)
            return;
        while (socket_->read(32 * 1024).size() > 0) {
        }
        // The client goes on sending: it gets a while more, never beyond the
        // time a whole request may take.
        if (desde_.elapsed() < servidor_.prazo_)
            prazo_.start();
    }
    void venceu()
    {
        // An idle kept-alive connection just closes; a request cut short gets its answer.
        if (FaseAtual() == Fase::Lendo)
            envia(TRespostaHttp{408, "text/plain; charset=utf-8", {}, TextoStatusHttp(408)}, false);
        else
            fecha();
    }

    QTcpSocket* socket_;
    TServidorHttp& servidor_;
    TLeitorHttp leitor_;
    const QHostAddress cliente_;
    QTimer prazo_;
    QElapsedTimer desde_;
    quint64 vez_ = 0;
    bool aguardando_ = false;
    bool dentro_ = false;
    bool pausada_ = false;
    bool fechando_ = false;
    bool despedindo_ = false;
    bool escritaFechada_ = false;
    bool escrevendo_ = false;
};

int LimiteConexoesHttp()
{
    rlimit l{};
    if (getrlimit(RLIMIT_NOFILE, &l) != 0)
        return 256;
    if (l.rlim_cur != RLIM_INFINITY && (l.rlim_max == RLIM_INFINITY || l.rlim_cur < l.rlim_max)) {
        rlimit mais = l;
        mais.rlim_cur = l.rlim_max == RLIM_INFINITY ? 65536 : qMin<rlim_t>(l.rlim_max, 65536);
        if (mais.rlim_cur > l.rlim_cur && setrlimit(RLIMIT_NOFILE, &mais) == 0)
            l = mais;
    }
    const qint64 arquivos = l.rlim_cur == RLIM_INFINITY ? 65536 : qint64(l.rlim_cur);
    // Half the descriptors for the program's database, ports, files and threads.
    return int(std::clamp<qint64>(arquivos / 2, 32, 4096));
}

TServidorHttp::TServidorHttp(Tratador tratador, QObject* parent)
    : TServidorHttp(TratadorAdiado([t = std::move(tratador)](const TRequisicaoHttp& r, const QHostAddress& c,
                                                             const Responde& responde) { responde(t(r, c)); }),
                    parent)
{
}

TServidorHttp::TServidorHttp(TratadorAdiado tratador, QObject* parent)
    : QObject(parent), tratador_(std::move(tratador)), maxConexoes_(LimiteConexoesHttp())
{
}

TServidorHttp::~TServidorHttp()
{
    Para();
}

bool TServidorHttp::Inicia(const QHostAddress& endereco, quint16 porta, const QSslConfiguration* tlsConf)
{
    Para();
    erro_.clear();
    if (tlsConf) {
        auto* s = new QSslServer;
        s->setSslConfiguration(*tlsConf);
        // A client that opens a connection and never finishes the handshake is
        // dropped within the request's deadline; until then it holds one of
        // the server's pending places.
        s->setHandshakeTimeout(prazo_);
        s->setMaxPendingConnections(maxConexoes_);
        servidor_.reset(s);
    } else {
        servidor_ = std::make_unique<QTcpServer>();
    }
    tls_ = tlsConf != nullptr;
    // A burst of connections waits in the kernel rather than being refused.
    servidor_->setListenBacklogSize(1024);
    connect(servidor_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] { novaConexao(); });
    if (!servidor_->listen(endereco, porta)) {
        erro_ = servidor_->errorString();
        servidor_.reset();
        return false;
    }
    return true;
}

void TServidorHttp::Para()
{
    if (!servidor_)
        return;
    servidor_->close();
    // Connections are children of the server: they close with it.
    servidor_.reset();
    conexoes_.clear();
    porCliente_.clear();
}

void TServidorHttp::entra(TConexaoHttp* c)
{
    conexoes_.append(c);
    ++porCliente_[c->Cliente()];
}

void TServidorHttp::sai(TConexaoHttp* c)
{
    if (!conexoes_.removeOne(c))
        return;
    const auto it = porCliente_.find(c->Cliente());
    if (it != porCliente_.end() && --it.value() <= 0)
        porCliente_.erase(it);
}

void TServidorHttp::renova(TConexaoHttp* c)
{
    if (conexoes_.removeOne(c))
        conexoes_.append(c);
}

bool TServidorHttp::abreEspaco(const QHostAddress& cliente)
{
    const bool porCliente = porCliente_.value(cliente) >= maxPorCliente_;
    if (!porCliente && conexoes_.size() < maxConexoes_)
        return true;
    // The oldest idle one goes first, else the request arriving longest.
    TConexaoHttp* lendo = nullptr;
    for (TConexaoHttp* c : std::as_const(conexoes_)) {
        if (porCliente && c->Cliente() != cliente)
            continue;
        const TConexaoHttp::Fase f = c->FaseAtual();
        if (f == TConexaoHttp::Fase::Ociosa) {
            c->fecha();
            return true;
        }
        if (f == TConexaoHttp::Fase::Lendo && !lendo)
            lendo = c;
    }
    if (!lendo)
        return false;
    lendo->fecha();
    return true;
}

void TServidorHttp::novaConexao()
{
    while (servidor_ && servidor_->hasPendingConnections()) {
        QTcpSocket* s = servidor_->nextPendingConnection();
        if (!s)
            break;
        s->setParent(servidor_.get());
        if (!abreEspaco(s->peerAddress())) {
            s->write(MontaRespostaHttp(TRespostaHttp{503, "text/plain; charset=utf-8", {}, TextoStatusHttp(503)}, false));
            s->disconnectFromHost();
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            continue;
        }
        entra(new TConexaoHttp(s, *this));
    }
}
