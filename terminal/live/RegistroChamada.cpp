/*
 * Turns a TChamada into a byte record with QDataStream and reads it back. escreveChamada writes
 * the fields in a fixed order, and LeChamada reads them in that same order. The end time is
 * written from c.Fim() but is read into a local that is then dropped. RegistroChamada adds
 * DoBilhete and LinhaNoLog after the shared fields, and LeRegistroChamada reads those two only
 * while bytes remain, so shorter records still load. Both set the stream version, so the byte
 * layout does not change.
 */
#include "terminal/live/RegistroChamada.h"
#include "calls/Chamada.h"

#include <QDataStream>
#include <QIODevice>

namespace {
void escreveChamada(QDataStream& s, const TChamada& c)
{
    // The order here must match LeChamada's field for field. Inserting or moving a field shifts
    // every field after it in every record already stored.
    s << c.Tipo << c.Categoria << c.Operadora << c.DDD << c.Descricao << c.Tronco << c.Ramal << c.RamalA
      << c.Usuario << c.Numero << c.Destino << c.Senha << c.Data << c.Hora << c.Duracao << c.Fim() << c.Tarifa
      << c.Custo << c.Gravando << c.ArquivoGravacao << c.Cortada << c.Fase << c.Degrau << c.SubSistema
      << c.NumeroDiscado << c.Finalizada << c.RamalLog << c.RamalALog;
}
} // namespace

void LeChamada(QDataStream& s, TChamada& c)
{
    // It is read only so that the fields after it stay aligned with what escreveChamada wrote.
    QDateTime fim;   // follows from the start and the duration
    s >> c.Tipo >> c.Categoria >> c.Operadora >> c.DDD >> c.Descricao >> c.Tronco >> c.Ramal >> c.RamalA
        >> c.Usuario >> c.Numero >> c.Destino >> c.Senha >> c.Data >> c.Hora >> c.Duracao >> fim >> c.Tarifa
        >> c.Custo >> c.Gravando >> c.ArquivoGravacao >> c.Cortada >> c.Fase >> c.Degrau >> c.SubSistema
        >> c.NumeroDiscado >> c.Finalizada >> c.RamalLog >> c.RamalALog;
}

QByteArray RegistroChamada(const TChamada& c)
{
    QByteArray r;
    QDataStream s(&r, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    escreveChamada(s, c);
    // Added later: records without them are calls followed live, their
    // line in the running log written.
    s << c.DoBilhete << c.LinhaNoLog;
    return r;
}

bool LeRegistroChamada(const QByteArray& r, TChamada& c)
{
    QDataStream s(r);
    s.setVersion(QDataStream::Qt_6_0);
    LeChamada(s, c);
    // Each trailing field is read only if the stream is still Ok and has bytes left. A record
    // without it leaves that member of c as it was.
    if (s.status() == QDataStream::Ok && !s.atEnd())
        s >> c.DoBilhete;
    if (s.status() == QDataStream::Ok && !s.atEnd())
        s >> c.LinhaNoLog;
    // A record cut inside the shared fields leaves the stream past its end, so the result is false
    // even though some members of c were already overwritten.
    return s.status() == QDataStream::Ok;
}
