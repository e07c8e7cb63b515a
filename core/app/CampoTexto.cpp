/*
 * Packs and unpacks the length-prefixed Windows-1252 short-string fields, holding the length to
 * the field's room both ways.
 */
#include "CampoTexto.h"

#include "pbx/Codificacao.h"

#include <cstring>

void GravaCampoCurto(quint8* Campo, int Capacidade, const QString& Texto)
{
    std::memset(Campo, 0, size_t(Capacidade) + 1);
    const QByteArray bytes = ParaWindows1252(Texto).left(Capacidade);
    Campo[0] = quint8(bytes.size());
    std::memcpy(Campo + 1, bytes.constData(), size_t(bytes.size()));
}

QString LeCampoCurto(const quint8* Campo, int Capacidade)
{
    // A length byte of 200 in a 32-character field reads only 32 characters.
    const int tamanho = qMin<int>(Campo[0], Capacidade);
    return DeWindows1252(reinterpret_cast<const char*>(Campo + 1), tamanho);
}
