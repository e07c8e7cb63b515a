/*
 * Plays an HTTP camera on loopback: the server hands each new connection to novaConexao, whose
 * readyRead handler feeds leu. leu gathers bytes per socket in recebidos_ until the header block
 * ends, records the request line and credentials, and passes them to responde. responde picks one
 * answer from the credentials, ModoResposta and the path, and sends it now or after AtrasoMs
 * before closing. Snapshot draws the picture a matching path gets.
 */
#include "CameraSimulada.h"

#include "platform/JpegPicture.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray resposta(int status, const QByteArray& razao, const QByteArray& tipo, const QByteArray& corpo,
                    const QByteArray& extra = {})
{
    // Builds a whole reply with a closing connection, e.g. resposta(404, "Not Found", ...) starts
    // "HTTP/1.1 404 Not Found\r\n". Any extra header must end in "\r\n" itself, because the blank
    // line that ends the headers is added right after it.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + razao + "\r\nContent-Type: " + tipo
           + "\r\nContent-Length: " + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n" + extra + "\r\n"
           + corpo;
}

} // namespace

TCameraSimulada::TCameraSimulada(QObject* parent) : QObject(parent)
{
    connect(&servidor_, &QTcpServer::newConnection, this, &TCameraSimulada::novaConexao);
}

TCameraSimulada::~TCameraSimulada()
{
    // Closing first stops new connections from arriving while the open ones are torn down.
    servidor_.close();
    // The open connections go before the state their handlers use.
    const QList<QTcpSocket*> abertas = findChildren<QTcpSocket*>() + servidor_.findChildren<QTcpSocket*>();
    for (QTcpSocket* s : abertas) {
        // Cutting this object's handlers first keeps the disconnected handler from touching
        // recebidos_ while the socket is deleted.
        s->disconnect(this);
        delete s;
    }
}

bool TCameraSimulada::Inicia(quint16 Porta)
{
    return servidor_.listen(QHostAddress::LocalHost, Porta);
}

QByteArray TCameraSimulada::Snapshot(int Numero) const
{
    QImage imagem(Tamanho, QImage::Format_RGB888);
    // Each number gets its own hue, e.g. camera 3 gives (3 * 67) % 360 = 201.
    imagem.fill(QColor::fromHsv((Numero * 67) % 360, 160, 200));
    QPainter p(&imagem);
    p.setPen(Qt::black);
    QFont fonte = p.font();
    // One eighth of the picture height, at least 8 pixels: 480 gives 60.
    fonte.setPixelSize(qMax(8, Tamanho.height() / 8));
    p.setFont(fonte);
    p.drawText(imagem.rect(), Qt::AlignCenter,
               QStringLiteral("Câmera %1\n%2").arg(Numero).arg(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"))));
    p.end();
    return JpegPicture(imagem).toData();
}

void TCameraSimulada::novaConexao()
{
    while (QTcpSocket* s = servidor_.nextPendingConnection()) {
        // Sockets stay children of the server until they disconnect.
        connect(s, &QTcpSocket::readyRead, this, [this, s] { leu(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            // The partial request goes with its socket so the hash never keeps a key to a deleted
            // socket.
            recebidos_.remove(s);
            s->deleteLater();
        });
    }
}

void TCameraSimulada::leu(QTcpSocket* s)
{
    QByteArray& dados = recebidos_[s];
    dados += s->readAll();
    // Nothing is answered until the blank line that ends the headers; a body, or anything after
    // that line in the same read, is dropped when the buffer is cleared.
    const qsizetype fim = dados.indexOf("\r\n\r\n");
    if (fim < 0)
        return;
    // Lines split on '\n' still end in '\r', which the trims remove.
    const QList<QByteArray> linhas = dados.left(fim).split('\n');
    dados.clear();
    QByteArray autorizacao;
    for (const QByteArray& l : linhas)
        if (l.toLower().startsWith("authorization:"))
            autorizacao = l.mid(14).trimmed();
    // Every complete header block counts, Mudo mode included.
    ++pedidos_;
    ultimaLinha_ = linhas.value(0).trimmed();
    ultimaAutorizacao_ = autorizacao;
    responde(s, ultimaLinha_, autorizacao);
}

void TCameraSimulada::responde(QTcpSocket* s, const QByteArray& linha, const QByteArray& autorizacao)
{
    // Mudo leaves the client waiting with no answer until it gives up.
    if (ModoResposta == Modo::Mudo)
        return;
    QByteArray r;
    // The channel is the digits before the final "01", e.g. "/Streaming/channels/1201/picture"
    // gives 12; the trailing space means a query string after "picture" gets 404.
    static const QRegularExpression caminho(QStringLiteral("^GET (/ISAPI)?/Streaming/channels/(\\d+)01/picture "));
    const QRegularExpressionMatch m = caminho.match(QString::fromLatin1(linha));
    const QByteArray esperado = "Basic " + (Usuario + QLatin1Char(':') + Senha).toUtf8().toBase64();
    // Credentials are checked before any mode, so a wrong or absent Authorization gets 401 even in
    // Erro500 or Html; the comparison is byte for byte.
    if (!Usuario.isEmpty() && autorizacao != esperado) {
        r = resposta(401, "Unauthorized", "text/html", "<html><body>401 Unauthorized</body></html>",
                     "WWW-Authenticate: Basic realm=\"camera\"\r\n");
    } else if (ModoResposta == Modo::Erro500) {
        r = resposta(500, "Internal Server Error", "text/html", "<html><body>Erro interno</body></html>");
    } else if (ModoResposta == Modo::Html) {
        r = resposta(200, "OK", "text/html", "<html><body>Login</body></html>");
    } else if (!m.hasMatch()) {
        r = resposta(404, "Not Found", "text/html", "<html><body>404</body></html>");
    } else {
        r = resposta(200, "OK", "image/jpeg", Snapshot(m.captured(2).toInt()));
    }
    // In Lento mode the client may leave during the delay; the guarded pointer turns the late send
    // into nothing.
    QPointer<QTcpSocket> alvo(s);
    auto envia = [alvo, r] {
        if (alvo) {
            alvo->write(r);
            alvo->disconnectFromHost();
        }
    };
    if (ModoResposta == Modo::Lento)
        QTimer::singleShot(AtrasoMs, this, envia);
    else
        envia();
}
