#pragma once
#include "core/state/ConfEventos.h"
#include "reports/GraficoRelatorio.h"
#include <QVariantMap>
#include <functional>

// The event list, the events-per-kind chart and the access-tag statistics,
// over EVENTOS and the shared event filter.

// The condition and order of the event reports. Condicao begins " WHERE ";
// its values go bound under their placeholders.
struct TSqlRelEventos {
    QString Condicao;
    QString Ordem;
    QVariantMap Valores;
};

// Who asks: a user without the right to every extension's events (right 10)
// gets the own extension's only, whatever the filter holds; without an
// extension the refusal is raised.
struct TContextoRelEventos {
    QDate Hoje;
    bool TodosRamais = true;
    quint16 RamalUsuario = 0xFFFF;
};
TSqlRelEventos MontaSQLRelEventos(const TRConfEventos& Filtro, const TContextoRelEventos& Contexto);

// "Ramal/Tag:" typed in the report dialog: an extension number of the PBX
// filters by that extension; one the PBX does not have leaves no filter and
// answers false (the field is emptied); any other whole number above 0 is a
// tag; empty clears both. RamalFisico answers 0xFFFF for no extension.
bool AplicaRamalTagRelatorio(TRConfEventos& Filtro, const QString& Texto,
                             const std::function<quint16(const QString&)>& RamalFisico,
                             const std::function<bool(quint16)>& RamalValido);

// One event row as the reports print it.
struct TEventoRelatorio {
    int Tipo = 0;
    QString Ramal, RamalA, Numero, RamalLog, RamalALog;   // empty: none stored
    qint32 Rfid = 0;
};
// "No Ramal", "Autorizado por" and "Numero/Código" of the event list;
// AcessoNumerico: the access type whose authoriser's logical text is a number.
QString RamalRelEvento(const TEventoRelatorio& e);
QString AutorizadoRelEvento(const TEventoRelatorio& e, bool AcessoNumerico);
QString NumeroRelEvento(const TEventoRelatorio& e);
// "Apto/Tag/Usuário" of the tag statistics.
QString AptoRelTag(const TEventoRelatorio& e, bool AcessoQuatro);

// "Relatório de Eventos".
TRelatorio RelEventos(const TSqlRelEventos& Consulta);
// One slice per kind present: the kind's name and its count.
TGrafico GraficoEventos(const TSqlRelEventos& Consulta);
TRelatorio RelGraficoEventos(const TGrafico& Grafico);
// "Relatório de Acessos por TAG": each tag once, most accesses first, with
// its latest access.
TRelatorio RelEstatisticaTags();
