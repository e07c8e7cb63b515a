#pragma once
#include "web/RequisicaoHttp.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <functional>
#include <memory>
#include <set>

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
struct TEnderecoHttp;

// An HTTP/1.1 server on the thread it lives in: every whole request goes to
// the handler, which answers at once or later (a slow check done elsewhere);
// connections stay open per HTTP and wait for each answer in order. The whole
// request, from the connection or the previous answer on, must arrive within
// the time limit (a slow or idle client): it is answered 408, an idle one just
// closed. Each connection serves a few pipelined requests per turn of the
// event loop, so none holds the others up. At the per-address cap the
// address's own connection that has gone longest without a byte or an answer
// closes; at the cap in all, that of the address holding the most. Each such
// choice costs a look at the oldest few, and a burst of them pauses taking
// new connections for a moment rather than churning. A client that shuts
// its sending side after its requests still gets their answers (plain HTTP).
// With a TLS configuration, connections are TLS only.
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
    bool Ativo() const { return ativo_; }
    quint16 Porta() const { return porta_; }
    bool ComTls() const { return tls_; }
    QString ErroInicio() const { return erro_; }
    // The counts may be read from any thread.
    int Conexoes() const { return total_; }
    // Connections closed to make room, since the start.
    qint64 Trocas() const { return trocas_; }

    // Pipelined requests a connection serves before the others get a turn.
    static constexpr int RequisicoesPorVez = 8;
    // Connections closed at the caps within one window (ms) before taking
    // new ones pauses until the window ends: the churn of clients that come
    // straight back costs at most this much.
    void DefineLimiteTrocas(int PorJanela, int JanelaMs)
    {
        trocasPorJanela_ = PorJanela;
        janelaTrocasMs_ = JanelaMs;
    }

private:
    friend class TConexaoHttp;
    void novaConexao();
    // Makes room for one more connection of the address: Espera when this
    // window's closings are spent, Nenhum when every connection in the way
    // is being answered.
    enum class Espaco { Livre, Espera, Nenhum };
    Espaco abreEspaco(const QHostAddress& Cliente);
    // The connection of the address that has gone longest without progress,
    // passing over one just taken in and one whose whole request waits
    // unread; nullptr when all of them are being answered.
    TConexaoHttp* vitima(TEnderecoHttp& Endereco);
    // Whether one more connection may be closed to make room in this window;
    // when not, taking new ones pauses until the window ends.
    bool podeTrocar();
    void entra(TConexaoHttp* Conexao);
    void sai(TConexaoHttp* Conexao);
    // The connection made progress (taken in, a byte read, an answer sent):
    // it goes to the end of its address's line.
    void renova(TConexaoHttp* Conexao);
    // Being answered: out of the line, never closed to make room.
    void atendendo(TConexaoHttp* Conexao);
    void pesa(TEnderecoHttp& Endereco, int Delta);

    TratadorAdiado tratador_;
    std::unique_ptr<QTcpServer> servidor_;
    qsizetype limiteCorpo_ = 1 << 20;
    int prazo_ = 15000;
    std::atomic<int> maxConexoes_;
    std::atomic<int> maxPorCliente_ = 64;
    std::atomic<int> total_ = 0;
    std::atomic<qint64> trocas_ = 0;
    std::atomic<bool> ativo_ = false;
    std::atomic<quint16> porta_ = 0;
    std::atomic<bool> tls_ = false;
    QHash<QHostAddress, TEnderecoHttp*> enderecos_;
    // Each address by its count: the one holding most is the last.
    std::set<std::pair<int, TEnderecoHttp*>> pesos_;
    quint64 ordem_ = 0;
    std::atomic<int> trocasPorJanela_ = 256;
    std::atomic<int> janelaTrocasMs_ = 100;
    QElapsedTimer janela_;
    int trocasNaJanela_ = 0;
    bool pausado_ = false;
    // Taken from the pending ones as the window's closings ran out.
    QPointer<QTcpSocket> adiada_;
    QString erro_;
};

// Connections the process can hold, from its file descriptor limit (raised
// to the hard limit first), leaving room for the program's other files.
int LimiteConexoesHttp();
