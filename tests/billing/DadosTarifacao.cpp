/*
 * Writes billing rows into a test database through TXQuery: tariffs, carriers, holidays and the
 * billing configuration. CriaCenarioTarifacao combines them into one fixed scenario with three
 * carriers, Christmas 2024 as a holiday and fourteen tariffs. Those tariffs differ by day, hour,
 * trunk, extension, prefix, date range and switched-off flag. CodigosDasTarifas lists the codes of
 * a TListaTarifas in the list's own order.
 */
#include "DadosTarifacao.h"
#include "billing/ListaTarifas.h"
#include "billing/Tarifacao.h"
#include "core/db/XQuery.h"

namespace {
QVariant Data(const QDate& d)
{
    // An invalid date binds a NULL typed as a date, so the column gets NULL.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}
QVariant Hora(const QTime& h)
{
    return h.isValid() ? QVariant(h) : QVariant(QMetaType::fromType<QTime>());
}
}

void InsereTarifa(const LinhaTarifa& t)
{
    // TIPO is written as 1 for every tariff; only the named values are bound.
    TXQuery q(QStringLiteral(
        "INSERT INTO TARIFASOPE (CODIGO,OPERADORA,DESCRICAO,TIPO,CATEGORIA,DEGRAU,SISTEMA,PREFIXO,DDD,DDI,"
        "TRONCO,RAMAL,DATA_INI,DATA_FIM,HORA_INI,HORA_FIM,SEG_SEXTA,SABADO,DOMINGO,RETARDO,CUSTO_CHAM,VALOR,"
        "DESATIVADA) VALUES (:codigo,:operadora,:descricao,1,:categoria,:degrau,:sistema,:prefixo,:ddd,:ddi,"
        ":tronco,:ramal,:dataini,:datafim,:horaini,:horafim,:seg,:sab,:dom,:retardo,:custo,:valor,:desativada)"));
    q.bind("codigo", t.codigo)
        .bind("operadora", t.operadora)
        .bind("descricao", QStringLiteral("Tarifa %1").arg(t.codigo))
        .bind("categoria", t.categoria)
        .bind("degrau", t.degrau)
        .bind("sistema", t.sistema)
        .bind("prefixo", QString::fromLatin1(t.prefixo))
        .bind("ddd", t.ddd)
        .bind("ddi", t.ddi)
        .bind("tronco", t.tronco.isValid() ? t.tronco : QVariant(QMetaType::fromType<int>()))
        .bind("ramal", t.ramal.isValid() ? t.ramal : QVariant(QMetaType::fromType<int>()))
        .bind("dataini", Data(t.dataIni))
        .bind("datafim", Data(t.dataFim))
        .bind("horaini", Hora(t.horaIni))
        .bind("horafim", Hora(t.horaFim))
        .bind("seg", t.segSexta)
        .bind("sab", t.sabado)
        .bind("dom", t.domingo)
        .bind("retardo", QTime(0, 0, 30))   // a tariff's own grace is not used
        .bind("custo", 9.0)                 // nor its own fixed cost
        .bind("valor", t.valor)
        .bind("desativada", t.desativada);
    q.exec();
}

void InsereOperadora(qint32 codigo, const QString& nome, int codOpe, const QString& estado)
{
    TXQuery q(QStringLiteral("INSERT INTO OPERADORAS (CODIGO,NOME,COD_OPE,ESTADO) VALUES (:c,:n,:o,:e)"));
    q.bind("c", codigo).bind("n", nome).bind("o", codOpe).bind("e", estado);
    q.exec();
}

void InsereFeriado(const QDate& data, const QString& descricao)
{
    TXQuery q(QStringLiteral("INSERT INTO FERIADOS (DATA,DESCRICAO) VALUES (:d,:t)"));
    q.bind("d", data).bind("t", descricao);
    q.exec();
}

void InsereConfiguracao(bool ativada)
{
    TXQuery q(QStringLiteral(
        "INSERT INTO TARIFACAO (DDD,NUMERO,OPERADORA,CIDADE,ESTADO,RETARDO,LUCRO_CHAMADA,IMPOSTOS,CUSTO_CHAMADA,"
        "TARIFA_EXATA,ATIVADA,SUB_SISTEMA,EXTERNA_SUB,OPERADORA_SUB,OPEAUTO) VALUES ('11','33334444',1,"
        "'São Paulo','SP',:retardo,10,17.5,0.05,FALSE,:ativada,FALSE,'','',FALSE)"));
    // Grace 3 s and the on/off flag are bound. Profit 10, tax 17.5 and fixed cost 0.05 are written
    // as literals.
    q.bind("retardo", QTime(0, 0, 3)).bind("ativada", ativada);
    q.exec();
}

void CriaCenarioTarifacao(bool ativada)
{
    AtualizaTabelasTarifacao();
    InsereConfiguracao(ativada);
    InsereOperadora(1, QStringLiteral("Padrão"), 15, QString());
    InsereOperadora(2, QStringLiteral("Sul"), 41, QStringLiteral("PR"));
    InsereOperadora(3, QStringLiteral("Paulista"), 21, QStringLiteral("SP"));
    InsereFeriado(QDate(2024, 12, 25), QStringLiteral("Natal"));
    // A null date and a null time, bound as NULL, which the rows below treat as any date or hour.
    const QDate nd;
    const QTime nh;
    // Each row gives, in order: code, carrier, category, step, system, prefix, area code, country
    // code, trunk, extension, first and last date, first and last hour, weekday/Saturday/Sunday
    // flags, rate and switched-off flag.
    const LinhaTarifa tarifas[] = {
        // local, any day and hour: specificity 1 (the carrier)
        {100, 1, 0, 2, 3, "", 0, 0, {}, {}, nd, nd, nh, nh, true, true, true, 0.12, false},
        // local at night, 22:00 to 06:00
        {101, 1, 0, 2, 3, "", 0, 0, {}, {}, nd, nd, QTime(22, 0), QTime(6, 0), true, true, true, 0.05, false},
        // local, weekdays only
        {102, 1, 0, 2, 1, "", 0, 0, {}, {}, nd, nd, nh, nh, true, false, false, 0.20, false},
        // local, Sundays and holidays only
        {103, 1, 0, 2, 1, "", 0, 0, {}, {}, nd, nd, nh, nh, false, false, true, 0.30, false},
        // long distance D2, with "any" trunk and extension written out
        {104, 1, 1, 5, 5, "", 0, 0, 255, 65535, nd, nd, nh, nh, true, true, true, 0.50, false},
        // long distance D2 to subscribers beginning with 9
        {105, 1, 1, 5, 5, "9", 0, 0, {}, {}, nd, nd, nh, nh, true, true, true, 0.40, false},
        // switched off: it would fit area 21, subscribers beginning with 3
        {106, 1, 1, 5, 3, "3", 21, 0, {}, {}, nd, nd, nh, nh, true, true, true, 9.99, true},
        // international with a country code: never fits
        {107, 1, 2, 11, 3, "", 0, 351, {}, {}, nd, nd, nh, nh, true, true, true, 2.00, false},
        // international told apart by prefix
        {108, 1, 2, 11, 3, "351", 0, 0, {}, {}, nd, nd, nh, nh, true, true, true, 1.50, false},
        // mobile VC1 on trunk 3 only
        {109, 1, 3, 8, 4, "", 0, 0, 3, {}, nd, nd, nh, nh, true, true, true, 0.80, false},
        // mobile VC1
        {110, 1, 3, 8, 4, "", 0, 0, {}, {}, nd, nd, nh, nh, true, true, true, 0.90, false},
        // local from extension 20 in December 2024
        {111, 1, 0, 2, 1, "", 0, 0, {}, 20, QDate(2024, 12, 1), QDate(2024, 12, 31), nh, nh, true, true, true,
         0.01, false},
        {200, 2, 1, 5, 3, "", 0, 0, {}, {}, nd, nd, nh, nh, true, true, true, 5.00, false},
        {300, 3, 1, 5, 3, "", 0, 0, {}, {}, nd, nd, nh, nh, true, true, true, 0.70, false},
    };
    // Inserted in array order, each with its own query.
    for (const LinhaTarifa& t : tarifas)
        InsereTarifa(t);
}

QList<qint32> CodigosDasTarifas(const TListaTarifas& lista)
{
    QList<qint32> codigos;
    // Codes come out in the list's index order, 0 to Count() - 1.
    for (int i = 0; i < lista.Count(); ++i)
        codigos << lista.PegaTarifa(i)->CODIGO;
    return codigos;
}
