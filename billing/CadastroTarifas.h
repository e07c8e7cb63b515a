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
// A carrier as the editor saves it; a new one takes its code inside the
// insert. Selection code 0 is the local carrier's, which rates the calls
// dialled without a carrier code once it is the default one. Throws VekError.
void GravaOperadora(TDadosOperadora& o);
// The carrier and every tariff of it, in one transaction. Throws VekError.
void ApagaOperadora(qint32 codigo);

// A tariff as the editor saves it: TIPO 1, every extension and trunk; a new
// one takes its code inside the insert. Throws VekError.
void GravaTarifa(TTarifa& t);
void ApagaTarifa(qint32 codigo);

// The carrier's home page as a web address: http or https only ("http://" is
// put in front of a text without a scheme); invalid for anything else, so
// that a stored text never opens a local program or file.
QUrl EnderecoHomePage(const QString& texto);
