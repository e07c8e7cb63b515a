/*
 * Tests the widget helpers: CarregaImagem on a label, HabilitaSubmenus over nested menus, and the
 * file dialogs opened by EscolheArquivoAbrir and EscolheArquivoSalvar. The dialog tests use
 * QuandoModal to act on the modal dialog once it shows: they read its folder, a file's date column
 * and its proposed name, then accept or reject it. XDG_DATA_HOME and the default locale are
 * changed for the dialog test and put back at its end.
 */
#include "core/util/PastaDialogos.h"
#include "core/util/ui/DialogosArquivo.h"
#include "core/util/ui/UtilUi.h"

#include "tests/core/ui/QuandoModal.h"

#include <QFile>
#include <QImage>
#include <QAbstractProxyModel>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CarregaImagem, LoadsAPictureAndEmptiesOnABadFile)
{
    QTemporaryDir dir;
    const QString figura = dir.filePath("FundoVek.png");
    // A 4×3 picture, so its size tells it apart from an empty pixmap.
    QImage imagem(4, 3, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(figura));

    QLabel rotulo;
    CarregaImagem(&rotulo, figura);
    EXPECT_EQ(rotulo.pixmap().size(), QSize(4, 3));

    CarregaImagem(&rotulo, dir.filePath("falta.jpg"));  // missing: left as it was
    EXPECT_EQ(rotulo.pixmap().size(), QSize(4, 3));

    const QString ruim = dir.filePath("ruim.jpg");
    QFile f(ruim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é uma figura");
    f.close();
    // A file that exists but does not decode clears the picture, unlike a missing one.
    CarregaImagem(&rotulo, ruim);
    EXPECT_TRUE(rotulo.pixmap().isNull());

    CarregaImagem(nullptr, figura);  // no image: nothing happens
}

// A submenu opens only when something in it can be chosen, at any depth; an
// item enabled later makes its submenus usable again at the next pass.
TEST(HabilitaSubmenus, SubmenuWithNoEnabledItemIsDisabled)
{
    // Apart from comItem, no submenu has an item that is both enabled and visible: vazio has a
    // disabled item and a separator, escondido a hidden and a disabled item, dentro a disabled
    // one, and semNada none at all.
    QMenu raiz;
    QMenu* vazio = raiz.addMenu("Agenda");
    vazio->addAction("Lista")->setEnabled(false);
    vazio->addSeparator();
    QMenu* escondido = raiz.addMenu("Gráficos");
    QAction* oculto = escondido->addAction("Oculto");
    oculto->setVisible(false);
    escondido->addAction("Desligado")->setEnabled(false);
    QMenu* fora = raiz.addMenu("Externo");
    QMenu* dentro = fora->addMenu("Interno");
    QAction* fundo = dentro->addAction("Fundo");
    fundo->setEnabled(false);
    QMenu* comItem = raiz.addMenu("Tarifação");
    comItem->addAction("Geral");
    QMenu* semNada = raiz.addMenu("Outros");

    // True because raiz still has comItem; fora is disabled because its only entry is a disabled
    // submenu.
    EXPECT_TRUE(HabilitaSubmenus(&raiz));
    EXPECT_FALSE(vazio->menuAction()->isEnabled());
    EXPECT_FALSE(escondido->menuAction()->isEnabled()) << "a hidden item cannot be chosen";
    EXPECT_FALSE(dentro->menuAction()->isEnabled());
    EXPECT_FALSE(fora->menuAction()->isEnabled());
    EXPECT_TRUE(comItem->menuAction()->isEnabled());
    EXPECT_FALSE(semNada->menuAction()->isEnabled());

    fundo->setEnabled(true);
    oculto->setVisible(true);
    // The second pass enables again what it had disabled once an item inside can be chosen.
    HabilitaSubmenus(&raiz);
    EXPECT_TRUE(dentro->menuAction()->isEnabled());
    EXPECT_TRUE(fora->menuAction()->isEnabled());
    EXPECT_TRUE(escondido->menuAction()->isEnabled());
    EXPECT_FALSE(HabilitaSubmenus(vazio));
}

// The file dialogs open in the data folder, show dates as the program writes
// them and take the folder of the chosen file for the next one.
TEST(DialogosArquivo, OpenInTheDataFolderWithLocalDates)
{
    QTemporaryDir dados;
    const QByteArray antes = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dados.path().toUtf8());
    PastaDialogos::Esquece();
    // Brazilian Portuguese, so dates read dd/MM/yyyy hh:mm, as the pattern checked below expects.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString pasta = PastaDialogos::Inicial();
    // An empty file in the initial folder, so the dialog lists it.
    const QString central = QDir(pasta).filePath("central.pax");
    QFile f(central);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QString vista, data;
    QuandoModal abrir([&](QWidget* w) {
        auto* dialogo = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialogo, nullptr);
        vista = dialogo->directory().absolutePath();
        auto* proxy = dialogo->proxyModel();
        auto* arquivos = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
        ASSERT_NE(arquivos, nullptr);
        // Column 3 of QFileSystemModel is the modification date; the wait allows for the model
        // filling in file details in the background.
        const QModelIndex i = arquivos->index(central, 3);
        QTest::qWaitFor([&] { return arquivos->lastModified(i).isValid(); }, 5000);
        // The text read is what the dialog shows, through its proxy model.
        data = proxy->mapFromSource(i).data().toString();
        dialogo->selectFile(central);
        static_cast<QDialog*>(dialogo)->accept();
    });
    // The chosen path comes back, and the dialog had opened in the initial folder.
    EXPECT_EQ(EscolheArquivoAbrir(nullptr, "Abrir", "Arquivos de Pabx(*.pax)"), central);
    EXPECT_TRUE(abrir.feito());
    EXPECT_EQ(vista, pasta);
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$").match(data).hasMatch()) << data.toStdString();

    // Saving a new programming proposes its name in that folder; cancelled, nothing.
    QStringList proposto;
    QuandoModal salvar([&](QWidget* w) {
        auto* dialogo = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialogo, nullptr);
        proposto = dialogo->selectedFiles();
        dialogo->reject();
    });
    // A rejected dialog gives an empty name, while the dialog had preselected pabx.pax in the same
    // folder.
    EXPECT_EQ(EscolheArquivoSalvar(nullptr, "Salvar como", "pabx.pax"), QString());
    EXPECT_EQ(proposto, QStringList{QDir(pasta).filePath("pabx.pax")});

    // Puts back the system locale, the dialog memory and XDG_DATA_HOME, so later tests start as
    // before.
    QLocale::setDefault(QLocale::system());
    PastaDialogos::Esquece();
    if (antes.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", antes);
}
