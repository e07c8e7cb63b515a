#include "web/ServidorHttp.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <map>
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
// A connection this new (ms) is passed over at the caps while others can go.
constexpr qint64 GracaNova = 50;

} // namespace

// The connections of one client address: how many, and those not being
// answered in the order of their last progress (the stalest first).
struct TEnderecoHttp {
    QHostAddress Endereco;
    int N = 0;
    std::map<quint64, TConexaoHttp*> Fila;
};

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
            else
                ajustaLeitura();
        });
        connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
        connect(socket_, &QAbstractSocket::errorOccurred, this, [this] { fecha(); });
        iniciaPrazo();
        // What came while the connection waited to be taken in was read
        // then, with nobody to tell.
        if (socket_->bytesAvailable() > 0)
            QTimer::singleShot(0, this, [this] { processa(); });
    }
    ~TConexaoHttp() override { servidor_.sai(this); }

    const QHostAddress& Cliente() const { return cliente_; }
    // A whole request head that has reached this side but is not read yet:
    // the client asked at once, whatever the connection's age. (Under TLS
    // the bytes cannot be read ahead: any of them will do.)
    bool TemPedidoEsperando() const
    {
        if (servidor_.tls_)
            return socket_->bytesAvailable() > 0 || chegouNoSistema();
        QByteArray vistos = socket_->peek(qMin<qint64>(socket_->bytesAvailable(), LimiteLeitura));
        vistos.remove(0, devolvido_ ? 1 : 0);
        const qintptr fd = socket_->socketDescriptor();
        char buf[16 * 1024];
        const ssize_t n = fd >= 0 ? ::recv(int(fd), buf, sizeof buf, MSG_PEEK | MSG_DONTWAIT) : -1;
        if (n > 0)
            vistos.append(buf, qsizetype(n));
        return vistos.contains("\r\n\r\n");
    }
    // Taken in (or answered) a moment ago, no byte since: the client's
    // request may be on its way.
    bool Recente() const { return !leitor_.TemDadosPendentes() && desde_.elapsed() < GracaNova; }
    Fase FaseAtual() const
    {
        if (aguardando_)
            return Fase::Atendendo;
        return leitor_.TemDadosPendentes() || aLer() > 0 || chegouNoSistema() ? Fase::Lendo : Fase::Ociosa;
    }
    // Closes at once, its place free for another.
    void fecha()
    {
        servidor_.sai(this);
        fechando_ = true;
        prazo_.stop();
        socket_->abort();
        socket_->deleteLater();
    }

    // Its place in the server's lines (set by the server alone).
    TEnderecoHttp* Endereco = nullptr;
    quint64 Chave = 0;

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
    // Bytes the client sent that are not taken yet.
    qint64 aLer() const { return socket_->bytesAvailable() - (devolvido_ ? 1 : 0); }
    QByteArray le(qint64 maximo)
    {
        QByteArray d = socket_->read(maximo);
        if (!d.isEmpty())
            ultimo_ = d.back();
        if (retida_ && socket_->bytesAvailable() == 0)
            devolve();
        return d;
    }
    // Qt reads the end of the client's sending as a disconnect and closes
    // the socket, dropping whatever is still owed: a screen's answer that
    // comes from another thread, a page the system has not taken whole,
    // requests read and not served yet. So while something is owed, Qt reads
    // no further: its read buffer is held full (the last byte taken is given
    // back to it when it is empty), and the end is seen once all is written.
    // Under TLS the encrypted layer reads beneath this buffer: not held.
    void ajustaLeitura()
    {
        if (servidor_.tls_ || socket_->state() != QAbstractSocket::ConnectedState)
            return;
        const bool deve = socket_->bytesToWrite() > 0 || (!despedindo_ && (aguardando_ || outraVez_));
        if (deve == retida_)
            return;
        retida_ = deve;
        if (deve) {
            if (socket_->bytesAvailable() == 0)
                devolve();
            socket_->setReadBufferSize(1);
        } else {
            if (devolvido_)
                socket_->read(1);
            devolvido_ = false;
            socket_->setReadBufferSize(LimiteLeitura);
        }
    }
    void devolve()
    {
        socket_->ungetChar(ultimo_);
        devolvido_ = true;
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
        outraVez_ = false;
        int servidas = 0;
        while (!fechando_ && !aguardando_) {
            if (socket_->bytesToWrite() >= LimiteEscrita) {
                pausada_ = true;
                break;
            }
            TLeitorHttp::Estado e = leitor_.Alimenta({});
            if (e == TLeitorHttp::Estado::Incompleto) {
                if (aLer() <= 0)
                    break;
                leitor_.Alimenta(le(32 * 1024));
                // A byte of the request: the connection is alive.
                servidor_.renova(this);
                continue;
            }
            if (e == TLeitorHttp::Estado::Erro) {
                const int status = leitor_.StatusErro();
                envia(TRespostaHttp{status, "text/plain; charset=utf-8", {}, TextoStatusHttp(status)}, false);
                break;
            }
            if (servidas == TServidorHttp::RequisicoesPorVez) {
                outraVez_ = true;
                QTimer::singleShot(0, this, [this] { processa(); });
                break;
            }
            ++servidas;
            atende(leitor_.Toma());
        }
        dentro_ = false;
        ajustaLeitura();
    }
    void atende(const TRequisicaoHttp& req)
    {
        aguardando_ = true;
        prazo_.stop();
        servidor_.atendendo(this);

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
        // All written: the client's close may be read now.
        ajustaLeitura();
    }
    void descarta()
    {
        if (aLer() <= 0)
            return;
        while (aLer() > 0)
            le(32 * 1024);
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
    // A turn of processa is to come for requests already read.
    bool outraVez_ = false;
    // Qt kept from reading (ajustaLeitura), and whether the one byte of its
    // buffer is the last one taken, given back.
    bool retida_ = false;
    bool devolvido_ = false;
    char ultimo_ = 0;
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
    // A burst of connections waits in the kernel rather than being refused,
    // and so do new ones while taking them in pauses.
    servidor_->setListenBacklogSize(4096);
    connect(servidor_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] { novaConexao(); });
    if (!servidor_->listen(endereco, porta)) {
        erro_ = servidor_->errorString();
        servidor_.reset();
        return false;
    }
    porta_ = servidor_->serverPort();
    ativo_ = true;
    return true;
}

