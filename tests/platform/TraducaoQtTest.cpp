#include "platform/ui/TraducaoQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The file dialog's model speaks Portuguese once Qt's translations are in:
// the kind of a folder too, which Qt looks up where its catalogue lacks it.
TEST(TraducaoQt, FileDialogTextsAndDatesInBrazilianPortuguese)
{
    ASSERT_TRUE(InstalaTraducaoQt()) << "qt6-translations-l10n (scripts/setup) gives Qt's pt_BR texts";
    EXPECT_EQ(QLocale().name(), QStringLiteral("pt_BR"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Back"), QStringLiteral("Voltar"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Pasta"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File"), QStringLiteral("Arquivo %1"));
    // Other contexts are left to Qt's own catalogue.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "nada disso"), QStringLiteral("nada disso"));

    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
    QFileSystemModel modelo;
    QSignalSpy carregado(&modelo, &QFileSystemModel::directoryLoaded);
    const QModelIndex raiz = modelo.setRootPath(dir.path());
    ASSERT_TRUE(carregado.wait(5000));
    const QModelIndex pasta = modelo.index(0, 0, raiz);
    ASSERT_TRUE(pasta.isValid());
    EXPECT_EQ(modelo.type(pasta), QStringLiteral("Pasta"));
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tamanho"));
}
