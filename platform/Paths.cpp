/*
 * Finds the folders the program uses, following the XDG environment variables with fallbacks under
 * the home folder; each returned folder ends in '/'.
 */
#include "Paths.h"
#include "VekError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Paths {

QString programFolder()
{
    // Without an application object the working folder stands in.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString dataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString dir = base + QStringLiteral("/Norlit/Vek/");
    QDir().mkpath(dir);
    return dir;
}

QString privateTempFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset runtime variable, or one naming no folder, falls back to ~/.cache.
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::homePath() + QStringLiteral("/.cache");
    const QString dir = base + QStringLiteral("/Norlit-Vek-tmp/");
    if (!QDir().mkpath(dir))
        throw VekError(QStringLiteral("Não foi possível criar a pasta temporária \"%1\".").arg(dir));
    // Restricted to the owner after creation, also when the folder already existed.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

QString fromWindows(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace Paths
