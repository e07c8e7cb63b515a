#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <utility>
#include <vector>

// The TARIFACAO row as the billing settings window edits it, with the
// window's checks; the holidays of FERIADOS.
struct TConfiguracaoTarifacao {
    bool ATIVADA = false;
    qint32 OPERADORA = -1;   // OPERADORAS.CODIGO; -1 none
    QString DDD;
    QString NUMERO;
    QString CIDADE;
    QString ESTADO;
    bool OPEAUTO = false;
    double CUSTO_CHAMADA = 0;
    int LUCRO_CHAMADA = 0;
    QTime RETARDO;
    double IMPOSTOS = 40;
    bool TARIFA_EXATA = true;
    bool SUB_SISTEMA = false;
    QString EXTERNA_SUB;
    QString OPERADORA_SUB;
};

// The row (defaults when there is none). Throws VekError.
TConfiguracaoTarifacao LeConfTarifacao();
// Writes the row, adding it when there is none. Throws VekError.
void GravaConfTarifacao(const TConfiguracaoTarifacao& c);

// City and state of DDD + NUMERO in the register of the running engine, both
// empty when it has none.
void AtualizaLocal(TConfiguracaoTarifacao& c);
// The price is exact when neither a profit nor a fixed cost is added.
void VerificaCusto(TConfiguracaoTarifacao& c);
// Empty when the locality register's compact files are in the folder;
// otherwise the message saying that it is missing and where it goes.
QString RegistroAusente(const QString& pasta);
// Why the stored calls cannot be priced now (billing off, no register);
// empty when they can.
QString RecusaCalculo(const QString& pasta);
// Why billing may not be switched on as it stands with the register of
// `pasta` (ATIVADA is then cleared); empty when it may, or when it is off.
QString RecusaAtivacao(TConfiguracaoTarifacao& c, const QString& pasta);

using TFeriado = std::pair<QDate, QString>;
std::vector<TFeriado> LeFeriados();
// Stores one holiday in place of the one of date Original (a new row when
// Original is invalid). Throws VekError.
void GravaFeriado(const QDate& Original, const TFeriado& Feriado);
void ApagaFeriado(const QDate& Data);
