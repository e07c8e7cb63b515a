// The access-control pages: rows, trimming, escaping and whole pages under
// concurrent writers.
#include "records/events/PaginasAcessos.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Builds a page skeleton of one line before the BEGIN marker, the marker, the given rows, then END
// and one closing line, so a page of n rows has n + 4 lines and its newest row sits at index 2;
// pagina(20) has 24 lines, the count every full page below is held to.
QStringList pagina(int linhas)
{
    QStringList p{QStringLiteral("<table>"), QStringLiteral("<!--BEGIN-->")};
    for (int i = 0; i < linhas; ++i)
        p << QStringLiteral("<tr><td>velha %1</td></tr>").arg(i);
    p << QStringLiteral("<!--END-->") << QStringLiteral("</table>");
    return p;
}

// Every snapshot carries the same date and time, 10/05/2024 08:01:02, so each expected row can
// spell them out; only NUMERO, the authoriser and the extension vary, and Caminho stays empty
// unless the caller sets it.
TInstantaneoAcessos dados(const QString& numero, const QString& autorizador, quint16 ramal = 3)
{
    TInstantaneoAcessos d;
    d.Ativo = true;
    TEvento e;
    e.TIPO = 3;
    e.RAMAL = ramal;
    e.NUMERO = numero;
    e.DATA = QDate(2024, 5, 10);
    e.HORA = QTime(8, 1, 2);
    d.Evento = e;
    d.Autorizador = autorizador;
    return d;
}

