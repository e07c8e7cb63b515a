/*
 * Turns category and type numbers into display names and makes the random stamp of a new user row.
 * Each name comes from a fixed table indexed by the number after IntParaCategoria or IntParaTipo
 * has clamped it, so no number can index past a table's end.
 */
#include "core/users/Usuario.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace {
// Index is the category number, so the six entries cover 0 to 5; kCategoriasPlural keeps the same
// order.
const char* const kCategorias[] = {"Nenhum", "Administrador", "Supervisor", "Operador", "Consulta", "Master"};
const char* const kCategoriasPlural[] = {"Nenhum", "Administradores", "Supervisores", "Operadores", "Consultas", "Masters"};
const char* const kTipos[] = {"Nenhum", "Vek/Ponto/Central", "Ponto/Central", "Vek", "Ponto"};
}

QString NomeCategoria(int Categoria)
{
    return QString::fromUtf8(kCategorias[IntParaCategoria(Categoria)]);
}

QString NomeCategoriaPlural(int Categoria)
{
    return QString::fromUtf8(kCategoriasPlural[IntParaCategoria(Categoria)]);
}

QString NomeTipo(int Tipo)
{
    return QString::fromUtf8(kTipos[IntParaTipo(Tipo)]);
}

quint8 IntParaCategoria(int Valor)
{
    return Valor >= 1 && Valor <= 5 ? quint8(Valor) : 0;
}

int CategoriaParaInt(quint8 Categoria)
{
    // The high bit is dropped before the range check: 0x83 gives 3, and 0x86 gives 6, which is out
    // of range and so 0.
    return IntParaCategoria(Categoria & 0x7F);
}

quint8 IntParaTipo(int Valor)
{
    return Valor >= 1 && Valor <= 4 ? quint8(Valor) : 0;
}

QString NovoSeloUsuario()
{
    quint32 bytes[4];
    QRandomGenerator::system()->fillRange(bytes);
    // Four 32-bit words make 16 bytes, which toHex writes as 32 lowercase digits; Latin-1 is
    // enough because hex is plain ASCII.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex());
}
