#pragma once
#include "reports/GraficoRelatorio.h"
#include "reports/ParametrosRelChamadas.h"
#include "reports/RegrasRelChamadas.h"
#include <array>
#include <functional>

// The six charts over the call log, each from the condition of the
// call-report dialog. The points are pure functions of the rows the queries
// give; the Grafico* routines run the queries (their errors propagate).

// Extensions are labelled by RegrasRelChamadas::NomeRamal.

// One extension's sum: a count, money (RegrasRelChamadas::Fracoes), or
// milliseconds of talk.
struct TSomaRamal {
    quint16 Ramal = 0xFFFF;
    qint64 Soma = 0;
};

// Counts of the types 0 to 4 (Internas, Efetuadas, Recebidas, Não Atendidas,
// Consultas); a slice for each type whose box is ticked, zeros too.
QList<TPontoGrafico> PontosTiposChamadas(const std::array<bool, 5>& Marcados, const std::array<qint64, 5>& Contagens);
// 24 points, hour by hour; even hours labelled "HH:00".
QList<TPontoGrafico> PontosTrafego(const std::array<qint64, 24>& Contagens);
// Cost per extension (largest first): at most 16 slices, then "Outros" for
// the rest when it is more than R$ 1,00.
QList<TPontoGrafico> PontosCustoRamal(const QList<TSomaRamal>& Linhas, qint64 TotalFracoes, const TNomesRelatorio& Nomes);
// Calls per extension (largest first): at most 16 slices, then "Outros"
// when two calls or more are left.
QList<TPontoGrafico> PontosChamadasRamal(const QList<TSomaRamal>& Linhas, qint64 Total, const TNomesRelatorio& Nomes);
// Talk hours per extension (sums in milliseconds): a slice for every
// extension above 3,6 s.
QList<TPontoGrafico> PontosDuracaoRamal(const QList<TSomaRamal>& Linhas, const TNomesRelatorio& Nomes);
// Cost per department: each name with its sum.
QList<TPontoGrafico> PontosCustoDepto(const QList<std::pair<QString, qint64>>& Departamentos);

// The condition of a department's extensions by its code; false when the
// department has none (its calls then cost nothing).
using FiltroDepartamentoGrafico = std::function<bool(qint32 Codigo, QString& Texto, QVariantMap& Valores)>;
FiltroDepartamentoGrafico FiltroDepartamentoDoBanco();

TGrafico GraficoTiposChamadas(const TSqlRelChamadas& Consulta, const std::array<bool, 5>& Marcados);
TGrafico GraficoTrafego(const TSqlRelChamadas& Consulta);
TGrafico GraficoCustoDepto(const TSqlRelChamadas& Consulta, const FiltroDepartamentoGrafico& Filtro);
TGrafico GraficoCustoRamal(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes);
TGrafico GraficoChamadasRamal(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes);
TGrafico GraficoDuracaoRamal(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes);

// The reports: the chart under its title on a Letter landscape page.
TRelatorio RelGraficoTiposChamadas(const TGrafico& Grafico);
TRelatorio RelGraficoTrafego(const TGrafico& Grafico);
TRelatorio RelGraficoCustoDepto(const TGrafico& Grafico);
TRelatorio RelGraficoCustoRamal(const TGrafico& Grafico);
TRelatorio RelGraficoChamadasRamal(const TGrafico& Grafico);
TRelatorio RelGraficoDuracaoRamal(const TGrafico& Grafico);
