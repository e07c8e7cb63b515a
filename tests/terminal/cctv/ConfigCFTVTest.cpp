// "CFTV.ini": written in full, read by position, kept when a save fails,
// readable by its owner only.
#include "LimiteDeArquivo.h"
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/ConfigCFTV.h"

#include "platform/Messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder, so the file starts absent, and a ScriptedMessages whose
// shown() and last() let the tests check what the code under test reported instead of showing
// dialogs.
class ConfigCFTVTeste : public ::testing::Test {
protected:
    QString arquivo() const { return pasta.filePath(QStringLiteral("CFTV.ini")); }
    // Writes the bytes unchanged, so a test chooses the exact line endings (CRLF or bare LF) and
    // content; a failed open ends only this helper, not the test.
    void escreve(const QByteArray& texto)
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    QByteArray le() const
    {
        QFile f(arquivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir pasta;
    ScriptedMessages mensagens;
};

// Saves two devices, checks the written text and its permissions, then reads it into a fresh TCFTV
// and compares field by field.
TEST_F(ConfigCFTVTeste, IdaEVoltaComDoisEquipamentos)
{
    TCFTV origem;
    origem.Ativado = true;
    origem.FrameRate = 5;
    origem.TempoChaveamento = 9;
    origem.CaminhoImagens = QStringLiteral("/srv/fotos=cftv");
    TEquipamento* a = origem.NovoEquipamento();
    a->Nome = QStringLiteral("Portaria Sul");
    a->IP = QStringLiteral("10.0.0.7");
    a->Usuario = QStringLiteral("operador");
    a->Senha = QStringLiteral("x=1;ç");
    a->PortaHTTP = 8081;
    a->Gravar = true;
    TEquipamento* b = origem.AdicionaEquipamento();
    // Model 8 gives the second device the cameras that raise the total to 12: the first device
    // keeps 4, so cameras 4 to 11 belong to this one.
    DefineModeloEquipamento(*b, 8);
    origem.PegaCamera(5)->Ativar = true;
    origem.PegaCamera(5)->Nome = QStringLiteral("Garagem");
    origem.PegaCamera(5)->Ramal = 12;
    origem.PegaCamera(5)->Tempo = 4;
    TConfigCFTV gravador(origem, arquivo());
    ASSERT_TRUE(gravador.Salva());

    const QString texto = QString::fromLatin1(le());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("[CFTV]\r\nVersao=1.0.0\r\nAtivado=1\r\nFrameRate=5\r\n")));
    // One section per camera across both devices, numbered from 0, so CAMERA0 to CAMERA11 and no
    // CAMERA12.
    for (int n = 0; n < 12; ++n)
        EXPECT_TRUE(texto.contains(QStringLiteral("[CAMERA%1]\r\n").arg(n))) << n;
    EXPECT_FALSE(texto.contains(QStringLiteral("[CAMERA12]")));
    // The file holds passwords.
    EXPECT_EQ(QFile::permissions(arquivo()) & 0x00FF, 0);   // nothing for group and others
    EXPECT_TRUE(QFile::permissions(arquivo()) & QFileDevice::ReadOwner);

    TCFTV lido;
    TConfigCFTV leitor(lido, arquivo());
    // If anything was shown while reading, the last message is printed with the failure.
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.last().toStdString();
    ASSERT_EQ(lido.Count(), 2);
    EXPECT_TRUE(lido.Ativado);
    EXPECT_EQ(lido.FrameRate, 5);
    EXPECT_EQ(lido.TempoChaveamento, 9);
    EXPECT_EQ(lido.CaminhoImagens, QStringLiteral("/srv/fotos=cftv"));
    const TEquipamento& la = *lido.Equipamento(0);
    EXPECT_EQ(la.Nome, QStringLiteral("Portaria Sul"));
    EXPECT_EQ(la.Usuario, QStringLiteral("operador"));
    EXPECT_EQ(la.Senha, QStringLiteral("x=1;ç"));
    EXPECT_EQ(la.PortaHTTP, 8081);
    EXPECT_TRUE(la.Ativado);
    EXPECT_TRUE(la.Gravar);
    EXPECT_EQ(lido.Equipamento(1)->Modelo, 8);
    EXPECT_EQ(lido.TotalCameras(), 12);
    const TCamera& c = *lido.PegaCamera(5);
    EXPECT_TRUE(c.Ativar);
    EXPECT_EQ(c.Nome, QStringLiteral("Garagem"));
    EXPECT_EQ(c.Ramal, 12);
    EXPECT_EQ(c.Tempo, 4);
    // Camera 5 is the second camera of the model-8 device, so its channel is 201 on that device's
    // default address with the ISAPI path.
    EXPECT_EQ(c.Url, QStringLiteral("http://192.168.0.100:80/ISAPI/Streaming/channels/201/picture"));
    // Camera 0 is the first device's first camera: its own IP and port 8081, channel 101, without
    // the ISAPI prefix.
    EXPECT_EQ(lido.PegaCamera(0)->Url, QStringLiteral("http://10.0.0.7:8081/Streaming/channels/101/picture"));
    // Written again, the same text.
    EXPECT_EQ(leitor.Texto(), texto);
}

