/*
 * Packs a channel into its fixed 132-byte record and reads it back. Every reader checks the size
 * first and throws VekError on any other. The member list keeps each address at most once.
 */
#include "Canal.h"

#include "core/app/CampoTexto.h"
#include "platform/VekError.h"

namespace {
const quint8* bytesCanal(const QByteArray& r)
{
    if (r.size() != TCanal::TamanhoRegistro)
        throw VekError(QStringLiteral("Registro de canal com %1 bytes.").arg(r.size()));
    return reinterpret_cast<const quint8*>(r.constData());
}
} // namespace

QByteArray TCanal::MontaRegistro() const
{
    // Zero-filled, so any byte no field writes stays 0.
    QByteArray r(TamanhoRegistro, '\0');
    auto* d = reinterpret_cast<quint8*>(r.data());
    GravaCampoCurto(d, 32, Nome);
    d[33] = Tipo;
    GravaCampoCurto(d + 34, 64, Topico);
    d[99] = Fixo;
    GravaCampoCurto(d + 100, 15, Criador);
    GravaCampoCurto(d + 116, 15, Destino);
    return r;
}

void TCanal::CarregaRegistro(const QByteArray& Registro)
{
    // The size check throws before any field is assigned, so a refused record leaves the channel
    // as it was.
    const quint8* d = bytesCanal(Registro);
    Nome = LeCampoCurto(d, 32);
    Topico = LeCampoCurto(d + 34, 64);
    Fixo = d[99];
    Criador = LeCampoCurto(d + 100, 15);
    Destino = LeCampoCurto(d + 116, 15);
}

QString TCanal::NomeRegistro(const QByteArray& Registro)
{
    return LeCampoCurto(bytesCanal(Registro), 32);
}

quint8 TCanal::TipoRegistro(const QByteArray& Registro)
{
    return bytesCanal(Registro)[33];
}

bool TCanal::AdicionaMembro(const QString& Endereco)
{
    // A duplicate is refused here, so RemoveMembro's count is at most one.
    if (Membros.contains(Endereco))
        return false;
    Membros.append(Endereco);
    return true;
}

bool TCanal::RemoveMembro(const QString& Endereco)
{
    return Membros.removeAll(Endereco) > 0;
}
