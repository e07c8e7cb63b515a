#pragma once
// A journal's bytes made to stall its reading: frames that are not records,
// each a mark, a length under the largest a record may have, and a wrong
// check, one after another.
#include "terminal/live/RegistrosVerificados.h"

#include <QByteArray>
#include <QtEndian>
#include <random>

inline QByteArray QuadrosFalsos(qint64 Tamanho, std::mt19937& Sorte)
{
    QByteArray f;
    f.reserve(Tamanho);
    std::uniform_int_distribution<quint32> comprimento(TRegistrosVerificados::Maximo / 2, TRegistrosVerificados::Maximo);
    std::uniform_int_distribution<quint32> verificacao;
    while (f.size() + 12 <= Tamanho) {
        char q[12] = {'V', 'R', 'e', 'g'};
        qToBigEndian<quint32>(comprimento(Sorte), q + 4);
        qToBigEndian<quint32>(verificacao(Sorte), q + 8);
        f.append(q, 12);
    }
    return f;
}
