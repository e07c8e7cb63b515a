#pragma once
#include "core/state/ConfUsuarios.h"
#include "reports/GraficoRelatorio.h"
#include <array>

// The list and the chart of the program's users, filtered by category (the
// five flags of the user-report settings).

struct TSqlRelUsuarios {
    QString Condicao;
    QString Ordem;
    QString SQL;
};

// " ( CATEGORIA = '1' OR ...) " for the flags set (Admin 1, Supervisor 2,
// Operador 3, Consulta 4, Nenhum 0), " ( 1 = 1 )" for none; by name.
TSqlRelUsuarios MontaSQLRelUsuarios(const TRConfUsuarios& Filtro);

// "Relatório de Usuários": code, name, type, category and login of each user.
TRelatorio RelUsuarios(const QString& Condicao, const QString& Ordem);

// A slice per flag set, in the order of the codes 0 to 4, with the
// categories' plural names; Contagens by code.
QList<TPontoGrafico> PontosUsuarios(const TRConfUsuarios& Filtro, const std::array<qint64, 5>& Contagens);
TGrafico GraficoUsuarios(const QString& Condicao, const TRConfUsuarios& Filtro);
// "Gráfico Comparativo de Usuários".
TRelatorio RelGraficoUsuarios(const TGrafico& Grafico);
