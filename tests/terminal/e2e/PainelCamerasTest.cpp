// The camera panel of the operator terminal window against the camera
// stand-in: the CCTV cameras in the list, their snapshots in the video
// picture, a click that brings a camera forward, and nothing fetched once the
// window is closed.
#include "CameraSimulada.h"
#include "Espera.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/CicloCameras.h"
#include "terminal/cctv/SegueCamera.h"
#include "terminal/live/ArranjoTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/ui/FrmTerminal.h"
#include "terminal/ui/IconesTerminal.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>

namespace {

class PainelCameras : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        vek.emplace(pasta.filePath(QStringLiteral("Vek.ini")));
        IniciaTerminal();
        ASSERT_TRUE(camera.Inicia());
        TEquipamento* e = cftv.NovoEquipamento();
        e->IP = QStringLiteral("127.0.0.1");
        e->PortaHTTP = camera.Porta();
        e->CamerasAtivas = 4;
        for (int c = 0; c < 4; ++c)
            e->Cameras[size_t(c)].Nome = QStringLiteral("Portão %1").arg(c + 1);
        // Only cameras 1 and 3 take part in the cycle.
        e->Cameras[1].Ativar = true;
        e->Cameras[3].Ativar = true;
        cftv.Ativado = true;
        CFTV = &cftv;
        // As the program's start-up registers it.
        passoCamera = AdicionaPassoTerminal(TPassoTerminal::Camera, [] { SegueCameraRamal(); });
    }
    void TearDown() override
    {
        RemovePassoTerminal(passoCamera);
        CFTV = nullptr;
        LiberaTerminal();
        vek.reset();
    }
    static int lampada(const QListWidget* l, int p) { return l->item(p)->data(Qt::UserRole + 1).toInt(); }

    QTemporaryDir pasta;
    std::optional<VekScope> vek;
    TCFTV cftv;
    TCameraSimulada camera;
    ScriptedMessages mensagens;
    int passoCamera = -1;
};

