#pragma once
#include <QString>
#include <QtGlobal>

// How a call's extension and length are written wherever calls are listed.

// The extension's name in the PBX's programming, trimmed; empty past the
// table or without the central state.
QString NomeRamal(quint16 Ramal);
// The extension's number, or its name when it has one and the programming
// counts it.
QString MostraNomeOuRamal(quint16 Ramal);
// A duration as "hh:mm:ss" (hours past 99 as they come).
QString TextoTempo(qint64 Segundos);
