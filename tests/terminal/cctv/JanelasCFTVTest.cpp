// The device, camera and monitoring windows, offscreen, against the camera stand-in.
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/CapturaVideo.h"
#include "terminal/cctv/CicloCameras.h"
#include "terminal/cctv/ConfigCFTV.h"
#include "terminal/cctv/ui/FrmCameras.h"
#include "terminal/cctv/ui/FrmEquipamentosCFTV.h"
#include "terminal/cctv/ui/FrmMonitoramento.h"

#include "CameraSimulada.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "tests/core/ui/QuandoModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QVideoWidget>
#include <QtTest/QTest>
#include "Espera.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// The members are declared so that config, which refers to cftv, is destroyed before cftv, and vek
// is destroyed before the folder that holds its file. The optionals let SetUp build vek and config
// only after it has checked that the folder is usable.
class JanelasCFTV : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        vek.emplace(pasta.filePath(QStringLiteral("Vek.ini")));
        config.emplace(cftv, pasta.filePath(QStringLiteral("CFTV.ini")));
        // The TCameraSimulada must be listening before any test points a device at its port; the
        // credentials set here are the ones the devices must send.
        ASSERT_TRUE(camera.Inicia());
        camera.Usuario = QStringLiteral("admin");
        camera.Senha = QStringLiteral("segredo");
    }
    // A device on the stand-in.
    TEquipamento* equipamentoLocal()
    {
        TEquipamento* e = cftv.NovoEquipamento();
        e->IP = QStringLiteral("127.0.0.1");
        e->PortaHTTP = camera.Porta();
        e->Senha = QStringLiteral("segredo");
        return e;
    }
    // Toggles the tick in code. QListWidget emits itemChanged for it, so the window reacts the
    // same way it does to a click.
    void clica(QListWidget* lista, int linha)
    {
        QListWidgetItem* item = lista->item(linha);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

    QTemporaryDir pasta;
    std::optional<VekScope> vek;
    TCFTV cftv;
    std::optional<TConfigCFTV> config;
    TCameraSimulada camera;
    ScriptedMessages mensagens;
};

