#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// A register of national size written in the register's fixed-column text
// layout, with a step matrix, for the benchmarks.
struct RegistroSintetico {
    int localidades = 0;
    int prefixos = 0;
    int linhasMatriz = 0;
    QStringList numerosNacionais;   // area code + subscriber: mostly registered prefixes, some not
};

// Writes "cnlpref.txt", "cnlloc.txt", "cnlddi.dat" and "mtx.dat" into the folder.
RegistroSintetico GeraRegistro(const QString& pasta, int prefixosDesejados);

// Area codes in use (two digits) and the state of each.
const std::vector<int>& AreasDDD();
QString EstadoDaArea(int ddd);
