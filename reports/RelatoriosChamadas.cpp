/*
 * Builds the four reports over the CHAMADAS table. Each one picks its columns, composes its SELECT
 * from the consulta's Condicao and Ordem, and sets AbreFonte to a factory that creates a fresh
 * TFonteConsulta for every output. The row callback formats a detail line through
 * RegrasRelChamadas and updates totals held in a shared_ptr created inside the factory, so a rerun
 * starts from zero. The closing callback then appends the summary lines from those totals. Money
 * is summed as integer fractions.
 */
#include "reports/RelatoriosChamadas.h"
#include "billing/FiltroTarifacao.h"
#include "billing/SqlTarifacao.h"
#include "calls/TextosChamada.h"
#include "core/util/Util.h"
#include "reports/FonteConsulta.h"
#include <QDir>
#include <QLocale>
#include <memory>

namespace {

using namespace RegrasRelChamadas;

QString dataBr(const QDate& d)
{
    // An invalid date, including one read from a null field, prints as an empty cell.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString horaTexto(const TXQuery& q)
{
    const QTime h = q.field(QStringLiteral("HORA")).asTime();
    return h.isValid() ? h.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString texto(const TXQuery& q, const char* campo)
{
    const TXField f = q.field(QLatin1String(campo));
    // A null field gives an empty text, and any other value has its padding trimmed.
    return f.isNull() ? QString() : f.asString().trimmed();
}

// A column; dates, times, durations and amounts are typed by their caption.
TColunaRelatorio col(const char* titulo, int largura, Qt::Alignment a = Qt::AlignLeft)
{
    const QString t = QString::fromUtf8(titulo);
    // The caption must match exactly. "Número", "Destino", "Linha", "Tarifa" and "Senha" all stay
    // Texto.
    TTipoColuna tipo = TTipoColuna::Texto;
    if (t == QStringLiteral("Data"))
        tipo = TTipoColuna::Data;
    else if (t == QStringLiteral("Hora"))
        tipo = TTipoColuna::Hora;
    else if (t == QStringLiteral("Duração"))
        tipo = TTipoColuna::Duracao;
    else if (t == QStringLiteral("Custo"))
        tipo = TTipoColuna::Moeda;
    // An extension is a number (a name put in its place stays a text); a
    // line, a tariff and a personal code are codes of two digits ("01"),
    // texts as the page prints them.
    else if (t == QStringLiteral("Ramal"))
        tipo = TTipoColuna::Inteiro;
    return {t, largura, a, tipo};
}

// Tariff and cost of a billing row: TARIFA as printed, and the cost, which
// the billing list leaves blank on a row without a tariff (-1, or a value
// that is no number). Every cost counts in the sums.
struct TCustoLinha {
    QString Tarifa;
    bool SemTarifa = true;
    qint64 Fracoes = 0;
};

TCustoLinha custoLinha(const TXQuery& q)
{
    TCustoLinha c;
    const QString t = texto(q, "TARIFA");
    bool ok = false;
    const int n = t.toInt(&ok);
    // SemTarifa is true when TARIFA is empty, is not a number, or is -1. Text that is not a number
    // is printed raw, and a number, -1 included, goes through CelulaTarifacao::Tarifa.
    c.SemTarifa = !ok || n == -1;
    c.Tarifa = !ok ? t : CelulaTarifacao::Tarifa(n);
    const TXField custo = q.field(QStringLiteral("CUSTO"));
    // A null cost counts as zero. The cost is read even when SemTarifa is set, so the group sums
    // include it.
    c.Fracoes = custo.isNull() ? 0 : Fracoes(custo.asFloat());
    return c;
}

// A list report of the call log: its title, columns and the header's logo.
TRelatorio listaChamadas(const char* titulo, QList<TColunaRelatorio> colunas)
{
    TRelatorio r;
    r.Layout.Titulo = QString::fromUtf8(titulo);
    r.Layout.Colunas = std::move(colunas);
    r.Layout.ArquivoLogo = ArquivoLogoRelatorios();
    return r;
}

// Rows and money of a list, summed as its rows are read.
struct TContagem {
    qint64 linhas = 0;
    qint64 fracoes = 0;
};

QString selecaoTarifacao()
{
    // The text ends at WHERE so that the caller can append a condition. The rows are read by field
    // name, so the column order here does not affect reading.
    return QStringLiteral("SELECT TIPO,TRONCO,RAMAL,RAMALA,NUMERO,DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO FROM CHAMADAS WHERE ");
}

} // namespace

QString ArquivoLogoRelatorios()
{
    return QDir(PastaPrograma()).filePath(QStringLiteral("Logo.bmp"));
}

QString SqlRelChamadas(const TSqlRelChamadas& c)
{
    // Condicao follows WHERE directly, so it must hold a condition. Ordem is appended as given.
    return QStringLiteral("SELECT TIPO,RAMAL,TRONCO,RAMALA,NUMERO,SENHA,DATA,HORA,DURACAO,RAMAL_LOG,RAMALA_LOG FROM CHAMADAS WHERE ")
           + c.Condicao + c.Ordem;
}

QString SqlRelTarifacao(const TSqlRelChamadas& c)
{
    // A complete SQL in the consulta is used as it is, and Condicao and Ordem are then ignored
    // here.
    return !c.SQL.isEmpty() ? c.SQL : selecaoTarifacao() + c.Condicao + c.Ordem;
}

QString SqlRelTarifacaoRamal(const TSqlRelChamadas& c)
{
    // The built select keeps only rows with TIPO = 1 and sorts by RAMAL first. RelTarifacaoRamal
    // relies on that sort, because it opens a new group each time RAMAL changes between
    // consecutive rows.
    return !c.SQL.isEmpty() ? c.SQL
                            : selecaoTarifacao() + c.Condicao
                                  + QStringLiteral(" AND (TIPO = 1) ORDER BY RAMAL, DATA DESC, HORA DESC");
}

QString SqlRelTarifacaoResumo(const TSqlRelChamadas& c)
{
    return !c.SQL.isEmpty() ? c.SQL
                            : QStringLiteral("SELECT SUM(CUSTO) AS SOMA,RAMAL FROM CHAMADAS WHERE ") + c.Condicao
                                  + QStringLiteral(" AND (TIPO = 1) GROUP BY RAMAL ORDER BY RAMAL");
}

TRelatorio RelChamadas(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes)
{
    TRelatorio r = listaChamadas("Relatório de Chamadas - Geral",
                                 {col("Tipo", 12), col("Linha", 5), col("Ramal", 16), col("Número", 24),
                                  col("Data", 10), col("Hora", 8), col("Duração", 9), col("Senha", 12)});
    const QString sql = SqlRelChamadas(Consulta);
    // Copies are captured rather than references, because AbreFonte runs later, once for each
    // output, and Consulta is only a reference parameter.
    const QVariantMap valores = Consulta.Valores;
    r.AbreFonte = [sql, valores, Nomes]() -> std::unique_ptr<TFonteRelatorio> {
        struct Totais {
            qint64 linhas = 0, segundos = 0;
            QDate menor, maior;
        };
        // The totals are created once for each call of AbreFonte and shared by the row and closing
        // callbacks, so every output counts from zero.
        auto t = std::make_shared<Totais>();
        return std::make_unique<TFonteConsulta>(
            sql, valores,
            [t, Nomes](const TXQuery& q, QList<TParteRelatorio>& itens) {
                const QString tipo = texto(q, "TIPO");
                const QDate data = q.field(QStringLiteral("DATA")).asDate();
                const TXField d = q.field(QStringLiteral("DURACAO"));
                // A null duration counts as zero. A negative one adds nothing to the total hours,
                // but its row still prints the raw value.
                const qint64 segundos = d.isNull() ? 0 : d.asLargeInt();
                ++t->linhas;
                t->segundos += qMax<qint64>(0, segundos);
                // Rows without a valid date leave the period unchanged, and if no row has one,
                // both ends of the period print empty.
                if (data.isValid()) {
                    if (!t->menor.isValid() || data < t->menor)
                        t->menor = data;
                    if (!t->maior.isValid() || data > t->maior)
                        t->maior = data;
                }
                itens << TParteRelatorio{TParteRelatorio::Detalhe,
                                        {Tipo(tipo), Linha(texto(q, "TRONCO")),
                                         Ramal(Nomes, texto(q, "RAMAL"), texto(q, "RAMAL_LOG")),
                                         Numero(Nomes, texto(q, "NUMERO"), tipo.toInt(), texto(q, "RAMALA_LOG")),
                                         dataBr(data), horaTexto(q), d.isNull() ? QString() : TextoTempo(segundos),
                                         Senha(Nomes, texto(q, "SENHA"))}};
            },
            [t](QList<TParteRelatorio>& itens) {
                itens << TParteRelatorio{TParteRelatorio::Resumo,
                                        {QStringLiteral("Total : %1 chamadas").arg(t->linhas),
                                         QStringLiteral("Duração total : ") + Horas(t->segundos),
                                         QStringLiteral("Periodo: %1 à %2").arg(dataBr(t->menor), dataBr(t->maior))}};
            });
    };
    return r;
}

TRelatorio RelTarifacao(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes)
{
    TRelatorio r = listaChamadas("Relatório de Tarifação",
                                 {col("Linha", 7), col("Ramal", 14), col("Número", 18), col("Data", 10),
                                  col("Hora", 8), col("Duração", 9), col("Tarifa", 6),
                                  col("Custo", 12, Qt::AlignRight), col("Senha", 8), col("Destino", 20)});
    // Index 8 is the Senha column in the list above, so reordering the columns means moving this
    // hint as well.
    r.Layout.Colunas[8].Dica = QStringLiteral("Código da Senha Particular");
    const QString sql = SqlRelTarifacao(Consulta);
    r.AbreFonte = [sql, Consulta, Nomes]() -> std::unique_ptr<TFonteRelatorio> {
        // The billing window's figure: every call of the selection, those
        // priced by hand (no tariff) among them, whatever rows the SQL lists.
        const QString total = CelulaTarifacao::Moeda(CalculaCustoTotal(Consulta.Condicao, Consulta.Valores));
        auto linhas = std::make_shared<qint64>(0);
        return std::make_unique<TFonteConsulta>(
            sql, Consulta.Valores,
            [linhas, Nomes](const TXQuery& q, QList<TParteRelatorio>& itens) {
                const TCustoLinha c = custoLinha(q);
                ++*linhas;
                const TXField d = q.field(QStringLiteral("DURACAO"));
                itens << TParteRelatorio{TParteRelatorio::Detalhe,
                                        {Linha(texto(q, "TRONCO")), Ramal(Nomes, texto(q, "RAMAL"), {}),
                                         Numero(Nomes, texto(q, "NUMERO"), texto(q, "TIPO").toInt(), {}),
                                         dataBr(q.field(QStringLiteral("DATA")).asDate()), horaTexto(q),
                                         d.isNull() ? QString() : TextoTempo(d.asLargeInt()), c.Tarifa,
                                         c.SemTarifa ? QString() : Moeda(c.Fracoes), Senha(Nomes, texto(q, "SENHA")),
                                         texto(q, "DESTINO")}};
            },
            [linhas, total](QList<TParteRelatorio>& itens) {
                itens << TParteRelatorio{TParteRelatorio::Resumo,
                                        {QStringLiteral("Total: %1 Chamadas").arg(*linhas, 2, 10, QLatin1Char('0')),
                                         QStringLiteral("Total: ") + total}};
            });
    };
    return r;
}

TRelatorio RelTarifacaoRamal(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes)
{
    TRelatorio r = listaChamadas("Relatório de Tarifação",
                                 {col("Linha", 7), col("Ramal", 14), col("Número", 18), col("Destino", 18),
                                  col("Senha", 8), col("Data", 10), col("Hora", 8), col("Duração", 9),
                                  col("Tarifa", 6), col("Custo", 10, Qt::AlignRight)});
    const QString sql = SqlRelTarifacaoRamal(Consulta);
    const QVariantMap valores = Consulta.Valores;
    r.AbreFonte = [sql, valores, Nomes]() -> std::unique_ptr<TFonteRelatorio> {
        struct Grupo {
            bool aberto = false;
            QString ramal;
            qint64 linhas = 0, fracoes = 0;
        };
        auto g = std::make_shared<Grupo>();
        // Appends the open group's footer and then resets the group, so the next row opens a new
        // one. When no group is open, as with an empty result, it adds nothing.
        auto fecha = [g](QList<TParteRelatorio>& itens) {
            if (!g->aberto)
                return;
            itens << TParteRelatorio{TParteRelatorio::RodapeGrupo,
                                    {QStringLiteral("Total Custo: ") + Mascara(g->fracoes),
                                     QStringLiteral("Total Chamadas: %1").arg(g->linhas)}};
            *g = Grupo();
        };
        return std::make_unique<TFonteConsulta>(
            sql, valores,
            [g, fecha, Nomes](const TXQuery& q, QList<TParteRelatorio>& itens) {
                const QString ramal = texto(q, "RAMAL");
                // Rows of one extension form a single group only while they arrive one after
                // another. With a complete SQL that does not sort by RAMAL, the same extension can
                // open several groups.
                if (!g->aberto || ramal != g->ramal) {
                    fecha(itens);
                    g->aberto = true;
                    g->ramal = ramal;
                    itens << TParteRelatorio{TParteRelatorio::CabecalhoGrupo,
                                            {QStringLiteral("Ramal Listado: ") + Ramal(Nomes, ramal, {})}};
                }
                const TCustoLinha c = custoLinha(q);
                ++g->linhas;
                // Unlike RelTarifacao, a row without a tariff still prints its cost, and every
                // cost is added to its group.
                g->fracoes += c.Fracoes;
                const TXField d = q.field(QStringLiteral("DURACAO"));
                itens << TParteRelatorio{TParteRelatorio::Detalhe,
                                        {Linha(texto(q, "TRONCO")), Ramal(Nomes, ramal, {}),
                                         Numero(Nomes, texto(q, "NUMERO"), texto(q, "TIPO").toInt(), {}),
                                         texto(q, "DESTINO"), Senha(Nomes, texto(q, "SENHA")),
                                         dataBr(q.field(QStringLiteral("DATA")).asDate()), horaTexto(q),
                                         d.isNull() ? QString() : TextoTempo(d.asLargeInt()), c.Tarifa,
                                         Mascara(c.Fracoes)}};
            },
            fecha);
    };
    return r;
}

TRelatorio RelTarifacaoResumo(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes)
{
    TRelatorio r = listaChamadas("Relatório de Tarifação",
                                 {col("Ramal", 30), col("Custo", 14, Qt::AlignRight)});
    const QString sql = SqlRelTarifacaoResumo(Consulta);
    const QVariantMap valores = Consulta.Valores;
    r.AbreFonte = [sql, valores, Nomes]() -> std::unique_ptr<TFonteRelatorio> {
        auto t = std::make_shared<TContagem>();
        return std::make_unique<TFonteConsulta>(
            sql, valores,
            [t, Nomes](const TXQuery& q, QList<TParteRelatorio>& itens) {
                const TXField soma = q.field(QStringLiteral("SOMA"));
                // A null SOMA, where an extension's costs are all null, counts as zero.
                const qint64 fracoes = soma.isNull() ? 0 : Fracoes(soma.asFloat());
                ++t->linhas;
                t->fracoes += fracoes;
                itens << TParteRelatorio{TParteRelatorio::Detalhe,
                                        {Ramal(Nomes, texto(q, "RAMAL"), {}), Mascara(fracoes)}};
            },
            [t](QList<TParteRelatorio>& itens) {
                itens << TParteRelatorio{TParteRelatorio::Resumo,
                                        {QStringLiteral("Total Ramais: %1").arg(t->linhas),
                                         QStringLiteral("Total Custo: ") + Mascara(t->fracoes)}};
            });
    };
    return r;
}
