/*
 * Loads one call-control rule from a CONTROLES row and scores its specificity with
 * CalculaPrioridade. LeRegistro calls CalculaPrioridade last, so the score always matches the
 * fields just read.
 */
#include "billing/Controle.h"
#include "core/db/XQuery.h"

void TControle::LeRegistro(const TXQuery& q)
{
    auto campo = [&q](const char* nome) { return q.field(QLatin1String(nome)); };
    CODIGO = campo("CODIGO").asInteger();
    DESCRICAO = campo("DESCRICAO").asString();
    // A NULL in the who-columns or in CATEGORIA becomes that field's "none" value (65535, 255 or
    // -1), which leaves it unrestricted. The cast cuts a stored number to the field's width.
    RAMAL = campo("RAMAL").isNull() ? 65535 : quint16(campo("RAMAL").asInteger());
    TRONCO = campo("TRONCO").isNull() ? 255 : quint8(campo("TRONCO").asInteger());
    SENHA = campo("SENHA").isNull() ? 65535 : quint16(campo("SENHA").asInteger());
    DEPARTAMENTO = campo("DEPARTAMENTO").isNull() ? -1 : campo("DEPARTAMENTO").asInteger();
    TODOS = campo("TODOS").asBoolean();
    CATEGORIA = campo("CATEGORIA").isNull() ? -1 : campo("CATEGORIA").asInteger();
    OPERADORA = quint8(campo("OPERADORA").asInteger());
    DDD = quint8(campo("DDD").asInteger());
    // Trimmed, so a number made only of spaces counts as empty, which means any number.
    NUMERO = campo("NUMERO").asString().trimmed();
    TODAS = campo("TODAS").asBoolean();
    DATA_INI = campo("DATA_INI").asDate();
    DATA_FIM = campo("DATA_FIM").asDate();
    DIARIO = campo("DIARIO").asBoolean();
    SEMANAL = campo("SEMANAL").asBoolean();
    MENSAL = campo("MENSAL").asBoolean();
    SEG_SEXTA = campo("SEG_SEXTA").asBoolean();
    SABADO = campo("SABADO").asBoolean();
    DOMINGO = campo("DOMINGO").asBoolean();
    HORA_INI = campo("HORA_INI").asTime();
    HORA_FIM = campo("HORA_FIM").asTime();
    DUR_LIGACAO = campo("DUR_LIGACAO").asTime();
    DUR_MENSAL = campo("DUR_MENSAL").asTime();
    CUSTO_LIGACAO = campo("CUSTO_LIGACAO").asFloat();
    CUSTO_MENSAL = campo("CUSTO_MENSAL").asFloat();
    QUANTIDADE = campo("QUANTIDADE").asInteger();
    BLOQUEAR = campo("BLOQUEAR").asBoolean();
    RECEBIDAS = campo("RECEBIDAS").asBoolean();
    INTERNAS = campo("INTERNAS").asBoolean();
    LIBERAR = campo("LIBERAR").asBoolean();
    DESATIVADO = campo("DESATIVADO").asBoolean();
    CalculaPrioridade();
}

void TControle::CalculaPrioridade()
{
    // One point for each restriction or limit in use, 21 in all; the weekday flags don't count.
    // Example: a rule on one extension with DUR_LIGACAO and BLOQUEAR set scores 1 + 1 + 20 = 22.
    const bool pontos[] = {
        RAMAL != 65535, TRONCO != 255, DEPARTAMENTO != -1, SENHA != 65535, OPERADORA != 0, DDD != 0,
        !NUMERO.isEmpty(), DATA_INI.isValid(), DATA_FIM.isValid(), HoraDefinida(HORA_INI), HoraDefinida(HORA_FIM),
        DIARIO, SEMANAL, MENSAL, HoraDefinida(DUR_LIGACAO), HoraDefinida(DUR_MENSAL), CUSTO_LIGACAO != 0,
        CUSTO_MENSAL != 0, QUANTIDADE != 0, RECEBIDAS, INTERNAS,
    };
    int p = 0;
    for (bool b : pontos)
        p += int(b);
    p += TODOS ? 5 : 0;
    p += TODAS ? 4 : 0;
    p += BLOQUEAR ? 20 : 0;
    p += LIBERAR ? 50 : 0;
    Prioridade = p;
}
