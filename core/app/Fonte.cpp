/*
 * Packs a font record into its fixed little-endian layout and back. The name field takes 33 bytes
 * from offset 0, the colour sits at 36, the size at 40, and the style's low four bits at 44.
 */
#include "Fonte.h"

#include "core/app/CampoTexto.h"

#include <QtEndian>
#include <cstring>

void TRFonte::Grava(quint8* Destino) const
{
    std::memset(Destino, 0, Tamanho);
    GravaCampoCurto(Destino, 32, Nome);
    qToLittleEndian<quint32>(Cor, Destino + 36);
    qToLittleEndian<qint32>(TamanhoFonte, Destino + 40);
    Destino[44] = Estilo & 0x0F;
}

TRFonte TRFonte::Le(const quint8* Origem)
{
    TRFonte f;
    f.Nome = LeCampoCurto(Origem, 32);
    f.Cor = qFromLittleEndian<quint32>(Origem + 36);
    f.TamanhoFonte = qFromLittleEndian<qint32>(Origem + 40);
    f.Estilo = Origem[44] & 0x0F;
    return f;
}
