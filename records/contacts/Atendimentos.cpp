/*
 * Reads, writes and deletes a contact's rows in ATENDIMENTOS. AtendimentosContato builds its WHERE
 * text and a map of placeholder values side by side, then binds only the placeholders that the
 * text actually holds. SalvaAtendimento picks insert or update by whether CODIGO is 0, and takes a
 * new code inside the same transaction as the write.
 */
#include "records/contacts/Atendimentos.h"

#include "contactlist/FiltroAgenda.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

QList<TAtendimento> AtendimentosContato(qint32 contato, const TFiltroAtendimentos& filtro)
{
    // The map keys keep their leading colon so that the binding loop below can look each one up in
    // this text with contains.
    QString onde = QStringLiteral(" WHERE (COD_CONTATO = :contato)");
    QVariantMap valores;
    valores.insert(QStringLiteral(":contato"), contato);
    if (!filtro.Codigo.trimmed().isEmpty()) {
        bool ok = false;
        // The code is trimmed before parsing: " 12 " filters on 12, while "12a" adds the
        // always-false clause and matches nothing.
        const int codigo = filtro.Codigo.trimmed().toInt(&ok);
        // A code that is no number is no attendance's.
        onde += ok ? QStringLiteral(" AND (CODIGO = :codigo)") : QStringLiteral(" AND (1 = 0)");
        // The value is stored even when parsing failed (codigo is then 0). The binding loop skips
        // it because the text then holds no ":codigo".
        valores.insert(QStringLiteral(":codigo"), codigo);
    }
    if (!filtro.Assunto.isEmpty())
        onde += ClausulaTextoAgenda(QStringLiteral("TITULO"), filtro.Assunto, valores);
    if (filtro.Data.isValid()) {
        onde += QStringLiteral(" AND (DATA = :data)");
        valores.insert(QStringLiteral(":data"), filtro.Data);
    }
    // On its own, the time filter matches that hour or later on any day. Combined with Data, it
    // means that day from that hour on.
    if (filtro.Hora.isValid()) {
        onde += QStringLiteral(" AND (HORA >= :hora)");
        valores.insert(QStringLiteral(":hora"), filtro.Hora);
    }
    TXQuery q(QStringLiteral("SELECT * FROM ATENDIMENTOS") + onde + QStringLiteral(" ORDER BY DATA DESC, HORA DESC, CODIGO DESC"));
    // Only placeholders present in the final text are bound, so a value left in the map by a
    // skipped clause is never bound.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (onde.contains(it.key()))
            q.bind(it.key(), it.value());
    QList<TAtendimento> lista;
    for (q.open(); !q.eof(); q.next()) {
        TAtendimento a;
        a.CODIGO = q.field(QStringLiteral("CODIGO")).asInteger();
        // COD_CONTATO is taken from the argument rather than read, since the WHERE clause already
        // fixes it to that contact.
        a.COD_CONTATO = contato;
        a.TITULO = q.field(QStringLiteral("TITULO")).asString();
        a.ATENDEDOR = q.field(QStringLiteral("ATENDEDOR")).asString();
        a.DATA = q.field(QStringLiteral("DATA")).asDate();
        a.HORA = q.field(QStringLiteral("HORA")).asTime();
        a.DESCRICAO = q.field(QStringLiteral("DESCRICAO")).asString();
        a.CAMPO1 = q.field(QStringLiteral("CAMPO1")).asString();
        a.CAMPO2 = q.field(QStringLiteral("CAMPO2")).asString();
        a.CAMPO3 = q.field(QStringLiteral("CAMPO3")).asString();
        lista << a;
    }
    return lista;
}

qint32 SalvaAtendimento(TAtendimento& a)
{
    Transaction t;
    // CODIGO 0 marks a new attendance. The new code is written into the caller's object, and that
    // object is what the function returns.
    const bool novo = a.CODIGO == 0;
    if (novo)
        a.CODIGO = NovoCodigo(QStringLiteral("ATENDIMENTOS"));
    TXQuery q(novo ? QStringLiteral("INSERT INTO ATENDIMENTOS (CODIGO, COD_CONTATO, TITULO, ATENDEDOR, DATA, HORA,"
                                    " DESCRICAO, CAMPO1, CAMPO2, CAMPO3) VALUES (:codigo, :contato, :titulo,"
                                    " :atendedor, :data, :hora, :descricao, :c1, :c2, :c3)")
                   : QStringLiteral("UPDATE ATENDIMENTOS SET COD_CONTATO = :contato, TITULO = :titulo,"
                                    " ATENDEDOR = :atendedor, DATA = :data, HORA = :hora, DESCRICAO = :descricao,"
                                    " CAMPO1 = :c1, CAMPO2 = :c2, CAMPO3 = :c3 WHERE CODIGO = :codigo"));
    // The text fields are cut before binding: title and attendant to 64 characters, CAMPO1-3 to
    // 32. A 70-character title stores its first 64. DESCRICAO is stored whole.
    q.bind(QStringLiteral("codigo"), a.CODIGO)
        .bind(QStringLiteral("contato"), a.COD_CONTATO)
        .bind(QStringLiteral("titulo"), a.TITULO.left(64))
        .bind(QStringLiteral("atendedor"), a.ATENDEDOR.left(64))
        .bind(QStringLiteral("data"), a.DATA)
        .bind(QStringLiteral("hora"), a.HORA)
        .bind(QStringLiteral("descricao"), a.DESCRICAO)
        .bind(QStringLiteral("c1"), a.CAMPO1.left(32))
        .bind(QStringLiteral("c2"), a.CAMPO2.left(32))
        .bind(QStringLiteral("c3"), a.CAMPO3.left(32));
    q.exec();
    // An update that touched no row means the attendance was deleted in the meantime. The throw
    // comes before the commit.
    if (!novo && q.rowsAffected() == 0)
        throw VekError(QStringLiteral("O atendimento %1 não existe mais.").arg(a.CODIGO));
    t.commit();
    return a.CODIGO;
}

void ApagaAtendimento(qint32 codigo)
{
    // No row count is checked, so deleting a code that no longer exists passes silently.
    TXQuery q(QStringLiteral("DELETE FROM ATENDIMENTOS WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.exec();
}
