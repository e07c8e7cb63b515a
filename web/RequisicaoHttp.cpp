/*
 * Parses HTTP/1.x requests from bytes as they arrive. Alimenta appends bytes and runs analisa,
 * which parses the head once (request line, headers, Content-Length) and then waits for the whole
 * body. Toma hands over the finished request, removes its bytes and parses what follows right
 * away, so requests sent in a row come out one at a time. While the state is Pronto or Erro,
 * Alimenta keeps no new bytes, so callers take the request first; after Erro the buffer is cleared
 * for good.
 */
#include "web/RequisicaoHttp.h"

namespace {

bool tokenHttp(const QByteArray& t)
{
    if (t.isEmpty())
        return false;
    for (const char c : t) {
        const auto u = static_cast<unsigned char>(c);
        // A token is non-empty printable ASCII (33 to 126) with none of the separator characters.
        if (u <= 32 || u >= 127 || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(c))
            return false;
    }
    return true;
}

} // namespace

QByteArray TRequisicaoHttp::Cabecalho(const QByteArray& nome) const
{
    // Names are stored in lower case, so callers pass lower case; the first header of that name
    // wins.
    for (const auto& [n, v] : Cabecalhos)
        if (n == nome)
            return v;
    return {};
}

bool TRequisicaoHttp::MantemConexao() const
{
    // The header is lowered and searched as a substring, so "Keep-Alive, Upgrade" counts as
    // keep-alive.
    const QByteArray c = Cabecalho("connection").toLower();
    if (VersaoMenor >= 1)
        return !c.contains("close");
    return c.contains("keep-alive");
}

QByteArray TRequisicaoHttp::Cookie(const QByteArray& nome) const
{
    for (const auto& [n, v] : Cabecalhos) {
        if (n != "cookie")
            continue;
        // Each Cookie header is split at ';'. An item with no '=' or with '=' first is skipped,
        // the first match across headers wins, and the value is returned as sent.
        for (const QByteArray& par : v.split(';')) {
            const QByteArray p = par.trimmed();
            const qsizetype igual = p.indexOf('=');
            if (igual > 0 && p.left(igual) == nome)
                return p.mid(igual + 1);
        }
    }
    return {};
}

TLeitorHttp::TLeitorHttp(qsizetype limiteCorpo, qsizetype limiteCabecalho, qsizetype limiteLinha)
    : limiteCorpo_(limiteCorpo), limiteCabecalho_(limiteCabecalho), limiteLinha_(limiteLinha)
{
}

TLeitorHttp::Estado TLeitorHttp::Alimenta(const QByteArray& dados)
{
    if (estado_ != Estado::Incompleto)
        return estado_;
    buffer_ += dados;
    return analisa();
}

TRequisicaoHttp TLeitorHttp::Toma()
{
    TRequisicaoHttp r = std::move(atual_);
    atual_ = {};
    buffer_.remove(0, tamanhoCabecalho_ + tamanhoCorpo_);
    cabecalhoLido_ = false;
    tamanhoCabecalho_ = tamanhoCorpo_ = 0;
    estado_ = Estado::Incompleto;
    // Leftover bytes are parsed at once, so the state may already be Pronto or Erro; Alimenta with
    // no bytes reports it.
    if (!buffer_.isEmpty())
        analisa();
    return r;
}

TLeitorHttp::Estado TLeitorHttp::erro(int status)
{
    status_ = status;
    // The buffer is cleared so TemDadosPendentes turns false and nothing more is parsed.
    buffer_.clear();
    return estado_ = Estado::Erro;
}

