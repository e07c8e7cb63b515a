#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>

// A file replaced whole or not at all, that leaves nothing behind when the
// program dies while writing it. The new content goes to a file with no name
// in the same folder (the system frees it if the process dies) and is given
// a temporary name only once it is complete and on disk, then renamed over
// the old file: the previous file stays until that last step. Where the
// folder cannot hold a file with no name, the content goes straight to the
// temporary name. A temporary name is "<file>.gravando.<host>.<pid>.<n>";
// one left by a process of this computer that no longer runs, or older than
// a day, is removed by the next save or read of that file.
class TGravacaoArquivo {
public:
    // Writes Conteudo as Arquivo with the permissions given; an empty text
    // when the file was replaced, otherwise why not (the old file is intact).
    static QString Grava(const QString& Arquivo, const QByteArray& Conteudo,
                         QFileDevice::Permissions Permissoes = QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Removes the temporaries of Arquivo left by saves that died; the
    // number removed.
    static int LimpaRestos(const QString& Arquivo);
    // The temporary name this process uses for Arquivo (n told apart).
    static QString NomeTemporario(const QString& Arquivo, int n);
};
