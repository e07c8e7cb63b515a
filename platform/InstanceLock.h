#pragma once
#include <QString>

// Stands in for the named mutex "NORLIT.VEK": every running instance holds a
// shared lock on one file in the user's runtime folder. An instance that is
// not a numbered one (MULTI2-MULTI4) refuses to start while any instance holds
// it. The kernel drops the lock when a process dies, so a crash leaves nothing
// behind that blocks the next start.
class InstanceLock {
public:
    explicit InstanceLock(const QString& name = QStringLiteral("NORLIT.VEK"), const QString& folder = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock. With exclusiveCheck, answers false (and holds nothing)
    // when another instance already holds it.
    bool acquire(bool exclusiveCheck);
    // Takes the lock alone and keeps it so, without waiting: false (holding
    // nothing) when anyone else holds it, or the file cannot be had.
    bool acquireAlone();
    bool held() const { return fd_ >= 0; }
    QString path() const { return path_; }

private:
    int openFile() const;   // the lock file, created when missing; -1 on failure
    QString path_;
    int fd_ = -1;
};
