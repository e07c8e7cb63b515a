/*
 * LocaisArquivos lists the places offered for files: the home folder, the program's data folder,
 * then mounted volumes. System mounts are left out and trailing slashes dropped. LocalDaPasta maps
 * a folder to the index of the deepest place holding it.
 */
#include "reports/LocaisArquivos.h"

#include <gtest/gtest.h>

TEST(LocaisArquivos, LugaresDoUsuarioEVolumesComArquivosSemOsDoSistema)
{
    // Each volume is a label, a mount point and a filesystem type.
    const QList<TVolumeArquivos> volumes{
        {"/", "/", "ext4"},
        {"dados", "/mnt/dados", "ext4"},
        {"", "/proc", "proc"},
        {"", "/sys/fs/cgroup", "cgroup2"},
        {"", "/dev/shm", "tmpfs"},
        {"", "/run/user/1000", "tmpfs"},
        {"PENDRIVE", "/media/ana/PENDRIVE", "vfat"},
        {"HD", "/run/media/ana/HD", "ntfs3"},
        {"", "/snap/core/1", "squashfs"},
        {"", "/boot/efi", "vfat"},
    };
    const QList<TLocalArquivos> l = LocaisArquivos("/home/ana/", "/home/ana/.local/share/Norlit/Vek/", volumes);
    QStringList caminhos;
    for (const TLocalArquivos& x : l)
        caminhos << x.Caminho;
    // /boot/efi is dropped though it is vfat like the pendrive, so the filter goes by more than
    // type.
    EXPECT_EQ(caminhos, (QStringList{"/home/ana", "/home/ana/.local/share/Norlit/Vek", "/", "/mnt/dados",
                                     "/media/ana/PENDRIVE", "/run/media/ana/HD"}));
    EXPECT_EQ(l[0].Nome, "Pasta pessoal");
    EXPECT_EQ(l[3].Nome, "dados (/mnt/dados)");

    // A folder belongs to the deepest place that holds it.
    const struct {
        const char* pasta;
        int local;
    } casos[] = {
        {"/home/ana/relatorios", 0},
        {"/home/ana/.local/share/Norlit/Vek/x", 1},
        {"/home/anabela", 2},
        {"/mnt/dados", 3},
        {"/mnt/dados/../dados/a", 3},
        {"/media/ana/PENDRIVE/", 4},
    };
    // "/home/anabela" is not inside "/home/ana", so it falls to "/"; ".." is resolved before
    // matching.
    for (const auto& c : casos)
        EXPECT_EQ(LocalDaPasta(l, c.pasta), c.local) << c.pasta;
    // With no places, -1.
    EXPECT_EQ(LocalDaPasta({}, "/x"), -1);
}
