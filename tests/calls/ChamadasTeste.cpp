/*
 * Implements the ChamadasParam fixture and the helpers its tests use to build, store and query
 * calls. SetUp layers the call environment on the database the base fixture opened. TearDown
 * undoes it in reverse order before the base fixture runs its own teardown.
 */
#include "ChamadasTeste.h"
#include "calls/Chamadas.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include <QDir>

void ChamadasParam::SetUp()
{
    BancoParam::SetUp();
    // Nothing more is set up when the base fixture skipped this engine or failed, so later steps
    // never run without a database.
    if (IsSkipped() || HasFatalFailure())
        return;
    mensagens = std::make_unique<ScriptedMessages>();
    vek = std::make_unique<VekScope>(config.filePath(QStringLiteral("Vek.ini")));
    (*vek)->BaseDados = banco->pasta();
    QDir(banco->pasta()).mkpath(QStringLiteral("VOZ"));
    // Calls built from here on get the fixed time agora. The general tables are created before the
    // call tables.
    Clock::setSource([this] { return agora; });
    AtualizaTabelasBanco(); // what the database start creates
    AtualizaTabelaChamadas();
}

void ChamadasParam::TearDown()
{
    // Released in reverse order of SetUp, with the clock source cleared so later tests use the
    // real time.
    Clock::setSource({});
    vek.reset();
    mensagens.reset();
    BancoParam::TearDown();
}

TChamada ChamadasParam::chamada(quint8 tipo, const QString& numero, const QDateTime& inicio, qint64 duracao,
                                quint16 ramal)
{
    TChamada c;
    c.DefineTipo(tipo);
    c.Numero = numero;
    c.Data = inicio.date();
    c.Hora = inicio.time();
    c.Duracao = duracao;
    c.Ramal = ramal;
    c.Finalizada = true;
    return c;
}

qint32 ChamadasParam::grava(TChamada c)
{
    // codigo starts at -1 and the insert result is ignored, so -1 comes back if InsereChamada does
    // not set it.
    qint32 codigo = -1;
    InsereChamada(codigo, c, true);
    return codigo;
}

QList<int> ChamadasParam::codigos(const QString& where, const QVariantMap& valores)
{
    // where is pasted into the SQL as text and the map entries are bound by name. An empty where
    // lists every row.
    TXQuery q(QStringLiteral("SELECT CODIGO FROM CHAMADAS ") + where + QStringLiteral(" ORDER BY CODIGO"));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    QList<int> r;
    for (q.open(); !q.eof(); q.next())
        r << q.field(0).asInteger();
    return r;
}

int ChamadasParam::conta(const QString& tabela)
{
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
    q.open();
    return q.field(0).asInteger();
}
