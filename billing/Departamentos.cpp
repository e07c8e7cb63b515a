/*
 * Reads and changes departments and their extension rows through TXQuery. Each insert does its
 * duplicate check, takes its code from NovoCodigo and writes inside one Transaction that is
 * committed last, so an exception before the commit leaves the transaction uncommitted. Failures
 * inside the check blocks are rethrown through rethrowWith with a prefix text.
 */
#include "billing/Departamentos.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"

#include <algorithm>

std::vector<TDepartamento> Departamentos()
{
    std::vector<TDepartamento> l;
    TXQuery q(QStringLiteral("SELECT CODIGO, NOME FROM DEPARTAMENTOS ORDER BY NOME, CODIGO"));
    for (q.open(); !q.eof(); q.next())
        l.push_back({q.field(0).asInteger(), q.field(1).asString().trimmed()});
    return l;
}

std::vector<TRamalDepartamento> RamaisDepartamento(qint32 Departamento)
{
    std::vector<TRamalDepartamento> l;
    TXQuery q(QStringLiteral("SELECT CODIGO, RAMAL FROM RAMAIS_DEPTO WHERE COD_DEP = :d ORDER BY CODIGO"));
    q.bind(QStringLiteral("d"), Departamento);
    for (q.open(); !q.eof(); q.next())
        l.push_back({q.field(0).asInteger(), quint16(q.field(1).asInteger())});
    return l;
}

qint32 IncluiDepartamento(const QString& Nome)
{
    const QString nome = Nome.trimmed();
    Transaction t;
    bool repetido = false;
    try {
        // Accented capitals too: compared here, not by the engine's UPPER.
        const auto existentes = Departamentos();
        // Both sides are trimmed, so " vendas " is rejected when "Vendas" exists.
        repetido = std::any_of(existentes.begin(), existentes.end(),
                               [&](const TDepartamento& d) { return d.Nome.compare(nome, Qt::CaseInsensitive) == 0; });
    } catch (...) {
        rethrowWith(QStringLiteral("Erro ao filtrar nome do departamento repetido em departamento.\r\nErro: "));
    }
    // Raised outside the try, so the user sees this text without the filtering prefix.
    if (repetido)
        throw VekError(QStringLiteral("Já existe este departamento cadastrado!"));
    const qint32 codigo = NovoCodigo(QStringLiteral("DEPARTAMENTOS"));
    TXQuery q(QStringLiteral("INSERT INTO DEPARTAMENTOS (CODIGO, NOME) VALUES (:c, :n)"));
    q.bind(QStringLiteral("c"), codigo).bind(QStringLiteral("n"), nome);
    q.exec();
    t.commit();
    return codigo;
}

void ApagaDepartamento(qint32 Codigo)
{
    Transaction t;
    try {
        // The extension rows are deleted before the department, and both go under the single
        // commit at the end.
        TXQuery r(QStringLiteral("DELETE FROM RAMAIS_DEPTO WHERE COD_DEP = :c"));
        r.bind(QStringLiteral("c"), Codigo);
        r.exec();
    } catch (...) {
        rethrowWith(QStringLiteral("Erro ao apagar os ramais do departamento.\r\nErro: "));
    }
    TXQuery d(QStringLiteral("DELETE FROM DEPARTAMENTOS WHERE CODIGO = :c"));
    d.bind(QStringLiteral("c"), Codigo);
    d.exec();
    t.commit();
}

int RegrasDoDepartamento(qint32 Codigo)
{
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CONTROLES WHERE DEPARTAMENTO = :c"));
    q.bind(QStringLiteral("c"), Codigo);
    q.open();
    // COUNT always gives a row, so the field is read without an eof test.
    return q.field(0).asInteger();
}

qint32 IncluiRamalDepartamento(qint32 Departamento, quint16 Ramal)
{
    Transaction t;
    bool repetido = false;
    try {
        TXQuery q(QStringLiteral("SELECT COUNT(*) FROM RAMAIS_DEPTO WHERE COD_DEP = :d AND RAMAL = :r"));
        q.bind(QStringLiteral("d"), Departamento).bind(QStringLiteral("r"), int(Ramal));
        q.open();
        repetido = q.field(0).asInteger() > 0;
    } catch (...) {
        rethrowWith(QStringLiteral("Erro ao filtrar ramal repetido em departamento.\r\nErro: "));
    }
    if (repetido)
        throw VekError(QStringLiteral("Já existe este ramal cadastrado neste departamento!"));
    const qint32 codigo = NovoCodigo(QStringLiteral("RAMAIS_DEPTO"));
    TXQuery i(QStringLiteral("INSERT INTO RAMAIS_DEPTO (CODIGO, RAMAL, COD_DEP) VALUES (:c, :r, :d)"));
    i.bind(QStringLiteral("c"), codigo).bind(QStringLiteral("r"), int(Ramal)).bind(QStringLiteral("d"), Departamento);
    i.exec();
    t.commit();
    return codigo;
}

void ApagaRamalDepartamento(qint32 Codigo)
{
    // Deletes by row code, with no transaction of its own.
    TXQuery q(QStringLiteral("DELETE FROM RAMAIS_DEPTO WHERE CODIGO = :c"));
    q.bind(QStringLiteral("c"), Codigo);
    q.exec();
}
