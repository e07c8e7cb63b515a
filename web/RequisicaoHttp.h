#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>

// One HTTP/1.x request as it arrived.
struct TRequisicaoHttp {
    QByteArray Metodo;
    QByteArray Caminho;     // without the query
    QByteArray Consulta;    // after "?", undecoded
    int VersaoMenor = 1;    // HTTP/1.x
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;   // names in lower case
    QByteArray Corpo;

    // The first header of that name (lower case), empty when none.
    QByteArray Cabecalho(const QByteArray& Nome) const;
    // Whether the connection stays open after the reply (HTTP/1.1 unless
    // "Connection: close"; HTTP/1.0 only with "keep-alive").
    bool MantemConexao() const;
    // A cookie's value from the Cookie headers, empty when none.
    QByteArray Cookie(const QByteArray& Nome) const;
};

// Reads requests off a connection's bytes as they come, in any pieces: the
// request line up to its limit, the header section up to its own, then
// exactly Content-Length bytes of body up to the body limit. Several requests
// in a row are taken one by one.
class TLeitorHttp {
public:
    enum class Estado { Incompleto, Pronto, Erro };

    explicit TLeitorHttp(qsizetype LimiteCorpo = 1 << 20, qsizetype LimiteCabecalho = 16 * 1024,
                         qsizetype LimiteLinha = 8 * 1024);

    // Adds bytes and says whether a whole request is there.
    Estado Alimenta(const QByteArray& Dados);
    // The request that is Pronto; reading goes on with the bytes after it.
    TRequisicaoHttp Toma();
    // After Erro: the status to answer with (400, 413, 414, 431, 501, 505).
    int StatusErro() const { return status_; }
    // Some bytes of a next request have arrived.
    bool TemDadosPendentes() const { return !buffer_.isEmpty(); }

private:
    Estado analisa();
    Estado erro(int status);

    qsizetype limiteCorpo_;
    qsizetype limiteCabecalho_;
    qsizetype limiteLinha_;
    QByteArray buffer_;
    TRequisicaoHttp atual_;
    bool cabecalhoLido_ = false;
    qsizetype tamanhoCabecalho_ = 0;
    qsizetype tamanhoCorpo_ = 0;
    Estado estado_ = Estado::Incompleto;
    int status_ = 0;
};
