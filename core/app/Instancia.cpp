#include "Instancia.h"

#include "core/util/Util.h"
#include "platform/InstanceLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <csignal>

namespace {
// An instance that has ended but not yet been reaped by its parent (a zombie)
// holds nothing any more: it counts as ended.
bool processoZumbi(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linha = stat.readAll();
    // "pid (name) S ...": the name may hold anything, the state follows its last ')'.
    const qsizetype fim = linha.lastIndexOf(')');
    return fim >= 0 && fim + 2 < linha.size() && (linha[fim + 2] == 'Z' || linha[fim + 2] == 'X');
}

bool processoVivo(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (!(::kill(pid_t(pid), 0) == 0 || errno == EPERM))
        return false;
    return !processoZumbi(pid);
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
        return QStringLiteral("O VEK já está sendo executado.\r\n\r\nPara abrir um arquivo do VEK clique no menu Arquivo/Abrir");
    return QStringLiteral("O VEK já está sendo executado.\r\n\r\nSe o mesmo estiver oculto clique na barra de ferramentas para restaurá-lo.");
}

QString TInstancia::NomeTrava() const
{
    return Numerada() ? QStringLiteral("NORLIT.VEK-%1").arg(numero_) : QStringLiteral("NORLIT.VEK");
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
