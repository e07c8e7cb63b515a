#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// One attendance note of a contact (an ATENDIMENTOS row).
struct TAtendimento {
    qint32 CODIGO = 0;   // 0 for a new one
    qint32 COD_CONTATO = 0;
    QString TITULO;      // custom field 6
    QString ATENDEDOR;   // custom field 5
    QDate DATA;
    QTime HORA;
    QString DESCRICAO;
    QString CAMPO1, CAMPO2, CAMPO3;
};

// The attendance list's filter; empty fields do not filter.
struct TFiltroAtendimentos {
    QString Codigo;   // that attendance (digits)
    QString Assunto;  // subject holding the text, in capitals or as typed
    QDate Data;       // of that day
    QTime Hora;       // at that time or later

    bool operator==(const TFiltroAtendimentos&) const = default;
};

// A contact's attendances under the filter, newest first. Throws VekError.
QList<TAtendimento> AtendimentosContato(qint32 Contato, const TFiltroAtendimentos& Filtro = {});
// Inserts (CODIGO 0, taking a new code) or updates; the code. Throws VekError.
qint32 SalvaAtendimento(TAtendimento& Atendimento);
// Throws VekError.
void ApagaAtendimento(qint32 Codigo);
