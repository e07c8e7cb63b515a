/*
 * Builds the list of places the saved-report viewer offers and finds which of them holds a folder.
 * LocaisArquivos adds the home folder, the data folder and the root first, then each mounted
 * volume that volumeDeSistema does not reject, with trailing slashes stripped and each path kept
 * once. VolumesMontados supplies the volumes from QStorageInfo. LocalDaPasta then matches a folder
 * against that list by the longest path that holds it.
 */
#include "reports/LocaisArquivos.h"
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

bool volumeDeSistema(const TVolumeArquivos& v)
{
    // A volume is the system's when its type is in this list, or when its root is one of the
    // folders below or lies under one; removable media under /run/media stay listed.
    static const QStringList tipos{"proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "cgroup", "cgroup2", "securityfs",
                                   "debugfs", "tracefs", "pstore", "bpf", "mqueue", "hugetlbfs", "fusectl",
                                   "configfs", "autofs", "squashfs", "nsfs", "binfmt_misc", "efivarfs", "overlay"};
    if (tipos.contains(v.Sistema))
        return true;
    for (const char* p : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot"})
        if (v.Raiz == QLatin1String(p) || v.Raiz.startsWith(QLatin1String(p) + QLatin1Char('/')))
            return !v.Raiz.startsWith(QLatin1String("/run/media/"));
    return false;
}

// A lone "/" is kept so the root never becomes empty: "/mnt/usb//" gives "/mnt/usb", "/" stays
// "/".
QString semBarraFinal(QString caminho)
{
    while (caminho.size() > 1 && caminho.endsWith(QLatin1Char('/')))
        caminho.chop(1);
    return caminho;
}

} // namespace

QList<TLocalArquivos> LocaisArquivos(const QString& Pessoal, const QString& Dados,
                                     const QList<TVolumeArquivos>& Volumes)
{
    QList<TLocalArquivos> locais;
    // An empty path is skipped, and a path already listed keeps its first name, so the home folder
    // wins over a volume mounted at the same path.
    const auto adiciona = [&locais](const QString& nome, const QString& caminho) {
        const QString c = semBarraFinal(caminho);
        if (c.isEmpty())
            return;
        for (const TLocalArquivos& l : locais)
            if (l.Caminho == c)
                return;
        locais << TLocalArquivos{nome, c};
    };
    adiciona(QStringLiteral("Pasta pessoal"), Pessoal);
    adiciona(QStringLiteral("Dados do VEK"), Dados);
    // The root always, whatever it is mounted from.
    adiciona(QStringLiteral("Sistema (/)"), QStringLiteral("/"));
    // A volume is shown by its root alone when it has no name or its name is its root, else as
    // "USB (/media/usb)".
    for (const TVolumeArquivos& v : Volumes)
        if (!volumeDeSistema(v))
            adiciona(v.Nome.isEmpty() || v.Nome == v.Raiz ? v.Raiz : QStringLiteral("%1 (%2)").arg(v.Nome, v.Raiz),
                     v.Raiz);
    return locais;
}

QList<TVolumeArquivos> VolumesMontados()
{
    QList<TVolumeArquivos> volumes;
    // Only volumes that are valid and ready are returned.
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady())
            volumes << TVolumeArquivos{s.displayName(), s.rootPath(), QString::fromLatin1(s.fileSystemType())};
    return volumes;
}

int LocalDaPasta(const QList<TLocalArquivos>& Locais, const QString& Pasta)
{
    const QString p = semBarraFinal(QDir::cleanPath(Pasta));
    int melhor = -1;
    for (int i = 0; i < Locais.size(); ++i) {
        const QString& c = Locais[i].Caminho;
        // The root holds every path; comparing against c + '/' keeps "/home/u" from holding
        // "/home/user". For "/home/u/x" with "/" and "/home/u" listed, the longer "/home/u" wins.
        const bool contem = p == c || c == QLatin1String("/") || p.startsWith(c + QLatin1Char('/'));
        if (contem && (melhor < 0 || c.size() > Locais[melhor].Caminho.size()))
            melhor = i;
    }
    return melhor;
}

