#include "MemoriaBench.h"
#include "calls/Chamadas.h"
#include "core/db/BancoDados.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "reports/ArquivoPaginas.h"
#include "reports/ExportaRelatorio.h"
#include "reports/PaginasRelatorio.h"
#include "reports/RelatoriosChamadas.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// 100,000 calls of a month, every type, 300 extensions.
class BancoCemMil {
public:
    BancoCemMil()
    {
        AbreBanco(dir_.path(), ConfigBanco{});
        AtualizaTabelaChamadas();
        Transaction t;
        TXQuery q(QStringLiteral(
            "INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,USUARIO,OPERADORA,DDD,NUMERO,"
            "DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ,SUB_SISTEMA) VALUES (:c,:t,:cat,'x',:tr,:r,65535,"
            "65535,0,0,:n,'SAO PAULO - SP',255,:d,:h,:dur,3,:custo,FALSE,2)"));
        for (int i = 1; i <= 100000; ++i) {
            q.bind("c", i).bind("t", i % 5).bind("cat", i % 6).bind("tr", i % 8).bind("r", i % 300);
            q.bind("n", QStringLiteral("1133%1").arg(i, 6, 10, QLatin1Char('0')));
            q.bind("d", QDate(2024, 12, 1 + i % 31)).bind("h", QTime(i % 24, i % 60, i % 60));
            q.bind("dur", i % 600).bind("custo", (i % 1000) / 100.0);
            q.exec();
        }
        t.commit();
    }
    ~BancoCemMil() { FechaBanco(); }
    // A fresh connection, as a report started from the program meets it: the
    // rows stored above are not in its cache.
    void reabre()
    {
        FechaBanco();
        AbreBanco(dir_.path(), ConfigBanco{});
    }
    const QTemporaryDir& dir() const { return dir_; }

private:
    QTemporaryDir dir_;
};

// Built once, by the first benchmark that asks.
BancoCemMil& bancoCemMil()
{
    static BancoCemMil banco;
    return banco;
}

TNomesRelatorio nomes()
{
    TNomesRelatorio n;
    n.Modo = TModoNomes::Marcado;
    n.DescricaoRamal = [](quint16 i) { return i % 7 == 0 ? QStringLiteral("Ramal %1").arg(i) : QString(); };
    n.RamalFlexivel = [](quint16 i) { return QString::number(200 + i); };
    n.RamalFisico = [](const QString&) -> quint16 { return 0xFFFF; };
    n.NomeContato = [](const QString&) { return QString(); };
    n.NomeSenha = [](int) { return QString(); };
    return n;
}

void relatorioParaArquivo(benchmark::State& state, TFormatoExportacao formato, const char* nome)
{
    BancoCemMil& banco = bancoCemMil();
    banco.reabre();
    TSqlRelChamadas c;
    c.Condicao = QStringLiteral(" (1 = 1)");
    c.Ordem = QStringLiteral(" ORDER BY DATA DESC,HORA DESC");
    const TRelatorio r = RelChamadas(c, nomes());
    const QString arquivo = banco.dir().filePath(QString::fromLatin1(nome));
    int paginas = 0;
    // Memory freed by what ran before is handed back first, so "before" is
    // what the report starts from.
    ZeraPicoMemoria();
    const double antes = MemoriaMB("VmRSS:");
    for (auto _ : state)
        paginas = ExportaRelatorio(r, formato, arquivo, QDateTime::currentDateTime());
    state.counters["paginas"] = paginas;
    // The peak while the report ran, and how much of it the report added.
    const double pico = MemoriaMB("VmHWM:");
    state.counters["pico_rss_MB"] = pico;
    state.counters["acrescimo_MB"] = pico - antes;
    state.counters["arquivo_MB"] = double(QFileInfo(arquivo).size()) / (1024.0 * 1024.0);
}

void BM_ListaChamadas100milPdf(benchmark::State& state)
{
    relatorioParaArquivo(state, TFormatoExportacao::Pdf, "chamadas.pdf");
}
BENCHMARK(BM_ListaChamadas100milPdf)->Unit(benchmark::kSecond)->Iterations(1);

