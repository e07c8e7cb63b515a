/*
 * Builds the six call-log charts. The Grafico* routines query CHAMADAS under the dialog's
 * condition (Consulta.Condicao, with its values bound by Vincula) and reduce the rows to counts or
 * sums. The Pontos* functions then turn those sums into labelled chart points. Costs are summed as
 * integer fractions from RegrasRelChamadas::Fracoes and turned into reais only for plotting. The
 * RelGrafico* functions wrap a finished chart in a titled report and choose whether its save also
 * offers the picture formats.
 */
#include "reports/GraficosChamadas.h"
#include "calls/FiltroChamadas.h"
#include "core/db/XQuery.h"
#include <QLocale>
#include <algorithm>

namespace {

// At most this many extensions get a slice of their own before "Outros".
constexpr int MaximoFatiasRamal = 16;

QLocale brGraficos()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// A query of the chart over the dialog's condition, its values bound.
void abreGrafico(TXQuery& q, const TSqlRelChamadas& c)
{
    c.Vincula(q);
    q.open();
}

// Extra values are bound before the condition's own. A query with no row, or with a NULL first
// column, answers 0.
qint64 primeiraColuna(const QString& sql, const TSqlRelChamadas& c, const QVariantMap& extras = {})
{
    TXQuery q(sql);
    for (auto it = extras.cbegin(); it != extras.cend(); ++it)
        q.bind(it.key(), it.value());
    abreGrafico(q, c);
    return q.eof() || q.field(0).isNull() ? 0 : q.field(0).asLargeInt();
}

// The sums of the rows, largest first (the smaller extension first on a tie).
void ordenaSomas(QList<TSomaRamal>& linhas)
{
    // Ties go to the lower extension number, so the order does not depend on the hash order
    // GraficoCustoRamal collects in.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TSomaRamal& a, const TSomaRamal& b) {
        return a.Soma != b.Soma ? a.Soma > b.Soma : a.Ramal < b.Ramal;
    });
}

// The 16 largest extensions and what is left of the total; no row at all is
// one empty "Outros" slice.
QList<TPontoGrafico> maiores(const QList<TSomaRamal>& linhas, qint64 total, qint64 restoMinimo,
                            const TNomesRelatorio& nomes, const std::function<QString(qint64)>& valor,
                            const std::function<double(qint64)>& ponto)
{
    QList<TPontoGrafico> r;
    qint64 mostrado = 0;
    // The rows come sorted largest first, so the first zero sum means every later one is zero too.
    // That row ends the list with one empty "Outros" slice, and no rest is added.
    for (int i = 0; i < linhas.size() && i < MaximoFatiasRamal; ++i) {
        const TSomaRamal& l = linhas[i];
        mostrado += l.Soma;
        if (l.Soma == 0) {
            r << TPontoGrafico{QStringLiteral("Outros"), 0, valor(0) + QStringLiteral("Outros")};
            return r;
        }
        const QString rotulo = RegrasRelChamadas::NomeRamal(nomes, l.Ramal);
        r << TPontoGrafico{rotulo, ponto(l.Soma), valor(l.Soma) + rotulo};
    }
    if (linhas.isEmpty())
        r << TPontoGrafico{QStringLiteral("Outros"), 0, valor(0) + QStringLiteral("Outros")};
    else if (total - mostrado >= restoMinimo)
        r << TPontoGrafico{QStringLiteral("Outros"), ponto(total - mostrado), valor(total - mostrado) + QStringLiteral("Outros")};
    return r;
}

QList<TSomaRamal> somasPorRamal(const QString& sql, const TSqlRelChamadas& c)
{
    QList<TSomaRamal> r;
    TXQuery q(sql);
    for (abreGrafico(q, c); !q.eof(); q.next())
        r << TSomaRamal{quint16(q.field(QStringLiteral("RAMAL")).asInteger()), q.field(QStringLiteral("SOMA")).asLargeInt()};
    return r;
}