// The key names are swapped, but line four is still taken as FrameRate, so 8 lands there and 2 in
// TempoChaveamento.
TEST_F(ConfigCFTVTeste, LidoPelaPosicaoNaoPeloNome)
{
    // FrameRate and TempoChaveamento swapped by hand: the values go by line.
    escreve("[CFTV]\r\nVersao=1.0.0\r\nAtivado=1\r\nTempoChaveamento=8\r\nFrameRate=2\r\nMensagens=1\r\n"
            "CaminhoImagens=\r\nEquipamentosCount=3\r\n"
            "[EQUIPAMENTO1]\r\nAtivado=1\r\nModelo=6\r\nNome=Porta\r\nIP=10.0.0.2\r\nPortaHTTP=abc\r\n"
            "Usuario=u\r\nSenha=s\r\nGravar=sim\r\nCamerasAtivas=1\r\n");
    TCFTV cftv;
    TConfigCFTV config(cftv, arquivo());
    EXPECT_TRUE(mensagens.shown().empty());
    EXPECT_EQ(cftv.FrameRate, 8);
    EXPECT_EQ(cftv.TempoChaveamento, 2);
    EXPECT_TRUE(cftv.Mensagens);
    // Three devices asked for: missing sections leave defaults.
    ASSERT_EQ(cftv.Count(), 3);
    EXPECT_EQ(cftv.Equipamento(0)->Nome, QStringLiteral("DVR Norlit"));
    EXPECT_EQ(cftv.Equipamento(0)->CamerasAtivas, 4);
    const TEquipamento& e = *cftv.Equipamento(1);
    EXPECT_EQ(e.Modelo, 6);
    EXPECT_EQ(e.Nome, QStringLiteral("Porta"));
    EXPECT_EQ(e.PortaHTTP, 0);   // not a number
    EXPECT_FALSE(e.Gravar);      // only "1" is on
    EXPECT_EQ(e.CamerasAtivas, 1);
    // 4 (default device 0) + 1 (device 1) + 4 (default device 2) = 9.
    EXPECT_EQ(cftv.TotalCameras(), 9);
}

// Every out-of-range value is clamped: rate 0 and switch time -4 become 1, model 200 becomes 2,
// 999 cameras become 32, extension 70000 becomes 0xFFFF and time 99 becomes 10. The file uses bare
// LF, and its last line has no newline.
TEST_F(ConfigCFTVTeste, ValoresForaDeFaixaNaoQuebram)
{
    // A picture rate of 0 would stop the display; a model or a camera count
    // beyond the tables would reach past them; a value past the file's end is empty.
    escreve("[CFTV]\nVersao=1.0.0\nAtivado=1\nFrameRate=0\nTempoChaveamento=-4\nMensagens=0\nCaminhoImagens=\n"
            "EquipamentosCount=1\n[EQUIPAMENTO0]\nAtivado=1\nModelo=200\nNome=X\nIP=1.2.3.4\nPortaHTTP=80\n"
            "Usuario=admin\nSenha=\nGravar=0\nCamerasAtivas=999\n[CAMERA0]\nAtivar=1\nNome=A\nRamal=70000\nTempo=99\n"
            "[CAMERA31]\nAtivar=1");
    TCFTV cftv;
    TConfigCFTV config(cftv, arquivo());
    EXPECT_EQ(cftv.FrameRate, 1);
    EXPECT_EQ(cftv.TempoChaveamento, 1);
    const TEquipamento& e = *cftv.Equipamento(0);
    EXPECT_EQ(e.Modelo, 2);
    EXPECT_EQ(e.CamerasAtivas, 32);
    EXPECT_EQ(cftv.PegaCamera(0)->Ramal, 0xFFFF);
    EXPECT_EQ(cftv.PegaCamera(0)->Tempo, 10);
    // CAMERA31 exists because the device was clamped to 32 cameras; its missing lines leave an
    // empty name and time 0.
    EXPECT_TRUE(cftv.PegaCamera(31)->Ativar);
    EXPECT_EQ(cftv.PegaCamera(31)->Nome, QString());
    EXPECT_EQ(cftv.PegaCamera(31)->Tempo, 0);
    EXPECT_FALSE(cftv.ModeloCamera(31).isEmpty());
}

// A file without a [CFTV] section is refused with a message and leaves the defaults; a missing
// file is skipped silently.
TEST_F(ConfigCFTVTeste, SemSecaoCFTVRecusado)
{
    escreve("[OUTRO]\r\nVersao=1.0.0\r\nAtivado=1\r\n");
    TCFTV cftv;
    TConfigCFTV config(cftv, arquivo());
    EXPECT_EQ(mensagens.last(), QStringLiteral("Erro ao abrir arquivo .ini"));
    EXPECT_FALSE(cftv.Ativado);
    EXPECT_EQ(cftv.Count(), 0);
    mensagens.clear();
    // No file: nothing is read, nothing is said.
    TConfigCFTV ausente(cftv, pasta.filePath(QStringLiteral("nenhum.ini")));
    EXPECT_TRUE(mensagens.shown().empty());
}

TEST_F(ConfigCFTVTeste, FalhaAoSalvarMantemOAnteriorEAvisa)
{
    escreve("[CFTV]\r\nanterior\r\n");
    // The old file is left readable by others so the test can check that reading it removes that
    // bit.
    QFile::setPermissions(arquivo(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    TCFTV cftv;
    TConfigCFTV config(cftv, arquivo());
    // An old file readable by others is closed when read.
    EXPECT_FALSE(QFile::permissions(arquivo()) & QFileDevice::ReadOther);
    cftv.AdicionaEquipamento();
    // The disk takes no more than a few bytes (a limit that holds for root too).
    mensagens.clear();
    bool salvou = true;
    {
        // The size limit lasts only for this block, so it covers the save and not the read-back
        // below.
        LimiteDeArquivo limite(8);
        salvou = config.Salva();
    }
    EXPECT_FALSE(salvou);
    EXPECT_TRUE(mensagens.last().startsWith(QStringLiteral("Erro ao salvar arquivo .ini\r\n")));
    // A failed save leaves the earlier content byte for byte.
    EXPECT_EQ(le(), QByteArray("[CFTV]\r\nanterior\r\n"));
}

} // namespace
