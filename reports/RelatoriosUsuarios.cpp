/*
 * Builds the users' list and category chart over USUARIOS. MontaSQLRelUsuarios turns the five
 * category flags into a condition and a name order, which RelUsuarios and GraficoUsuarios append
 * to their own SELECTs. GraficoUsuarios counts each of the five codes, and PontosUsuarios keeps
 * only the slices of the flags set.
 */
#include "reports/RelatoriosUsuarios.h"
#include "core/db/XQuery.h"
#include "core/users/Usuario.h"
#include "reports/FonteConsulta.h"
#include "reports/RelatoriosChamadas.h"

namespace {

// The flags by category code 0 to 4.
std::array<bool, 5> marcadosPorCodigo(const TRConfUsuarios& f)
{
    // Index k holds the flag of code k, so Nenhum, code 0, comes first.
    return {f.Nenhum, f.Admin, f.Supervisor, f.Operador, f.Consulta};
}

} // namespace

TSqlRelUsuarios MontaSQLRelUsuarios(const TRConfUsuarios& Filtro)
{
    QString t;
    // With Admin and Nenhum set this gives " ( CATEGORIA = '1' OR CATEGORIA = '0') "; the leading
    // space of each term supplies the space after the parenthesis.
    const std::pair<bool, int> categorias[] = {
        {Filtro.Admin, 1}, {Filtro.Supervisor, 2}, {Filtro.Operador, 3}, {Filtro.Consulta, 4}, {Filtro.Nenhum, 0}};
    for (const auto& [marcada, codigo] : categorias) {
        if (!marcada)
            continue;
        if (!t.isEmpty())
            t += QStringLiteral(" OR");
        t += QStringLiteral(" CATEGORIA = '%1'").arg(codigo);
    }
    TSqlRelUsuarios r;
    // With no flag set the condition matches every user rather than none.
    r.Condicao = t.isEmpty() ? QStringLiteral(" ( 1 = 1 )") : QStringLiteral(" (") + t + QStringLiteral(") ");
    r.Ordem = QStringLiteral(" ORDER BY NOME");
    r.SQL = QStringLiteral("SELECT * FROM USUARIOS WHERE ") + r.Condicao + r.Ordem;
    return r;
}

TRelatorio RelUsuarios(const QString& Condicao, const QString& Ordem)
{
    TRelatorio r;
    r.Layout.Titulo = QStringLiteral("Relatório de Usuários");
    r.Layout.Colunas = {{QStringLiteral("Código"), 8, Qt::AlignRight, TTipoColuna::Inteiro},
                        {QStringLiteral("Nome"), 30, Qt::AlignLeft},
                        {QStringLiteral("Tipo"), 18, Qt::AlignLeft},
                        {QStringLiteral("Categoria"), 16, Qt::AlignLeft},
                        {QStringLiteral("Login"), 20, Qt::AlignLeft}};
    r.Layout.Exportacoes = TExportacoes::ListasRtf;
    r.Layout.ArquivoLogo = ArquivoLogoRelatorios();
    // Never SELECT *: the stored passwords stay out of the report.
    const QString sql = QStringLiteral("SELECT CODIGO,NOME,TIPO,CATEGORIA,LOGIN FROM USUARIOS WHERE ") + Condicao + Ordem;
    r.AbreFonte = [sql]() -> std::unique_ptr<TFonteRelatorio> {
        // The counter is made inside the factory, so each opening of the source counts from zero
        // for its summary.
        auto linhas = std::make_shared<qint64>(0);
        return std::make_unique<TFonteConsulta>(
            sql, QVariantMap{},
            [linhas](const TXQuery& q, QList<TParteRelatorio>& itens) {
                ++*linhas;
                itens << TParteRelatorio{TParteRelatorio::Detalhe,
                                        {q.field(QStringLiteral("CODIGO")).asString(),
                                         q.field(QStringLiteral("NOME")).asString(),
                                         NomeTipo(q.field(QStringLiteral("TIPO")).asInteger()),
                                         NomeCategoria(q.field(QStringLiteral("CATEGORIA")).asInteger()),
                                         q.field(QStringLiteral("LOGIN")).asString()}};
            },
            [linhas](QList<TParteRelatorio>& itens) {
                itens << TParteRelatorio{TParteRelatorio::Resumo,
                                        {QStringLiteral("Total: %1 Usuarios").arg(*linhas, 2, 10, QLatin1Char('0'))}};
            });
    };
    return r;
}

QList<TPontoGrafico> PontosUsuarios(const TRConfUsuarios& Filtro, const std::array<qint64, 5>& Contagens)
{
    const std::array<bool, 5> marcados = marcadosPorCodigo(Filtro);
    QList<TPontoGrafico> r;
    for (int k = 0; k < 5; ++k)
        if (marcados[size_t(k)])
            r << TPontoGrafico{NomeCategoriaPlural(k), double(Contagens[size_t(k)]), {}};
    return r;
}

TGrafico GraficoUsuarios(const QString& Condicao, const TRConfUsuarios& Filtro)
{
    std::array<qint64, 5> contagens{};
    for (int k = 0; k < 5; ++k) {
        // Condicao comes parenthesised from MontaSQLRelUsuarios, so its OR terms stay inside the
        // AND; every code is counted, whether its flag is set or not.
        TXQuery q(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE (CATEGORIA = %1) AND ").arg(k) + Condicao);
        q.open();
        // No row, or a null count, counts as 0.
        contagens[size_t(k)] = q.eof() || q.field(0).isNull() ? 0 : q.field(0).asLargeInt();
    }
    TGrafico g;
    g.Pontos = PontosUsuarios(Filtro, contagens);
    return g;
}

TRelatorio RelGraficoUsuarios(const TGrafico& Grafico)
{
    return RelatorioGrafico(QStringLiteral("Gráfico Comparativo de Usuários"), Grafico, TExportacoes::Nenhuma);
}
