#pragma once
#include "web/DespachoWeb.h"
#include "web/ServidorHttp.h"
#include "web/VerificadorSenhasWeb.h"

#include <QObject>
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
};

// The browser front end: the page files by GET, the screens by a POST of the
// form's fields to "/vek", answered by the dispatch. A session's token comes
// and goes in an HttpOnly, SameSite=Strict cookie (Secure under TLS).
class TServidorWeb : public QObject {
    Q_OBJECT
public:
    explicit TServidorWeb(QObject* parent = nullptr);

    // Starts (or restarts) listening; VekError naming the cause when it cannot.
    void Inicia(const TConfiguracaoWeb& Configuracao);
    void Para();
    bool Ativo() const { return http_.Ativo(); }
    quint16 Porta() const { return http_.Porta(); }

    TDespachoWeb& Despacho() { return despacho_; }
    TSessoesWeb& Sessoes() { return sessoes_; }
    TFreioLogin& Freio() { return freio_; }
    TServidorHttp& Http() { return http_; }

    // One request as the server answers it, a login's password checked right
    // here (the tests and benchmarks call it).
    TRespostaHttp Atende(const TRequisicaoHttp& Requisicao, const QHostAddress& Cliente);
    // The same as the server does it: a login's password checked on a worker.
    void Atende(const TRequisicaoHttp& Requisicao, const QHostAddress& Cliente, TServidorHttp::Responde Responde);
    TVerificadorSenhasWeb& Verificador() { return verificador_; }

    static constexpr const char* NomeCookie = "VEKSESSAO";

private:
    TRespostaHttp arquivo(const QByteArray& caminho) const;
    void atende(const TRequisicaoHttp& req, const QHostAddress& cliente,
                const std::function<void(const TEntradaWeb&)>& despacha, const TServidorHttp::Responde& responde);
    TRespostaHttp pagina(const TSaidaWeb& s) const;

    TConfiguracaoWeb conf_;
    TSessoesWeb sessoes_;
    TFreioLogin freio_;
    TModelosWeb modelos_;
    TDespachoWeb despacho_;
    TVerificadorSenhasWeb verificador_;
    TServidorHttp http_;
};

// The token only when it looks like one of ours (32 hex digits).
QByteArray TokenCookieValido(const QByteArray& Valor);
