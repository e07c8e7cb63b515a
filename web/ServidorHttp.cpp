#include "web/ServidorHttp.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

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

// One client connection: its reader and the time its request may take.
class TConexaoHttp : public QObject {
public:
    TConexaoHttp(QTcpSocket* socket, const TServidorHttp::Tratador& tratador, qsizetype limiteCorpo, int prazo,
                 int& contador)
        : QObject(socket), socket_(socket), tratador_(tratador), leitor_(limiteCorpo), contador_(contador)
    {
        ++contador_;
        prazo_.setSingleShot(true);
        prazo_.setInterval(prazo);
        connect(&prazo_, &QTimer::timeout, this, [this] { venceu(); });
        connect(socket_, &QTcpSocket::readyRead, this, [this] { le(); });
        connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
        connect(socket_, &QAbstractSocket::errorOccurred, this, [this] { socket_->abort(); socket_->deleteLater(); });
        prazo_.start();
    }
    ~TConexaoHttp() override { --contador_; }

private:
    void le()
    {
        if (fechando_)
            return;
        TLeitorHttp::Estado e = leitor_.Alimenta(socket_->readAll());
        while (e == TLeitorHttp::Estado::Pronto) {
            const TRequisicaoHttp req = leitor_.Toma();
            const bool mantem = req.MantemConexao();
            TRespostaHttp resp;
            try {
                resp = tratador_(req, socket_->peerAddress());
            } catch (...) {
                resp = TRespostaHttp{500, "text/plain; charset=utf-8", {}, "Erro interno."};
            }
            envia(resp, mantem);
            if (!mantem)
                return;
            prazo_.start();
            e = leitor_.Alimenta({});
        }
        if (e == TLeitorHttp::Estado::Erro)
            envia(TRespostaHttp{leitor_.StatusErro(), "text/plain; charset=utf-8", {},
                                TextoStatusHttp(leitor_.StatusErro())},
                  false);
    }
    void envia(const TRespostaHttp& r, bool mantem)
    {
        socket_->write(MontaRespostaHttp(r, mantem));
        if (!mantem) {
            fechando_ = true;
            prazo_.stop();
            socket_->disconnectFromHost();
        }
    }
    void venceu()
    {
        // An idle kept-alive connection just closes; a request cut short gets its answer.
        if (leitor_.TemDadosPendentes())
            envia(TRespostaHttp{408, "text/plain; charset=utf-8", {}, TextoStatusHttp(408)}, false);
        else {
            fechando_ = true;
            socket_->disconnectFromHost();
        }
    }

    QTcpSocket* socket_;
    const TServidorHttp::Tratador& tratador_;
    TLeitorHttp leitor_;
    QTimer prazo_;
    int& contador_;
    bool fechando_ = false;
};

} // namespace

TServidorHttp::TServidorHttp(Tratador tratador, QObject* parent) : QObject(parent), tratador_(std::move(tratador)) {}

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
}

void TServidorHttp::novaConexao()
{
    while (servidor_ && servidor_->hasPendingConnections()) {
        QTcpSocket* s = servidor_->nextPendingConnection();
        if (!s)
            break;
        s->setParent(servidor_.get());
        if (conexoes_ >= maxConexoes_) {
            s->write(MontaRespostaHttp(TRespostaHttp{503, "text/plain; charset=utf-8", {}, TextoStatusHttp(503)}, false));
            s->disconnectFromHost();
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            continue;
        }
        new TConexaoHttp(s, tratador_, limiteCorpo_, prazo_, conexoes_);
    }
}
