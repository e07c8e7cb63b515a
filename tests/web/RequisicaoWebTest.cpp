/*
 * Tests the web layer's text handling. TItensWeb::Le splits a posted form body into decoded items
 * that are read or set by name. DecodificaUrl and Le report bad escapes by position. EscapaJs and
 * EscapaHtml escape text for script literals and markup. TModelosWeb puts lines before a marker
 * line and builds the error page from its template.
 */
#include "platform/VekError.h"
#include "web/EscapaWeb.h"
#include "web/ItensWeb.h"
#include "web/ModelosWeb.h"

#include <gtest/gtest.h>

namespace {

// Returns the VekError message that parsing throws, or an empty string when parsing succeeds, so
// each case compares a single value.
QString mensagemDe(const QByteArray& texto)
{
    try {
        TItensWeb::Le(texto);
    } catch (const VekError& e) {
        return e.message();
    }
    return {};
}

TEST(ItensWeb, SeparaEDecodificaCadaItem)
{
    // Each case pairs a raw body with the items it should give. An empty item between "&&" or
    // after a trailing "&" is kept, whitespace around items is dropped, a space also separates
    // items, a quoted item keeps its "&" and its doubled quotes, and an empty body gives no items.
    struct Caso {
        QByteArray texto;
        QStringList itens;
    } casos[] = {
        {"TELA=CHAMADAS&leLocalizar=a+b%26c", {"TELA=CHAMADAS", "leLocalizar=a b&c"}},
        // An encoded line end stays in its value.
        {"nota=a%0D%0Ab&z=3", {"nota=a\r\nb", "z=3"}},
        {"x=1%0D%0Adireito=1", {"x=1\r\ndireito=1"}},
        {"x=1%0Ay=2", {"x=1\ny=2"}},
        {"a=%%b", {"a=%b"}},
        {"a=1&&b=2", {"a=1", "", "b=2"}},
        {"a=1&", {"a=1", ""}},
        {"  \t a=1 \r\n & b=2", {"a=1", "b=2"}},
        {"a=1 b=2", {"a=1", "b=2"}},
        {"\"n=x & \"\"y\"\"\"&m=2", {"n=x & \"y\"", "m=2"}},
        {"nome=Jos%C3%A9", {"nome=José"}},
        {"", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TItensWeb::Le(c.texto).Itens(), c.itens) << c.texto.constData();
}

TEST(ItensWeb, EscapesRuinsFalhamComAPosicao)
{
    // The position is that of the character after "%" in the items joined by CR LF.
    EXPECT_EQ(mensagemDe("a=%ZZ"), "Invalid URL encoded character (%ZZ) at position 3");
    // Joined, "b=1&a=%G1" becomes "b=1\r\na=%G1". The "%" sits at index 7, so the character after
    // it is at 8.
    EXPECT_EQ(mensagemDe("b=1&a=%G1"), "Invalid URL encoded character (%G1) at position 8");
    EXPECT_EQ(mensagemDe("a=%4"), "Error decoding URL style (%XX) encoded string at position 3");
    // Here the space splits the body: "a=1\r\nb=%4" puts the truncated escape's first digit at
    // index 8.
    EXPECT_EQ(mensagemDe("a=1 b=%4"), "Error decoding URL style (%XX) encoded string at position 8");
    try {
        // A bare string is not joined, so in "ab%4" the digit after "%" is at position 3.
        DecodificaUrl("ab%4");
        ADD_FAILURE() << "sem erro";
    } catch (const VekError& e) {
        EXPECT_EQ(e.message(), "Error decoding URL style (%XX) encoded string at position 3");
    }
}

TEST(ItensWeb, NomeSemCaixaValorComoPostado)
{
    // "Tela" and "TELA" both match "TELA", and the first match wins. An item with no "=" reads
    // empty, and an empty checkbox value counts as unmarked.
    TItensWeb itens = TItensWeb::Le("Tela=login&TELA=outra&ckbA=&ckbB=1&semigual");
    EXPECT_EQ(itens.Valor("TELA"), "login");
    // An encoded line end adds no item.
    const TItensWeb injetado = TItensWeb::Le("x=1%0D%0Adireito=1&nota=a%0D%0Ab");
    EXPECT_EQ(injetado.Valor("direito"), "");
    EXPECT_EQ(injetado.Valor("nota"), "a\r\nb");
    EXPECT_EQ(itens.Valor("tela"), "login");
    EXPECT_EQ(itens.Valor("semigual"), "");
    EXPECT_FALSE(itens.Marcado("ckbA"));
    EXPECT_TRUE(itens.Marcado("ckbB"));
    // The first item matching in any case is rewritten in place and takes the new name's case. An
    // unknown name is appended, and setting it empty leaves no "novo=1" behind.
    itens.DefineValor("tela", "X");
    EXPECT_EQ(itens.Itens().first(), "tela=X");
    EXPECT_EQ(itens.Valor("TELA"), "X");
    itens.DefineValor("novo", "1");
    EXPECT_EQ(itens.Itens().last(), "novo=1");
    itens.DefineValor("novo", "");
    EXPECT_EQ(itens.Valor("novo"), "");
    EXPECT_FALSE(itens.Itens().contains("novo=1"));
}

TEST(EscapaWeb, NomesHostisNaoSaemDoLiteralNemDoElemento)
{
    const QString hostil = QStringLiteral("a\"b'c\\d</script><b>&\r\n\u2028\u2029\x01");
    const QString js = EscapaJs(hostil);
    EXPECT_EQ(js, QStringLiteral("a\\\"b\\'c\\\\d\\u003c/script\\u003e\\u003cb\\u003e\\u0026\\r\\n\\u2028\\u2029\\u0001"));
    // No character that could end the literal, the line or the element stands unescaped.
    bool escapado = false;
    // escapado is true only after an unpaired backslash. For "\\\\" the second backslash resets
    // it, so the character after a pair is checked.
    for (const QChar c : js) {
        if (!escapado)
            EXPECT_FALSE(c == u'"' || c == u'\'' || c == u'<' || c == u'\n' || c == QChar(0x2028)) << js.toStdString();
        escapado = !escapado && c == u'\\';
    }
    EXPECT_EQ(EscapaHtml(QStringLiteral("<img src=x onerror='a'>&\"")),
              QStringLiteral("&lt;img src=x onerror=&#39;a&#39;&gt;&amp;&quot;"));
    EXPECT_EQ(EscapaJs(QStringLiteral("Ramal 201 - José")), QStringLiteral("Ramal 201 - José"));
}

TEST(ModelosWeb, LinhasEntramAntesDoMarcador)
{
    // The template mixes LF, CR and CR LF ends, and the output uses CR LF throughout. A blank line
    // follows the inserted lines even when there are none.
    const QString modelo = QStringLiteral("<html>\n<script>\r//#script\r\n</script>\n</html>");
    EXPECT_EQ(TModelosWeb::InsereLinhas(modelo, {"a();", "b();"}),
              "<html>\r\n<script>\r\na();\r\nb();\r\n\r\n//#script\r\n</script>\r\n</html>\r\n");
    EXPECT_EQ(TModelosWeb::InsereLinhas(modelo, {}),
              "<html>\r\n<script>\r\n\r\n//#script\r\n</script>\r\n</html>\r\n");
    // Only a whole line is the marker; without one only the line ends change.
    EXPECT_EQ(TModelosWeb::InsereLinhas("x //#SCRIPT\ny", {"a();"}), "x //#SCRIPT\r\ny\r\n");
}

TEST(ModelosWeb, PaginaDeErroEscapaAMensagem)
{
    TModelosWeb m;
    // The message goes into the alert escaped for script, with its CR LF as "\n", and into the
    // paragraph escaped for HTML, with its line ends as "<br>". "#ERRO" is replaced in both
    // places.
    m.Define(QStringLiteral("//#SCRIPT"), TModelosWeb::ErroPadrao);
    const QString p = m.PaginaErro(QStringLiteral("Erro ao validar usuario.\r\n\r\nErro: Ramal \"</script><b>x\" inesistente!"));
    EXPECT_TRUE(p.contains(QStringLiteral(
        "alert(\"Erro ao validar usuario.\\n\\nErro: Ramal \\\"\\u003c/script\\u003e\\u003cb\\u003ex\\\" inesistente!\");\r\n//#SCRIPT")))
        << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral(
        "<P>\r\nErro ao validar usuario.<br><br>Erro: Ramal &quot;&lt;/script&gt;&lt;b&gt;x&quot; inesistente!\r\n</P>")))
        << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("</script><b>")));
    EXPECT_FALSE(p.contains(QStringLiteral("#ERRO")));
}

TEST(ModelosWeb, ArquivosFaltandoUsamAsPaginasPadrao)
{
    TModelosWeb m;
    // A missing folder leaves the default script, and a 16-line default error page whose
    // placeholder sits on line index 12.
    m.Carrega(QStringLiteral("/pasta/que/nao/existe"));
    EXPECT_EQ(m.Script(), TModelosWeb::ScriptPadrao);
    EXPECT_EQ(LinhasTexto(m.Erro()).size(), 16);
    EXPECT_EQ(LinhasTexto(m.Erro())[12], "#ERRO");
}

} // namespace
