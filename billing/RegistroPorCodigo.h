#pragma once
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include <QString>

// The row of `tabela` (a fixed name of ours) whose CODIGO is `codigo`, read by
// R::LeRegistro; a default R when there is none or the database is closed.
template <class R>
R RegistroPorCodigo(const QString& tabela, qint32 codigo)
{
    R r;
    if (codigo < 0 || !BancoAberto())
        return r;
    TXQuery q(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = :codigo").arg(tabela));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (!q.eof())
        r.LeRegistro(q);
    return r;
}
