#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

// Departments (DEPARTAMENTOS) and their extensions (RAMAIS_DEPTO), which
// group extensions for call-control rules, reports and filters. Every change
// runs in a transaction; failures throw VekError with the text to show.

struct TDepartamento {
    qint32 Codigo = -1;
    QString Nome;
};
struct TRamalDepartamento {
    qint32 Codigo = -1;   // RAMAIS_DEPTO.CODIGO
    quint16 Ramal = 0;    // physical extension index
};

std::vector<TDepartamento> Departamentos();   // by name
std::vector<TRamalDepartamento> RamaisDepartamento(qint32 Departamento);   // in the order they were put in

// A new department: the name trimmed, not yet used in any letter case ("Já
// existe este departamento cadastrado!"). Returns its code.
qint32 IncluiDepartamento(const QString& Nome);
// Removes the department with its extension rows, both or neither: a row
// left behind would keep its extension in a department that is gone.
void ApagaDepartamento(qint32 Codigo);
// Call-control rules that name the department (they stop applying when it goes).
int RegrasDoDepartamento(qint32 Codigo);
// Puts a valid extension into a department once ("Já existe este ramal
// cadastrado neste departamento!"); it may belong to other departments too.
qint32 IncluiRamalDepartamento(qint32 Departamento, quint16 Ramal);
void ApagaRamalDepartamento(qint32 Codigo);
