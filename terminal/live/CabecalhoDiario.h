#pragma once
#include <QDataStream>
#include <QtGlobal>

// Every journal of the terminal opens with its signature and the version of
// its layout, in the one stream version they are all written in.
struct TCabecalhoDiario {
    quint32 Assinatura = 0;
    quint16 Versao = 0;

    // Sets the stream's version, then reads the header (the stream's status
    // says whether there was one).
    static TCabecalhoDiario Le(QDataStream& Stream)
    {
        Stream.setVersion(QDataStream::Qt_6_0);
        TCabecalhoDiario c;
        Stream >> c.Assinatura >> c.Versao;
        return c;
    }
    // Sets the stream's version, then writes the header.
    static void Escreve(QDataStream& Stream, quint32 Assinatura, quint16 Versao)
    {
        Stream.setVersion(QDataStream::Qt_6_0);
        Stream << Assinatura << Versao;
    }
};
