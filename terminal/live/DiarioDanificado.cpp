/*
 * Sets a damaged journal aside under a name carrying the current time, then reports whether that
 * worked; DiarioVazio deletes a zero-byte journal.
 */
#include "terminal/live/DiarioDanificado.h"
#include "platform/Clock.h"
#include "terminal/live/AvisosTerminal.h"

#include <QFile>
#include <QFileInfo>

bool GuardaDiarioDanificado(const QString& Arquivo, const QString& Titulo, bool Copia)
{
    const QString aParte
        = Arquivo + QStringLiteral(".danificado-") + Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    // QFile copy and rename do not overwrite, so a second setting-aside within the same second
    // fails and leaves the journal untouched.
    const bool guardado = Copia ? QFile::copy(Arquivo, aParte) : QFile::rename(Arquivo, aParte);
    AvisaTerminal(Titulo + QStringLiteral("\r\nO arquivo ") + Arquivo + QStringLiteral(" está danificado")
                  + (guardado ? QStringLiteral(" e foi guardado como ") + aParte
                              : QStringLiteral(" e foi deixado como está"))
                  + u'.');
    return guardado;
}

bool DiarioVazio(const QString& Arquivo)
{
    const QFileInfo i(Arquivo);
    // A missing file or any content gives false.
    if (!i.isFile() || i.size() != 0)
        return false;
    QFile::remove(Arquivo);
    return true;
}
