#pragma once
#include <QtGlobal>

// Filter of the users report (subkey "\Usuarios").
struct TRConfUsuarios {
    quint8 Tipo = 0;
    quint8 Categoria = 0;
    bool Admin = false;
    bool Supervisor = false;
    bool Operador = false;
    bool Consulta = false;
    bool Nenhum = false;

    bool operator==(const TRConfUsuarios&) const = default;
};