TLeitorHttp::Estado TLeitorHttp::analisa()
{
    if (!cabecalhoLido_) {
        // Blank lines before a request are allowed (RFC 9112 2.2).
        while (buffer_.startsWith("\r\n") || buffer_.startsWith('\n'))
            buffer_.remove(0, buffer_.startsWith('\n') ? 1 : 2);
        // A request line past its limit is a URL too long, whether its end
        // has come or not.
        const qsizetype fimLinha = buffer_.indexOf('\n');
        // Example: with a limit of 8192, a buffer of 9000 bytes and no newline yet gives 414
        // without waiting.
        if ((fimLinha < 0 ? buffer_.size() : fimLinha) > limiteLinha_)
            return erro(414);
        qsizetype fim = buffer_.indexOf("\r\n\r\n");
        qsizetype separador = 4;
        // A bare LF LF that comes before CR LF CR LF ends the head instead; separador records its
        // length of 2 or 4 so the body starts at the right byte.
        if (const qsizetype lf = buffer_.indexOf("\n\n"); lf >= 0 && (fim < 0 || lf < fim)) {
            fim = lf;
            separador = 2;
        }
        if (fim < 0)
            return buffer_.size() > limiteCabecalho_ ? erro(431) : Estado::Incompleto;
        if (fim > limiteCabecalho_)
            return erro(431);
        QList<QByteArray> linhas = buffer_.left(fim).split('\n');
        for (QByteArray& l : linhas)
            if (l.endsWith('\r'))
                l.chop(1);
        const QList<QByteArray> inicio = linhas.takeFirst().split(' ');
        // Splitting on single spaces needs exactly three parts, so a doubled space fails; the
        // target must start with '/'.
        if (inicio.size() != 3 || !tokenHttp(inicio[0]) || !inicio[1].startsWith('/'))
            return erro(400);
        const QByteArray& versao = inicio[2];
        // Only "HTTP/1.0" and "HTTP/1.1" pass. Another HTTP version such as "HTTP/2.0" gets 505,
        // anything else 400.
        if (versao.size() != 8 || !versao.startsWith("HTTP/1.") || (versao[7] != '0' && versao[7] != '1'))
            return erro(versao.startsWith("HTTP/") ? 505 : 400);
        atual_.Metodo = inicio[0];
        const qsizetype q = inicio[1].indexOf('?');
        atual_.Caminho = q < 0 ? inicio[1] : inicio[1].left(q);
        atual_.Consulta = q < 0 ? QByteArray() : inicio[1].mid(q + 1);
        atual_.VersaoMenor = versao[7] - '0';
        bool temTamanho = false;
        for (const QByteArray& l : linhas) {
            const qsizetype dois = l.indexOf(':');
            // A folded line or a name with blanks is refused (request smuggling).
            if (dois <= 0 || !tokenHttp(l.left(dois)))
                return erro(400);
            const QByteArray nome = l.left(dois).toLower();
            const QByteArray valor = l.mid(dois + 1).trimmed();
            // Only Content-Length bodies are read, so any Transfer-Encoding is refused as not
            // implemented.
            if (nome == "transfer-encoding")
                return erro(501);
            if (nome == "content-length") {
                bool ok = false;
                const qlonglong n = valor.toLongLong(&ok);
                // toLongLong accepts a leading '+', which is refused here. A repeated
                // Content-Length must equal the first: "10" twice passes, "10" then "12" gives
                // 400.
                if (!ok || n < 0 || valor.startsWith('+') || (temTamanho && n != tamanhoCorpo_))
                    return erro(400);
                if (n > limiteCorpo_)
                    return erro(413);
                temTamanho = true;
                tamanhoCorpo_ = qsizetype(n);
            }
            atual_.Cabecalhos.append({nome, valor});
        }
        // HTTP/1.1 requires a Host header; HTTP/1.0 does not.
        if (atual_.VersaoMenor == 1 && atual_.Cabecalho("host").isEmpty())
            return erro(400);
        tamanhoCabecalho_ = fim + separador;
        cabecalhoLido_ = true;
    }
    // Without Content-Length the body size stays 0. Example: a head of 120 bytes and
    // Content-Length 30 are Pronto once the buffer holds 150 bytes; bytes past that are kept for
    // the next request.
    if (buffer_.size() - tamanhoCabecalho_ < tamanhoCorpo_)
        return Estado::Incompleto;
    atual_.Corpo = buffer_.mid(tamanhoCabecalho_, tamanhoCorpo_);
    return estado_ = Estado::Pronto;
}
