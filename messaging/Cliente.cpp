/*
 * Packs a station into its fixed 136-byte record and reads it back. Both readers check the size
 * first, throwing VekError before any field is read.
 */
#include "Cliente.h"

#include "core/app/CampoTexto.h"
#include "platform/VekError.h"

namespace {
void exigeTamanho(const QByteArray& r)
{
    if (r.size() != TCliente::TamanhoRegistro)
        throw VekError(QStringLiteral("Registro de estação com %1 bytes.").arg(r.size()));
}
const quint8* bytesCliente(const QByteArray& r)
{
    return reinterpret_cast<const quint8*>(r.constData());
}
} // namespace

QByteArray TCliente::MontaRegistro() const
{
    // Zero-filled, so any byte no field writes stays 0.
    QByteArray r(TamanhoRegistro, '\0');
    auto* d = reinterpret_cast<quint8*>(r.data());
    GravaCampoCurto(d, 32, Apelido);
    // The computer's address: an instance number travels in the frame.
    GravaCampoCurto(d + 33, 15, Endereco.section(QLatin1Char('#'), 0, 0));
    GravaCampoCurto(d + 49, 32, Complemento);
    d[82] = Status;
    Fonte.Grava(d + 84);
    return r;
}

quint8 TCliente::CarregaRegistro(const QByteArray& Registro)
{
    // Checked before any assignment, so a wrong-sized record changes nothing.
    exigeTamanho(Registro);
    const quint8* d = bytesCliente(Registro);
    Apelido = LeCampoCurto(d, 32);
    // A record built by MontaRegistro holds only the part before '#', so no instance number is
    // restored here.
    Endereco = LeCampoCurto(d + 33, 15);
    Complemento = LeCampoCurto(d + 49, 32);
    Status = d[82];
    Fonte = TRFonte::Le(d + 84);
    return Status;
}

QString TCliente::EnderecoRegistro(const QByteArray& Registro)
{
    exigeTamanho(Registro);
    return LeCampoCurto(bytesCliente(Registro) + 33, 15);
}
