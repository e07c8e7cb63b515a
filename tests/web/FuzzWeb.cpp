// The HTTP reader and the web dispatch on arbitrary bytes: the first byte
// picks how the input is cut into pieces for the reader; every whole request's
// body then goes through the dispatch with a live session and its form token.
#include "core/users/ListaUsuarios.h"
#include "web/DespachoWeb.h"
#include "web/RequisicaoHttp.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {

struct Ambiente {
    Ambiente()
    {
        CriaListaUsuarios();
        for (int categoria = 0; categoria <= 5; ++categoria) {
            auto u = std::make_unique<TUsuario>();
            u->Codigo = categoria;
            u->Login = QStringLiteral("u%1").arg(categoria);
            u->Categoria = quint8(categoria);
            u->Ramal = categoria == 4 ? RamalNenhum : 10;
            ListaUsuarios->AdicionaUsuario(std::move(u));
        }
        modelos.Define(TModelosWeb::ScriptPadrao, TModelosWeb::ErroPadrao);
    }
    qint64 agora = 0;
    TSessoesWeb sessoes{[this] { return agora; }};
    TFreioLogin freio{[this] { return agora; }};
    TModelosWeb modelos;
    TDespachoWeb despacho{sessoes, freio, modelos};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char nome[] = "fuzz_web";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication app(argc, argv);
    static Ambiente a;
    if (size == 0)
        return 0;
    const int pedaco = 1 + data[0] % 64;
    const QByteArray entrada(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // A session of the user the second byte names, its token in the body's place of CSRF.
    const QByteArray token = a.sessoes.Cria(*ListaUsuarios->PegaUsuario(size > 1 ? data[1] % 6 : 1));
    const QByteArray csrf = a.sessoes.Localiza(token)->Csrf;
    TLeitorHttp leitor(4096, 2048);
    for (qsizetype i = 0; i < entrada.size(); i += pedaco) {
        TLeitorHttp::Estado e = leitor.Alimenta(entrada.mid(i, pedaco));
        while (e == TLeitorHttp::Estado::Pronto) {
            const TRequisicaoHttp r = leitor.Toma();
            QByteArray corpo = r.Corpo;
            corpo.replace("CSRF=x", "CSRF=" + csrf);
            a.despacho.Processa({corpo, token, QStringLiteral("127.0.0.1")});
            e = leitor.Alimenta({});
        }
        if (e == TLeitorHttp::Estado::Erro)
            break;
    }
    // Bodies straight to the dispatch too, without the HTTP around them.
    QByteArray corpo = entrada;
    corpo.replace("CSRF=x", "CSRF=" + csrf);
    a.despacho.Processa({corpo, token, QStringLiteral("10.0.0.1")});
    a.sessoes.Encerra(token);
    return 0;
}