TEST_F(PainelCameras, CamerasDoCftvNaListaImagensNoVideoECliqueTrocaACamera)
{
    TfrmTerminal j;
    j.show();
    j.tmStatus2.stop();
    ASSERT_TRUE(j.CicloCameras);
    EXPECT_TRUE(j.CicloCameras->Ativo());
    EXPECT_TRUE(j.imgVideo->isVisible());

    // One item per CCTV camera ticked active, by its own name, in numeric order.
    ASSERT_EQ(j.lwCameras->count(), 2);
    EXPECT_EQ(j.lwCameras->item(0)->text(), QStringLiteral("02 - Portão 2"));
    EXPECT_EQ(j.lwCameras->item(1)->text(), QStringLiteral("04 - Portão 4"));

    // The snapshots reach the picture, shrunk to its width.
    ASSERT_TRUE(EsperaQue([&] { return !j.imgVideo->pixmap().isNull(); }, 10000));
    EXPECT_LE(j.imgVideo->pixmap().width(), qMax(j.imgVideo->width(), 120));

    // Switching skips the inactive cameras; the lamps follow.
    j.CicloCameras->tmChaveamentoTimer();
    EXPECT_EQ(j.CicloCameras->CameraAtual(), 1);
    // The cycle's camera is the current one, the camera an access photo takes.
    EXPECT_EQ(cftv.CameraAtual, 1);
    j.tmStatus2Timer();
    EXPECT_EQ(lampada(j.lwCameras, j.PosicaoDoIndice(j.lwCameras, 1)), 4);
    EXPECT_EQ(lampada(j.lwCameras, j.PosicaoDoIndice(j.lwCameras, 3)), 3);

    // A click on camera 4 brings it forward at once, for its own time.
    j.ClicaCamera(j.PosicaoDoIndice(j.lwCameras, 3));
    EXPECT_EQ(j.CicloCameras->CameraAtual(), 3);
    EXPECT_EQ(cftv.CameraAtual, 3);
    EXPECT_EQ(j.CicloCameras->tmChaveamento.interval(), cftv.PeriodoChaveamento(3));
    j.tmStatus2Timer();
    EXPECT_EQ(lampada(j.lwCameras, j.PosicaoDoIndice(j.lwCameras, 3)), 4);
    EXPECT_EQ(lampada(j.lwCameras, j.PosicaoDoIndice(j.lwCameras, 1)), 3);
    const int pedidos = camera.Pedidos();
    ASSERT_TRUE(EsperaQue([&] { return camera.Pedidos() > pedidos; }, 5000));
    EXPECT_TRUE(camera.UltimaLinha().contains("/channels/401/")) << camera.UltimaLinha().toStdString();

    // A call on the extension of camera 3 (inactive in the cycle) brings it
    // forward; idle, the extension brings nothing.
    cftv.PegaCamera(2)->Ramal = 10;
    cftv.PegaCamera(2)->Tempo = 20;
    auto& estado = Vek->Pabx.EstadoTerminal;
    estado.UltimoRamal = 10;
    AtualizaTerminal();
    EXPECT_EQ(j.CicloCameras->CameraAtual(), 3);
    estado.Ramais[10].Atividade = 1;
    AtualizaTerminal();
    EXPECT_EQ(j.CicloCameras->CameraAtual(), 2);
    EXPECT_EQ(cftv.CameraAtual, 2);
    EXPECT_EQ(j.CicloCameras->tmChaveamento.interval(), 20000);

    // "Tela Cheia" is the video capture's: without it the snapshots stay in
    // the panel and nothing opens over the screen.
    EXPECT_FALSE(j.btnTelaCheia->isEnabled());
    const auto abertas = [] {
        int n = 0;
        for (const QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible();
        return n;
    };
    const int antes = abertas();
    j.TelaCheia();
    EXPECT_EQ(abertas(), antes);
    EXPECT_FALSE(j.isFullScreen());

    // Closed, the window fetches nothing more.
    j.close();
    EXPECT_FALSE(j.CicloCameras->Ativo());
    EXPECT_TRUE(mensagens.shown().empty());
}

TEST_F(PainelCameras, OPainelSegueAsConfiguracoesSemReabrirAJanela)
{
    TfrmTerminal j;
    j.show();
    j.tmStatus2.stop();
    ASSERT_EQ(j.lwCameras->count(), 2);

    // A camera ticked in the settings and saved: the open window lists it.
    cftv.PegaCamera(0)->Ativar = true;
    cftv.PegaCamera(0)->Nome = QStringLiteral("DVR Cam(1) da entrada principal");
    TAvisoCFTV::Instancia().Avisa();
    ASSERT_EQ(j.lwCameras->count(), 3);
    const QListWidgetItem* primeira = j.lwCameras->item(0);
    EXPECT_EQ(primeira->text(), QStringLiteral("01 - DVR Cam(1) da entrada principal"));
    // In icons the whole caption fits its cell.
    Qor->MostrarIcones = VistaIcones;
    j.OrdenaIconCam();
    ASSERT_EQ(j.lwCameras->viewMode(), QListView::IconMode);
    EXPECT_GE(j.lwCameras->gridSize().width(),
              QFontMetrics(j.lwCameras->font()).horizontalAdvance(QStringLiteral("01 - DVR Cam(1)")));

    // None ticked: the cycle stays on the first camera, the panel lists every one.
    for (int c = 0; c < 4; ++c)
        cftv.PegaCamera(c)->Ativar = false;
    TAvisoCFTV::Instancia().Avisa();
    EXPECT_EQ(j.lwCameras->count(), 4);

    // The automatic display switched off: the PBX's cameras and no cycle.
    cftv.Ativado = false;
    Qor->NumCameras = 1;
    TAvisoCFTV::Instancia().Avisa();
    EXPECT_FALSE(j.CicloCameras->Ativo());
    EXPECT_EQ(j.lwCameras->count(), 1);
    EXPECT_FALSE(j.btnTelaCheia->isEnabled());
}

TEST_F(PainelCameras, CftvDesligadoUsaAsCamerasDoPabx)
{
    cftv.Ativado = false;
    Qor->NumCameras = 2;
    Qor->NomesCameras[0] = QStringLiteral("Hall");
    TfrmTerminal j;
    j.show();
    j.tmStatus2.stop();
    EXPECT_TRUE(!j.CicloCameras || !j.CicloCameras->Ativo());
    ASSERT_EQ(j.lwCameras->count(), 2);
    EXPECT_EQ(j.lwCameras->item(0)->text(), QStringLiteral("01 - Hall"));
    EXPECT_EQ(camera.Pedidos(), 0);
}

} // namespace
