/*
 * Connects the web server to the program core. RegistraServicosWeb installs the start routine and
 * the extension converter. The start routine builds settings from Vek's stored WebServer
 * configuration and then starts or stops the single server that ServidorWebPrincipal keeps.
 */
#include "web/RegistroServicos.h"
#include "core/app/Servicos.h"
#include "core/db/ValidaCampo.h"
#include "programming/NumeracaoPabx.h"
#include "core/state/Vek.h"
#include "web/ListagemWeb.h"
#include "web/ServidorWeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace {

// QPointer turns null when the server is destroyed, so the next call creates a new one.
QPointer<TServidorWeb> servidorWeb;

void iniciaServidorWeb()
{
    TServidorWeb& s = ServidorWebPrincipal();
    // With no state, or with the server set inactive, any running server is stopped.
    if (!Vek || !Vek->ConfWebServer.Ativo) {
        s.Para();
        return;
    }
    s.Inicia(ConfiguracaoWeb(Vek->ConfWebServer,
                             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("web"))));
}

} // namespace

TServidorWeb& ServidorWebPrincipal()
{
    if (!servidorWeb)
        servidorWeb = new TServidorWeb(QCoreApplication::instance());
    return *servidorWeb;
}

TConfiguracaoWeb ConfiguracaoWeb(const TRConfWebServer& c, const QString& pasta)
{
    TConfiguracaoWeb w;
    w.Porta = quint16(c.Porta);
    const QHostAddress endereco(c.Endereco.trimmed());
    // An empty or unparsable address gives localhost.
    w.Endereco = endereco.isNull() ? QHostAddress(QHostAddress::LocalHost) : endereco;
    w.Pasta = pasta;
    if (!c.Index.isEmpty())
        w.Index = c.Index;
    w.Certificado = c.Certificado;
    w.ChaveCertificado = c.ChaveCertificado;
    // Zero or negative minutes fall back to 30.
    w.MinutosSessao = c.MinutosSessao > 0 ? c.MinutosSessao : 30;
    w.ArquivoFreio = PastaDadosPrograma() + QStringLiteral("FreioLogin") + SufixoInstancia() + QStringLiteral(".dat");
    return w;
}

void RegistraServicosWeb()
{
    Servicos().Web.IniciaServidorWeb = iniciaServidorWeb;
    // Extension fields (the billing screen's among them) are checked against
    // the connected PBX's numbering; without it every number is refused.
    DefineConversorRamal(RamalFisicoOuNada);
}
