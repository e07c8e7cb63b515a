/*
 * Serves the call-log screen. FiltroChamadasWeb turns the posted fields into a call filter,
 * atualizaChamadasWeb writes one page of calls as JavaScript lines plus a footer, and
 * apagaChamadasWeb deletes the ticked rows and then lists again. leFatia reads the count and the
 * page either directly or through the request's store of pages, keyed by the filter and page and
 * tied to a database mark. A user bound to an extension has it forced into the filter.
 */
#include "web/TelaChamadasWeb.h"
#include "calls/Chamada.h"
#include "calls/Chamadas.h"
#include "calls/FiltroChamadas.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/chamadasdb/ModeloChamadas.h"
#include "terminal/chamadasdb/RegrasChamadasDB.h"
#include "web/ListagemWeb.h"

namespace {

// The page's rows and the count: through the server's kept pages when it has
// them, under everything the rows depend on (the count included, which may
// change with no row changed: a kept count made again).
TFatiaChamadas leFatia(const TRequisicaoWeb& r, const TRConfChamadas& f, const QDate& hoje, const TPaginaWeb& p)
{
    const QString tabela = QStringLiteral("CHAMADAS");
    // Without a page store the count goes through the request's count store on each read.
    if (!r.Fatias)
        return LeFatiaChamadas(f, hoje, p.Inicio(), p.Linhas, [&](const QString& filtro, const QVariantMap& v) {
            return ContaLinhas(r.Contagens, tabela, filtro, v);
        });
    QString filtro;
    QVariantMap valores;
    MontaFiltroChamadas(f, hoje, filtro, valores);
    // One mark for both: the count is looked over and the rows read only
    // when the log changed.
    const std::optional<TMarcaBancoWeb> marca = MarcaBancoWeb();
    // The total is part of the key, so a changed count with unchanged rows still misses the stored
    // page; with ascending order, start 40 and 20 rows over 345 calls the key ends in "\n1 40 20
    // 345".
    const qint64 total = ContaLinhas(r.Contagens, tabela, filtro, valores, marca);
    const QString chave = ChaveFiltro(tabela, filtro, valores)
                          + QStringLiteral("\n%1 %2 %3 %4").arg(int(f.OrdemCrescente)).arg(p.Inicio()).arg(p.Linhas).arg(total);
    return r.Fatias->Chamadas(marca, chave, [&] {
        // The counter handed in just returns the total already taken, so reading a page that is
        // not stored does not count again.
        return LeFatiaChamadas(f, hoje, p.Inicio(), p.Linhas, [total](const QString&, const QVariantMap&) { return total; });
    });
}

void atualizaChamadasWeb(const TRequisicaoWeb& r, quint16 forcado, const QDate& hoje, QStringList& linhas)
{
    const TItensWeb& itens = r.Itens;
    try {
        const TRConfChamadas f = FiltroChamadasWeb(itens, forcado);
        const TPaginaWeb p = LePaginaWeb(itens);
        // One count and the page's rows: nothing else of the list is read.
        const TFatiaChamadas fatia = leFatia(r, f, hoje, p);
        linhas << QStringLiteral("top.fraMain.fraDados.limpa_grid();")
               << QStringLiteral("lkForm = top.fraMain.fraDados.document.frmChamadas;");
        const bool nomes = itens.Valor(QStringLiteral("ckbNomes")) == QLatin1String("1");
        // The grid's lines in one text (the page joins its lines with the
        // same line break): hundreds of small texts cost more than the rows.
        QString grade;
        // Room for nine fields per row at 48 characters each: 20 rows reserve 8640 characters.
        grade.reserve(fatia.Linhas.size() * 9 * 48);
        for (int i = 0; i < fatia.Linhas.size(); ++i) {
            const LinhaChamadaDB& l = fatia.Linhas[i];
            const QString n = QString::number(i);
            const std::pair<QLatin1String, QString> campos[] = {
                {QLatin1String("eCodigo"), QString::number(l.Codigo)},
                {QLatin1String("eTipo"), TextoColunaChamada(l, TModeloChamadas::ColTipo)},
                {QLatin1String("eLinha"), TextoColunaChamada(l, TModeloChamadas::ColLinha)},
                {QLatin1String("eRamal"), TextoRamalWeb(quint16(l.Ramal), l.RamalLog, nomes)},
                {QLatin1String("eNumero"), TextoNumeroWeb(l.Tipo, l.Numero, nomes)},
                {QLatin1String("eDestino"), TextoColunaChamada(l, TModeloChamadas::ColDestino)},
                {QLatin1String("eData"), TextoColunaChamada(l, TModeloChamadas::ColData)},
                {QLatin1String("eHora"), TextoColunaChamada(l, TModeloChamadas::ColHora)},
                {QLatin1String("eDuracao"), TextoColunaChamada(l, TModeloChamadas::ColDuracao)},
            };
            for (const auto& [campo, texto] : campos) {
                // Lines are separated by "\r\n" with none before the first, so the joined text
                // splits into the same lines the page expects.
                if (!grade.isEmpty())
                    grade += QLatin1String("\r\n");
                AcrescentaLinhaValorWeb(grade, campo, n, texto);
            }
        }
        // An empty page adds no grid text, only the footer.
        if (!grade.isEmpty())
            linhas << grade;
        linhas << RodapeListagemWeb(p, fatia.Total, QStringLiteral(" chamadas"), int(fatia.Linhas.size()));
    } catch (...) {
        rethrowWith(QStringLiteral("Erro na atualização das chamadas.\r\nErro: "));
    }
}

void apagaChamadasWeb(const TRequisicaoWeb& r, quint16 forcado, const QDate& hoje, QStringList& linhas)
{
    // The listing handed in redraws with the same forced extension and day as the screen's own
    // refresh.
    ApagaMarcadosWeb(r, QStringLiteral("CHAMADAS"), ApagaChamada, QStringLiteral("Nenhuma chamada selecionada!"),
                     [&] { atualizaChamadasWeb(r, forcado, hoje, linhas); }, linhas);
}

} // namespace

