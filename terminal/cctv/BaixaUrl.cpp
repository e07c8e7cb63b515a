/*
 * Fetches one camera snapshot over HTTP and turns the reply into either Concluido with the JPEG
 * bytes or Falhou with a message. Baixa cancels any running reply, resets the credential state and
 * sends a GET with caching off and a transfer timeout. resposta_ holds the only reply whose
 * signals still count, and the authentication handler, the size check and terminou all compare
 * against it, so a cancelled or replaced reply is ignored. terminou sorts the outcome in a fixed
 * order: oversize, 401, other non-2xx, timeout, network error, then the JPEG check.
 */
#include "terminal/cctv/BaixaUrl.h"
#include "terminal/cctv/Equipamento.h"

#include "platform/JpegPicture.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

TBaixaUrl::TBaixaUrl(QObject* parent) : QObject(parent), rede_(new QNetworkAccessManager(this))
{
    // This call applies to the whole application: every network manager, not only this one, uses
    // the system proxy settings.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    connect(rede_, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* r, QAuthenticator* a) {
                // Given once: wrong credentials end in the device's 401.
                if (r != resposta_ || tentativasAutenticacao_++ > 0 || usuario_.isEmpty())
                    return;
                // Because of the short-circuit, the counter advances only for the current reply,
                // so a challenge to a stale reply does not use up the one attempt.
                a->setUser(usuario_);
                a->setPassword(senha_);
            });
}

TBaixaUrl::~TBaixaUrl()
{
    // Cancela cuts the reply's connections before aborting it, so the destructor never emits
    // Concluido or Falhou.
    Cancela();
}

void TBaixaUrl::Cancela()
{
    if (QNetworkReply* r = resposta_) {
        // resposta_ is cleared and the reply disconnected before abort(), which can emit finished
        // at once; terminou therefore neither runs nor matches.
        resposta_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

void TBaixaUrl::BaixaCamera(const TEquipamento& Equipamento, const QString& Url)
{
    Baixa(Url, Equipamento.Usuario, Equipamento.Senha);
}

void TBaixaUrl::Baixa(const QString& Url, const QString& Usuario, const QString& Senha)
{
    Cancela();
    // The manager would offer credentials that worked before to the same
    // device: a password changed since must be the one tried.
    if (Usuario != usuario_ || Senha != senha_)
        rede_->clearAccessCache();
    usuario_ = Usuario;
    senha_ = Senha;
    // Each download gets its own single authentication attempt, and a previous oversize no longer
    // marks it.
    tentativasAutenticacao_ = 0;
    excedeu_ = false;
    QUrl url(Url);
    // Whatever an address carries, credentials come from the device only.
    url.setUserInfo(QString());
    QNetworkRequest pedido(url);
    // Every tick wants a fresh picture, so the reply is neither read from nor written to the
    // cache.
    pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    pedido.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The timeout fires when no data flows for this many milliseconds; terminou reports it under
    // either OperationCanceledError or TimeoutError.
    pedido.setTransferTimeout(TempoLimiteMs);
    QNetworkReply* r = rede_->get(pedido);
    resposta_ = r;
    connect(r, &QNetworkReply::downloadProgress, this, [this, r](qint64 recebidos, qint64) {
        // With the default of 8 MiB (8388608 bytes), the first progress report above that aborts
        // the reply; excedeu_ is checked first in terminou, so the message names the size rather
        // than the cancellation.
        if (r == resposta_ && recebidos > TamanhoMaximo) {
            excedeu_ = true;
            r->abort();
        }
    });
    connect(r, &QNetworkReply::finished, this, &TBaixaUrl::terminou);
}

void TBaixaUrl::terminou()
{
    QNetworkReply* r = qobject_cast<QNetworkReply*>(sender());
    // A reply that finishes after being replaced by a newer Baixa emits nothing.
    if (!r || r != resposta_)
        return;
    resposta_ = nullptr;
    // Deletion waits for the event loop, so r is still read below.
    r->deleteLater();
    // This is 0 when no HTTP answer arrived, because an unset attribute converts to 0.
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString erro;
    QByteArray dados;
    if (excedeu_) {
        erro = QStringLiteral("A resposta passa de %1 bytes.").arg(TamanhoMaximo);
    } else if (status == 401 || r->error() == QNetworkReply::AuthenticationRequiredError) {
        erro = QStringLiteral("Usuário ou senha do equipamento não aceitos (HTTP 401).");
    } else if (status != 0 && (status < 200 || status > 299)) {
        erro = QStringLiteral("O equipamento respondeu HTTP %1 %2.")
                   .arg(status)
                   .arg(r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (r->error() == QNetworkReply::OperationCanceledError || r->error() == QNetworkReply::TimeoutError) {
        // With the default of 5000 ms, the message reads 5 s.
        erro = QStringLiteral("O equipamento não respondeu em %1 s.").arg(TempoLimiteMs / 1000.0);
    } else if (r->error() != QNetworkReply::NoError) {
        // The error text names the address, which carries no credentials.
        erro = r->errorString();
    } else {
        dados = r->readAll();
        // A 2xx body that is not a JPEG still counts as a failure.
        if (!JpegPicture::isJpeg(dados))
            erro = QStringLiteral("A resposta do equipamento não é uma imagem JPEG.");
    }
    if (erro.isEmpty())
        emit Concluido(dados);
    else
        emit Falhou(erro);
}
