#include "Instancia.h"

#include "core/util/Util.h"
#include "platform/InstanceLock.h"

#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <csignal>

namespace {
bool processoVivo(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
} // namespace

TInstancia::TInstancia(QStringList Parametros) : parametros_(std::move(Parametros))
{
    for (int n = 2; n <= 4; ++n) {
        if (TemParametro(QStringLiteral("MULTI%1").arg(n), parametros_))
            numero_ = n;
    }
}

QString TInstancia::SufixoTitulo() const
{
    return Numerada() ? QStringLiteral(" (Central %1)").arg(numero_) : QString();
}

QString TInstancia::DicaBandeja() const
{
    return Numerada() ? QStringLiteral("VEK-Central %1").arg(numero_) : QStringLiteral("VEK");
}

QString TInstancia::IconeBandeja() const
{
    return Numerada() ? QStringLiteral("VEK-Ico-%1.ico").arg(numero_) : QString();
}

QString TInstancia::MensagemJaExecutando() const
{
    // The count leaves out the program's own path.
    if (parametros_.size() - 1 >= 2)
        return QStringLiteral("O VEK já esta sendo executado.\r\n\r\nPara abrir um arquivo do VEK clique no menu Arquivo/Abrir");
    return QStringLiteral("O VEK já esta sendo executado.\r\n\r\nSe o mesmo estiver oculto clique na barra de ferramentas para restaurá-lo.");
}

bool TInstancia::AdquireTrava(InstanceLock& Trava, const QString& PidReinicio, int EsperaReinicioMs) const
{
    // A start made by the program's own restart waits for the instance that
    // asked for it to end, so that it reads the settings that one saved.
    bool ok = false;
    const qint64 pid = PidReinicio.toLongLong(&ok);
    if (ok && pid > 0) {
        const QDeadlineTimer prazo(EsperaReinicioMs);
        while (processoVivo(pid) && !prazo.hasExpired())
            QThread::msleep(50);
    }
    return Trava.acquire(!Numerada());
}
