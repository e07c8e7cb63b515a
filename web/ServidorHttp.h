#pragma once
#include "web/RequisicaoHttp.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <functional>
#include <memory>

// A reply: the status, its headers and the body.
struct TRespostaHttp {
    int Status = 200;
    QByteArray TipoConteudo = "text/html; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
    QByteArray Corpo;
};

// The reason phrase of a status.
QByteArray TextoStatusHttp(int Status);
// Status line, headers and body as sent.
QByteArray MontaRespostaHttp(const TRespostaHttp& Resposta, bool MantemConexao);

// An HTTP/1.1 server on the main thread: every whole request goes to the
// handler, whose reply is sent at once; connections stay open per HTTP. A
// request that takes longer than the time limit to arrive (a slow or idle
// client) is answered 408 and its connection closed. With a TLS
// configuration, connections are TLS only.
class TServidorHttp : public QObject {
    Q_OBJECT
public:
    using Tratador = std::function<TRespostaHttp(const TRequisicaoHttp&, const QHostAddress& Cliente)>;

    explicit TServidorHttp(Tratador Handler, QObject* parent = nullptr);
    ~TServidorHttp() override;

    void DefineLimiteCorpo(qsizetype Bytes) { limiteCorpo_ = Bytes; }
    void DefinePrazo(int Ms) { prazo_ = Ms; }
    void DefineMaximoConexoes(int N) { maxConexoes_ = N; }

    // Listens; false with ErroInicio() when the address or port is refused.
    bool Inicia(const QHostAddress& Endereco, quint16 Porta, const QSslConfiguration* Tls = nullptr);
    void Para();
    bool Ativo() const { return servidor_ && servidor_->isListening(); }
    quint16 Porta() const { return servidor_ ? servidor_->serverPort() : 0; }
    bool ComTls() const { return tls_; }
    QString ErroInicio() const { return erro_; }
    int Conexoes() const { return conexoes_; }

private:
    void novaConexao();

    Tratador tratador_;
    std::unique_ptr<QTcpServer> servidor_;
    qsizetype limiteCorpo_ = 1 << 20;
    int prazo_ = 15000;
    int maxConexoes_ = 128;
    int conexoes_ = 0;
    bool tls_ = false;
    QString erro_;
};
