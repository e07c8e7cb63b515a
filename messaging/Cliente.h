#pragma once
#include "core/app/Fonte.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One station of the messaging (a peer), known by its address.
class TCliente {
public:
    static constexpr int TamanhoRegistro = 136;

    QString Apelido;
    QString Endereco;
    QString Complemento;    // carried in the record, empty here
    quint8 Status = 1;      // 0 entering, 1 online, 2 away, 3 leaving
    TRFonte Fonte;
    quint8 Local = 0;       // 1: this station's own entry

    // The 136-byte record: nickname (short string of 32) at 0, address (15)
    // at 33, complement (32) at 49, status at 82, font at 84, zeros elsewhere.
    QByteArray MontaRegistro() const;
    // Takes a record; answers its status. A record of another size is refused
    // with VekError and changes nothing.
    quint8 CarregaRegistro(const QByteArray& Registro);
    // The address a record names, without taking it.
    static QString EnderecoRegistro(const QByteArray& Registro);
};
