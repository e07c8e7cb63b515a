/*
 * Implements the instance lock with flock on <name>.lock in the given folder, or else in
 * XDG_RUNTIME_DIR or the temporary folder. A successful acquire keeps the open descriptor in fd_,
 * which holds the lock until the destructor closes it; a failed one closes its own descriptor and
 * leaves fd_ at -1.
 */
#include "InstanceLock.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
QString runtimeFolder()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    return dir;
}
} // namespace

InstanceLock::InstanceLock(const QString& name, const QString& folder)
    : path_((folder.isEmpty() ? runtimeFolder() : folder) + QLatin1Char('/') + name + QStringLiteral(".lock"))
{
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int InstanceLock::openFile() const
{
    const QByteArray file = QFile::encodeName(path_);
    // Mode 0600 makes a created file readable only by the user; O_CLOEXEC keeps the descriptor,
    // and so the lock, out of programs this process starts.
    return ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

bool InstanceLock::acquire(bool exclusiveCheck)
{
    if (fd_ >= 0)
        return true;
    const int fd = openFile();
    if (fd < 0)
        return false;
    if (exclusiveCheck) {
        // Nobody else may hold it: try it alone first, then share it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
    }
    // Blocking: another start holds it alone only for the moment of its check.
    if (::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool InstanceLock::acquireAlone()
{
    if (fd_ >= 0)
        return true;
    const int fd = openFile();
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}
