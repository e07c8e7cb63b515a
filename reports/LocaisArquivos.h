#pragma once
#include <QList>
#include <QString>

class QStorageInfo;

// The "drives" of the saved-report viewer: on this system the user's places
// (home, the program's data folder) and the mounted volumes that hold files,
// the system's own (proc, sys, devices, snaps, memory) left out.
struct TLocalArquivos {
    QString Nome;
    QString Caminho;
};

struct TVolumeArquivos {
    QString Nome;
    QString Raiz;
    QString Sistema;   // file system type ("ext4", "tmpfs")
};

QList<TLocalArquivos> LocaisArquivos(const QString& Pessoal, const QString& Dados,
                                     const QList<TVolumeArquivos>& Volumes);
// The volumes mounted now.
QList<TVolumeArquivos> VolumesMontados();
// The place a folder lies in (the longest path that holds it); -1 none.
int LocalDaPasta(const QList<TLocalArquivos>& Locais, const QString& Pasta);