// The costs of the rows, summed as the billing lists sum them.
qint64 somaFracoes(TXQuery& q)
{
    qint64 soma = 0;
    for (; !q.eof(); q.next())
        if (!q.field(0).isNull())
            soma += RegrasRelChamadas::Fracoes(q.field(0).asFloat());
    return soma;
}

// Divides by FracoesPorReal, so the slice value is in reais while the sums stay in fractions.
double valorGrafico(qint64 fracoes)
{
    return double(fracoes) / double(RegrasRelChamadas::FracoesPorReal);
}

TRelatorio relGrafico(const char* titulo, const TGrafico& g, TExportacoes e)
{
    return RelatorioGrafico(QString::fromUtf8(titulo), g, e);
}

} // namespace

QList<TPontoGrafico> PontosTiposChamadas(const std::array<bool, 5>& Marcados, const std::array<qint64, 5>& Contagens)
{
    // Entry n is TIPO n, the value GraficoTiposChamadas queries for. An unticked type gives no
    // point, and a ticked type with no calls gives a zero one.
    static const char* const nomes[] = {"Internas", "Efetuadas", "Recebidas", "Não Atendidas", "Consultas"};
    QList<TPontoGrafico> r;
    for (int n = 0; n < 5; ++n)
        if (Marcados[size_t(n)])
            r << TPontoGrafico{QString::fromUtf8(nomes[n]), double(Contagens[size_t(n)]), {}};
    return r;
}

QList<TPontoGrafico> PontosTrafego(const std::array<qint64, 24>& Contagens)
{
    QList<TPontoGrafico> r;
    // Odd hours get an empty label, so the axis is marked every other hour: 09:00 is unmarked and
    // 10:00 is marked.
    for (int h = 0; h < 24; ++h)
        r << TPontoGrafico{h % 2 ? QString() : QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')),
                           double(Contagens[size_t(h)]), {}};
    return r;
}

QList<TPontoGrafico> PontosCustoRamal(const QList<TSomaRamal>& Linhas, qint64 TotalFracoes, const TNomesRelatorio& Nomes)
{
    // "More than R$ 1,00" left over.
    return maiores(
        Linhas, TotalFracoes, RegrasRelChamadas::FracoesPorReal + 1, Nomes,
        [](qint64 f) { return RegrasRelChamadas::Moeda(f) + QStringLiteral(" - "); }, valorGrafico);
}

QList<TPontoGrafico> PontosChamadasRamal(const QList<TSomaRamal>& Linhas, qint64 Total, const TNomesRelatorio& Nomes)
{
    return maiores(
        Linhas, Total, 2, Nomes, [](qint64 n) { return brGraficos().toString(n) + QStringLiteral(" - "); },
        [](qint64 n) { return double(n); });
}

QList<TPontoGrafico> PontosDuracaoRamal(const QList<TSomaRamal>& Linhas, const TNomesRelatorio& Nomes)
{
    QList<TPontoGrafico> r;
    for (const TSomaRamal& l : Linhas)
        if (l.Soma > 3600)
            r << TPontoGrafico{RegrasRelChamadas::NomeRamal(Nomes, l.Ramal), double(l.Soma) / 3600000.0, {}};
    return r;
}

QList<TPontoGrafico> PontosCustoDepto(const QList<std::pair<QString, qint64>>& Departamentos)
{
    QList<TPontoGrafico> r;
    // Here the legend reads name, then amount, the reverse of the extension pies.
    for (const auto& [nome, fracoes] : Departamentos)
        r << TPontoGrafico{nome, valorGrafico(fracoes), nome + QStringLiteral(" - ") + RegrasRelChamadas::Moeda(fracoes)};
    return r;
}

