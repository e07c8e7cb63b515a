// The CCTV camera follows the extension in a call from the program's start,
// with the terminal window never opened: an access that comes meanwhile takes
// its photo from the camera of that extension, not from the first camera.
#include "Jornada.h"

#include "CameraSimulada.h"
#include "core/db/XQuery.h"
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/ConfigCFTV.h"
#include "terminal/ui/FrmTerminal.h"

#include <QDir>
#include <QFileInfo>

namespace {

class Camera : public Jornada {
protected:
    // The settings file of one device on the camera stand-in with four
    // cameras, the third tied to extension index 3.
    void SetUp() override
    {
        Jornada::SetUp();
        ASSERT_TRUE(camera.Inicia());
        TCFTV cftv;
        cftv.Ativado = true;
        TEquipamento* e = cftv.NovoEquipamento();
        e->IP = QStringLiteral("127.0.0.1");
        e->PortaHTTP = camera.Porta();
        e->Usuario.clear();
        e->CamerasAtivas = 4;
        for (int c = 0; c < 4; ++c)
            e->Cameras[size_t(c)].Ativar = true;
        e->Cameras[2].Ramal = 3;
        const QString arquivo = ArquivoCFTV();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).path()));
        ASSERT_TRUE(TConfigCFTV(cftv, arquivo).SalvaArquivo(arquivo));
    }
    TCameraSimulada camera;
};

TEST_F(Camera, AcessoDuranteUmaLigacaoTemAFotoDaCameraDoRamal)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NE(CFTV, nullptr);
    ASSERT_TRUE(CFTV->Ativado);
    EXPECT_EQ(CFTV->CameraAtual, 0);
    EXPECT_EQ(JanelaTerminal(), nullptr);

    // A call rings at extension index 3: its camera becomes the current one.
    Simulador(QStringLiteral("toca 3 1 2122212345"));
    ESPERA_IGUAL(CFTV->CameraAtual, 2, 10000);

    // An access by code meanwhile: the photo is that camera's snapshot.
    const int pedidos = camera.Pedidos();
    Simulador(QStringLiteral("ev codigo 6 - 4321"));
    ESPERA_QUE(
        NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE TIPO = 3 AND TEM_FOTO = TRUE")) == 1,
        20000);
    EXPECT_GT(camera.Pedidos(), pedidos);
    EXPECT_TRUE(camera.UltimaLinha().contains("/channels/301/")) << camera.UltimaLinha().toStdString();
    EXPECT_EQ(JanelaTerminal(), nullptr);
}

} // namespace
