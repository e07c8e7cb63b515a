#pragma once
#include <QString>
#include <QtGlobal>

// The short-string fields of the station records: a length byte and room for
// Capacidade single-byte (Windows-1252) characters, zero-filled after the text.

// Writes Texto cut to Capacidade characters; the field's Capacidade + 1 bytes
// are all written.
void GravaCampoCurto(quint8* Campo, int Capacidade, const QString& Texto);
// Reads a field; a length byte above the field's room reads only the room.
QString LeCampoCurto(const quint8* Campo, int Capacidade);
