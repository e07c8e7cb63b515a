/*
 * Serves the web interface from a server on its own "vek-web" thread: GETs get plain files from
 * the page folder, and form POSTs to /vek go to the dispatcher. From the server's thread, recebe
 * queues each POST under the mutex and posts despachaUm to this object's thread, which takes them
 * one per event-loop turn and sends each answer back to the server's thread. The login brake's
 * state is written to its file on a single worker, batched by a one-shot timer. Inicia stops the
 * server before it swaps settings, pages and certificate, then listens again.
 */
#include "web/ServidorWeb.h"
#include "platform/VekError.h"
#include "web/ArquivoFreioLogin.h"
#include "core/db/ValidaCampo.h"
#include "web/ListagemWeb.h"
#include "web/TelasWeb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>

namespace {

// Every reply built here carries these headers. The policy allows inline scripts and styles and
// data: images, and limits frames and form targets to the same origin.
QList<QPair<QByteArray, QByteArray>> cabecalhosSeguranca()
{
    return {{"X-Content-Type-Options", "nosniff"},
            {"X-Frame-Options", "SAMEORIGIN"},
            {"Referrer-Policy", "no-referrer"},
            {"Content-Security-Policy",
             "default-src 'self'; script-src 'self' 'unsafe-inline'; style-src 'self' 'unsafe-inline'; "
             "img-src 'self' data:; frame-ancestors 'self'; form-action 'self'"}};
}

// The extension is matched case-insensitively, so "Logo.PNG" is image/png. An empty result makes
// arquivo answer 404, so only these kinds of file are ever served.
QByteArray tipoArquivo(const QString& nome)
{
    const QString ext = QFileInfo(nome).suffix().toLower();
    if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
        return "text/html; charset=utf-8";
    if (ext == QLatin1String("css"))
        return "text/css; charset=utf-8";
    if (ext == QLatin1String("js"))
        return "text/javascript; charset=utf-8";
    if (ext == QLatin1String("png"))
        return "image/png";
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return "image/jpeg";
    if (ext == QLatin1String("svg"))
        return "image/svg+xml";
    if (ext == QLatin1String("ico"))
        return "image/x-icon";
    return {};
}

TRespostaHttp textoSimples(int status, const QByteArray& texto)
{
    TRespostaHttp r{status, "text/plain; charset=utf-8", cabecalhosSeguranca(), texto};
    return r;
}

} // namespace

// Only exactly 32 lowercase hex digits pass. Uppercase, shorter or padded values become empty, so
// the dispatcher sees no token at all.
QByteArray TokenCookieValido(const QByteArray& valor)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(QString::fromLatin1(valor)).hasMatch() ? valor : QByteArray();
}

// The handler runs on the server's thread and only forwards to recebe. http_ has no parent, so it
// can be moved to fio_.
TServidorWeb::TServidorWeb(QObject* parent)
    : QObject(parent),
      despacho_(sessoes_, freio_, modelos_),
      http_(new TServidorHttp(TServidorHttp::TratadorAdiado(
          [this](const TRequisicaoHttp& r, const QHostAddress& c, const TServidorHttp::Responde& responde) {
              recebe(r, c, responde);
          })))
{
    for (const TTelaWeb& t : TelasServidorWeb())
        despacho_.Registra(t.Nome, t.Direitos, t.Tratador);
    // Typed extension numbers are checked against the PBX's numbering.
    DefineConversorRamal(RamalFisicoOuNada);
    // The server is moved before the thread starts, so its sockets and timers belong to that
    // thread from the outset.
    fio_.setObjectName(QStringLiteral("vek-web"));
    http_->moveToThread(&fio_);
    fio_.start();
    tempoFreio_.setSingleShot(true);
    tempoFreio_.setInterval(AtrasoGravacaoFreio);
    connect(&tempoFreio_, &QTimer::timeout, this, [this] { gravaFreio(); });
    // One worker runs the brake writes one at a time, so two writes to the same file never
    // overlap.
    gravacaoFreio_.setMaxThreadCount(1);
}

