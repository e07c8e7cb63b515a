#pragma once
#include "core/state/ConfTarifacao.h"
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>

class TXQuery;

// The billing call list of a filter: WHERE (values bound by name, never in the
// text), ORDER BY and the whole SELECT over CHAMADAS.
struct TSqlTarifacao {
    QString Where;
    QString OrderBy;
    QString Select;
    QVariantMap Valores;   // placeholder name (without ':') -> value

    void Vincula(TXQuery& consulta) const;
};

// The physical index of a typed extension or group number, -1 when unknown;
// throws VekError when the text is no number. The programming layer provides it.
using ConversorRamal = std::function<int(const QString&)>;

// The filter with "Dia atual", "Semana atual" and "Mês atual" turned into the
// "De"/"até" dates they mean on `hoje`, so that it selects the same calls on
// any later day. A filter with none of them comes back as it is.
TRConfTarifacao FiltroComDatas(const TRConfTarifacao& filtro, const QDate& hoje);

// Builds the billing list of the filter. Texts that do not convert are reported
// one by one ("Erro na seleção do campo ...") and left out: to Recusa when
// given (a web request may show no box), else in an error box. An empty
// converter leaves the extension out. Other failures raise
// "Erro ao montar SQL tarifação\r\nErro: ".
TSqlTarifacao MontaSqlTarifacao(const TRConfTarifacao& filtro, const ConversorRamal& ramalFisico,
                                const std::function<void(const QString&)>& Recusa = {});

// The sum of CUSTO of the calls the WHERE selects; 0 when none or the database
// is closed. Raises "Erro ao calcular valor total das chamadas p/ relatorio\r\nErro: ".
double CalculaCustoTotal(const QString& where, const QVariantMap& valores);
