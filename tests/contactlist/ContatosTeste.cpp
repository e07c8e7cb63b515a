/*
 * Wraps each base database test with the contact tables and a set of scripted messages, and gives
 * tests two helpers. One inserts a CONTATOS row from a column map with every value bound, and the
 * other runs a query and returns its first column as integers. SetUp stops early when the base
 * setup skipped or failed fatally.
 */
#include "ContatosTeste.h"
#include "contactlist/Contatos.h"
#include "contactlist/ListaContatos.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"

void ContatosParam::SetUp()
{
    BancoParam::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    mensagens = std::make_unique<ScriptedMessages>();
    AtualizaTabelasBanco(); // what the database start creates
    AtualizaTabelaContatos();
}

void ContatosParam::TearDown()
{
    LiberaContatos();
    mensagens.reset();
    BancoParam::TearDown();
}

void ContatosParam::insere(const QVariantMap& colunas)
{
    QStringList nomes;
    QStringList marcas;
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        nomes << it.key();
        marcas << QLatin1Char(':') + it.key();
    }
    // QVariantMap iterates in key order, so the names and markers lists line up. For example,
    // {CODIGO:1, NOME:"A"} gives "INSERT INTO CONTATOS (CODIGO,NOME) VALUES (:CODIGO,:NOME)".
    TXQuery q(QStringLiteral("INSERT INTO CONTATOS (%1) VALUES (%2)").arg(nomes.join(u','), marcas.join(u',')));
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
}

QList<int> ContatosParam::codigos(const QString& sql, const QVariantMap& valores)
{
    TXQuery q(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    QList<int> r;
    for (q.open(); !q.eof(); q.next())
        r << q.field(0).asInteger();
    return r;
}
