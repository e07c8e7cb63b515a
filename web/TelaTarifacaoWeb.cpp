/*
 * Answers the billing screen. FiltroTarifacaoWeb turns the posted fields into a filter;
 * sqlTarifacaoWeb builds the query and the total cost from it; atualizaTarifacaoWeb writes one
 * page of calls as form-field lines followed by a footer; apagaTarifacaoWeb deletes the ticked
 * rows and then redraws the page. ProcessaTarifacaoWeb picks the action from ACAO inside
 * RespondeTelaWeb, and any other ACAO adds no lines. The request's forced extension is passed to
 * every step.
 */
#include "web/TelaTarifacaoWeb.h"
#include "billing/FiltroTarifacao.h"
#include "billing/SqlTarifacao.h"
#include "calls/Chamadas.h"
#include "core/db/ValidaCampo.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/chamadasdb/ModeloChamadas.h"
#include "web/ListagemWeb.h"

namespace {

// One checked text field: the posted item, the label given to ValidaCampo, its type and limit, and
// the filter member that receives the accepted value.
struct TextoTarifacaoWeb {
    const char* item;
    const char* rotulo;
    int tipo;
    int limite;
    QString TRConfTarifacao::*campo;
};

// eSenha is the only entry with limite 0.
const TextoTarifacaoWeb TextosTarifacaoWeb[] = {
    {"eDe", "Data", 1, 1, &TRConfTarifacao::TarifacaoDe},
    {"eAte", "Data", 1, 1, &TRConfTarifacao::TarifacaoAte},
    {"eInicial", "Hora", 2, 1, &TRConfTarifacao::TarifacaoInicial},
    {"eFinal", "Hora", 2, 1, &TRConfTarifacao::TarifacaoFinal},
    {"eLinha", "Linha", 0, 1, &TRConfTarifacao::TarifacaoLinha},
    {"eRamal", "Ramal", 4, 1, &TRConfTarifacao::TarifacaoRamal},
    {"eNumero", "Numero", 5, 1, &TRConfTarifacao::TarifacaoNumero},
    {"eOperadora", "Operadora", 0, 1, &TRConfTarifacao::TarifacaoOperadora},
    {"eDDD", "DDD", 0, 1, &TRConfTarifacao::TarifacaoeDDD},
    {"eSenha", "eSenha", 0, 0, &TRConfTarifacao::TarifacaoSenha},
};

// The billing query of the request; the total cost goes to Custo.
TSqlTarifacao sqlTarifacaoWeb(const TItensWeb& itens, quint16 forcado, double& custo)
{
    try {
        QString recusa;
        // Fields refused by the filter are left out, but their refusal is thrown only after the
        // query and the cost have been built, so a request with a bad field fails as a whole.
        const TRConfTarifacao f = FiltroTarifacaoWeb(itens, forcado, recusa);
        // Messages from MontaSqlTarifacao become VekError and get the SQL prefix below.
        const TSqlTarifacao s = MontaSqlTarifacao(f, RamalFisicoOuNada, [](const QString& m) { throw VekError(m); });
        custo = CalculaCustoTotal(s.Where, s.Valores);
        if (!recusa.isEmpty())
            throw VekError(recusa);
        return s;
    } catch (...) {
        rethrowWith(QStringLiteral("Erro na montagem sql da tarifação.\r\nErro: "));
    }
}

void atualizaTarifacaoWeb(const TRequisicaoWeb& r, quint16 forcado, QStringList& linhas)
{
    const TItensWeb& itens = r.Itens;
    double custo = 0;
    // Built outside the try so that its errors carry only the SQL prefix, not both prefixes.
    const TSqlTarifacao s = sqlTarifacaoWeb(itens, forcado, custo);
    try {
        const TPaginaWeb p = LePaginaWeb(itens);
        const qint64 total = ContaLinhasWeb(r, QStringLiteral("CHAMADAS"), s.Where, s.Valores);
        linhas << QStringLiteral("top.fraMain.fraDados.limpa_grid();")
               << QStringLiteral("lkForm = top.fraMain.fraDados.document.frmTarifacao;");
        const bool nomes = itens.Valor(QStringLiteral("ckbNomes")) == QLatin1String("1");
        // The LIMIT and OFFSET come from the page, and the loop also stops at p.Linhas; i ends as
        // the number of rows written.
        TXQuery q(s.Select + QStringLiteral(" LIMIT :web_n OFFSET :web_o"));
        s.Vincula(q);
        q.bind(QStringLiteral("web_n"), p.Linhas).bind(QStringLiteral("web_o"), p.Inicio());
        int i = 0;
        for (q.open(); !q.eof() && i < p.Linhas; q.next(), ++i) {
            LinhaChamadaDB l;
            l.Codigo = q.field("CODIGO").asInteger();
            l.Tipo = quint8(q.field("TIPO").asInteger());
            // Null trunk and extension columns are given 255 and 0xFFFF before formatting.
            l.Tronco = q.field("TRONCO").isNull() ? 255 : q.field("TRONCO").asInteger();
            l.Ramal = q.field("RAMAL").isNull() ? 0xFFFF : q.field("RAMAL").asInteger();
            l.Numero = q.field("NUMERO").asString();
            l.DestinoNulo = q.field("DESTINO").isNull();
            l.Destino = q.field("DESTINO").asString();
            l.Data = q.field("DATA").asDate();
            l.Hora = q.field("HORA").asTime();
            l.Duracao = q.field("DURACAO").asInteger();
            const double valor = q.field("CUSTO").asFloat();
            const QString n = QString::number(i);
            // Row i fills the fields named with the suffix i, e.g. eCodigo0 and eCusto0.
            linhas << LinhaValorWeb(QStringLiteral("eCodigo") + n, QString::number(l.Codigo))
                   << LinhaValorWeb(QStringLiteral("eLinha") + n, TextoColunaChamada(l, TModeloChamadas::ColLinha))
                   << LinhaValorWeb(QStringLiteral("eRamal") + n, TextoRamalWeb(quint16(l.Ramal), QString(), nomes))
                   << LinhaValorWeb(QStringLiteral("eNumero") + n, TextoNumeroWeb(l.Tipo, l.Numero, nomes))
                   << LinhaValorWeb(QStringLiteral("eDestino") + n, TextoColunaChamada(l, TModeloChamadas::ColDestino))
                   << LinhaValorWeb(QStringLiteral("eData") + n, TextoColunaChamada(l, TModeloChamadas::ColData))
                   << LinhaValorWeb(QStringLiteral("eHora") + n, TextoColunaChamada(l, TModeloChamadas::ColHora))
                   << LinhaValorWeb(QStringLiteral("eDuracao") + n, TextoColunaChamada(l, TModeloChamadas::ColDuracao))
                   << LinhaValorWeb(QStringLiteral("eCusto") + n, valor == 0 ? QString() : CelulaTarifacao::Moeda(valor));
        }
        // The footer gets the page, the matching count, the total cost of the whole selection (not
        // only this page) and the rows written.
        linhas << RodapeListagemWeb(p, total, QStringLiteral(" chamadas. Custo:") + CelulaTarifacao::Moeda(custo), i);
    } catch (...) {
        rethrowWith(QStringLiteral("Erro na atualizar tarifação.\r\nErro: "));
    }
}

void apagaTarifacaoWeb(const TRequisicaoWeb& r, quint16 forcado, QStringList& linhas)
{
    // Deletes the ticked rows from CHAMADAS, gives the message shown when none is ticked, and
    // redraws the page afterwards through the callback.
    ApagaMarcadosWeb(r, QStringLiteral("CHAMADAS"), ApagaChamada, QStringLiteral("Nenhuma chamada selecionada!"),
                     [&] { atualizaTarifacaoWeb(r, forcado, linhas); }, linhas);
}

} // namespace

