#pragma once
#include <QString>
#include <QtGlobal>

// Filter of the phone-book list; not stored.
struct TRConfAgenda {
    quint8 CampoBusca = 0;  // 0 name, 1 code, 2 any phone, 3 CPF/CNPJ, 4 e-mail, 5 home page
    // At most 20 characters each.
    QString TextoBusca;
    QString Cidade;
    QString Estado;
    QString Empresa;
    QString DDD;
    QString Telefone;
    QString Campo4;
    bool SomenteParticulares = false;

    bool operator==(const TRConfAgenda&) const = default;
};