FiltroDepartamentoGrafico FiltroDepartamentoDoBanco()
{
    // The department's condition is built with its own parameter names, and each is renamed ":gd_"
    // plus the name after its colon, so it cannot clash with the dialog's names in the same query.
    // Longest names go first, so a shorter name that begins a longer one cannot rewrite part of it
    // first.
    return [](qint32 codigo, QString& texto, QVariantMap& valores) {
        QVariantMap proprios;
        MontaFiltroDepartamento(QString(), codigo, texto, proprios);
        // Names of their own, apart from a department the dialog's condition may hold.
        QStringList nomes = proprios.keys();
        std::sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (const QString& n : nomes) {
            const QString novo = QStringLiteral(":gd_") + n.mid(1);
            texto.replace(n, novo);
            valores.insert(novo, proprios.value(n));
        }
        // The department's extensions; with none, its filter would let every call in.
        return !valores.isEmpty();
    };
}

TGrafico GraficoTiposChamadas(const TSqlRelChamadas& Consulta, const std::array<bool, 5>& Marcados)
{
    std::array<qint64, 5> contagens{};
    // Only ticked types run a COUNT query; the others stay 0.
    for (int n = 0; n < 5; ++n)
        if (Marcados[size_t(n)])
            contagens[size_t(n)] = primeiraColuna(
                QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE (TIPO = %1) AND ").arg(n) + Consulta.Condicao, Consulta);
    TGrafico g;
    g.Pontos = PontosTiposChamadas(Marcados, contagens);
    return g;
}

TGrafico GraficoTrafego(const TSqlRelChamadas& Consulta)
{
    std::array<qint64, 24> contagens{};
    // Each hour is its own query over [h:00, h+1:00), so a call at 10:00 counts in the 10:00 slot
    // only.
    for (int h = 0; h < 24; ++h)
        contagens[size_t(h)] = primeiraColuna(
            QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE HORA >= :gr_de AND HORA < :gr_ate AND ") + Consulta.Condicao,
            Consulta,
            {{QStringLiteral(":gr_de"), QTime(h, 0)},
             // The last slot runs to the end of the day.
             {QStringLiteral(":gr_ate"), h < 23 ? QVariant(QTime(h + 1, 0)) : QVariant(QTime(23, 59, 59, 999))}});
    TGrafico g;
    g.Tipo = TGrafico::Area;
    g.Legenda = false;
    g.Pontos = PontosTrafego(contagens);
    return g;
}

TGrafico GraficoCustoDepto(const TSqlRelChamadas& Consulta, const FiltroDepartamentoGrafico& Filtro)
{
    QList<std::pair<qint32, QString>> departamentos;
    {
        TXQuery q(QStringLiteral("SELECT CODIGO,NOME FROM DEPARTAMENTOS"));
        for (q.open(); !q.eof(); q.next())
            departamentos << std::pair{q.field(0).asInteger(), q.field(1).asString()};
    }
    QList<std::pair<QString, qint64>> somas;
    for (const auto& [codigo, nome] : departamentos) {
        QString texto;
        QVariantMap valores;
        qint64 fracoes = 0;
        // A department whose filter answers false runs no query but still gets its point, valued
        // 0.
        if (Filtro(codigo, texto, valores)) {
            // The department's values are bound here, then abreGrafico binds the condition's own
            // values and opens the query.
            TXQuery q(QStringLiteral("SELECT CUSTO FROM CHAMADAS WHERE  (") + texto + QStringLiteral(") AND (")
                      + Consulta.Condicao + QLatin1Char(')'));
            for (auto it = valores.cbegin(); it != valores.cend(); ++it)
                q.bind(it.key(), it.value());
            abreGrafico(q, Consulta);
            fracoes = somaFracoes(q);
        }
        somas << std::pair{nome, fracoes};
    }
    TGrafico g;
    g.Pontos = PontosCustoDepto(somas);
    return g;
}

TGrafico GraficoCustoRamal(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes)
{
    QHash<quint16, qint64> porRamal;
    qint64 total = 0;
    // TIPO 1 is "Efetuadas" in PontosTiposChamadas, so only those calls are costed.
    TXQuery q(QStringLiteral("SELECT CUSTO,RAMAL FROM CHAMADAS WHERE  TIPO = 1 AND ") + Consulta.Condicao);
    for (abreGrafico(q, Consulta); !q.eof(); q.next()) {
        // A NULL cost counts as 0, yet its extension still gets an entry. An extension with only
        // such calls has a zero sum, which ends the slices in maiores.
        const qint64 c = q.field(0).isNull() ? 0 : RegrasRelChamadas::Fracoes(q.field(0).asFloat());
        porRamal[quint16(q.field(1).asInteger())] += c;
        total += c;
    }
    QList<TSomaRamal> linhas;
    // Hash order is arbitrary, and ordenaSomas fixes it below.
    for (auto it = porRamal.cbegin(); it != porRamal.cend(); ++it)
        linhas << TSomaRamal{it.key(), it.value()};
    ordenaSomas(linhas);
    TGrafico g;
    g.Pontos = PontosCustoRamal(linhas, total, Nomes);
    return g;
}

TGrafico GraficoChamadasRamal(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes)
{
    // The total comes from its own query, so "Outros" is the calls left after the 16 largest
    // extensions.
    const qint64 total = primeiraColuna(QStringLiteral("SELECT COUNT(*) AS SOMA FROM CHAMADAS WHERE ") + Consulta.Condicao, Consulta);
    QList<TSomaRamal> linhas = somasPorRamal(
        QStringLiteral("SELECT COUNT(*) AS SOMA,RAMAL FROM CHAMADAS WHERE ") + Consulta.Condicao + QStringLiteral(" GROUP BY RAMAL"),
        Consulta);
    ordenaSomas(linhas);
    TGrafico g;
    g.Pontos = PontosChamadasRamal(linhas, total, Nomes);
    return g;
}

TGrafico GraficoDuracaoRamal(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes)
{
    // DURACAO is held in seconds.
    QList<TSomaRamal> linhas = somasPorRamal(
        QStringLiteral("SELECT SUM(DURACAO) * 1000 AS SOMA,RAMAL FROM CHAMADAS WHERE ") + Consulta.Condicao
            + QStringLiteral(" GROUP BY RAMAL ORDER BY RAMAL"),
        Consulta);
    TGrafico g;
    g.Pontos = PontosDuracaoRamal(linhas, Nomes);
    return g;
}

TRelatorio RelGraficoTiposChamadas(const TGrafico& Grafico)
{
    // The type, traffic and department charts add no picture format, so their save offers only the
    // saved report.
    return relGrafico("Gráfico Comparativo de Chamadas por Tipo", Grafico, TExportacoes::Nenhuma);
}

TRelatorio RelGraficoTrafego(const TGrafico& Grafico)
{
    return relGrafico("Tráfego da Central Telefonica", Grafico, TExportacoes::Nenhuma);
}

TRelatorio RelGraficoCustoDepto(const TGrafico& Grafico)
{
    return relGrafico("Gráfico Custo de Ligações de Departamentos.", Grafico, TExportacoes::Nenhuma);
}

TRelatorio RelGraficoCustoRamal(const TGrafico& Grafico)
{
    // The per-extension charts also offer the picture formats.
    return relGrafico("Gráfico Comparativo de Chamadas - Custo por Ramal", Grafico, TExportacoes::Figura);
}

TRelatorio RelGraficoChamadasRamal(const TGrafico& Grafico)
{
    return relGrafico("Gráfico Comparativo de Chamadas por Ramal", Grafico, TExportacoes::Figura);
}

TRelatorio RelGraficoDuracaoRamal(const TGrafico& Grafico)
{
    return relGrafico("Gráfico de Duração(h) Chamadas por Ramal", Grafico, TExportacoes::Figura);
}
