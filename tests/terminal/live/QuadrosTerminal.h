#pragma once
#include "core/link/Buffer.h"
#include "tools/pbxsim/SimuladorPabx.h"

#include <QByteArray>
#include <initializer_list>

// Frames as the link hands them to the handlers.
inline TBuffer Quadro(quint8 Opcode, const QByteArray& Dados)
{
    TBuffer b(false, Opcode);
    b.AdicionaBloco(Dados.constData(), quint16(Dados.size()));
    b.Finaliza();
    return b;
}

inline QByteArray Bytes(std::initializer_list<int> v)
{
    QByteArray r;
    for (int x : v)
        r.append(char(x));
    return r;
}

// An extension state frame's data (bytes 3 to 17).
inline QByteArray EstadoRamal(quint16 Ramal, quint8 Estado, quint8 Sub, quint8 Linha = 255, quint16 RamalA = 255,
                              quint8 Modo = 0, quint8 Codigo = 255)
{
    return TSimuladorPabx::DadosEstadoRamal(Ramal, Estado, Sub, Linha, RamalA, Modo, Codigo);
}
