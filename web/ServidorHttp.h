#pragma once
#include "web/RequisicaoHttp.h"

#include <QElapsedTimer>
#include <QHash>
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

class TConexaoHttp;

// An HTTP/1.1 server on the main thread: every whole request goes to the
// handler, which answers at once or later (a slow check done elsewhere);
// connections stay open per HTTP and wait for each answer in order. The whole
// request, from the connection or the previous answer on, must arrive within
// the time limit (a slow or idle client): it is answered 408, an idle one just
// closed. Each connection serves a few pipelined requests per turn of the
// event loop, so none holds the others up. At the connection caps (per
// client address and in all) the idle connections close first, then those
// whose request has been arriving longest. With a TLS configuration,
// connections are TLS only.
class TServidorHttp : public QObject {
    Q_OBJECT
public:
    using Responde = std::function<void(TRespostaHttp)>;
    using Tratador = std::function<TRespostaHttp(const TRequisicaoHttp&, const QHostAddress& Cliente)>;
    // Answers through Responde, now or later, on the server's thread; an
    // answer for a connection gone is dropped.
    using TratadorAdiado = std::function<void(const TRequisicaoHttp&, const QHostAddress& Cliente, Responde)>;

    explicit TServidorHttp(Tratador Handler, QObject* parent = nullptr);
    explicit TServidorHttp(TratadorAdiado Handler, QObject* parent = nullptr);
    ~TServidorHttp() override;

    void DefineLimiteCorpo(qsizetype Bytes) { limiteCorpo_ = Bytes; }
    void DefinePrazo(int Ms) { prazo_ = Ms; }
    void DefineMaximoConexoes(int N) { maxConexoes_ = N; }
    void DefineMaximoPorCliente(int N) { maxPorCliente_ = N; }
    int MaximoConexoes() const { return maxConexoes_; }

    // Listens; false with ErroInicio() when the address or port is refused.
    bool Inicia(const QHostAddress& Endereco, quint16 Porta, const QSslConfiguration* Tls = nullptr);
    void Para();
    bool Ativo() const { return servidor_ && servidor_->isListening(); }
    quint16 Porta() const { return servidor_ ? servidor_->serverPort() : 0; }
    bool ComTls() const { return tls_; }
    QString ErroInicio() const { return erro_; }
    int Conexoes() const { return int(conexoes_.size()); }

    // Pipelined requests a connection serves before the others get a turn.
    static constexpr int RequisicoesPorVez = 8;

private:
    friend class TConexaoHttp;
    void novaConexao();
    // Makes room for one more connection of the address; false when every
    // connection in the way is being answered.
    bool abreEspaco(const QHostAddress& Cliente);
    // The connections held, in the order their request time began (the
    // oldest first), and each address's count: making room at the caps costs
    // a look at the oldest, not a pass over thousands.
    void entra(TConexaoHttp* Conexao);
    void sai(TConexaoHttp* Conexao);
    void renova(TConexaoHttp* Conexao);

    TratadorAdiado tratador_;
    std::unique_ptr<QTcpServer> servidor_;
    qsizetype limiteCorpo_ = 1 << 20;
    int prazo_ = 15000;
    int maxConexoes_;
    int maxPorCliente_ = 64;
    QList<TConexaoHttp*> conexoes_;
    QHash<QHostAddress, int> porCliente_;
    bool tls_ = false;
    QString erro_;
};

// Connections the process can hold, from its file descriptor limit (raised
// to the hard limit first), leaving room for the program's other files.
int LimiteConexoesHttp();
