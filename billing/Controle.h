#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>

class TXQuery;

// One call-control rule (a CONTROLES row): whom it applies to, which calls,
// when, and which limits hold.
class TControle {
public:
    qint32 CODIGO = -1;            // -1 a new rule
    QString DESCRICAO;
    quint16 RAMAL = 65535;         // physical extension index; 65535 none
    quint8 TRONCO = 255;           // 255 none
    quint16 SENHA = 65535;         // account code; 65535 none
    qint32 DEPARTAMENTO = -1;      // DEPARTAMENTOS.CODIGO; -1 none
    bool TODOS = false;
    qint32 CATEGORIA = -1;         // -1 none
    quint8 OPERADORA = 0;          // 0 any
    quint8 DDD = 0;                // 0 any
    QString NUMERO;                // empty any
    bool TODAS = false;
    QDate DATA_INI;                // null: open
    QDate DATA_FIM;
    bool DIARIO = false;
    bool SEMANAL = false;
    bool MENSAL = false;
    bool SEG_SEXTA = false;
    bool SABADO = false;
    bool DOMINGO = false;
    QTime HORA_INI;                // null or 00:00:00: open
    QTime HORA_FIM;
    QTime DUR_LIGACAO;             // null or 00:00:00: no limit
    QTime DUR_MENSAL;
    double CUSTO_LIGACAO = 0;      // 0 no limit
    double CUSTO_MENSAL = 0;
    qint32 QUANTIDADE = 0;         // 0 no limit
    bool BLOQUEAR = false;
    bool RECEBIDAS = false;
    bool INTERNAS = false;
    bool LIBERAR = false;
    bool DESATIVADO = false;
    qint32 Prioridade = 0;         // specificity

    // Fills every field from the current row of a "SELECT * FROM CONTROLES",
    // then the specificity.
    void LeRegistro(const TXQuery& consulta);
    // One point per restriction and limit; 5 TODOS, 4 TODAS, 20 BLOQUEAR, 50 LIBERAR.
    void CalculaPrioridade();

    static bool HoraDefinida(const QTime& hora) { return hora.isValid() && hora.msecsSinceStartOfDay() != 0; }
    // A duration limit in seconds; 0 none.
    static qint64 Segundos(const QTime& duracao)
    {
        return HoraDefinida(duracao) ? duracao.msecsSinceStartOfDay() / 1000 : 0;
    }
};
