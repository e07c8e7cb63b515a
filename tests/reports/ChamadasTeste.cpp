/*
 * Supports the report tests in two ways: two functions fill tables on the open database with the
 * call, department and extension rows a test needs, and the rest run command-line tools on a
 * generated file and return their output as text. pdftotext, pdfinfo and python3 are started by
 * name, so they must be found on the path. When a tool fails or runs past its timeout, the result
 * is an empty string, or -1 for the page count, which a test then sees as a mismatch.
 */
#include "ChamadasTeste.h"
#include "calls/Chamadas.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include <QProcess>
#include <QRegularExpression>

// AtualizaTabelaChamadas runs first so the table exists. One prepared insert is rebound and
// executed for each row, with DESCRICAO, USUARIO, OPERADORA, TEM_VOZ and SUB_SISTEMA fixed for
// every row.
void GravaChamadas(const QList<LinhaTeste>& Linhas)
{
    AtualizaTabelaChamadas();
    TXQuery q(QStringLiteral(
        "INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,USUARIO,OPERADORA,DDD,NUMERO,"
        "DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ,SUB_SISTEMA,RAMAL_LOG,RAMALA_LOG) VALUES (:c,:t,:cat,'x',"
        ":tr,:r,:ra,65535,0,:ddd,:n,:destino,:s,:d,:h,:dur,:tarifa,:custo,FALSE,2,:rl,:ral)"));
    for (const LinhaTeste& l : Linhas) {
        q.bind("c", l.codigo).bind("t", l.tipo).bind("cat", l.categoria).bind("tr", l.tronco);
        q.bind("r", l.ramal).bind("ra", l.ramalA).bind("ddd", l.ddd).bind("n", l.numero).bind("destino", l.destino);
        q.bind("s", l.senha).bind("d", l.data).bind("h", l.hora).bind("dur", l.duracao).bind("tarifa", l.tarifa);
        q.bind("custo", l.custo).bind("rl", l.ramalLog).bind("ral", l.ramalALog);
        q.exec();
    }
}

void GravaDepartamentos(const QList<std::pair<int, QString>>& Departamentos, const QList<std::pair<int, int>>& Ramais)
{
    {
        // The inner block ends the schema updater's life after conclui(), before any row is
        // inserted.
        TAtualizaEsquema e(QStringLiteral("TESTE_DEPARTAMENTOS"));
        e.criaTabela(QStringLiteral("DEPARTAMENTOS"), QStringLiteral("CODIGO INTEGER PRIMARY KEY, NOME VARCHAR(40)"));
        e.criaTabela(QStringLiteral("RAMAIS_DEPTO"), QStringLiteral("CODIGO INTEGER PRIMARY KEY, RAMAL INTEGER, COD_DEP INTEGER"));
        e.conclui();
    }
    TXQuery d(QStringLiteral("INSERT INTO DEPARTAMENTOS VALUES (:c, :n)"));
    for (const auto& [codigo, nome] : Departamentos)
        d.bind("c", codigo).bind("n", nome).exec();
    TXQuery r(QStringLiteral("INSERT INTO RAMAIS_DEPTO VALUES (:c, :r, :d)"));
    // Extension rows get codes 1, 2, 3… in list order, since the caller gives none.
    int codigo = 0;
    for (const auto& [ramal, departamento] : Ramais)
        r.bind("c", ++codigo).bind("r", ramal).bind("d", departamento).exec();
}

QString TextoPdf(const QString& Arquivo)
{
    QProcess p;
    // With "-" as the output file, pdftotext writes to standard output; a run over 60 seconds or a
    // non-zero exit gives an empty string.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString TextoPdfSimples(const QString& Arquivo)
{
    // NFKC turns compatibility characters such as the "ﬁ" ligature into plain letters, and only
    // runs of spaces collapse: "a   b" becomes "a b", while tabs and line breaks stay.
    return TextoPdf(Arquivo).normalized(QString::NormalizationForm_KC).replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
}

namespace {
// A line of pdfinfo's answer ("Pages:", "Page size:"); empty when none.
QString infoPdf(const QString& Arquivo, const QString& Campo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {Arquivo});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    // Multiline mode anchors ^ at each line of pdfinfo's output and the field name is escaped, so
    // "Pages:   3" yields "3"; the first matching line wins.
    const auto m = QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(Campo) + QStringLiteral("\\s+(.*)$"),
                                      QRegularExpression::MultilineOption)
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}
} // namespace

int PaginasPdf(const QString& Arquivo)
{
    bool ok = false;
    // An empty or non-numeric answer fails toInt, giving -1.
    const int n = infoPdf(Arquivo, QStringLiteral("Pages:")).toInt(&ok);
    return ok ? n : -1;
}

QString PapelPdf(const QString& Arquivo)
{
    return infoPdf(Arquivo, QStringLiteral("Page size:"));
}

QString CelulasPlanilha(const QString& Arquivo)
{
    QProcess leitor;
    // Reads the .xlsx as a zip archive. A cell's style index picks a numFmtId through cellXfs,
    // shown as its custom format code when styles.xml defines one and as the bare id otherwise. A
    // cell with inline <t> text prints as "=s:", any other as "=n:" with its <v> value and format;
    // cells are joined by | with one row per line.
    leitor.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral(
                      "import sys,zipfile,re,html\n"
                      "z=zipfile.ZipFile(sys.argv[1])\n"
                      "f=z.read('xl/worksheets/sheet1.xml').decode()\n"
                      "e=z.read('xl/styles.xml').decode()\n"
                      "fmts=dict(re.findall(r'<numFmt numFmtId=\"(\\d+)\" formatCode=\"([^\"]*)\"',e))\n"
                      "xfs=re.findall(r'<xf [^>]*numFmtId=\"(\\d+)\"',e.split('<cellXfs')[1])\n"
                      "for row in re.findall(r'<row [^>]*>(.*?)</row>',f):\n"
                      "  cs=[]\n"
                      "  for ref,s,body in re.findall(r'<c r=\"([A-Z]+)\\d+\"(?: s=\"(\\d+)\")?[^>]*>(.*?)</c>',row):\n"
                      "    t=re.search(r'<t[^>]*>(.*?)</t>',body)\n"
                      "    v=re.search(r'<v>(.*?)</v>',body)\n"
                      "    fmt=html.unescape(fmts.get(xfs[int(s)],xfs[int(s)])) if s else ''\n"
                      "    cs.append(ref+('=s:'+html.unescape(t.group(1)) if t else '=n:'+(v.group(1) if v else '')+'['+fmt+']'))\n"
                      "  print('|'.join(cs))\n"),
                  Arquivo});
    if (!leitor.waitForFinished(30000) || leitor.exitCode() != 0)
        return {};
    return QString::fromUtf8(leitor.readAllStandardOutput());
}