void TServidorHttp::Para()
{
    ativo_ = false;
    porta_ = 0;
    pausado_ = false;
    adiada_.clear();
    if (!servidor_)
        return;
    servidor_->close();
    // Connections are children of the server: they close with it.
    servidor_.reset();
    qDeleteAll(enderecos_);
    enderecos_.clear();
    pesos_.clear();
    total_ = 0;
}

void TServidorHttp::pesa(TEnderecoHttp& e, int delta)
{
    pesos_.erase({e.N, &e});
    e.N += delta;
    total_ += delta;
    if (e.N > 0) {
        pesos_.insert({e.N, &e});
    } else {
        enderecos_.remove(e.Endereco);
        delete &e;
    }
}

void TServidorHttp::entra(TConexaoHttp* c)
{
    TEnderecoHttp*& e = enderecos_[c->Cliente()];
    if (!e)
        e = new TEnderecoHttp{c->Cliente(), 0, {}};
    c->Endereco = e;
    pesa(*e, +1);
    renova(c);
}

void TServidorHttp::sai(TConexaoHttp* c)
{
    if (!c->Endereco)
        return;
    atendendo(c);
    TEnderecoHttp* e = c->Endereco;
    c->Endereco = nullptr;
    pesa(*e, -1);
}

void TServidorHttp::renova(TConexaoHttp* c)
{
    if (!c->Endereco)
        return;
    atendendo(c);
    c->Chave = ++ordem_;
    c->Endereco->Fila.emplace(c->Chave, c);
}

void TServidorHttp::atendendo(TConexaoHttp* c)
{
    if (c->Endereco && c->Chave)
        c->Endereco->Fila.erase(c->Chave);
    c->Chave = 0;
}

TConexaoHttp* TServidorHttp::vitima(TEnderecoHttp& e)
{
    // The stalest goes, passing over one taken in a moment ago and, before
    // that, one whose whole request already waits to be read: a client that
    // asks at once is never the one closed for a slow one. The looks are few.
    TConexaoHttp* recente = nullptr;
    int olhadas = 0;
    for (auto it = e.Fila.begin(); it != e.Fila.end() && olhadas < 16; ++it, ++olhadas) {
        TConexaoHttp* c = it->second;
        if (c->TemPedidoEsperando())
            continue;
        if (!c->Recente())
            return c;
        if (!recente)
            recente = c;
    }
    if (recente)
        return recente;
    return e.Fila.empty() ? nullptr : e.Fila.begin()->second;
}

bool TServidorHttp::podeTrocar()
{
    if (!janela_.isValid() || janela_.elapsed() >= janelaTrocasMs_) {
        janela_.start();
        trocasNaJanela_ = 0;
    }
    if (trocasNaJanela_ < trocasPorJanela_)
        return true;
    // Each closed client may come straight back: past a window's worth the
    // new ones wait in the kernel until the window ends.
    if (!pausado_ && servidor_) {
        pausado_ = true;
        servidor_->pauseAccepting();
        QTimer::singleShot(qMax<qint64>(1, janelaTrocasMs_ - janela_.elapsed()), this, [this] {
            if (!pausado_ || !servidor_)
                return;
            pausado_ = false;
            servidor_->resumeAccepting();
            novaConexao();
        });
    }
    return false;
}

TServidorHttp::Espaco TServidorHttp::abreEspaco(const QHostAddress& cliente)
{
    TEnderecoHttp* proprio = enderecos_.value(cliente);
    const bool porCliente = proprio && proprio->N >= maxPorCliente_;
    if (!porCliente && total_ < maxConexoes_)
        return Espaco::Livre;
    if (!podeTrocar())
        return Espaco::Espera;
    TConexaoHttp* c = nullptr;
    if (porCliente) {
        c = vitima(*proprio);
    } else {
        // At the cap in all the address holding most gives way, so that no
        // address's churn pushes out the others. An address whose every
        // connection is being answered is passed over, a few at most.
        int olhados = 0;
        for (auto p = pesos_.rbegin(); p != pesos_.rend() && !c && olhados < 8; ++p, ++olhados)
            c = vitima(*p->second);
    }
    if (!c)
        return Espaco::Nenhum;
    ++trocas_;
    ++trocasNaJanela_;
    c->fecha();
    return Espaco::Livre;
}

void TServidorHttp::novaConexao()
{
    while (servidor_ && !pausado_) {
        QTcpSocket* s = adiada_ ? adiada_.data() : nullptr;
        adiada_.clear();
        if (!s && servidor_->hasPendingConnections()) {
            s = servidor_->nextPendingConnection();
            if (s)
                s->setParent(servidor_.get());
        }
        if (!s)
            break;
        switch (abreEspaco(s->peerAddress())) {
        case Espaco::Livre:
            entra(new TConexaoHttp(s, *this));
            break;
        case Espaco::Espera:
            // Taken in when the pause ends, before the ones still pending.
            adiada_ = s;
            return;
        case Espaco::Nenhum:
            s->write(MontaRespostaHttp(TRespostaHttp{503, "text/plain; charset=utf-8", {}, TextoStatusHttp(503)}, false));
            s->disconnectFromHost();
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            break;
        }
    }
}