// Joins with CRLF and ends with one, which le strips again, so le of a file written here gives
// back the same list.
void escreve(const QString& arquivo, const QStringList& linhas)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void; a file that cannot be opened reads as an empty list.
QStringList le(const QString& arquivo)
{
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList l = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

TEST(PaginasAcessos, LinhaDoEvento)
{
    struct Caso {
        QString numero;
        QString estado;
    };
    // NUMERO "1" reads as Correto, "0" as Erro and anything else as a blank cell; extension 3
    // shows as Acionamento03.
    for (const Caso& c : {Caso{QStringLiteral("1"), QStringLiteral("Correto")}, Caso{QStringLiteral("0"), QStringLiteral("Erro")},
                          Caso{QStringLiteral("12"), QStringLiteral("&nbsp;")}}) {
        EXPECT_EQ(LinhaEventoAcesso(dados(c.numero, QStringLiteral("07")), false),
                  QStringLiteral("<tr><td>Acionamento03</td><td>07</td><td>%1</td><td>10/05/2024</td><td>08:01:02</td></tr>")
                      .arg(c.estado));
    }
    // With the second argument true the row is the short form: authoriser, date and time after a
    // line break.
    EXPECT_EQ(LinhaEventoAcesso(dados(QStringLiteral("1"), QStringLiteral("Senha")), true),
              QStringLiteral("<br>Senha - 10/05/2024 - 08:01:02"));
    // A name is text, never markup.
    EXPECT_EQ(LinhaEventoAcesso(dados(QString(), QStringLiteral("<b>Zé & Cia</b>")), true),
              QStringLiteral("<br>&lt;b&gt;Zé &amp; Cia&lt;/b&gt; - 10/05/2024 - 08:01:02"));
}

TEST(PaginasAcessos, VinteMaisNovasEUmaFoto)
{
    QStringList p = pagina(20);
    // The page already holds 20 rows, so the new row goes in at index 2, just after BEGIN, and the
    // oldest, "velha 19", is dropped: still 24 lines, with "velha 18" now last before END.
    ASSERT_TRUE(InsereAcesso(p, QStringLiteral("nova")));
    EXPECT_EQ(p.size(), 24);
    EXPECT_EQ(p[2], QStringLiteral("nova"));
    EXPECT_EQ(p[21], QStringLiteral("<tr><td>velha 18</td></tr>"));
    EXPECT_EQ(p[22], QStringLiteral("<!--END-->"));

    QStringList f = pagina(3);
    // All rows between the markers are replaced, so three old rows become the single given one.
    ASSERT_TRUE(SubstituiEntreMarcas(f, {QStringLiteral("nova")}));
    EXPECT_EQ(f, (QStringList{QStringLiteral("<table>"), QStringLiteral("<!--BEGIN-->"), QStringLiteral("nova"),
                              QStringLiteral("<!--END-->"), QStringLiteral("</table>")}));

    QStringList semMarcas{QStringLiteral("<html>"), QStringLiteral("</html>")};
    // Without the markers the insert is refused and the page keeps both of its lines.
    EXPECT_FALSE(InsereAcesso(semMarcas, QStringLiteral("nova")));
    EXPECT_EQ(semMarcas.size(), 2);
}

TEST(PaginasAcessos, UsuariosEProgramacao)
{
    TRAcessos a;
    // With no active user each form gets a single placeholder line.
    EXPECT_EQ(LinhasUsuAcessos(a, false), (QStringList{QStringLiteral("<tr><td colspan=\"3\">Nenhum usuário ativo!</td></tr>")}));
    EXPECT_EQ(LinhasUsuAcessos(a, true), (QStringList{QStringLiteral("<br>Nenhum usuário ativo!")}));
    // Users 0 and 4 show as codes 01 and 05. After the name comes Sim for active, then one Sim or
    // Não for each of the six permissions in order; an empty name is a blank cell in the table but
    // Nome04 in the short form.
    a.Usuarios[0].Ativo = 1;
    a.Usuarios[0].Nome = QStringLiteral("<i>Ana</i>");
    a.Usuarios[0].Permissoes = {true, false, true, false, false, true};
    a.Usuarios[4].Ativo = 1;
    EXPECT_EQ(LinhasUsuAcessos(a, false),
              (QStringList{QStringLiteral("<tr><td>01</td><td>&lt;i&gt;Ana&lt;/i&gt;</td><td>Sim</td><td>Sim</td><td>Não"
                                          "</td><td>Sim</td><td>Não</td><td>Não</td><td>Sim</td></tr>"),
                           QStringLiteral("<tr><td>05</td><td>&nbsp;</td><td>Sim</td><td>Não</td><td>Não</td><td>Não"
                                          "</td><td>Não</td><td>Não</td><td>Não</td></tr>")}));
    EXPECT_EQ(LinhasUsuAcessos(a, true)[1], QStringLiteral("<br>05 - Nome04 - Sim"));
    a.BloqueioErros = 3;
    const QStringList prog = LinhasProgAcessos(a, false);
    ASSERT_EQ(prog.size(), 11);
    EXPECT_EQ(prog[0], QStringLiteral("<tr><td>Senha Prog:</td><td>****</td></tr>"));
    EXPECT_EQ(prog[6], QStringLiteral("<tr><td>Bloqueio Erros:</td><td>03</td></tr>"));
}

TEST(PaginasAcessos, ArquivosInteirosComVariosEscritores)
{
    QTemporaryDir dir;
    const QStringList nomes{QStringLiteral("acessos"), QStringLiteral("fotoacessos"), QStringLiteral("progacessos"),
                            QStringLiteral("usuacessos")};
    for (const QString& n : nomes)
        for (const QString& ext : {QStringLiteral(".htm"), QStringLiteral(".wml")})
            escreve(dir.filePath(n + ext), pagina(0));

    // Web server off: nothing changes.
    TInstantaneoAcessos desligado = dados(QStringLiteral("1"), QStringLiteral("07"));
    desligado.Ativo = false;
    desligado.Caminho = dir.path();
    EscrevePaginasAcessos(desligado);
    EXPECT_EQ(le(dir.filePath(QStringLiteral("acessos.htm"))), pagina(0));

    // Publica only hands the 40 snapshots to the writer. The reads that follow run while it writes
    // and must always find both markers, so no file is ever seen half written; Espera then waits
    // for the queue to drain.
    TEscritorAcessos escritor;
    for (int i = 0; i < 40; ++i) {
        TInstantaneoAcessos d = dados(QStringLiteral("1"), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        d.Caminho = dir.path();
        escritor.Publica(d);
    }
    // A reader meanwhile always finds both markers.
    for (int i = 0; i < 200; ++i) {
        const QStringList l = le(dir.filePath(QStringLiteral("acessos.htm")));
        ASSERT_TRUE(l.contains(QStringLiteral("<!--BEGIN-->")) && l.contains(QStringLiteral("<!--END-->")));
    }
    escritor.Espera();
    EXPECT_TRUE(escritor.UltimaFalha().isEmpty());
    const QStringList acessos = le(dir.filePath(QStringLiteral("acessos.htm")));
    // Forty inserts into a 20-row page leave 24 lines, with 39 at index 2 and 20 at index 21: rows
    // 39 down to 20, each exactly once.
    ASSERT_EQ(acessos.size(), 24);
    // Newest first, each row once.
    EXPECT_TRUE(acessos[2].contains(QStringLiteral("<td>39</td>")));
    EXPECT_TRUE(acessos[21].contains(QStringLiteral("<td>20</td>")));
    const QStringList foto = le(dir.filePath(QStringLiteral("fotoacessos.wml")));
    // The snapshot page keeps one row, the last snapshot's; the other two pages are 4 frame lines
    // around 1 row and around 11 rows.
    ASSERT_EQ(foto.size(), 5);
    EXPECT_EQ(foto[2], QStringLiteral("<br>39 - 10/05/2024 - 08:01:02"));
    EXPECT_EQ(le(dir.filePath(QStringLiteral("usuacessos.htm"))).size(), 5);
    EXPECT_EQ(le(dir.filePath(QStringLiteral("progacessos.wml"))).size(), 15);
}
