#pragma once
#include <QByteArray>
#include <QString>

class QDataStream;
class TChamada;

// A call as the journals of the terminal keep it: every field the call log
// takes (the locality is found again when the call is stored). LeChamada reads
// one from the stream of an older journal, which held calls without records.
void LeChamada(QDataStream& Stream, TChamada& Chamada);
// The call as one record of its own, so that a record cut short is told from
// a whole one.
QByteArray RegistroChamada(const TChamada& Chamada);
// False when the record is not a whole call.
bool LeRegistroChamada(const QByteArray& Registro, TChamada& Chamada);