TRConfTarifacao FiltroTarifacaoWeb(const TItensWeb& itens, quint16 forcado, QString& recusa)
{
    TRConfTarifacao f;
    f.TarifacaoLocal = itens.Marcado(QStringLiteral("ckbLocal"));
    f.TarifacaoDDD = itens.Marcado(QStringLiteral("ckbDDD"));
    f.TarifacaoDDI = itens.Marcado(QStringLiteral("ckbDDI"));
    f.TarifacaoCelular = itens.Marcado(QStringLiteral("ckbCelular"));
    f.TarifacaoCobrar = itens.Marcado(QStringLiteral("ckbACobrar"));
    f.TarifacaoOutras = itens.Marcado(QStringLiteral("ckbOutras"));
    f.TarifacaoNenhuma = itens.Marcado(QStringLiteral("ckbNenhuma"));
    const QString periodo = itens.Valor(QStringLiteral("rbtnPeriodo"));
    // rbtnPeriodo values 1 to 4 each set one period; any other value leaves all four false.
    f.DiaAtual = periodo == QLatin1String("1");
    f.SemanaAtual = periodo == QLatin1String("2");
    f.MesAtual = periodo == QLatin1String("3");
    f.Periodo = periodo == QLatin1String("4");
    for (const TextoTarifacaoWeb& t : TextosTarifacaoWeb) {
        QString valor = itens.Valor(QString::fromLatin1(t.item));
        QString msg;
        // Empty text is allowed. An accepted value is cut to 20 characters; a refused one leaves
        // the member as it is, and a later refusal replaces an earlier one.
        if (ValidaCampo(QString::fromLatin1(t.rotulo), msg, valor, t.tipo, t.limite, true))
            f.*t.campo = valor.left(20);
        else
            recusa = msg;
    }
    // A forced extension replaces whatever eRamal gave.
    if (forcado != RamalNenhum)
        f.TarifacaoRamal = RamalFlexivel(forcado);
    // Ascending order only for CRESCENTE, in any case; any other value gives descending.
    f.OrdemCrescente = itens.Valor(QStringLiteral("rgrpOrdenar")).toUpper() == QLatin1String("CRESCENTE");
    f.TarifacaoNomes = itens.Marcado(QStringLiteral("ckbNomes"));
    return f;
}

void ProcessaTarifacaoWeb(TRequisicaoWeb& r)
{
    RespondeTelaWeb(r, QStringLiteral("Erro na tarifação.\r\n\r\nErro: "), true, [&](QStringList& linhas) {
        const QString acao = r.Itens.Valor(QStringLiteral("ACAO"));
        if (acao == QLatin1String("ATUALIZAR"))
            atualizaTarifacaoWeb(r, r.RamalForcado, linhas);
        else if (acao == QLatin1String("APAGAR"))
            apagaTarifacaoWeb(r, r.RamalForcado, linhas);
    });
}
