/*
 * Saves a file so that the target holds either its old or its new bytes in full. The content goes
 * into a temporary sibling, is synced to disk and is then renamed over the target. Temporary names
 * carry a marker, the host, the process id and a counter, and LimpaRestos reads those parts back
 * to delete leftovers of dead saves before each write. Grava first tries an unnamed O_TMPFILE file
 * that is linked under the temporary name only once complete. Otherwise it creates the named
 * temporary with O_EXCL, and Descritor closes the descriptor on early returns.
 */
#include "pbx/GravacaoArquivo.h"
#include "platform/ErroSistema.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMarca = QStringLiteral(".gravando.");

// The host as a name part: letters, digits and '_' only.
QString hospedeiro()
{
    QString h = QSysInfo::machineHostName();
    // Dots and other symbols become '_', so the host part never contains the '.' that LimpaRestos
    // splits names on.
    for (QChar& c : h)
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            c = QLatin1Char('_');
    // An empty host name would leave an empty part, so a single '_' stands in its place.
    return h.isEmpty() ? QStringLiteral("_") : h;
}

// The file the save replaces: a link is followed to the file it names, as
// the link itself must stay.
QString destinoReal(const QString& Arquivo)
{
    const QFileInfo info(Arquivo);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

bool processoVivo(qint64 Pid)
{
    // Zero or negative ids would make kill address process groups, and ids beyond pid_t would
    // wrap, so both count as not alive.
    if (Pid <= 0 || Pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 only checks that the process exists. EPERM means it exists but belongs to another
    // user.
    return ::kill(pid_t(Pid), 0) == 0 || errno == EPERM;
}

bool escreveTudo(int Fd, const QByteArray& Conteudo)
{
    const char* p = Conteudo.constData();
    qsizetype falta = Conteudo.size();
    while (falta > 0) {
        // write may accept fewer bytes than asked, so the loop resumes after the part written. An
        // interruption by a signal is retried.
        const ssize_t n = ::write(Fd, p, size_t(falta));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        falta -= n;
    }
    return true;
}

mode_t modoUnix(QFileDevice::Permissions P)
{
    mode_t m = 0;
    if (P & QFileDevice::ReadOwner) m |= S_IRUSR;
    if (P & QFileDevice::WriteOwner) m |= S_IWUSR;
    if (P & QFileDevice::ExeOwner) m |= S_IXUSR;
    if (P & QFileDevice::ReadGroup) m |= S_IRGRP;
    if (P & QFileDevice::WriteGroup) m |= S_IWGRP;
    if (P & QFileDevice::ExeGroup) m |= S_IXGRP;
    if (P & QFileDevice::ReadOther) m |= S_IROTH;
    if (P & QFileDevice::WriteOther) m |= S_IWOTH;
    if (P & QFileDevice::ExeOther) m |= S_IXOTH;
    return m;
}

class Descritor {
public:
    explicit Descritor(int Fd) : fd_(Fd) {}
    ~Descritor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int fd() const { return fd_; }
    // The close's own error counts: some file systems report a failed write there.
    bool fecha()
    {
        // exchange leaves -1 behind, so the destructor does not close the descriptor a second
        // time.
        const int r = ::close(std::exchange(fd_, -1));
        return r == 0;
    }

private:
    int fd_;
};

}

QString TGravacaoArquivo::NomeTemporario(const QString& Arquivo, int n)
{
    // For example "/d/pbx.cfg" saved by pid 1234 with counter 0 on host "srv" becomes
    // "/d/pbx.cfg.gravando.srv.1234.0".
    return destinoReal(Arquivo) + kMarca + hospedeiro() + QLatin1Char('.') + QString::number(::getpid())
           + QLatin1Char('.') + QString::number(n);
}

int TGravacaoArquivo::LimpaRestos(const QString& Arquivo)
{
    const QFileInfo destino(destinoReal(Arquivo));
    const QString prefixo = destino.fileName() + kMarca;
    const QString host = hospedeiro();
    const QDateTime limite = QDateTime::currentDateTimeUtc().addDays(-1);
    int removidos = 0;
    const QFileInfoList candidatos =
        destino.dir().entryInfoList({prefixo + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& c : candidatos) {
        // Links are skipped, so a cleanup never deletes through a link.
        if (!c.fileName().startsWith(prefixo) || c.isSymLink())
            continue;
        // What follows the prefix must split into exactly host, pid and counter. Names of any
        // other shape are left alone.
        const QStringList partes = c.fileName().mid(prefixo.size()).split(QLatin1Char('.'));
        if (partes.size() != 3)
            continue;
        bool pidOk = false, nOk = false;
        const qint64 pid = partes[1].toLongLong(&pidOk);
        partes[2].toInt(&nOk);
        if (!pidOk || !nOk)
            continue;
        // Another computer's save (a shared folder) may be running: only its
        // own age tells that it died.
        const bool morto = c.lastModified().toUTC() < limite || (partes[0] == host && !processoVivo(pid));
        if (morto && QFile::remove(c.absoluteFilePath()))
            ++removidos;
    }
    return removidos;
}

QString TGravacaoArquivo::Grava(const QString& Arquivo, const QByteArray& Conteudo, QFileDevice::Permissions Permissoes)
{
    const QString destino = destinoReal(Arquivo);
    const QByteArray destinoNativo = QFile::encodeName(destino);
    const QByteArray pasta = QFile::encodeName(QFileInfo(destino).absolutePath());
    // Leftovers of crashed saves are cleared before a new temporary is made.
    LimpaRestos(destino);

    // The static atomic counter gives concurrent saves in one process distinct names, and the pid
    // and host separate processes and machines.
    static QAtomicInt contador;
    const QByteArray temporario = QFile::encodeName(NomeTemporario(destino, contador.fetchAndAddRelaxed(1)));
    auto preenche = [&](int Fd) {
        // Permissions are set before any content is written. fsync runs before the rename, so the
        // bytes are on disk before the name points at them.
        return ::fchmod(Fd, modoUnix(Permissoes)) == 0 && escreveTudo(Fd, Conteudo) && ::fsync(Fd) == 0;
    };
    auto poeNoLugar = [&]() -> QString {
        // rename replaces the target in one step. On failure the temporary is unlinked so it does
        // not linger, with errno saved first.
        if (::rename(temporario.constData(), destinoNativo.constData()) != 0) {
            const int erro = errno;
            ::unlink(temporario.constData());
            return TextoErroSistema(erro);
        }
        // The new name on disk too, so that a power cut keeps one of the two.
        if (const int d = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
            ::fsync(d);
            ::close(d);
        }
        return {};
    };

    // First choice: a file with no name, named only when complete.
    if (Descritor semNome(::open(pasta.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
        semNome.fd() >= 0) {
        // On failure nothing needs removing: the unnamed file has no name and disappears when its
        // descriptor closes.
        if (!preenche(semNome.fd()))
            return TextoErroSistema(errno);
        const QByteArray proprio = "/proc/self/fd/" + QByteArray::number(semNome.fd());
        // The /proc path names the open file. The AT_EMPTY_PATH form is tried when that path
        // fails.
        if (::linkat(AT_FDCWD, proprio.constData(), AT_FDCWD, temporario.constData(), AT_SYMLINK_FOLLOW) == 0
            || ::linkat(semNome.fd(), "", AT_FDCWD, temporario.constData(), AT_EMPTY_PATH) == 0) {
            // The file is closed before the rename so that an error reported at close aborts the
            // save. The now named temporary is then unlinked.
            if (!semNome.fecha()) {
                const int erro = errno;
                ::unlink(temporario.constData());
                return TextoErroSistema(erro);
            }
            return poeNoLugar();
        }
        // It cannot be named here (no /proc): written again under its name.
    }
    // Reached when O_TMPFILE or linking is unavailable. O_EXCL refuses an existing name, so a
    // running save's temporary is never overwritten.
    Descritor comNome(::open(temporario.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (comNome.fd() < 0)
        return TextoErroSistema(errno);
    if (!preenche(comNome.fd()) || !comNome.fecha()) {
        // errno is taken before unlink can change it.
        const int erro = errno;
        ::unlink(temporario.constData());
        return TextoErroSistema(erro);
    }
    return poeNoLugar();
}
