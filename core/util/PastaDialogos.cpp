/*
 * Keeps the folder of the last chosen file for the current run, in a function-local static, and
 * builds dialog start folders and save paths from it, falling back to the data folder.
 */
#include "PastaDialogos.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace PastaDialogos {

namespace {
QString& ultima()
{
    static QString pasta;
    return pasta;
}
}

QString Inicial()
{
    if (!ultima().isEmpty() && QFileInfo(ultima()).isDir())
        return ultima();
    return QDir::cleanPath(Paths::dataFolder());
}

QString Sugestao(const QString& Sugerido)
{
    if (Sugerido.isEmpty())
        return Inicial();
    if (QFileInfo(Sugerido).isAbsolute())
        return Sugerido;
    return QDir(Inicial()).filePath(Sugerido);
}

void Lembra(const QString& Arquivo)
{
    if (Arquivo.isEmpty())
        return;
    // Only the folder is kept, so a later Sugestao("x.txt") lands beside the file chosen here.
    ultima() = QFileInfo(Arquivo).absolutePath();
}

void Esquece()
{
    ultima().clear();
}

} // namespace PastaDialogos
