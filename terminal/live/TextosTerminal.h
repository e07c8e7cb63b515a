#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TListaChamadas;

// How the terminal names extensions, trunks and numbers.

// The display's form: " N: " + the number of the extension or group, or
// " " + the extension's name when it has one; " N: " alone for an index
// that names neither.
QString MostraNumeroInterno(quint16 Ramal);
// " N: " for an invalid trunk; the caller id with its contact's name, or
// (ComLocalidade) the live call's destination; " Linha: %2.2d" without one.
QString MostraNumeroExterno(quint8 Tronco, bool ComLocalidade);
// The trimmed caller id of the own line; empty when it is no valid trunk.
QString PegaNumeroExterno();
// The number, or the name of its contact.
QString MostraNomeOuNumero(const QString& Numero);

// Rows of the calls-in-progress window at Agora, one per live call: type,
// extension, line, number or contact (both as the display names them),
// locality, start, elapsed time, value. No call gives one empty row.
inline constexpr int ColunasLigacoes = 8;
QList<QStringList> LinhasLigacoes(const TListaChamadas& Lista, const QDateTime& Agora);
// Seconds from Inicio to Agora; a start "later" than now on an earlier day
// counts across midnight.
qint64 TempoDecorrido(const QDateTime& Inicio, const QDateTime& Agora);
