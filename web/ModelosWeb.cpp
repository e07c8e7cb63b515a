#include "web/ModelosWeb.h"
#include "web/EscapaWeb.h"

#include <QDir>
#include <QFile>

const QString TModelosWeb::ScriptPadrao = QStringLiteral(
    "<HTML>\r\n<HEAD>\r\n<SCRIPT language=\"JavaScript\">\r\n<!--\r\n//#SCRIPT\r\n-->\r\n</SCRIPT>\r\n</HEAD>\r\n"
    "<BODY>\r\n</BODY>\r\n</HTML>\r\n");

const QString TModelosWeb::ErroPadrao = QStringLiteral(
    "<HTML>\r\n<HEAD>\r\n<TITLE>ERRO</TITLE>\r\n<SCRIPT language=\"JavaScript\">\r\n<!--\r\n//#SCRIPT\r\n-->\r\n"
    "</SCRIPT>\r\n</HEAD>\r\n<BODY>\r\n<H1>ERRO</H1>\r\n<P>\r\n#ERRO\r\n</P>\r\n</BODY>\r\n</HTML>\r\n");

namespace {

int linhaMarcador(const QStringList& linhas, const QString& marcador)
{
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].compare(marcador, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString juntaLinhas(const QStringList& linhas)
{
    QString r;
    for (const QString& l : linhas)
        r += l + QLatin1String("\r\n");
    return r;
}

QString leModelo(const QString& arquivo, const QString& padrao)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return padrao;
    const QString texto = QString::fromUtf8(f.readAll());
    return texto.isEmpty() ? padrao : texto;
}

} // namespace

void TModelosWeb::Carrega(const QString& pasta)
{
    if (!script_.isEmpty() && !erro_.isEmpty())
        return;
    const QDir d(pasta);
    script_ = leModelo(d.filePath(QStringLiteral("script.htm")), ScriptPadrao);
    erro_ = leModelo(d.filePath(QStringLiteral("erro.htm")), ErroPadrao);
}

void TModelosWeb::Define(const QString& script, const QString& erro)
{
    script_ = script;
    erro_ = erro;
}

QString TModelosWeb::InsereLinhas(const QString& modelo, const QStringList& linhas)
{
    QStringList todas = LinhasTexto(modelo);
    const int i = linhaMarcador(todas, QStringLiteral("//#SCRIPT"));
    if (i >= 0) {
        QString bloco;
        for (const QString& l : linhas)
            bloco += l + QLatin1String("\r\n");
        todas.insert(i, bloco);
    }
    return juntaLinhas(todas);
}

QString TModelosWeb::PaginaErro(const QString& mensagem) const
{
    QStringList linhas = LinhasTexto(erro_);
    const int s = linhaMarcador(linhas, QStringLiteral("//#SCRIPT"));
    if (s >= 0) {
        QString texto = mensagem;
        texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        linhas.insert(s, QStringLiteral("alert(\"") + EscapaJs(texto) + QStringLiteral("\");"));
    }
    const int e = linhaMarcador(linhas, QStringLiteral("#ERRO"));
    if (e >= 0)
        linhas[e] = EscapaHtml(mensagem).replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    return juntaLinhas(linhas);
}
