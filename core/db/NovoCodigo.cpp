/*
 * Hands out new key values for a table column from a counter row in SEQUENCIAS. The row is created
 * at zero on first use, then raised in one UPDATE that also looks at the table's current highest
 * value. NovoCodigo is the one-code case of NovosCodigos, and both refuse to run outside an open
 * Transaction on the connection.
 */
#include "core/db/NovoCodigo.h"
#include "core/db/ConsultasPreparadas.h"
#include "core/db/ConverteSQL.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

int NovoCodigo(const QString& tabela, const QString& campo, const QString& conexao)
{
    return NovosCodigos(tabela, 1, campo, conexao);
}

int NovosCodigos(const QString& tabela, int quantos, const QString& campo, const QString& conexao)
{
    if (quantos < 1)
        throw VekError(QStringLiteral("Quantidade de códigos inválida para %1.").arg(tabela));
    if (!Transaction::ativa(conexao))
        throw VekError(QStringLiteral("Um novo código para %1 só pode ser tomado dentro de uma transação.").arg(tabela));
    // Both names pass through NomeSQL and are upper-cased, so differently cased spellings of one
    // table and column share a single counter row.
    const QString nome = NomeSQL(tabela).toUpper() + u'.' + NomeSQL(campo).toUpper();

    // Both statements stay prepared: a batch of stored calls takes a code each.
    TXQuery& cria = ConsultaPreparada(
        QStringLiteral("INSERT INTO SEQUENCIAS (NOME, VALOR) VALUES (:nome, 0) ON CONFLICT (NOME) DO NOTHING"), conexao);
    cria.bind(QStringLiteral("nome"), nome);
    cria.exec();

    // The next code the table itself would allow: its highest value plus one, or 1 when the table
    // is empty.
    const QString maior = QStringLiteral("(SELECT COALESCE(MAX(%1), 0) + 1 FROM %2)").arg(campo, tabela);
    // The block starts above both the counter and the table; the counter
    // ends on the block's last code.
    TXQuery& sobe = ConsultaPreparada(
        QStringLiteral("UPDATE SEQUENCIAS SET VALOR = (CASE WHEN VALOR + 1 >= %1 THEN VALOR + 1 ELSE %1 END) "
                       "+ :resto WHERE NOME = :nome RETURNING VALOR")
            .arg(maior),
        conexao);
    // Worked example for a counter of 10, a table maximum of 7 and quantos 3: 11 >= 8, so VALOR
    // becomes 11 + 2 = 13, and 13 - 2 = 11 is returned, reserving 11 to 13. With a table maximum
    // of 20 instead, 11 < 21 gives 21 + 2 = 23 and returns 21.
    sobe.bind(QStringLiteral("resto"), quantos - 1).bind(QStringLiteral("nome"), nome);
    sobe.open();
    // No row returned means the UPDATE matched no counter row named nome.
    if (sobe.eof()) {
        sobe.close();
        throw VekError(QStringLiteral("Não foi possível obter um novo código para %1.").arg(tabela));
    }
    const int ultimo = sobe.field(0).asInteger();
    sobe.close();
    return ultimo - (quantos - 1);
}
