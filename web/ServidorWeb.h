#pragma once
#include "web/DespachoWeb.h"
#include "web/ServidorHttp.h"
#include "web/VerificadorSenhasWeb.h"

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <deque>
#include <QString>

// How the web server runs: where, the page folder and TLS.
struct TConfiguracaoWeb {
    QHostAddress Endereco = QHostAddress::LocalHost;
    quint16 Porta = 81;
    QString Pasta;               // the page files (index.htm, script.htm, ...)
    QString Index = QStringLiteral("index.htm");
    QString Certificado;         // PEM files; both set: TLS
    QString ChaveCertificado;
    int MinutosSessao = 30;
    // Where the login brake keeps what a restart must not lose (the data
    // folder's FreioLogin.dat); empty: kept in memory only.
    QString ArquivoFreio;
};

// The browser front end: the page files by GET, the screens by a POST of the
// form's fields to "/vek", answered by the dispatch. A session's token comes
// and goes in an HttpOnly, SameSite=Strict cookie (Secure under TLS).
// The connections, the requests' framing and the page files are served on a
// thread of the server's own; the screens run on this object's thread (the
// program's main one, where their data lives), handed over one at a time, so
// that neither a flood of connections nor a queue of screens holds up the
// rest of that thread for longer than one screen takes.
class TServidorWeb : public QObject {
    Q_OBJECT
public:
    explicit TServidorWeb(QObject* parent = nullptr);
    ~TServidorWeb() override;

    // Starts (or restarts) listening; VekError naming the cause when it cannot.
    void Inicia(const TConfiguracaoWeb& Configuracao);
    void Para();
    bool Ativo() const { return http_->Ativo(); }
    quint16 Porta() const { return http_->Porta(); }

    TDespachoWeb& Despacho() { return despacho_; }
    TSessoesWeb& Sessoes() { return sessoes_; }
    TFreioLogin& Freio() { return freio_; }
    // Lives on the server's thread: its limits are set before Inicia, its
    // counts read from anywhere.
    TServidorHttp& Http() { return *http_; }

    // One request as the server answers it, a login's password checked right
    // here (the tests and benchmarks call it).
    TRespostaHttp Atende(const TRequisicaoHttp& Requisicao, const QHostAddress& Cliente);
    TVerificadorSenhasWeb& Verificador() { return verificador_; }

    static constexpr const char* NomeCookie = "VEKSESSAO";
    // Screen requests waiting for this thread; past them a request is
    // answered 503 "Servidor ocupado".
    static constexpr int MaximoNaFila = 64;
    // A change of the login brake is written to its file this much later
    // (ms), with the changes that came meanwhile, and when the server ends.
    static constexpr int AtrasoGravacaoFreio = 2000;

private:
    // On the server's thread: a page file at once, a screen through the queue.
    void recebe(const TRequisicaoHttp& req, const QHostAddress& cliente, const TServidorHttp::Responde& responde);
    // On this thread: the oldest screen request waiting, then a turn of the
    // event loop before the next.
    void despachaUm();
    // Runs Acao on the server's thread and waits for it.
    void noFio(const std::function<void()>& Acao);
    TRespostaHttp arquivo(const QByteArray& caminho) const;
    void atende(const TRequisicaoHttp& req, const QHostAddress& cliente,
                const std::function<void(const TEntradaWeb&)>& despacha, const TServidorHttp::Responde& responde);
    TRespostaHttp pagina(const TSaidaWeb& s) const;
    // The brake's file: read when the server first starts on it, written
    // later after a change (on a thread of its own, in order).
    void trocaArquivoFreio(const QString& arquivo);
    void agendaFreio();
    void gravaFreio();

    TConfiguracaoWeb conf_;
    TSessoesWeb sessoes_;
    TFreioLogin freio_;
    TModelosWeb modelos_;
    TDespachoWeb despacho_;
    TVerificadorSenhasWeb verificador_;
    QString arquivoFreio_;
    quint64 freioGravado_ = 0;
    QTimer tempoFreio_;
    QThreadPool gravacaoFreio_;
    QThread fio_;
    TServidorHttp* http_;
    struct Pedido {
        TEntradaWeb Entrada;
        TServidorHttp::Responde Responde;
    };
    QMutex mutex_;
    std::deque<Pedido> fila_;
    bool agendado_ = false;
};

// The token only when it looks like one of ours (32 hex digits).
QByteArray TokenCookieValido(const QByteArray& Valor);
