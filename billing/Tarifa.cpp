/*
 * Reads a TARIFASOPE row into a TTarifa and scores how many restrictions the tariff sets.
 * LeRegistro ends by calling CalculaPrioridade, so Prioridade always matches the fields just read.
 */
#include "billing/Tarifa.h"
#include "core/db/XQuery.h"

void TTarifa::LeRegistro(const TXQuery& q)
{
    CODIGO = q.field(QStringLiteral("CODIGO")).asInteger();
    OPERADORA = q.field(QStringLiteral("OPERADORA")).asInteger();
    // Small columns are cut to one byte, so a value above 255 wraps.
    TIPO = quint8(q.field(QStringLiteral("TIPO")).asInteger());
    CATEGORIA = quint8(q.field(QStringLiteral("CATEGORIA")).asInteger());
    DEGRAU = quint8(q.field(QStringLiteral("DEGRAU")).asInteger());
    SISTEMA = quint8(q.field(QStringLiteral("SISTEMA")).asInteger());
    DESCRICAO = q.field(QStringLiteral("DESCRICAO")).asString();
    PREFIXO = q.field(QStringLiteral("PREFIXO")).asString().trimmed();
    DDD = q.field(QStringLiteral("DDD")).asInteger();
    DDI = q.field(QStringLiteral("DDI")).asInteger();
    const TXField tronco = q.field(QStringLiteral("TRONCO"));
    // A NULL line or extension becomes the any marker (255 or 65535), not 0, which would be a real
    // line or extension.
    TRONCO = tronco.isNull() ? 255 : quint8(tronco.asInteger());
    const TXField ramal = q.field(QStringLiteral("RAMAL"));
    RAMAL = ramal.isNull() ? 65535 : quint16(ramal.asInteger());
    DATA_INI = q.field(QStringLiteral("DATA_INI")).asDate();
    DATA_FIM = q.field(QStringLiteral("DATA_FIM")).asDate();
    HORA_INI = q.field(QStringLiteral("HORA_INI")).asTime();
    HORA_FIM = q.field(QStringLiteral("HORA_FIM")).asTime();
    SEG_SEXTA = q.field(QStringLiteral("SEG_SEXTA")).asBoolean();
    SABADO = q.field(QStringLiteral("SABADO")).asBoolean();
    DOMINGO = q.field(QStringLiteral("DOMINGO")).asBoolean();
    RETARDO = q.field(QStringLiteral("RETARDO")).asTime();
    CUSTO_CHAM = q.field(QStringLiteral("CUSTO_CHAM")).asFloat();
    VALOR = q.field(QStringLiteral("VALOR")).asFloat();
    DESATIVADA = q.field(QStringLiteral("DESATIVADA")).asBoolean();
    CalculaPrioridade();
}

void TTarifa::CalculaPrioridade()
{
    // One point per restricting field. With OPERADORA 0 and nothing else set, a tariff for DDD 11
    // on weekdays only (SEG_SEXTA true, SABADO and DOMINGO false) between 08:00 and 18:00 scores 1
    // + 2 + 2 = 5.
    Prioridade = int(OPERADORA != 0) + int(DDD != 0) + int(DDI != 0) + int(!PREFIXO.isEmpty())
                 + int(TRONCO != 255) + int(RAMAL != 65535) + int(!SEG_SEXTA) + int(!SABADO)
                 + int(!DOMINGO) + int(DATA_INI.isValid()) + int(DATA_FIM.isValid())
                 + int(HoraDefinida(HORA_INI)) + int(HoraDefinida(HORA_FIM));
}
