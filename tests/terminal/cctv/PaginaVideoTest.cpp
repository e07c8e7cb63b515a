// The options window's video page, as the area registers it.
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmOpcoes.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "terminal/cctv/ui/RegistroCFTV.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

namespace {

// Gives each test its own settings file and DADOS folder. The terminal's capture services are
// replaced by lambdas that list fixed devices, sources and codecs, and that record every
// configuration call and every start.
class PaginaVideo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        QDir().mkpath(pasta.filePath(QStringLiteral("DADOS")));
        vek.emplace(pasta.filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = pasta.filePath(QStringLiteral("DADOS"));
        RegistraServicosCFTV();
        // A capture of two devices in place of the machine's.
        TServicosTerminal& t = Servicos().Terminal;
        t.DispositivosVideo = [] { return QStringList{"Camera A", "Placa B"}; };
        // Device 1 offers three sources and any other device only YUYV, so switching device
        // visibly changes the source list.
        t.FontesVideo = [](int d) { return d == 1 ? QStringList{"MJPEG", "YUYV", "NV12"} : QStringList{"YUYV"}; };
        t.CodecsVideo = [] { return QStringList{"H.264", "VP8", "AV1"}; };
        // Each call is stored with its arguments in order, so the tests read the device at
        // position 0, the source at 1 and the codec at 4.
        t.ConfiguraCapturaVideo = [this](int d, int f, int q, int r, int c) { configurado.append({d, f, q, r, c}); };
        // Counts the starts, so a test can tell whether saving started the capture and how often.
        t.IniciaVideo = [this] { ++iniciado; };
        t.ParaVideo = [] {};
        t.MostraVideoEm = [](QWidget*) {};
    }
    // Finds a child widget by object name and records a failure when it is missing. It still
    // returns null, so the caller can stop with an ASSERT.
    template <typename T>
    static T* parte(const TfrmOpcoes& janela, const char* nome)
    {
        T* p = janela.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(p, nullptr) << nome;
        return p;
    }

    QTemporaryDir pasta;
    ScriptedMessages msgs;
    ServicosScope servicos;
    RegistroPrincipalScope registro;
    // Kept optional so the scope can be built in SetUp from the temporary folder's path.
    std::optional<VekScope> vek;
    QList<QList<int>> configurado;
    int iniciado = 0;
};

// The page lists the capture's sources (of the device chosen) and
// compressors, shows the stored choice, applies a new one at once and
// stores it with the window, starting the capture on it.
TEST_F(PaginaVideo, ListaFontesECompressoresEGuardaAEscolha)
{
    (*vek)->ConfVideo.Dispositivo = 1;
    (*vek)->ConfVideo.Fonte = 1;
    (*vek)->ConfVideo.Codec = 2;
    {
        TfrmOpcoes janela;
        janela.show();
        EXPECT_EQ(janela.pgcOpcoes->tabText(janela.pgcOpcoes->indexOf(parte<QWidget>(janela, "tsVideo"))),
                  QStringLiteral("Vídeo"));
        auto* fonte = parte<QComboBox>(janela, "cmbFonte");
        auto* codec = parte<QComboBox>(janela, "cmbCodec");
        auto* dispositivo = parte<QComboBox>(janela, "cmbDispositivo");
        ASSERT_TRUE(fonte && codec && dispositivo);
        // The stored device 1 lists three sources, and the stored source 1 and codec 2 select YUYV
        // and AV1.
        ASSERT_EQ(fonte->count(), 3);
        EXPECT_TRUE(fonte->isEnabled());
        EXPECT_EQ(fonte->currentText(), "YUYV");
        ASSERT_EQ(codec->count(), 3);
        EXPECT_EQ(codec->currentText(), "AV1");

        // Another device: its own sources, applied at once.
        dispositivo->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the test emits it to run the page's handler
        // as a user's choice would.
        emit dispositivo->activated(0);
        EXPECT_EQ(fonte->count(), 1);
        EXPECT_EQ(fonte->currentText(), "YUYV");
        ASSERT_FALSE(configurado.isEmpty());
        // Switching device applied device 0 with its first source right away, before any save.
        EXPECT_EQ(configurado.last().value(0), 0);
        EXPECT_EQ(configurado.last().value(1), 0);
        codec->setCurrentIndex(1);
        emit codec->activated(1);
        EXPECT_EQ(configurado.last().value(4), 1);
        // Saving returns true and starts the capture once; the stored choice is checked after the
        // window's scope ends.
        ASSERT_TRUE(janela.SalvaInformacoes());
        EXPECT_EQ(iniciado, 1);
    }
    EXPECT_EQ((*vek)->ConfVideo.Dispositivo, 0);
    EXPECT_EQ((*vek)->ConfVideo.Fonte, 0);
    EXPECT_EQ((*vek)->ConfVideo.Codec, 1);
}

// A rate left with no number keeps the window from storing anything.
TEST_F(PaginaVideo, TaxaSemNumeroNaoGravaNada)
{
    // The stored settings are kept, to show after the failed save that nothing changed.
    const TRConfVideo antes = (*vek)->ConfVideo;
    const int conectar = (*vek)->Conectar;
    TfrmOpcoes janela;
    janela.show();
    auto* frames = parte<QSpinBox>(janela, "eFrames");
    ASSERT_NE(frames, nullptr);
    // The connect box is flipped, so a save that stored part of the page would show up as a
    // changed Conectar.
    janela.ckbConectar->setChecked(conectar == 0);
    // Clearing the spin box's inner line edit leaves the rate with no number; SalvaInformacoes
    // refuses it with the message below.
    frames->findChild<QLineEdit*>()->clear();
    EXPECT_FALSE(janela.SalvaInformacoes());
    EXPECT_EQ(msgs.last(), QStringLiteral("A taxa de atualização do vídeo deve ser um número entre 1 e 30."));
    EXPECT_EQ((*vek)->Conectar, conectar);
    EXPECT_EQ((*vek)->ConfVideo.Frames, antes.Frames);
    EXPECT_EQ(iniciado, 0);
}

} // namespace
