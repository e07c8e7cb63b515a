#pragma once
#include <QDate>
#include <QString>
#include <QTime>

class TXQuery;

// One tariff of a carrier (a TARIFASOPE row).
class TTarifa {
public:
    qint32 CODIGO = -1;
    quint8 TIPO = 0;
    quint8 CATEGORIA = 0;
    quint8 DEGRAU = 0;
    quint8 SISTEMA = 0;
    qint32 OPERADORA = 0;
    QString DESCRICAO;
    int DDD = 0;            // 0 any
    int DDI = 0;            // 0 any
    QString PREFIXO;
    quint8 TRONCO = 255;    // 255 any
    quint16 RAMAL = 65535;  // 65535 any
    QDate DATA_INI;         // null: open
    QDate DATA_FIM;
    bool SEG_SEXTA = false;
    bool SABADO = false;
    bool DOMINGO = false;
    QTime HORA_INI;         // null or 00:00:00: open
    QTime HORA_FIM;
    QTime RETARDO;          // kept, not used in the price
    bool DESATIVADA = false;
    double CUSTO_CHAM = 0;  // kept, not used in the price
    double VALOR = 0;       // rate per charged unit
    int Prioridade = 0;     // specificity 0-13

    // Fills every field from the current row of a "SELECT * FROM TARIFASOPE".
    void LeRegistro(const TXQuery& consulta);
    // One point per restriction the tariff sets.
    void CalculaPrioridade();

    static bool HoraDefinida(const QTime& hora) { return hora.isValid() && hora.msecsSinceStartOfDay() != 0; }
};