// The brake is saved and its writes awaited first. The server is deleted on its own thread, and
// only then is the thread stopped.
TServidorWeb::~TServidorWeb()
{
    gravaFreio();
    gravacaoFreio_.waitForDone();
    // The connections close on their own thread.
    noFio([this] {
        delete http_;
        http_ = nullptr;
    });
    fio_.quit();
    fio_.wait();
}

void TServidorWeb::noFio(const std::function<void()>& acao)
{
    // Runs acao on the server's thread and waits for it. It must not be called from that thread,
    // because a blocking queued call to its own thread deadlocks.
    QMetaObject::invokeMethod(http_, acao, Qt::BlockingQueuedConnection);
}

void TServidorWeb::Inicia(const TConfiguracaoWeb& conf)
{
    // The server's thread reads the settings and pages only while it listens.
    Para();
    // Safe only because Para has stopped the server, whose thread reads conf_ and modelos_ while
    // it listens.
    conf_ = conf;
    trocaArquivoFreio(conf.ArquivoFreio);
    sessoes_.DefineOcioMaximo(qint64(qMax(1, conf.MinutosSessao)) * 60 * 1000);
    modelos_.Define({}, {});
    modelos_.Carrega(conf.Pasta);
    std::unique_ptr<QSslConfiguration> tls;
    // TLS is used when either path is given, and then both files must be readable. The key is
    // tried as RSA and then as EC, and clients are not asked for a certificate.
    if (!conf.Certificado.isEmpty() || !conf.ChaveCertificado.isEmpty()) {
        QFile c(conf.Certificado);
        QFile k(conf.ChaveCertificado);
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
            throw VekError(QStringLiteral("Servidor web: não foi possível ler o certificado ou a chave."));
        const auto certificados = QSslCertificate::fromData(c.readAll(), QSsl::Pem);
        const QByteArray chavePem = k.readAll();
        QSslKey chave(chavePem, QSsl::Rsa, QSsl::Pem);
        if (chave.isNull())
            chave = QSslKey(chavePem, QSsl::Ec, QSsl::Pem);
        if (certificados.isEmpty() || chave.isNull())
            throw VekError(QStringLiteral("Servidor web: certificado ou chave inválidos."));
        tls = std::make_unique<QSslConfiguration>(QSslConfiguration::defaultConfiguration());
        tls->setLocalCertificateChain(certificados);
        tls->setPrivateKey(chave);
        tls->setPeerVerifyMode(QSslSocket::VerifyNone);
    }
    bool escutando = false;
    QString erro;
    // The captures by reference are safe because noFio blocks until the lambda has run.
    noFio([&] {
        escutando = http_->Inicia(conf.Endereco, conf.Porta, tls.get());
        erro = http_->ErroInicio();
    });
    if (!escutando) {
        QString falha = QStringLiteral("Servidor web: não foi possível escutar em %1:%2: %3")
                            .arg(conf.Endereco.toString())
                            .arg(conf.Porta)
                            .arg(erro);
        // A period is added when needed so the hint starts a new sentence. For example, "...:
        // permission denied" becomes "...: permission denied. Uma porta...".
        if (conf.Porta < 1024) {
            if (!falha.endsWith(u'.'))
                falha += u'.';
            falha += QStringLiteral(" Uma porta abaixo de 1024 exige permissões que um usuário comum não tem: "
                                    "escolha outra (1024 ou acima) em WebServer\\Porta no Vek.ini.");
        }
        // The server stays stopped, since Para ran at the start.
        throw VekError(falha);
    }
}

void TServidorWeb::Para()
{
    noFio([this] { http_->Para(); });
    gravaFreio();
}

