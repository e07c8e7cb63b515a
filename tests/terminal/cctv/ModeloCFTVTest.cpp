// The CCTV model: camera addresses, models, flat camera index, the cycling rules.
#include "core/state/Vek.h"
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/ConfigCFTV.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Each row fixes the address shape per model. Models 8 and 9 put ISAPI before the path and models
// 2 and 6 do not. The channel segment is the camera number times 100 plus 1, so camera 16 gives
// 1601. A row with kind 0 gives an rtsp address on the same HTTP port.
TEST(ModeloCFTV, EnderecosPorModeloNuncaComCredenciais)
{
    // One row per expected address: the model, IP, HTTP port, address kind passed to UrlCamera,
    // camera number and the exact string it must return.
    struct Caso {
        int modelo;
        QString ip;
        int porta;
        int tipo;
        int camera;
        QString esperado;
    };
    const Caso casos[] = {
        {8, QStringLiteral("192.168.0.9"), 8080, 1, 2, QStringLiteral("http://192.168.0.9:8080/ISAPI/Streaming/channels/201/picture")},
        {2, QStringLiteral("192.168.0.100"), 80, 1, 3, QStringLiteral("http://192.168.0.100:80/Streaming/channels/301/picture")},
        {6, QStringLiteral("10.0.0.5"), 81, 1, 1, QStringLiteral("http://10.0.0.5:81/Streaming/channels/101/picture")},
        {9, QStringLiteral("10.0.0.5"), 80, 1, 16, QStringLiteral("http://10.0.0.5:80/ISAPI/Streaming/channels/1601/picture")},
        // The stream takes the HTTP port too.
        {2, QStringLiteral("192.168.0.100"), 80, 0, 1,
         QStringLiteral("rtsp://192.168.0.100:80/Streaming/Channels/101?transportmode=unicast")},
    };
    for (const Caso& c : casos) {
        TEquipamento e;
        e.Modelo = quint8(c.modelo);
        e.IP = c.ip;
        e.PortaHTTP = c.porta;
        // A password is set on every case, so any credential written into the address would break
        // the exact string match.
        e.Senha = QStringLiteral("80736");
        EXPECT_EQ(UrlCamera(e, c.tipo, c.camera), c.esperado) << c.modelo << " " << c.camera;
    }
    // Only the player gets them, and only when both are there.
    TEquipamento e;
    // With the password empty, CredenciaisUrl must return the stream address untouched.
    e.Senha.clear();
    const QString stream = UrlCamera(e, TEquipamento::Stream, 1);
    EXPECT_EQ(CredenciaisUrl(e, stream), stream);   // no password: none
    // A password holding '@' and ':' checks that CredenciaisUrl escapes it so QUrl reads the user
    // and password back whole, and that stripping the user info gives the plain stream address
    // again.
    e.Senha = QStringLiteral("s3@:x");
    const QUrl comCredenciais(CredenciaisUrl(e, stream));
    EXPECT_EQ(comCredenciais.userName(), QStringLiteral("admin"));
    EXPECT_EQ(comCredenciais.password(), QStringLiteral("s3@:x"));
    EXPECT_EQ(comCredenciais.adjusted(QUrl::RemoveUserInfo).toString(), stream);
}

// A device built with no arguments has model 2 with 4 active cameras, the admin user and the
// default password. Its camera table reaches index 31, whose channel equals its index, whose
// extension is 0xFFFF and whose address uses channel 3201.
TEST(ModeloCFTV, EquipamentoNovoComSenhaPadraoESuasCameras)
{
    TEquipamento e;
    EXPECT_EQ(e.Senha, QStringLiteral("80736"));
    EXPECT_EQ(e.Usuario, QStringLiteral("admin"));
    EXPECT_EQ(e.Modelo, 2);
    EXPECT_EQ(e.CamerasAtivas, 4);
    EXPECT_EQ(e.Url, QStringLiteral("http://192.168.0.100:80/Streaming/channels/101/picture"));
    EXPECT_EQ(e.Cameras[31].Nome, QStringLiteral("DVR Cam(32)"));
    EXPECT_EQ(e.Cameras[31].Canal, 31);
    EXPECT_EQ(e.Cameras[31].Ramal, 0xFFFF);
    EXPECT_EQ(e.Cameras[31].Url, QStringLiteral("http://192.168.0.100:80/Streaming/channels/3201/picture"));
}

