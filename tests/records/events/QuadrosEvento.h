#pragma once
// Event frames as the PBX sends them, for the decoding and storing tests.
#include "core/link/Buffer.h"
#include <QByteArray>
#include <QString>

// Packed digits as the PBX sends them: two a byte, high nibble first, '*'
// $B and '#' $C, ended by a nibble $F.
inline QByteArray empacota(const QString& digitos)
{
    QByteArray r;
    const auto nibble = [](QChar c) -> quint8 {
        if (c == u'*')
            return 0xB;
        if (c == u'#')
            return 0xC;
        return quint8(c.unicode() - '0');
    };
    for (qsizetype i = 0; i < digitos.size(); i += 2) {
        const quint8 alto = nibble(digitos[i]);
        const quint8 baixo = i + 1 < digitos.size() ? nibble(digitos[i + 1]) : 0xF;
        r.append(char(alto << 4 | baixo));
    }
    if (digitos.size() % 2 == 0)
        r.append(char(0xFF));
    return r;
}

// A received frame: header, length, opcode, data, checksum.
inline TBuffer recebido(quint8 opcode, const QByteArray& dados)
{
    TBuffer b(false, opcode);
    for (char c : dados)
        b.AdicionaByte(quint8(c));
    b.Finaliza();
    return b;
}

// Live event 0x9A: RAMAL, RAMALA, the character, one unread byte, then the
// digits whose first byte holds the long digits' first two.
inline TBuffer eventoAoVivo(quint16 ramal, quint16 ramala, char c, const QString& longos)
{
    QByteArray d;
    d.append(char(ramal >> 8)).append(char(ramal & 0xFF));
    d.append(char(ramala >> 8)).append(char(ramala & 0xFF));
    d.append(c).append(char(0));
    d.append(empacota(longos));
    return recebido(0x9A, d);
}
