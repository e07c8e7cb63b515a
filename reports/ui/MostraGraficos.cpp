/*
 * Builds the chart reports and hands each finished one to the shared display callable. Every
 * routine goes through grafico, which optionally checks that the database is open, builds the
 * chart inside an error guard under that chart's own text, and passes it on only when the build
 * succeeds. ExibeRelatorio() returns that callable, which by default is the modal preview. Chart
 * options come from the call-report dialog when one exists, or from the program state.
 */
#include "reports/ui/MostraGraficos.h"
#include "core/db/BancoDados.h"
#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"
#include "reports/GraficosChamadas.h"
#include "reports/NomesVek.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include "reports/ui/FrmRelChamParametros.h"
#include "reports/ui/MostraRelatorios.h"
#include <QCheckBox>

namespace {

// The chart routine's frame: the database check (when the chart makes it),
// then the chart and its preview inside the chart's own error text.
void grafico(bool verificaBanco, const char* erro, const std::function<TRelatorio()>& monta)
{
    // With the database closed, nothing is built or shown.
    if (verificaBanco && !VerificaBancoAberto())
        return;
    TRelatorio r;
    // The chart reaches the display only when guard reports success. A failed build shows nothing.
    if (guard(QString::fromUtf8(erro), [&] { r = monta(); }))
        ExibeRelatorio()(r);
}

} // namespace

std::function<void(const TRelatorio&)>& ExibeRelatorio()
{
    // A function-local static means one callable for the whole process, built on first use.
    // Assigning through the returned reference replaces the display for every routine that calls
    // ExibeRelatorio().
    static std::function<void(const TRelatorio&)> exibe = [](const TRelatorio& r) { MostraPreviewRelatorio(r); };
    return exibe;
}

void MostraGraficoTiposChamadas(const TSqlRelChamadas& Consulta)
{
    // With no dialog open, all five call kinds are drawn. The array's order must match the
    // dialog's boxes: internal, made, received, unanswered, queries.
    std::array<bool, 5> marcados{true, true, true, true, true};
    if (const TfrmRelChamParametros* d = TfrmRelChamParametros::Existente())
        marcados = {d->ckbInternas->isChecked(), d->ckbEfetuadas->isChecked(), d->ckbRecebidas->isChecked(),
                    d->ckbNaoAtendidas->isChecked(), d->ckbConsultas->isChecked()};
    grafico(true, "Erro na função mostra gráfico do relatório de chamada .\r\nErro: ",
            [&] { return RelGraficoTiposChamadas(GraficoTiposChamadas(Consulta, marcados)); });
}

void MostraGraficoTrafego(const TSqlRelChamadas& Consulta)
{
    grafico(true, "Erro na função mostra gráfico do relatório de tráfego .\r\nErro: ",
            [&] { return RelGraficoTrafego(GraficoTrafego(Consulta)); });
}

void MostraGraficoCustoDepto(const TSqlRelChamadas& Consulta)
{
    grafico(true, "Erro na função mostra gráfico do relatório de chamada .\r\nErro: ",
            [&] { return RelGraficoCustoDepto(GraficoCustoDepto(Consulta, FiltroDepartamentoDoBanco())); });
}

void MostraGraficoCustoRamal(const TSqlRelChamadas& Consulta)
{
    grafico(true, "Erro no gráfico do relatório de custo.\r\nErro: ", [&] {
        return RelGraficoCustoRamal(GraficoCustoRamal(Consulta, NomesDoVek(ModoNomesRelatorios())));
    });
}

void MostraGraficoChamadasRamal(const TSqlRelChamadas& Consulta)
{
    grafico(true, "Erro no gráfico do relatório de chamadas por ramal.\r\nErro: ", [&] {
        return RelGraficoChamadasRamal(GraficoChamadasRamal(Consulta, NomesDoVek(ModoNomesRelatorios())));
    });
}

void MostraGraficoDuracaoRamal(const TSqlRelChamadas& Consulta)
{
    // Names by the calls window's own setting.
    const bool nomes = !Vek || Vek->ConfChamadas.ExibirNomes;
    grafico(false, "Erro na função mostra gráfico do relatório de duração chamada ramal.\r\nErro: ", [&] {
        return RelGraficoDuracaoRamal(
            GraficoDuracaoRamal(Consulta, NomesDoVek(nomes ? TModoNomes::Marcado : TModoNomes::Desmarcado)));
    });
}