// Covers the empty window with its fields disabled, adding devices, the refusal of a fifth active
// device, choosing a model and removing a device.
TEST_F(JanelasCFTV, EquipamentosAdicionarQuintoAtivoEModelo)
{
    TfrmEquipamentosCFTV janela(cftv, *config);
    janela.show();
    EXPECT_EQ(janela.lsEquipamentos->count(), 0);
    EXPECT_FALSE(janela.eNome->isEnabled());
    EXPECT_FALSE(janela.btnTeste->isEnabled());
    EXPECT_EQ(janela.eSenha->echoMode(), QLineEdit::Password);
    // The window takes 1 to 20 cameras for a device.
    EXPECT_EQ(janela.speCameras->minimum(), 1);
    EXPECT_EQ(janela.speCameras->maximum(), 20);
    QTest::mouseClick(janela.btnAdicionar, Qt::LeftButton);
    ASSERT_EQ(cftv.Count(), 1);
    EXPECT_EQ(janela.lsEquipamentos->item(0)->text(), QStringLiteral("Equipamento1"));
    EXPECT_EQ(janela.lsEquipamentos->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(cftv.Equipamento(0)->Ativado);
    EXPECT_TRUE(janela.eNome->isEnabled());
    // A new device starts with the default password, shown masked.
    EXPECT_EQ(janela.eSenha->text(), QStringLiteral("80736"));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(janela.btnAdicionar, Qt::LeftButton);
    QTest::mouseClick(janela.btnAdicionar, Qt::LeftButton);
    // Untick the fifth, then tick it again: undone at once.
    clica(janela.lsEquipamentos, 4);
    EXPECT_FALSE(cftv.Equipamento(4)->Ativado);
    clica(janela.lsEquipamentos, 4);
    EXPECT_EQ(janela.lsEquipamentos->item(4)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(cftv.Equipamento(4)->Ativado);
    // The one-camera model sets the count.
    janela.lsEquipamentos->setCurrentRow(1);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand to run the window's handler.
    janela.cmbModelo->setCurrentIndex(6);
    emit janela.cmbModelo->activated(6);
    EXPECT_EQ(janela.speCameras->value(), 1);
    EXPECT_EQ(cftv.Equipamento(1)->CamerasAtivas, 1);
    EXPECT_EQ(cftv.Equipamento(1)->Modelo, 6);
    // Remove the selected one.
    QTest::mouseClick(janela.btnRemover, Qt::LeftButton);
    // Removing the selected row 1 leaves four devices, in both the model and the list.
    EXPECT_EQ(cftv.Count(), 4);
    EXPECT_EQ(janela.lsEquipamentos->count(), 4);
}

// "CFTV.ini" keeps names of any length; the windows type 25 characters. A
// longer name shows whole, takes no more typing, and a deletion leaves the
// rest of it in the model.
TEST_F(JanelasCFTV, NomesMaisLongosQueADigitacaoFicamInteiros)
{
    // 36 characters, more than the 25 the fields accept from typing.
    const QString nome = QStringLiteral("Gravador da portaria principal norte");
    TEquipamento* e = cftv.AdicionaEquipamento();
    e->Nome = nome;
    e->Cameras[0].Nome = nome;
    TfrmEquipamentosCFTV equipamentos(cftv, *config);
    equipamentos.show();
    TfrmCameras cameras(cftv, *config);
    cameras.show();
    cameras.lsCameras->setCurrentRow(0);
    const struct {
        QLineEdit* campo;
        // A reference, so the check after the edit reads the model's current value.
        const QString& modelo;
    } casos[] = {{equipamentos.eNome, e->Nome}, {cameras.eNome, e->Cameras[0].Nome}};
    for (const auto& c : casos) {
        EXPECT_EQ(c.campo->text(), nome);
        // With the cursor at the end, the field is already past its length limit, so the typed "x"
        // is dropped and the text stays the same.
        c.campo->end(false);
        QTest::keyClicks(c.campo, QStringLiteral("x"));
        EXPECT_EQ(c.campo->text(), nome);
        QTest::keyClick(c.campo, Qt::Key_Backspace);
        // Backspace removes one character, and the model receives the field's whole remaining
        // text, not a text cut to 25 characters.
        EXPECT_EQ(c.modelo, nome.chopped(1));
    }
}

// Showing the window must not write to the model; edits in each field then go straight to the
// device, and saving writes the file.
TEST_F(JanelasCFTV, EquipamentosCamposVaoAoModeloEPreencherNaoMuda)
{
    TEquipamento* e = cftv.AdicionaEquipamento();
    e->Senha = QStringLiteral("x");
    const QString urlAntes = e->Cameras[0].Url;
    TfrmEquipamentosCFTV janela(cftv, *config);
    janela.show();
    // Filling the window changed nothing.
    EXPECT_EQ(e->Nome, QStringLiteral("DVR Norlit"));
    EXPECT_EQ(e->CamerasAtivas, 4);
    EXPECT_EQ(janela.eSenha->text(), QStringLiteral("x"));
    janela.eNome->clear();
    QTest::keyClicks(janela.eNome, QStringLiteral("Portaria"));
    QTest::keyClicks(janela.eIP, QStringLiteral("1"));
    // Selected first, so the typed port replaces the old one instead of being appended.
    janela.ePortaHTTP->selectAll();
    QTest::keyClicks(janela.ePortaHTTP, QStringLiteral("8080"));
    QTest::keyClicks(janela.ePortaHTTP, QStringLiteral("x"));   // refused by the field
    janela.eSenha->clear();
    QTest::keyClicks(janela.eSenha, QStringLiteral("nova"));
    EXPECT_EQ(e->Nome, QStringLiteral("Portaria"));
    EXPECT_EQ(janela.lsEquipamentos->item(0)->text(), QStringLiteral("Portaria"));
    EXPECT_EQ(e->IP, QStringLiteral("192.168.0.1001"));
    EXPECT_EQ(e->PortaHTTP, 8080);
    EXPECT_EQ(e->Senha, QStringLiteral("nova"));
    // Addresses follow only when rebuilt.
    EXPECT_EQ(e->Cameras[0].Url, urlAntes);
    // Turning display on rebuilds the URLs, which now carry the edited address and port.
    QTest::mouseClick(janela.ckbAtivar, Qt::LeftButton);
    EXPECT_TRUE(cftv.Ativado);
    EXPECT_EQ(e->Cameras[0].Url, QStringLiteral("http://192.168.0.1001:8080/Streaming/channels/101/picture"));
    janela.udFrames->setValue(7);
    EXPECT_EQ(cftv.FrameRate, 7);
    QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
    QFile f(config->Arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    EXPECT_TRUE(texto.contains("Nome=Portaria\r\n"));
    EXPECT_TRUE(texto.contains("FrameRate=7\r\n"));
}

// Model 6 has a single camera, so the test requests channel 101. The button stays disabled while
// the request runs, and the picture is scaled to the label's width.
TEST_F(JanelasCFTV, TesteMostraOSnapshotDaPrimeiraCameraOuOErro)
{
    TEquipamento* e = equipamentoLocal();
    DefineModeloEquipamento(*e, 6);
    TfrmEquipamentosCFTV janela(cftv, *config);
    janela.show();
    QTest::mouseClick(janela.btnTeste, Qt::LeftButton);
    EXPECT_FALSE(janela.btnTeste->isEnabled());
    ASSERT_TRUE(EsperaQue([&] { return janela.btnTeste->isEnabled(); }, 10000));
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.last().toStdString();
    ASSERT_FALSE(janela.imgTeste->pixmap().isNull());
    EXPECT_EQ(janela.imgTeste->pixmap().width(), janela.imgTeste->width());
    EXPECT_EQ(janela.imgTeste->pixmap().height(), 240);
    EXPECT_TRUE(camera.UltimaLinha().contains("/Streaming/channels/101/picture"));
    // A wrong password: a clear error, no picture.
    janela.eSenha->clear();
    QTest::keyClicks(janela.eSenha, QStringLiteral("errada"));
    QTest::mouseClick(janela.btnTeste, Qt::LeftButton);
    // A wrong password makes the camera answer 401; the window reports it as an Error message and
    // clears the picture.
    ASSERT_TRUE(EsperaQue([&] { return !mensagens.shown().empty(); }, 10000));
    EXPECT_EQ(mensagens.last(),
              QStringLiteral("Erro ao acessar URL!! Erro: Usuário ou senha do equipamento não aceitos (HTTP 401)."));
    EXPECT_EQ(mensagens.shown().back().kind, MsgKind::Error);
    EXPECT_TRUE(janela.imgTeste->pixmap().isNull());
}

// Both windows open and change for any user, one without any right too.
TEST_F(JanelasCFTV, AbremEAlteramSemDireitoAlgum)
{
    // A user with empty Permissoes is made the current user on the global list, and the global
    // CFTV is created with one device; LiberaCFTV at the end releases it.
    UsuariosScope usuarios;
    auto u = std::make_unique<TUsuario>();
    u->Codigo = 1;
    u->Login = QStringLiteral("op");
    u->Tipo = 1;
    u->Categoria = 4;
    u->Permissoes = {};
    UsuarioAtual = ListaUsuarios->AdicionaUsuario(std::move(u));
    CriaCFTV();
    ASSERT_NE(CFTV, nullptr);
    CFTV->AdicionaEquipamento();
    bool altera = false;
    // QuandoModal runs this callback on the modal window; it records whether the editing controls
    // are enabled and closes the window so that MostraTelaEquipamentosCFTV returns.
    QuandoModal fecha([&](QWidget* w) {
        auto* j = qobject_cast<TfrmEquipamentosCFTV*>(w);
        altera = j && j->eSenha->isEnabled() && j->btnSalvar->isEnabled() && j->btnAdicionar->isEnabled()
                 && j->lsEquipamentos->count() == 1;
        w->close();
    });
    EXPECT_NO_THROW(MostraTelaEquipamentosCFTV());
    EXPECT_TRUE(fecha.feito());
    EXPECT_TRUE(altera);
    altera = false;
    QuandoModal fechaCameras([&](QWidget* w) {
        auto* j = qobject_cast<TfrmCameras*>(w);
        altera = j && j->eNome->isEnabled() && j->eRamal->isEnabled() && j->btnSalvar->isEnabled()
                 && j->lsCameras->count() == 4;
        w->close();
    });
    EXPECT_NO_THROW(MostraTelaCameras());
    EXPECT_TRUE(fechaCameras.feito());
    EXPECT_TRUE(altera);
    LiberaCFTV();
}

// The first device keeps 4 cameras, so row 4 is the first camera of the model-8 device, channel
// "0" within it.
TEST_F(JanelasCFTV, CamerasCanalRamalETempo)
{
    cftv.AdicionaEquipamento();
    TEquipamento* b = cftv.AdicionaEquipamento();
    DefineModeloEquipamento(*b, 8);
    b->Senha = QStringLiteral("segredo");
    b->Cameras[0].Ramal = 7;
    cftv.MontaUrls(TEquipamento::Snapshot);
    TfrmCameras janela(cftv, *config);
    // The hooks map internal extension i to "200+i" and back; any text outside 200 to 299 maps to
    // 0xFFFF. So extension 7 shows as "207".
    janela.RamalFlexivel = [](quint16 i) { return QString::number(200 + i); };
    janela.RamalFisico = [](const QString& t) { return t.toInt() >= 200 && t.toInt() < 300 ? quint16(t.toInt() - 200) : quint16(0xFFFF); };
    // Recarrega runs after the hooks are set, so the list and the fields use them.
    janela.Recarrega();
    janela.show();
    ASSERT_EQ(janela.lsCameras->count(), 12);
    janela.lsCameras->setCurrentRow(4);
    EXPECT_EQ(janela.eCanal->text(), QStringLiteral("0"));
    EXPECT_EQ(janela.eEquipamento->text(), TEquipamento::NomeModelo(8));
    EXPECT_EQ(janela.eRamal->text(), QStringLiteral("207"));
    EXPECT_EQ(janela.eURL->text(), QStringLiteral("http://192.168.0.100:80/ISAPI/Streaming/channels/101/picture"));
    // The address shown does not contain the device password.
    EXPECT_FALSE(janela.eURL->text().contains(QStringLiteral("segredo")));
    // An unknown number: warned, cleared, the camera keeps its extension.
    janela.eRamal->setFocus();
    janela.eRamal->selectAll();
    // "999" maps to 0xFFFF, which counts as invalid: there is a warning, the field is cleared and
    // the stored extension 7 stays.
    QTest::keyClicks(janela.eRamal, QStringLiteral("999"));
    QTest::keyClick(janela.eRamal, Qt::Key_Return);
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(mensagens.last(), QStringLiteral("Ramal Flexível Inválido!"));
    EXPECT_EQ(mensagens.shown().back().caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(janela.eRamal->text().isEmpty());
    EXPECT_EQ(b->Cameras[0].Ramal, 7);
    // "215" maps back to 215 - 200 = 15.
    QTest::keyClicks(janela.eRamal, QStringLiteral("215"));
    QTest::keyClick(janela.eRamal, Qt::Key_Return);
    EXPECT_EQ(b->Cameras[0].Ramal, 15);
    janela.eRamal->clear();
    QTest::keyClick(janela.eRamal, Qt::Key_Backspace);
    // An empty field stores 0xFFFF without a warning, so the message count stays at one.
    QTest::keyClick(janela.eRamal, Qt::Key_Return);
    EXPECT_EQ(b->Cameras[0].Ramal, 0xFFFF);
    EXPECT_EQ(mensagens.shown().size(), 1u);
    // Display time, name and tick.
    janela.cmbTempoCamera->setCurrentIndex(5);
    // activated is emitted by hand, as for the model combo.
    emit janela.cmbTempoCamera->activated(5);
    EXPECT_EQ(b->Cameras[0].Tempo, 5);
    QTest::keyClicks(janela.eNome, QStringLiteral("!"));
    EXPECT_EQ(b->Cameras[0].Nome, QStringLiteral("DVR Cam(1)!"));
    EXPECT_EQ(janela.lsCameras->item(4)->text(), QStringLiteral("DVR Cam(1)!"));
    clica(janela.lsCameras, 4);
    EXPECT_TRUE(b->Cameras[0].Ativar);
    // Only the selected camera changes; camera 3, the first device's last one, stays off.
    EXPECT_FALSE(cftv.PegaCamera(3)->Ativar);
}

// Starting requires cftv.Ativado. Once running, the snapshots arrive, and repeated HTTP 500
// answers appear only in the status label.
TEST_F(JanelasCFTV, MonitoramentoPedeVisualizacaoEMostraAsImagens)
{
    TEquipamento* e = equipamentoLocal();
    e->CamerasAtivas = 2;
    e->Cameras[1].Ativar = true;
    TfrmMonitoramento janela(cftv);
    janela.show();
    // Display off: the message, and nothing runs.
    QTest::mouseClick(janela.ckbAtivar, Qt::LeftButton);
    EXPECT_EQ(mensagens.last(), QStringLiteral("Adicione e Ative a visualização dos equipamentos de CFTV antes de iniciar"));
    EXPECT_FALSE(janela.ckbAtivar->isChecked());
    EXPECT_FALSE(janela.Ciclo().tmVideo.isActive());
    EXPECT_FALSE(janela.Ciclo().tmChaveamento.isActive());
    mensagens.clear();
    cftv.Ativado = true;
    QTest::mouseClick(janela.ckbAtivar, Qt::LeftButton);
    EXPECT_TRUE(janela.Ciclo().tmVideo.isActive());
    ASSERT_TRUE(EsperaQue([&] { return !janela.Image1->pixmap().isNull(); }, 10000));
    EXPECT_EQ(janela.Image1->pixmap().width(), janela.Image1->width());
    // The camera goes silent: said once, in the window, with no box.
    camera.ModoResposta = TCameraSimulada::Modo::Erro500;
    const int pedidos = camera.Pedidos();
    // Three more requests let the failure repeat, so the test checks that it still produces no
    // message box.
    ASSERT_TRUE(EsperaQue([&] { return camera.Pedidos() >= pedidos + 3; }, 10000));
    EXPECT_TRUE(janela.lbStatus->text().contains(QStringLiteral("HTTP 500")));
    EXPECT_TRUE(mensagens.shown().empty());
    QTest::mouseClick(janela.ckbAtivar, Qt::LeftButton);
    EXPECT_FALSE(janela.Ciclo().Ativo());

    // Full screen is the video's: a double click on the snapshots leaves the window as it is.
    QTest::mouseDClick(janela.Image1, Qt::LeftButton);
    EXPECT_FALSE(janela.TelaCheia());
    EXPECT_FALSE(janela.windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(janela.ckbAtivar->isHidden());
}

// With video turned on in the Vek settings and no capture device, the window shows the video panel
// and a status text instead of the snapshot label, without a box.
TEST_F(JanelasCFTV, MonitoramentoComVideoSemDispositivo)
{
    (*vek)->ConfVideo.Ativo = true;
    TfrmMonitoramento janela(cftv);
    janela.show();
    EXPECT_TRUE(janela.Image1->isHidden());
    EXPECT_FALSE(janela.pnVideo->isHidden());
    EXPECT_FALSE(janela.lbStatus->text().isEmpty());
    EXPECT_TRUE(mensagens.shown().empty());

    // A frame of the device reaches the window's video with "NORLIT" over it.
    auto* video = janela.pnVideo->findChild<QVideoWidget*>();
    ASSERT_TRUE(video);
    QVideoFrame quadro(QVideoFrameFormat({320, 240}, QVideoFrameFormat::Format_BGRX8888));
    ASSERT_TRUE(quadro.map(QVideoFrame::WriteOnly));
    std::fill_n(quadro.bits(0), size_t(quadro.bytesPerLine(0)) * 240, uchar(0));
    quadro.unmap();
    // CapturaVideo() delivers the frame to the window's video widget; the text row of the default
    // resolution is at 60, hence rows 55 to 69.
    CapturaVideo().MostraQuadro(quadro);
    const QImage mostrado = video->videoSink()->videoFrame().toImage();
    ASSERT_EQ(mostrado.size(), QSize(320, 240));
    int claros = 0;
    for (int y = 55; y < 70; ++y)
        for (int x = 0; x < 100; ++x)
            claros += mostrado.pixelColor(x, y).red() > 100 ? 1 : 0;
    EXPECT_GT(claros, 0);

    // A double click on the video goes full screen with the video alone; Esc comes back.
    QTest::mouseDClick(video, Qt::LeftButton);
    EXPECT_TRUE(janela.TelaCheia());
    EXPECT_TRUE(janela.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(janela.ckbAtivar->isHidden());
    EXPECT_TRUE(janela.lbNota->isHidden());
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.TelaCheia());
    EXPECT_TRUE(janela.isVisible()) << "Esc left full screen without closing";
    EXPECT_FALSE(janela.ckbAtivar->isHidden());
}

} // namespace
