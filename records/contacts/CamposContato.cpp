/*
 * Keeps the custom contact field definitions in CAMPOS. Each field's items are stored as one text
 * joined with line breaks, which LinhasItensCampo splits back into a list. Every read goes through
 * LeCampo. A save updates first and inserts only when no row was touched. The remaining helpers
 * split, check and sort item lists.
 */
#include "records/contacts/CamposContato.h"

#include "core/db/Transaction.h"
#include "core/db/XQuery.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace {
TCampoContato LeCampo(const TXQuery& q)
{
    TCampoContato c;
    c.Campo = q.field(QStringLiteral("CAMPO")).asInteger();
    c.Titulo = q.field(QStringLiteral("TITULO")).asString();
    // DESCRICAO holds the items, and both "\r\n" and "\n" line breaks read back as separate items.
    c.Itens = LinhasItensCampo(q.field(QStringLiteral("DESCRICAO")).asString());
    return c;
}
}

void VerificaCampoAssunto()
{
    Transaction t;
    // The check and the insert share one transaction, so field 6 gets a row only when the select
    // found none.
    TXQuery q(QStringLiteral("SELECT CAMPO FROM CAMPOS WHERE CAMPO = 6"));
    q.open();
    if (q.eof()) {
        TXQuery i(QStringLiteral("INSERT INTO CAMPOS (CAMPO, TITULO, DESCRICAO) VALUES (6, :titulo, :itens)"));
        // An empty items text, which LinhasItensCampo reads back as an empty list.
        i.bind(QStringLiteral("titulo"), QStringLiteral("Assunto:")).bind(QStringLiteral("itens"), QString(""));
        i.exec();
    }
    t.commit();
}

std::optional<TCampoContato> CarregaCampoContato(int campo)
{
    TXQuery q(QStringLiteral("SELECT CAMPO,TITULO,DESCRICAO FROM CAMPOS WHERE CAMPO = :campo"));
    q.bind(QStringLiteral("campo"), campo);
    q.open();
    if (q.eof())
        return std::nullopt;
    return LeCampo(q);
}

std::vector<TCampoContato> CamposContato()
{
    std::vector<TCampoContato> campos;
    TXQuery q(QStringLiteral("SELECT CAMPO,TITULO,DESCRICAO FROM CAMPOS ORDER BY CAMPO"));
    for (q.open(); !q.eof(); q.next())
        campos.push_back(LeCampo(q));
    return campos;
}

void SalvaCampoContato(const TCampoContato& c)
{
    Transaction t;
    // The items are joined with "\n" only: {"A","B"} is saved as "A\nB", and LinhasItensCampo
    // returns the same two lines from it.
    const QString itens = c.Itens.join(QLatin1Char('\n'));
    TXQuery u(QStringLiteral("UPDATE CAMPOS SET TITULO = :titulo, DESCRICAO = :itens WHERE CAMPO = :campo"));
    // The title is cut to 64 characters here and again on the insert path.
    u.bind(QStringLiteral("titulo"), c.Titulo.left(64)).bind(QStringLiteral("itens"), itens).bind(QStringLiteral("campo"), c.Campo);
    u.exec();
    // No row updated means the field has no definition yet, so it is inserted with the same
    // values.
    if (u.rowsAffected() == 0) {
        TXQuery i(QStringLiteral("INSERT INTO CAMPOS (CAMPO, TITULO, DESCRICAO) VALUES (:campo, :titulo, :itens)"));
        i.bind(QStringLiteral("campo"), c.Campo).bind(QStringLiteral("titulo"), c.Titulo.left(64)).bind(QStringLiteral("itens"), itens);
        i.exec();
    }
    t.commit();
}

QStringList LinhasItensCampo(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linhas = t.split(QLatin1Char('\n'));
    // At most one trailing empty line is dropped: "A\n" gives {"A"}, "A\n\n" gives {"A",""}, and
    // "\n" gives {""}.
    if (linhas.size() > 1 && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

bool ItensCampoValidos(const QStringList& linhas)
{
    // Zero or one line always passes, so a lone empty line is accepted.
    if (linhas.size() < 2)
        return true;
    return std::none_of(linhas.begin(), linhas.end(), [](const QString& l) { return l.isEmpty(); });
}

QStringList OrdenaItensCampo(QStringList linhas)
{
    // Brazilian Portuguese collation, ignoring case. Because the sort is stable, lines that
    // compare equal, such as "abc" and "ABC", keep their input order.
    QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(linhas.begin(), linhas.end(), [&](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
    return linhas;
}
