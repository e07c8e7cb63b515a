#pragma once
// Resident memory of the benchmark process, for the peak-memory counters.
#include <QByteArray>
#include <QFile>
#ifdef __GLIBC__
#include <malloc.h>
#endif

// A line of /proc/self/status ("VmRSS:", "VmHWM:"), in MB (0 where the system has none).
inline double MemoriaMB(const char* campo)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith(campo))
            return linha.mid(qstrlen(campo)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the peak of resident memory (VmHWM) again from what is resident now.
inline void ReiniciaPicoMemoria()
{
    QFile limpa(QStringLiteral("/proc/self/clear_refs"));
    if (limpa.open(QIODevice::WriteOnly))
        limpa.write("5");
}

// The same, with memory already freed handed back first, so that what was
// built and dropped before the measured part does not count either.
inline void ZeraPicoMemoria()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    ReiniciaPicoMemoria();
}
