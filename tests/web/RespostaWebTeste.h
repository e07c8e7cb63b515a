#pragma once
#include "web/ItensWeb.h"
#include "web/ServidorWeb.h"

#include <QString>
#include <QTemporaryDir>
#include <QStringList>

// The generated lines of a screen's reply page (fixture template "//#SCRIPT"):
// the marker and the blank lines left out.
inline QStringList LinhasGeradas(const QString& Resposta)
{
    QStringList l = LinhasTexto(Resposta);
    l.removeAll(QString());
    l.removeAll(QStringLiteral("//#SCRIPT"));
    return l;
}

// The text a line "lkForm.<Campo>.value = \"...\";" assigns (as escaped);
// "<sem>" when no line assigns it.
inline QString ValorGerado(const QStringList& Linhas, const QString& Campo)
{
    const QString marca = QStringLiteral("lkForm.") + Campo + QStringLiteral(".value = \"");
    for (const QString& x : Linhas)
        if (x.trimmed().startsWith(marca))
            return x.trimmed().mid(marca.size()).chopped(2);
    return QStringLiteral("<sem>");
}

// The count a listing reports: its TOTAL line's value, "0" for a listing
// that is its two opening lines alone (an empty one sends no total).
inline QString TotalListagem(const QStringList& Linhas)
{
    const QString t = ValorGerado(Linhas, QStringLiteral("TOTAL"));
    return t == QLatin1String("<sem>") && Linhas.size() == 2 ? QStringLiteral("0") : t;
}

// A screen's form posted to the server as a browser posts it, with the
// session's cookie and form token, answered on this thread.
inline TRespostaHttp PostaTela(TServidorWeb& Servidor, const QByteArray& Cookie, const QByteArray& Csrf,
                               const QByteArray& Corpo)
{
    TRequisicaoHttp r;
    r.Metodo = "POST";
    r.Caminho = "/vek";
    r.Cabecalhos = {{"content-type", "application/x-www-form-urlencoded"}, {"cookie", "VEKSESSAO=" + Cookie}};
    r.Corpo = Corpo + "&CSRF=" + Csrf;
    return Servidor.Atende(r, QHostAddress::LocalHost);
}

// The server on a free loopback port, with an empty page folder of its own.
struct ServidorWebTeste {
    ServidorWebTeste()
    {
        TConfiguracaoWeb conf;
        conf.Porta = 0;
        conf.Pasta = paginas.path();
        servidor.Inicia(conf);
    }
    QTemporaryDir paginas;
    TServidorWeb servidor;
};