void TServidorWeb::trocaArquivoFreio(const QString& arquivo)
{
    // Reopening the same file keeps the brake as it is. With an empty name the brake keeps its
    // memory, but nothing more is saved.
    if (arquivo == arquivoFreio_)
        return;
    // What the brake learned goes to the file it came from; the new file's
    // memory takes its place (a start on another data folder).
    gravaFreio();
    arquivoFreio_ = arquivo;
    if (!arquivo.isEmpty())
        freio_.Restaura(TArquivoFreioLogin::Carrega(arquivo));
    // The state just loaded counts as saved, so it is not written back at once.
    freioGravado_ = freio_.Mudancas();
}

void TServidorWeb::agendaFreio()
{
    // The timer starts only for unsaved changes and only when it is not already running. Changes
    // made during the delay are written together in one save.
    if (!arquivoFreio_.isEmpty() && freio_.Mudancas() != freioGravado_ && !tempoFreio_.isActive())
        tempoFreio_.start();
}

void TServidorWeb::gravaFreio()
{
    // A direct save makes a pending timed save unnecessary.
    tempoFreio_.stop();
    if (arquivoFreio_.isEmpty() || freio_.Mudancas() == freioGravado_)
        return;
    // The counter is marked as saved before the write runs. The path and state are copied into the
    // task, so later changes go in the next save.
    freioGravado_ = freio_.Mudancas();
    gravacaoFreio_.start(
        [arquivo = arquivoFreio_, estado = freio_.Estado()] { TArquivoFreioLogin::Grava(arquivo, estado); });
}

TRespostaHttp TServidorWeb::arquivo(const QByteArray& caminho) const
{
    // The leading '/' is dropped and the rest is percent-decoded before checking. "/%2e%2e"
    // becomes "..", which the pattern rejects because it starts with a dot, and any '/' fails too.
    QString nome = QString::fromUtf8(QByteArray::fromPercentEncoding(caminho.mid(1)));
    if (nome.isEmpty())
        nome = conf_.Index;
    // One plain file name of the page folder: no folders, no hidden files.
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]*$"));
    const QByteArray tipo = tipoArquivo(nome);
    if (!simples.match(nome).hasMatch() || tipo.isEmpty())
        return textoSimples(404, "Not Found");
    // A link may lead anywhere: only a regular file whose real path lies in
    // the real page folder is served.
    const QString pasta = QFileInfo(conf_.Pasta).canonicalFilePath();
    const QFileInfo info(QFileInfo(QDir(conf_.Pasta).filePath(nome)).canonicalFilePath());
    if (pasta.isEmpty() || !info.filePath().startsWith(pasta + u'/') || !info.isFile())
        return textoSimples(404, "Not Found");
    QFile f(info.filePath());
    if (!f.open(QIODevice::ReadOnly))
        return textoSimples(404, "Not Found");
    // The whole file is read into memory. no-cache lets browsers keep it but makes them
    // revalidate.
    TRespostaHttp r{200, tipo, cabecalhosSeguranca(), f.readAll()};
    r.Cabecalhos.emplaceBack("Cache-Control", "no-cache");
    return r;
}

TRespostaHttp TServidorWeb::Atende(const TRequisicaoHttp& req, const QHostAddress& cliente)
{
    // Both callbacks run before atende returns, so the lambdas can write resposta by reference.
    TRespostaHttp resposta;
    atende(req, cliente, [&](const TEntradaWeb& e) { resposta = pagina(despacho_.Processa(e)); },
           [&](TRespostaHttp r) { resposta = std::move(r); });
    agendaFreio();
    return resposta;
}

