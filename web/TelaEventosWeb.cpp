/*
 * Serves the events screen. FiltroEventosWeb builds an event filter from the posted fields for the
 * session's user, and atualizaEventosWeb counts and lists one page of events as JavaScript lines
 * that fill frmEventos. The count reuses the WHERE clause of the full query, and the rows come
 * from that same query with LIMIT and OFFSET. APAGAR deletes the ticked events and then lists
 * again.
 */
#include "web/TelaEventosWeb.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "records/events/Eventos.h"
#include "records/events/FiltroEventos.h"
#include "records/events/ListaEventos.h"
#include "terminal/chamadasdb/ModeloChamadas.h"
#include "web/ListagemWeb.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

void atualizaEventosWeb(const TRequisicaoWeb& r, QStringList& linhas)
{
    const TItensWeb& itens = r.Itens;
    QString sql;
    QVariantMap valores;
    // A request with no user ends at once with the session-ended message, before any field is
    // read, since the filter takes the user by reference.
    if (!r.Usuario)
        throw VekError(TDespachoWeb::MsgSessaoEncerrada);
    const std::optional<TRConfEventos> filtro = FiltroEventosWeb(itens, *r.Usuario);
    if (!filtro) {
        // Nothing can match: an empty list (the page asked for still read).
        LePaginaWeb(itens);
        linhas << QStringLiteral("top.fraMain.fraDados.limpa_grid();")
               << QStringLiteral("lkForm = top.fraMain.fraDados.document.frmEventos;");
        return;
    }
    try {
        MontaConsultaEventos(*filtro, sql, valores);
    } catch (...) {
        rethrowWith(QStringLiteral("Erro na montagem sql dos eventos.\r\nErro: "));
    }
    try {
        const TPaginaWeb p = LePaginaWeb(itens);
        // The list's WHERE, counted.
        const qsizetype onde = sql.indexOf(QStringLiteral(" WHERE ")) + 7;
        const qsizetype ordem = sql.lastIndexOf(QStringLiteral(" ORDER BY "));
        const qint64 total = ContaLinhasWeb(r, QStringLiteral("EVENTOS"), sql.mid(onde, ordem - onde), valores);
        linhas << QStringLiteral("top.fraMain.fraDados.limpa_grid();")
               << QStringLiteral("lkForm = top.fraMain.fraDados.document.frmEventos;");
        const bool nomes = itens.Valor(QStringLiteral("ckbNomes")) == QLatin1String("1");
        // Dates are written as dd/MM/yyyy through the Brazilian locale, times as HH:mm:ss.
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        TXQuery q(sql + QStringLiteral(" LIMIT :web_n OFFSET :web_o"));
        LigaValoresFiltro(q, valores);
        q.bind(QStringLiteral("web_n"), p.Linhas).bind(QStringLiteral("web_o"), p.Inicio());
        int i = 0;
        // Rows are capped both by LIMIT and by i < p.Linhas; i, the number of rows written, goes
        // to the footer.
        for (q.open(); !q.eof() && i < p.Linhas; q.next(), ++i) {
            const TLinhaEvento l = LeLinhaEvento(q);
            const QString n = QString::number(i);
            linhas << LinhaValorWeb(QStringLiteral("eCodigo") + n, QString::number(l.CODIGO))
                   << LinhaValorWeb(QStringLiteral("eTipo") + n, l.DESCRICAO)
                   << LinhaValorWeb(QStringLiteral("eRamal") + n, TextoRamalWeb(l.RAMAL, l.RAMAL_LOG, nomes))
                   << LinhaValorWeb(QStringLiteral("eRamalA") + n, TextoRamalWeb(l.RAMALA, l.RAMALA_LOG, nomes))
                   << LinhaValorWeb(QStringLiteral("eNumero") + n, l.NUMERO)
                   << LinhaValorWeb(QStringLiteral("eData") + n, br.toString(l.DATA, QStringLiteral("dd/MM/yyyy")))
                   << LinhaValorWeb(QStringLiteral("eHora") + n, l.HORA.toString(QStringLiteral("HH:mm:ss")));
        }
        linhas << RodapeListagemWeb(p, total, QStringLiteral(" eventos"), i);
    } catch (...) {
        rethrowWith(QStringLiteral("Erro na atualização dos eventos.\r\nErro: "));
    }
}

void apagaEventosWeb(const TRequisicaoWeb& r, QStringList& linhas)
{
    ApagaMarcadosWeb(r, QStringLiteral("EVENTOS"), ApagaEvento, QStringLiteral("Nenhum evento selecionado!"),
                     [&] { atualizaEventosWeb(r, linhas); }, linhas);
}

} // namespace

std::optional<TRConfEventos> FiltroEventosWeb(const TItensWeb& itens, const TUsuario& usuario)
{
    TRConfEventos f;
    // Built afresh: every kind and option off but those posted.
    f.ExibirPortas = f.ExibirAcessosSenha = f.ExibirAcessosInterface = f.ExibirAcessosPorteiro = false;
    f.SalvarDiscagem = false;
    f.ExibirPontos = itens.Marcado(QStringLiteral("ckbPonto"));
    f.ExibirRondas = itens.Marcado(QStringLiteral("ckbRonda"));
    f.ExibirAcessos = itens.Marcado(QStringLiteral("ckbAcesso"));
    f.ExibirConsumos = itens.Marcado(QStringLiteral("ckbConsumo"));
    f.ExibirAlerta = itens.Marcado(QStringLiteral("ckbAlerta"));
    f.ExibirAlarme = itens.Marcado(QStringLiteral("ckbAlarme"));
    f.ExibirSomenteRamal = itens.Marcado(QStringLiteral("ckbRamal"));
    f.ExibirNomesAg = itens.Marcado(QStringLiteral("ckbNomes"));
    // Only digits reach the numbering: anything else names no extension, and
    // "Somente o ramal" with an extension that does not exist lists nothing.
    const QString ramal = itens.Valor(QStringLiteral("eRamal")).trimmed();
    // One to eight digits go to RamalFisico; anything else, an empty text included, becomes
    // 0xFFFF.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,8}$"));
    f.ExibirRamal = digitos.match(ramal).hasMatch() ? RamalFisico(ramal) : quint16(0xFFFF);
    const bool preso = PrendeEventosAoRamalProprio(f, &usuario);
    // Nothing is listed only when the user is not bound to an extension, the box is ticked and a
    // text was given that is not digits or is no valid extension; an empty text with the box
    // ticked still lists.
    if (!preso && f.ExibirSomenteRamal && !ramal.isEmpty() && (f.ExibirRamal == 0xFFFF || !RamalValido(f.ExibirRamal)))
        return std::nullopt;
    f.ExibirPeriodo = PeriodoWeb(itens);
    f.PeriodoDe = itens.Valor(QStringLiteral("eDe"));
    f.PeriodoAte = itens.Valor(QStringLiteral("eAte"));
    // Any value but "0", a missing one included, gives ascending order.
    f.OrdemCrescente = itens.Valor(QStringLiteral("rbtnOrdenacao")) != QLatin1String("0");
    return f;
}

void ProcessaEventosWeb(TRequisicaoWeb& r)
{
    RespondeTelaWeb(r, QStringLiteral("Erro nos eventos.\r\n\r\nErro: "), false, [&](QStringList& linhas) {
        const QString acao = r.Itens.Valor(QStringLiteral("ACAO"));
        // Any other ACAO leaves the lines empty.
        if (acao == QLatin1String("ATUALIZAR"))
            atualizaEventosWeb(r, linhas);
        else if (acao == QLatin1String("APAGAR"))
            apagaEventosWeb(r, linhas);
    });
}