TRConfChamadas FiltroChamadasWeb(const TItensWeb& itens, quint16 forcado)
{
    try {
        TRConfChamadas f;
        f.ExibirSaintes = itens.Marcado(QStringLiteral("ckbEfetuadas"));
        f.ExibirEntrantes = itens.Marcado(QStringLiteral("ckbRecebidas"));
        f.ExibirInternas = itens.Marcado(QStringLiteral("ckbInternas"));
        f.ExibirConsultas = itens.Marcado(QStringLiteral("ckbConsultas"));
        f.ExibirNaoAtendidas = itens.Marcado(QStringLiteral("ckbNaoAtendidas"));
        f.ExibirVoiceMail = itens.Marcado(QStringLiteral("ckbVoiceMail"));
        f.ExibirPeriodo = PeriodoWeb(itens);
        f.PeriodoDe = itens.Valor(QStringLiteral("eDe"));
        f.PeriodoAte = itens.Valor(QStringLiteral("eAte"));
        // A forced extension overrides both the posted extension and the "only this extension"
        // box.
        if (forcado != RamalNenhum) {
            f.ExibirRamal = forcado;
            f.ExibirSomenteRamal = true;
        } else {
            DefineRamalFiltro(itens.Valor(QStringLiteral("eRamal")), f);
            f.ExibirSomenteRamal = itens.Marcado(QStringLiteral("ckbRamal"));
        }
        // Case is ignored, so "crescente" is ascending; any other or missing value gives
        // descending, unlike the events screen.
        f.OrdemCrescente = itens.Valor(QStringLiteral("rbtnOrdenacao")).toUpper() == QLatin1String("CRESCENTE");
        return f;
    } catch (...) {
        rethrowWith(QStringLiteral("Erro na montagem sql das chamadas.\r\nErro: "));
    }
}

void ProcessaChamadasWeb(TRequisicaoWeb& r, const QDate& hoje)
{
    RespondeTelaWeb(r, QStringLiteral("Erro nas chamadas.\r\n\r\nErro: "), true, [&](QStringList& linhas) {
        const QString acao = r.Itens.Valor(QStringLiteral("ACAO"));
        if (acao == QLatin1String("ATUALIZAR"))
            atualizaChamadasWeb(r, r.RamalForcado, hoje, linhas);
        else if (acao == QLatin1String("APAGAR"))
            apagaChamadasWeb(r, r.RamalForcado, hoje, linhas);
    });
}
