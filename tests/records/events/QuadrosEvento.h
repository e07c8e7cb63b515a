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

// Data of a stored non-call ticket 0xA5 as the PBX sends it (bytes counted
// from the header): the event character, RAMAL, RAMALA when Segundo (the
// logical numbers 21 and 31), else the packed digits; the tag; the date and
// time.
inline QByteArray bilheteGuardado(char c, quint16 ramal, bool segundo, quint16 ramala, quint32 tag, int dia, int mes,
                                  int ano, int h, int m, int s, const QString& digitos = {})
{
    QByteArray d(36, char(0));   // bytes 3..38
    auto poe = [&d](int pos, quint8 v) { d[pos - 3] = char(v); };
    poe(3, 0);
    poe(5, quint8(c));
    poe(6, quint8(ramal >> 8));
    poe(7, quint8(ramal));
    if (segundo) {
        poe(9, 254);
        poe(10, quint8(ramala >> 8));
        poe(11, quint8(ramala));
        poe(35, 0);
        poe(36, 31);
    } else {
        const QByteArray p = empacota(digitos.isEmpty() ? QStringLiteral("0") : digitos);
        for (int i = 0; i < p.size() && 9 + i < 14; ++i)
            poe(9 + i, quint8(p[i]));
        if (p.size() < 5)
            poe(9 + int(p.size()), 0xFF);
    }
    poe(14, quint8(tag >> 24));
    poe(15, quint8(tag >> 16));
    poe(16, quint8(tag >> 8));
    poe(17, quint8(tag));
    poe(20, quint8(dia));
    poe(21, quint8(mes));
    poe(22, quint8(ano - 2000));
    poe(24, quint8(h));
    poe(25, quint8(m));
    poe(26, quint8(s));
    poe(33, 0);
    poe(34, 21);
    return d;
}
