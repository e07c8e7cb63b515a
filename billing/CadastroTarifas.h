#pragma once
#include "billing/Tarifa.h"
#include <QString>
#include <QUrl>

// What the carrier and tariff editor writes, apart from its window. Each
// change reaches the running tariff and carrier lists at once.

// An OPERADORAS row as the editor shows it.
struct TDadosOperadora {
    qint32 CODIGO = -1;   // -1 a new carrier
    QString NOME;
    quint8 COD_OPE = 0;
    QString ESTADO;
    QString HOME_PAGE;
    QString OBS;
};

TDadosOperadora LeOperadora(qint32 codigo);   // a carrier gone gives CODIGO -1
// VekError naming the first field a carrier cannot go without: its name and
// its selection code (0 is no code: calls dialled without one never reach it).
void VerificaOperadora(const TDadosOperadora& o);
// A carrier as the editor saves it (checked by VerificaOperadora); a new one
// takes its code inside the insert. Throws VekError.
void GravaOperadora(TDadosOperadora& o);
// The carrier and every tariff of it, in one transaction. Throws VekError.
void ApagaOperadora(qint32 codigo);

// VekError naming the first field a tariff cannot go without: its
// description, step and charging system.
void VerificaTarifa(const TTarifa& t);
// A tariff as the editor saves it (checked by VerificaTarifa): TIPO 1, every extension and trunk; a new
// one takes its code inside the insert. Throws VekError.
void GravaTarifa(TTarifa& t);
void ApagaTarifa(qint32 codigo);

// The carrier's home page as a web address: http or https only ("http://" is
// put in front of a text without a scheme); invalid for anything else, so
// that a stored text never opens a local program or file.
QUrl EnderecoHomePage(const QString& texto);
