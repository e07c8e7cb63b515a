#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <QList>
#include <QVariant>

class TListaTarifas;

// Rows of the billing tables for the database tests.
struct LinhaTarifa {
    qint32 codigo;
    qint32 operadora;
    int categoria;
    int degrau;
    int sistema;
    const char* prefixo;
    int ddd;
    int ddi;
    QVariant tronco;   // null: any
    QVariant ramal;    // null: any
    QDate dataIni, dataFim;
    QTime horaIni, horaFim;
    bool segSexta, sabado, domingo;
    double valor;
    bool desativada;
};

void InsereTarifa(const LinhaTarifa& t);
void InsereOperadora(qint32 codigo, const QString& nome, int codOpe, const QString& estado);
void InsereFeriado(const QDate& data, const QString& descricao);
// The one settings row: own number 11 3333-4444, default carrier 1, grace
// 3 s, profit 10 %, tax 17.5 %, fixed cost 0.05.
void InsereConfiguracao(bool ativada);

// The tariffs, carriers and holiday of the rating scenarios (tables created first).
void CriaCenarioTarifacao(bool ativada = true);

// The tariff codes of a list, in its order.
QList<qint32> CodigosDasTarifas(const TListaTarifas& lista);