void TServidorWeb::recebe(const TRequisicaoHttp& req, const QHostAddress& cliente, const TServidorHttp::Responde& responde)
{
    atende(
        req, cliente,
        [&](const TEntradaWeb& e) {
            QMutexLocker trava(&mutex_);
            // A full queue is answered 503 at once, and pagina adds Retry-After. The lock is
            // released first, so building the page does not hold up other connections.
            if (fila_.size() >= size_t(MaximoNaFila)) {
                trava.unlock();
                TSaidaWeb s;
                s.Status = 503;
                s.Pagina = modelos_.PaginaErro(TDespachoWeb::MsgOcupado);
                responde(pagina(s));
                return;
            }
            fila_.push_back({e, responde});
            // At most one despachaUm is pending at a time. agendado_ stays set until a run finds
            // the queue empty.
            if (!agendado_) {
                agendado_ = true;
                QMetaObject::invokeMethod(this, [this] { despachaUm(); }, Qt::QueuedConnection);
            }
        },
        responde);
}

void TServidorWeb::despachaUm()
{
    // Each run handles one request and then reposts itself if more wait, so the object's thread
    // gets other events in between.
    Pedido p;
    {
        QMutexLocker trava(&mutex_);
        if (fila_.empty()) {
            agendado_ = false;
            return;
        }
        p = std::move(fila_.front());
        fila_.pop_front();
    }
    // The answer goes back to the connection's thread; a login's password is
    // checked on a worker and answers later.
    TServidorHttp* http = http_;
    despacho_.Processa(p.Entrada, verificador_, this, [this, http, responde = p.Responde](const TSaidaWeb& s) {
        QMetaObject::invokeMethod(http, [responde, r = pagina(s)] { responde(r); }, Qt::QueuedConnection);
        agendaFreio();
    });
    QMutexLocker trava(&mutex_);
    if (fila_.empty())
        agendado_ = false;
    else
        QMetaObject::invokeMethod(this, [this] { despachaUm(); }, Qt::QueuedConnection);
}

void TServidorWeb::atende(const TRequisicaoHttp& req, const QHostAddress& cliente,
                          const std::function<void(const TEntradaWeb&)>& despacha, const TServidorHttp::Responde& responde)
{
    // A GET to /vek gets 405 without an Allow header, and any other GET is treated as a file.
    if (req.Metodo == "GET") {
        if (req.Caminho == "/vek")
            return responde(textoSimples(405, "Method Not Allowed"));
        return responde(arquivo(req.Caminho));
    }
    if (req.Metodo != "POST") {
        TRespostaHttp r = textoSimples(405, "Method Not Allowed");
        r.Cabecalhos.emplaceBack("Allow", "GET, POST");
        return responde(r);
    }
    if (req.Caminho != "/vek")
        return responde(textoSimples(404, "Not Found"));
    // The match is a lowercase prefix, so "Application/X-WWW-Form-Urlencoded; charset=UTF-8"
    // passes.
    const QByteArray tipo = req.Cabecalho("content-type").toLower();
    if (!tipo.startsWith("application/x-www-form-urlencoded"))
        return responde(textoSimples(415, "Unsupported Media Type"));
    despacha({req.Corpo, TokenCookieValido(req.Cookie(NomeCookie)), cliente.toString()});
}

TRespostaHttp TServidorWeb::pagina(const TSaidaWeb& s) const
{
    TRespostaHttp r{s.Status, "text/html; charset=utf-8", cabecalhosSeguranca(), s.Pagina.toUtf8()};
    r.Cabecalhos.emplaceBack("Cache-Control", "no-store");
    if (s.Status == 503)
        r.Cabecalhos.emplaceBack("Retry-After", "1");
    // The cookie is marked Secure only when the server speaks TLS. A new token takes precedence
    // over deleting the cookie, and Max-Age=0 makes the browser discard it.
    const QByteArray seguro = http_->ComTls() ? "; Secure" : "";
    if (!s.NovoToken.isEmpty())
        r.Cabecalhos.emplaceBack("Set-Cookie", QByteArray(NomeCookie) + '=' + s.NovoToken
                                                   + "; Path=/; HttpOnly; SameSite=Strict" + seguro);
    else if (s.ApagaCookie)
        r.Cabecalhos.emplaceBack("Set-Cookie",
                                 QByteArray(NomeCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict" + seguro);
    return r;
}
