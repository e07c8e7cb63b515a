/*
 * Keeps report libraries that brought the program down out of later starts, using a mark file and
 * a list file in one folder. MarcaExame writes a library's identity to the mark and syncs it
 * before the library is loaded, and FimExame deletes the mark afterwards. At the next start,
 * RecolheQueda reads any leftover mark, adds its identity to the refused list in memory and on
 * disk, clears the mark and returns the path. Recusado checks libraries against that list, and an
 * empty folder turns every step off.
 */
#include "reports/QuarentenaPlugins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

QStringList leLinhas(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped, so a trailing newline adds no blank entry; a file that is absent or
    // cannot be opened yields an empty list.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TQuarentenaPlugins::TQuarentenaPlugins(QString Pasta) : pasta_(std::move(Pasta))
{
    if (!pasta_.isEmpty())
        recusados_ = leLinhas(lista());
}

QString TQuarentenaPlugins::marca() const
{
    return QDir(pasta_).filePath(QStringLiteral("RelatorioEmExame"));
}

QString TQuarentenaPlugins::lista() const
{
    return QDir(pasta_).filePath(QStringLiteral("RelatoriosRecusados"));
}

// Path, size and modification time: a library replaced gets another chance.
QString TQuarentenaPlugins::identidade(const QString& Arquivo)
{
    const QFileInfo f(Arquivo);
    return QStringLiteral("%1\t%2\t%3").arg(f.absoluteFilePath()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
}

QString TQuarentenaPlugins::RecolheQueda()
{
    if (pasta_.isEmpty())
        return {};
    const QStringList marcada = leLinhas(marca());
    if (marcada.isEmpty())
        return {};
    const QString caido = marcada.first();
    // Only the path, size and time fields form the identity, the same three that identidade
    // writes.
    const QString id = caido.section(QLatin1Char('\t'), 0, 2);
    if (!recusados_.contains(id)) {
        recusados_ << id;
        // QSaveFile replaces the whole list only on commit, so a failed write leaves the previous
        // list in place.
        QSaveFile f(lista());
        if (f.open(QIODevice::WriteOnly)) {
            f.write(recusados_.join(QLatin1Char('\n')).toUtf8() + '\n');
            f.commit();
        }
    }
    FimExame();
    return caido.section(QLatin1Char('\t'), 0, 0);
}

bool TQuarentenaPlugins::Recusado(const QString& Arquivo) const
{
    return !pasta_.isEmpty() && recusados_.contains(identidade(Arquivo));
}

void TQuarentenaPlugins::MarcaExame(const QString& Arquivo)
{
    if (pasta_.isEmpty())
        return;
    QDir().mkpath(pasta_);
    // On the disk before the library runs a byte of its code: a crash right
    // after must find it.
    const QByteArray linha = identidade(Arquivo).toUtf8() + '\n';
    // O_TRUNC overwrites any older mark, and fsync runs only after the whole line has been
    // written.
    const int fd = ::open(QFile::encodeName(marca()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::write(fd, linha.constData(), size_t(linha.size())) == linha.size())
        ::fsync(fd);
    ::close(fd);
}

void TQuarentenaPlugins::FimExame()
{
    if (!pasta_.isEmpty())
        QFile::remove(marca());
}