// The password a new device starts with is a setting of the settings file,
// "80736" until one is stored; a device read from CFTV.ini keeps its own.
TEST(ModeloCFTV, SenhaDoEquipamentoNovoVemDasConfiguracoes)
{
    // VekScope gets a settings file in the test's own temporary folder, so the password stored
    // below lands in a file this test owns.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    VekScope vek(dir.filePath(QStringLiteral("Vek.ini")));
    EXPECT_EQ(TEquipamento().Senha, QStringLiteral("80736"));
    // Once SenhaPadraoCFTV is stored, a TEquipamento built afterwards starts with that value
    // instead of 80736.
    ASSERT_TRUE(vek->SalvaParametroTexto(QStringLiteral("SenhaPadraoCFTV"), QStringLiteral("2468")));
    EXPECT_EQ(TEquipamento().Senha, QStringLiteral("2468"));

    const QString ini = dir.filePath(QStringLiteral("CFTV.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // EquipamentosCount is 2 but only EQUIPAMENTO0 has a section, so device 1 is built with the
    // stored default.
    f.write("[CFTV]\nVersao=1.0.0\nAtivado=0\nFrameRate=3\nTempoChaveamento=7\nMensagens=0\nCaminhoImagens=\n"
            "EquipamentosCount=2\n[EQUIPAMENTO0]\nAtivado=1\nModelo=2\nNome=A\nIP=10.0.0.1\nPortaHTTP=80\n"
            "Usuario=admin\nSenha=propria\nGravar=0\nCamerasAtivas=4\n");
    f.close();
    TCFTV cftv;
    // Constructing TConfigCFTV reads the ini into cftv; the device count comes from
    // EquipamentosCount.
    TConfigCFTV config(cftv, ini);
    ASSERT_EQ(cftv.Count(), 2);
    EXPECT_EQ(cftv.Equipamento(0)->Senha, QStringLiteral("propria"));
    // A device the file names without a section of its own starts as new.
    EXPECT_EQ(cftv.Equipamento(1)->Senha, QStringLiteral("2468"));
}

// Moving to model 6, which has one camera, resets camera 0's name to its default and sets
// CamerasAtivas to 1. Camera 1 lies outside that count, so its name and Ativar flag survive.
TEST(ModeloCFTV, TrocaDeModeloRefazSoAsCamerasDoModelo)
{
    TEquipamento e;
    e.Cameras[0].Nome = QStringLiteral("Portão");
    e.Cameras[1].Nome = QStringLiteral("Garagem");
    e.Cameras[1].Ativar = true;
    DefineModeloEquipamento(e, 6);
    EXPECT_EQ(e.CamerasAtivas, 1);
    EXPECT_EQ(e.Cameras[0].Nome, QStringLiteral("DVR Cam(1)"));
    EXPECT_EQ(e.Cameras[1].Nome, QStringLiteral("Garagem"));
    EXPECT_TRUE(e.Cameras[1].Ativar);
    // Model 9 brings 16 cameras and ISAPI addresses; index 15 is channel 1601 on the default IP
    // and port.
    DefineModeloEquipamento(e, 9);
    EXPECT_EQ(e.CamerasAtivas, 16);
    EXPECT_EQ(e.Cameras[15].Url, QStringLiteral("http://192.168.0.100:80/ISAPI/Streaming/channels/1601/picture"));
    // A model the table lacks is the default one.
    DefineModeloEquipamento(e, 77);
    EXPECT_EQ(e.Modelo, 2);
    EXPECT_EQ(e.CamerasAtivas, 4);
    // Camera counts for models 0 to 9 in table order; the loop runs to NumModelos, so this array
    // must grow with the table.
    const int contagens[] = {8, 16, 4, 8, 16, 16, 1, 4, 8, 16};
    for (int m = 0; m < TEquipamento::NumModelos; ++m) {
        EXPECT_EQ(TEquipamento::CamerasModelo(m), contagens[m]);
        EXPECT_FALSE(TEquipamento::NomeModelo(m).isEmpty());
    }
}

// The flat index runs through the devices in order. Device a keeps model 2 with 4 cameras and b
// gets model 6 with 1, so flat indices 0 to 3 land on a, index 4 on b's camera 0, and 5 is past
// the end.
TEST(ModeloCFTV, IndicePlanoDasCameras)
{
    TCFTV cftv;
    // An empty TCFTV has no camera 0 and gives an empty model name for it.
    EXPECT_EQ(cftv.PegaCamera(0), nullptr);
    EXPECT_EQ(cftv.ModeloCamera(0), QString());
    // Asking past the end appends the devices up to it.
    TCFTV outro;
    // On an empty list, PegaEquipamento(2) creates devices 0, 1 and 2 and returns the third; a
    // negative index creates nothing and returns null.
    TEquipamento* terceiro = outro.PegaEquipamento(2);
    EXPECT_EQ(terceiro, outro.Equipamento(2));
    EXPECT_EQ(outro.Count(), 3);
    EXPECT_EQ(outro.PegaEquipamento(-1), nullptr);
    TEquipamento* a = cftv.PegaEquipamento(0);
    TEquipamento* b = cftv.PegaEquipamento(1);
    EXPECT_EQ(cftv.Count(), 2);
    DefineModeloEquipamento(*b, 6);
    b->IP = QStringLiteral("10.1.1.1");
    EXPECT_EQ(cftv.TotalCameras(), 5);
    EXPECT_EQ(cftv.PegaCamera(3), &a->Cameras[3]);
    EXPECT_EQ(cftv.PegaCamera(4), &b->Cameras[0]);
    EXPECT_EQ(cftv.EquipamentoDaCamera(4), b);
    EXPECT_EQ(cftv.PegaCamera(5), nullptr);
    EXPECT_EQ(cftv.PegaCamera(-1), nullptr);
    EXPECT_EQ(cftv.ModeloCamera(4), TEquipamento::NomeModelo(6));
    // The addresses follow the device only once rebuilt.
    EXPECT_NE(b->Cameras[0].Url.left(15), QStringLiteral("http://10.1.1.1"));
    // CameraAtual starts at 3 to show that MontaUrls puts it back to 0.
    cftv.CameraAtual = 3;
    cftv.MontaUrls(TEquipamento::Snapshot);
    EXPECT_EQ(b->Cameras[0].Url, QStringLiteral("http://10.1.1.1:80/Streaming/channels/101/picture"));
    EXPECT_EQ(b->Url, b->Cameras[0].Url);
    EXPECT_EQ(cftv.CameraAtual, 0);
    // With the stream kind the camera addresses become rtsp, while the device's own Url stays
    // http.
    cftv.MontaUrls(TEquipamento::Stream);
    EXPECT_TRUE(b->Cameras[0].Url.startsWith(QStringLiteral("rtsp://")));
    EXPECT_TRUE(b->Url.startsWith(QStringLiteral("http://")));
}

TEST(ModeloCFTV, ProximaCameraAtivaEPeriodos)
{
    TCFTV cftv;
    TEquipamento* e = cftv.PegaEquipamento(0);
    // Only cameras 0 to 2 take part in the search below.
    e->CamerasAtivas = 3;
    // None active: 0.
    EXPECT_EQ(cftv.ProximaCameraAtiva(0), 0);
    EXPECT_EQ(cftv.ProximaCameraAtiva(2), 0);
    e->Cameras[1].Ativar = true;
    // A single active camera is the next one from any start, including -1 and itself.
    for (int atual : {-1, 0, 1, 2})
        EXPECT_EQ(cftv.ProximaCameraAtiva(atual), 1) << atual;
    e->Cameras[2].Ativar = true;
    // With cameras 1 and 2 active the search wraps, so from 2 it returns to 1.
    EXPECT_EQ(cftv.ProximaCameraAtiva(1), 2);
    EXPECT_EQ(cftv.ProximaCameraAtiva(2), 1);
    // No cameras at all.
    TCFTV vazio;
    EXPECT_EQ(vazio.ProximaCameraAtiva(0), 0);

    // PeriodoChaveamento gives milliseconds. A camera's own Tempo wins, so 5 gives 5000; otherwise
    // TempoChaveamento applies, so 7 gives 7000, even for index 9 past the active cameras. A zero
    // TempoChaveamento gives 1000.
    e->Cameras[1].Tempo = 5;
    cftv.TempoChaveamento = 7;
    EXPECT_EQ(cftv.PeriodoChaveamento(1), 5000);
    EXPECT_EQ(cftv.PeriodoChaveamento(2), 7000);
    EXPECT_EQ(cftv.PeriodoChaveamento(9), 7000);
    cftv.TempoChaveamento = 0;
    EXPECT_EQ(cftv.PeriodoChaveamento(2), 1000);
    // PeriodoSnapshot is 1000 divided by the rate with the fraction dropped, so 3 gives 333; a
    // rate of zero or below gives 1000.
    EXPECT_EQ(TCFTV::PeriodoSnapshot(4), 250);
    EXPECT_EQ(TCFTV::PeriodoSnapshot(3), 333);
    EXPECT_EQ(TCFTV::PeriodoSnapshot(0), 1000);
    EXPECT_EQ(TCFTV::PeriodoSnapshot(-2), 1000);
}

// NovoEquipamento names the device after the count it reaches. The first is Equipamento1; after
// four AdicionaEquipamento calls the next one is the sixth, named Equipamento6. A new device
// starts activated.
TEST(ModeloCFTV, NoMaximoQuatroAtivosENomeDoNovo)
{
    TCFTV cftv;
    TEquipamento* e = cftv.NovoEquipamento();
    EXPECT_EQ(e->Nome, QStringLiteral("Equipamento1"));
    EXPECT_TRUE(e->Ativado);
    for (int i = 0; i < 4; ++i)
        cftv.AdicionaEquipamento();
    EXPECT_EQ(cftv.NovoEquipamento()->Nome, QStringLiteral("Equipamento6"));
    // AplicaMarcas sets each device's Ativado from its tick and returns true when no more than
    // four are ticked.
    EXPECT_TRUE(cftv.AplicaMarcas({true, true, false, true, true, false}));
    EXPECT_FALSE(cftv.Equipamento(2)->Ativado);
    EXPECT_FALSE(cftv.Equipamento(5)->Ativado);
    // A fifth tick changes nothing.
    EXPECT_FALSE(cftv.AplicaMarcas({true, true, true, true, true, false}));
    EXPECT_FALSE(cftv.Equipamento(2)->Ativado);
    EXPECT_TRUE(cftv.Equipamento(4)->Ativado);
    // There are six devices here. Removing index 0 leaves five, and index 99 is past the end and
    // removes nothing.
    cftv.RemoveEquipamento(0);
    cftv.RemoveEquipamento(99);
    EXPECT_EQ(cftv.Count(), 5);
}

} // namespace
