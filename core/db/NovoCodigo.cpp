#include "core/db/NovoCodigo.h"
#include "core/db/ConverteSQL.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

int NovoCodigo(const QString& tabela, const QString& campo, const QString& conexao)
{
    if (!Transaction::ativa(conexao))
        throw VekError(QStringLiteral("Um novo código para %1 só pode ser tomado dentro de uma transação.").arg(tabela));
    const QString nome = NomeSQL(tabela).toUpper() + u'.' + NomeSQL(campo).toUpper();

    TXQuery cria(QStringLiteral("INSERT INTO SEQUENCIAS (NOME, VALOR) VALUES (:nome, 0) ON CONFLICT (NOME) DO NOTHING"),
                 conexao);
    cria.bind(QStringLiteral("nome"), nome);
    cria.exec();

    const QString maior = QStringLiteral("(SELECT COALESCE(MAX(%1), 0) + 1 FROM %2)").arg(campo, tabela);
    TXQuery sobe(QStringLiteral("UPDATE SEQUENCIAS SET VALOR = CASE WHEN VALOR + 1 >= %1 THEN VALOR + 1 ELSE %1 END "
                                "WHERE NOME = :nome RETURNING VALOR")
                     .arg(maior),
                 conexao);
    sobe.bind(QStringLiteral("nome"), nome);
    sobe.open();
    if (sobe.eof())
        throw VekError(QStringLiteral("Não foi possível obter um novo código para %1.").arg(tabela));
    const int codigo = sobe.field(0).asInteger();
    sobe.close();
    return codigo;
}