// The baseline of the PDF: the same rows read by a plain query and written by
// a bare QPdfWriter loop, one line of text a call in the report's columns, as
// many lines a page as fit, with the report's page count beside.
void BM_ListaChamadas100milPdfQtPuro(benchmark::State& state)
{
    BancoCemMil& banco = bancoCemMil();
    banco.reabre();
    const QString arquivo = banco.dir().filePath(QStringLiteral("chamadas-qt.pdf"));
    int paginas = 0;
    for (auto _ : state) {
        QPdfWriter pdf(arquivo);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        QPainter p(&pdf);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        const int altura = p.fontMetrics().height();
        const int largura = p.viewport().width();
        const int linhasPagina = p.viewport().height() / altura;
        const int colunas[] = {0, 12, 22, 30, 38, 60, 72, 84};   // % of the width
        TXQuery q(QStringLiteral(
            "SELECT DATA,HORA,RAMAL,TRONCO,NUMERO,DURACAO,CUSTO,DESTINO FROM CHAMADAS ORDER BY DATA DESC,HORA DESC"));
        q.open();
        int linha = 0;
        paginas = 1;
        for (; !q.eof(); q.next()) {
            if (linha == linhasPagina) {
                pdf.newPage();
                ++paginas;
                linha = 0;
            }
            const int y = (linha + 1) * altura;
            for (int c = 0; c < 8; ++c)
                p.drawText(largura * colunas[c] / 100, y, q.field(c).asString());
            ++linha;
        }
        p.end();
    }
    state.counters["paginas"] = paginas;
    state.counters["arquivo_MB"] = double(QFileInfo(arquivo).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ListaChamadas100milPdfQtPuro)->Unit(benchmark::kSecond)->Iterations(1);

// The spreadsheet of the same list: its rows go to disk as they come.
void BM_ListaChamadas100milPlanilha(benchmark::State& state)
{
    relatorioParaArquivo(state, TFormatoExportacao::Planilha, "chamadas.xlsx");
}
BENCHMARK(BM_ListaChamadas100milPlanilha)->Unit(benchmark::kSecond)->Iterations(1);

// The rows alone (query and display rules), without laying out pages: what
// the report costs before any drawing.
void soDados(benchmark::State& state, TRelatorio (*relatorio)(const TSqlRelChamadas&, const TNomesRelatorio&),
             const QString& condicao)
{
    bancoCemMil().reabre();
    TSqlRelChamadas c;
    c.Condicao = condicao;
    c.Ordem = QStringLiteral(" ORDER BY DATA DESC,HORA DESC");
    const TRelatorio r = relatorio(c, nomes());
    qint64 itens = 0;
    for (auto _ : state) {
        const std::unique_ptr<TFonteRelatorio> fonte = r.AbreFonte();
        TParteRelatorio item;
        while (fonte->Proximo(item))
            ++itens;
    }
    state.counters["itens"] = double(itens);
}

void BM_ListaChamadas100milSoDados(benchmark::State& state)
{
    soDados(state, RelChamadas, QStringLiteral(" (1 = 1)"));
}
BENCHMARK(BM_ListaChamadas100milSoDados)->Unit(benchmark::kSecond)->Iterations(1);

// The billing lists over the month's 20,000 outgoing calls: the general list
// (its total the billing window's sum over the same calls) and the list per
// extension with its group totals.
void BM_Tarifacao100milSoDados(benchmark::State& state)
{
    soDados(state, RelTarifacao, QStringLiteral(" TIPO = 1"));
}
BENCHMARK(BM_Tarifacao100milSoDados)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TarifacaoRamal100milSoDados(benchmark::State& state)
{
    soDados(state, RelTarifacaoRamal, QStringLiteral(" TIPO = 1"));
}
BENCHMARK(BM_TarifacaoRamal100milSoDados)->Unit(benchmark::kMillisecond)->Iterations(3);

// The preview's pages: the saved-report file it reads a page at a time.
void BM_ListaChamadas100milPaginasPreview(benchmark::State& state)
{
    relatorioParaArquivo(state, TFormatoExportacao::Relatorio, "chamadas.qrp");
}
BENCHMARK(BM_ListaChamadas100milPaginasPreview)->Unit(benchmark::kSecond)->Iterations(1);

// Turning a page of the preview: a page of the saved file read (its rows laid
// out as it is read) and drawn at the size the preview shows it. Beside it,
// the same pages recorded whole as pictures (as the file kept them before)
// and drawn the same way.
void paginasPreviewDesenhadas(benchmark::State& state, bool doArquivo)
{
    BancoCemMil& banco = bancoCemMil();
    banco.reabre();
    TSqlRelChamadas c;
    c.Condicao = QStringLiteral(" (CODIGO <= 3000)");
    c.Ordem = QStringLiteral(" ORDER BY DATA DESC,HORA DESC");
    const TRelatorio r = RelChamadas(c, nomes());
    const QDateTime impressao = QDateTime::currentDateTime();
    const QString arquivo = banco.dir().filePath(QStringLiteral("paginas.qrp"));
    ExportaRelatorio(r, TFormatoExportacao::Relatorio, arquivo, impressao);
    TLePaginas le(arquivo);
    QList<QPicture> figuras;
    if (!doArquivo) {
        TDesenhoRelatorio desenho(r.Layout, impressao);
        const std::unique_ptr<TFonteRelatorio> fonte = r.AbreFonte();
        TPaginasFiguras destino([&](const QPicture& p) { figuras << p; });
        desenho.Desenha(*fonte, destino);
    }
    const QSize tela = (le.Pagina() * 1.5).toSize();
    int i = 0;
    for (auto _ : state) {
        const int pagina = i++ % le.Paginas();
        benchmark::DoNotOptimize(
            ImagemDaPagina(doArquivo ? le.Le(pagina) : figuras[pagina], le.Pagina(), tela).constBits());
    }
    state.counters["paginas"] = le.Paginas();
}

void BM_PaginaPreviewLidaDoArquivo(benchmark::State& state)
{
    paginasPreviewDesenhadas(state, true);
}
BENCHMARK(BM_PaginaPreviewLidaDoArquivo)->Unit(benchmark::kMillisecond);

void BM_PaginaPreviewGravadaInteira(benchmark::State& state)
{
    paginasPreviewDesenhadas(state, false);
}
BENCHMARK(BM_PaginaPreviewGravadaInteira)->Unit(benchmark::kMillisecond);

} // namespace
