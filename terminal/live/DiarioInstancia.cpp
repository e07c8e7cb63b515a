#include "terminal/live/DiarioInstancia.h"
#include "core/state/Vek.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

QString pastaDiarios()
{
    return Vek ? Vek->BaseDados : QString();
}

// Letters, digits, '_' and '-' only: the name is part of a file name.
QString limpo(QString t)
{
    static const QRegularExpression fora(QStringLiteral("[^A-Za-z0-9_-]"));
    t.replace(fora, QStringLiteral("_"));
    return t.isEmpty() ? QStringLiteral("_") : t;
}

} // namespace

QString IdentidadeInstancia()
{
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty())
        usuario = qEnvironmentVariable("LOGNAME");
    QString id = limpo(QSysInfo::machineHostName()) + u'-' + limpo(usuario);
    // The instance key's last part when it is one of the MULTI keys.
    const QString chave = Vek ? Vek->ChaveRegistro() : QString();
    const QString ultima = chave.section(u'\\', -1);
    if (ultima.startsWith(QLatin1String("Multi")))
        id += u'-' + limpo(ultima);
    return id;
}

QString ArquivoDiarioInstancia(const QString& Nome)
{
    return QDir(pastaDiarios()).filePath(Nome + u'-' + IdentidadeInstancia() + QStringLiteral(".dat"));
}

QString AcolheDiarioCompartilhado(const QString& Nome, const QString& Proprio)
{
    const QString acolhido = Proprio + QStringLiteral(".anterior");
    if (QFileInfo(acolhido).isFile())
        return acolhido;
    const QString compartilhado = QDir(pastaDiarios()).filePath(Nome + QStringLiteral(".dat"));
    if (!QFileInfo(compartilhado).isFile())
        return {};
    // rename() is atomic: of two instances starting together one takes it.
    if (!QFile::rename(compartilhado, acolhido))
        return {};
    return acolhido;
}
