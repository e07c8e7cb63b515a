/*
 * Empties the global holiday set, then adds the date from the DATA column of each FERIADOS row,
 * one row at a time; a row whose date is invalid is skipped.
 */
#include "billing/Feriados.h"
#include "core/db/XQuery.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

TListaFeriados ListaFeriados;

void CarregaFeriados()
{
    ListaFeriados.Limpa();
    try {
        TXQuery q(QStringLiteral("SELECT * FROM FERIADOS"));
        q.open();
        while (!q.eof()) {
            const QDate data = q.field(QStringLiteral("DATA")).asDate();
            if (data.isValid())
                ListaFeriados.Adiciona(data);
            q.next();
        }
    } catch (const VekError& e) {
        Mensagens().error(QStringLiteral("Erro ao carrega feriados.\r\nErro: ") + e.message());
    }
}
