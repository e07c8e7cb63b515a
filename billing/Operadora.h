#pragma once
#include "billing/ListaTarifas.h"
#include <QString>

class TXQuery;

// One carrier (an OPERADORAS row) with its own tariffs, most specific first.
class TOperadora {
public:
    qint32 CODIGO = -1;
    QString NOME;
    quint8 COD_OPE = 0;    // selection code dialled after "0" or "00"
    QString ESTADO;        // empty: every state
    TListaTarifas Tarifas; // shares the global list's tariffs of this carrier

    // Fills the fields from the current row of "SELECT * FROM OPERADORAS",
    // then takes the carrier's tariffs from the global list.
    void LeRegistro(const TXQuery& consulta, const TListaTarifas& globais);
    // Rebuilds the tariff list: every tariff of `globais` with this carrier's
    // code, in list order, sorting after each one.
    void AtualizaTarifas(const TListaTarifas& globais);
};
