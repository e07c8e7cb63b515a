/*
 * Tests the folder picker dialog TfrmPasta, plus the SelecionaPasta and JanelasDoBanco entry
 * points that show it. SelecionaPasta blocks while the dialog runs modally, so a test queues its
 * action with quandoAbrir before calling it. The queued action then runs inside the modal loop,
 * finds the dialog and picks a folder through the tree view's QFileSystemModel. Finally it closes
 * the dialog. Each test's fixture owns a temporary directory used as the folder to choose or open.
 */
#include "core/db/ui/FrmPasta.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>
#include <functional>

namespace {

// Acts on the picker once SelecionaPasta shows it.
void quandoAbrir(std::function<void(TfrmPasta*)> acao)
{
    // A zero-delay single shot fires only when an event loop turns, here the modal loop
    // SelecionaPasta starts, so it must be queued before that call.
    QTimer::singleShot(0, [acao] {
        // With no modal dialog, the failure is recorded instead of dereferencing null.
        auto* frm = qobject_cast<TfrmPasta*>(QApplication::activeModalWidget());
        if (!frm) {
            ADD_FAILURE() << "the picker is not showing";
            return;
        }
        acao(frm);
    });
}

void seleciona(TfrmPasta* frm, const QString& pasta)
{
    auto* modelo = qobject_cast<QFileSystemModel*>(frm->ShellTreeView->model());
    // A failing ASSERT here leaves only this helper, not the calling test.
    ASSERT_NE(modelo, nullptr);
    frm->ShellTreeView->setCurrentIndex(modelo->index(pasta));
}

class FrmPastaTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(FrmPastaTest, Aparencia)
{
    TfrmPasta frm;
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Seleção de Pasta"));
    EXPECT_EQ(frm.lblInstrucao->text(), QStringLiteral("Selecione a pasta desejada e clique em OK."));
    EXPECT_EQ(frm.bbtnOk->text(), QStringLiteral("&OK"));
    EXPECT_EQ(frm.bbtnCancelar->text(), QStringLiteral("&Cancelar"));
}

TEST_F(FrmPastaTest, OkDevolveAPastaSelecionada)
{
    // Made absolute so it compares equal to the path the picker writes back.
    const QString escolhida = QFileInfo(dir.path() + QStringLiteral("/dados")).absoluteFilePath();
    QDir().mkpath(escolhida);
    quandoAbrir([&](TfrmPasta* frm) {
        seleciona(frm, escolhida);
        QTest::mouseClick(frm->bbtnOk, Qt::LeftButton);
    });
    // A sentinel that the cancel cases expect to find unchanged.
    QString pasta = QStringLiteral("/antiga");
    EXPECT_TRUE(SelecionaPasta(pasta));
    EXPECT_EQ(pasta, escolhida);
}

TEST_F(FrmPastaTest, AbreNaPastaAtual)
{
    TfrmPasta frm(dir.path());
    auto* modelo = qobject_cast<QFileSystemModel*>(frm.ShellTreeView->model());
    EXPECT_EQ(modelo->filePath(frm.ShellTreeView->currentIndex()), QFileInfo(dir.path()).absoluteFilePath());
}

TEST_F(FrmPastaTest, CancelarOuFecharNaoMudaNada)
{
    const std::function<void(TfrmPasta*)> fechamentos[] = {
        [&](TfrmPasta* frm) {
            seleciona(frm, dir.path());
            QTest::mouseClick(frm->bbtnCancelar, Qt::LeftButton);
        },
        [&](TfrmPasta* frm) {
            seleciona(frm, dir.path());
            frm->close();
        },
        [&](TfrmPasta* frm) { QTest::keyClick(frm, Qt::Key_Escape); },
    };
    // Each way of closing needs its own queued action, since a single shot fires once.
    for (const auto& fecha : fechamentos) {
        quandoAbrir(fecha);
        QString pasta = QStringLiteral("/antiga");
        EXPECT_FALSE(SelecionaPasta(pasta));
        EXPECT_EQ(pasta, QStringLiteral("/antiga"));
    }
}

TEST_F(FrmPastaTest, JanelasDoBancoUsamOSeletor)
{
    const JanelasBanco j = JanelasDoBanco();
    ASSERT_TRUE(j.SelecionaPasta);
    ASSERT_TRUE(j.ExisteImpressora);
    // reject ends the dialog as Cancel does, so the call returns false.
    quandoAbrir([](TfrmPasta* frm) { frm->reject(); });
    QString pasta;
    EXPECT_FALSE(j.SelecionaPasta(pasta));
}

} // namespace

int main(int argc, char** argv)
{
    // Test discovery runs this program without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
