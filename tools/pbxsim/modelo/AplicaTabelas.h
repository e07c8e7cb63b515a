#pragma once
#include "pbx/Pabx.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The PBX's side of the table, overflow, board, video, interphone, SD-card,
// network, special and extension-feature programming codes (96-169): applies
// one packet to the PBX record. Ramal is the packet's extension index (-1
// when the packet names none), Parametro its digits without the closing '#',
// Dados the raw payload. False when the code is not one of these or the
// parameter does not read; the record is then left as it was.
bool AplicaPacoteTabelas(TRPabx& Pabx, quint8 Codigo, int Ramal, const QString& Parametro, const QByteArray& Dados);

// Reads a run of fixed numbers with no separator (an overflow queue) as
// extension indexes and group indexes (4096 + g), at most Maximo of them.
// Extensions the PBX has installed are tried first, then the groups, then
// the other extensions of the model; false when the text does not read.
bool LeNumerosFixos(const TRPabx& Pabx, const QString& Texto, int Maximo, QList<quint16>& Indices);
