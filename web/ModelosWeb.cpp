/*
 * Keeps the two reply templates and builds pages from them. Carrega reads both files once and
 * falls back to built-in pages when a file cannot be opened. The script template is cut once at
 * its "//#SCRIPT" line into Partes, so each PaginaScript only joins the text before it, the
 * screen's lines and the text after it. The error template is not pre-cut: PaginaErro splits it on
 * each call. Every change to script_ must also re-cut partesScript_, or pages keep coming from the
 * old text.
 */
#include "web/ModelosWeb.h"
#include "web/EscapaWeb.h"

#include <QDir>
#include <QFile>
#include <optional>

// The built-in page holds the marker, so lines always have a place to go when the file is missing.
const QString TModelosWeb::ScriptPadrao = QStringLiteral(
    "<HTML>\r\n<HEAD>\r\n<SCRIPT language=\"JavaScript\">\r\n<!--\r\n//#SCRIPT\r\n-->\r\n</SCRIPT>\r\n</HEAD>\r\n"
    "<BODY>\r\n</BODY>\r\n</HTML>\r\n");

const QString TModelosWeb::ErroPadrao = QStringLiteral(
    "<HTML>\r\n<HEAD>\r\n<TITLE>ERRO</TITLE>\r\n<SCRIPT language=\"JavaScript\">\r\n<!--\r\n//#SCRIPT\r\n-->\r\n"
    "</SCRIPT>\r\n</HEAD>\r\n<BODY>\r\n<H1>ERRO</H1>\r\n<P>\r\n#ERRO\r\n</P>\r\n</BODY>\r\n</HTML>\r\n");

namespace {

// The whole line must equal the marker, so a line with blanks around "//#SCRIPT" does not match;
// the first match wins.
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
    // Every line, the last included, gets CR LF, so the result always ends with CR LF even when
    // the template did not.
    for (const QString& l : linhas)
        r += l + QLatin1String("\r\n");
    return r;
}

// The file's text; nullopt when it cannot be read.
std::optional<QString> leModelo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(f.readAll());
}

QString leScript(const QString& pasta)
{
    // value_or applies only when the file cannot be opened: a readable but empty file stays empty.
    return leModelo(QDir(pasta).filePath(QStringLiteral("script.htm"))).value_or(TModelosWeb::ScriptPadrao);
}

} // namespace

void TModelosWeb::Carrega(const QString& pasta)
{
    // erro_ is never left empty by a load, so this returns only when the script is non-empty;
    // after an empty "script.htm" a later Carrega reads both files again.
    if (!script_.isEmpty() && !erro_.isEmpty())
        return;
    pasta_ = pasta;
    script_ = leScript(pasta);
    const QString erro = leModelo(QDir(pasta).filePath(QStringLiteral("erro.htm"))).value_or(QString());
    // Unlike the script, an empty "erro.htm" is also replaced by the built-in page.
    erro_ = erro.isEmpty() ? ErroPadrao : erro;
    partesScript_ = parte(script_);
}

void TModelosWeb::RecarregaScriptVazio()
{
    // Define clears pasta_, so texts set for tests are never replaced by a reload.
    if (!script_.isEmpty() || pasta_.isEmpty())
        return;
    script_ = leScript(pasta_);
    partesScript_ = parte(script_);
}

void TModelosWeb::Define(const QString& script, const QString& erro)
{
    pasta_.clear();
    script_ = script;
    erro_ = erro;
    partesScript_ = parte(script_);
}

TModelosWeb::Partes TModelosWeb::parte(const QString& modelo)
{
    const QStringList todas = LinhasTexto(modelo);
    const int i = linhaMarcador(todas, QStringLiteral("//#SCRIPT"));
    // Without a marker, Antes holds the whole template and junta returns it as is, dropping the
    // lines.
    if (i < 0)
        return {juntaLinhas(todas), {}, false};
    // The lines go in as one more line of the template, before the marker.
    return {juntaLinhas(todas.mid(0, i)), QLatin1String("\r\n") + juntaLinhas(todas.mid(i)), true};
}

QString TModelosWeb::junta(const Partes& partes, const QStringList& linhas)
{
    if (!partes.TemMarcador)
        return partes.Antes;
    // Exact size: each line adds 2 for CR LF. Example: Antes 100, Depois 50 and the lines "a=1;"
    // and "b=2;" give 100 + 50 + 6 + 6 = 162.
    qsizetype tamanho = partes.Antes.size() + partes.Depois.size();
    for (const QString& l : linhas)
        tamanho += l.size() + 2;
    QString r;
    r.reserve(tamanho);
    r += partes.Antes;
    for (const QString& l : linhas) {
        r += l;
        r += QLatin1String("\r\n");
    }
    r += partes.Depois;
    return r;
}

QString TModelosWeb::PaginaScript(const QStringList& linhas) const
{
    return junta(partesScript_, linhas);
}

QString TModelosWeb::InsereLinhas(const QString& modelo, const QStringList& linhas)
{
    // The template is cut on every call; the script page uses PaginaScript, which reuses the parts
    // cut at load.
    return junta(parte(modelo), linhas);
}

QString TModelosWeb::PaginaErro(const QString& mensagem) const
{
    QStringList linhas = LinhasTexto(erro_);
    const int s = linhaMarcador(linhas, QStringLiteral("//#SCRIPT"));
    if (s >= 0) {
        QString texto = mensagem;
        // CR LF becomes LF before escaping, so each line break shows as one newline in the alert.
        texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        linhas.insert(s, QStringLiteral("alert(\"") + EscapaJs(texto) + QStringLiteral("\");"));
    }
    // The search for "#ERRO" runs after the alert line is inserted, so its index already counts
    // that line.
    const int e = linhaMarcador(linhas, QStringLiteral("#ERRO"));
    if (e >= 0)
        linhas[e] = EscapaHtml(mensagem).replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    return juntaLinhas(linhas);
}
