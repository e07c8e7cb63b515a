// The PBX maintenance windows, offscreen: the firmware wizard's steps, its
// file check and the exact command of each device family (a stand-in
// flashing program records what it was given).
#include "AuxiliaresDialogos.h"
#include "BancoTeste.h"
#include "EnlaceParado.h"
#include "Espera.h"
#include "programming/GanchosProgramacao.h"
#include "programming/extcommands/TocadorMelodia.h"
#include "programming/ui/FrmAtualizaFirmware.h"
#include "programming/ui/FrmConversorRTTTL.h"
#include "programming/ui/FrmDepurar.h"
#include "programming/ui/FrmGravaISD.h"
#include "programming/ui/FrmInformacoes.h"
#include "core/db/XQuery.h"
#include "core/users/Permissoes.h"
#include "programming/extcommands/Depurador.h"

#include <QCheckBox>
#include <QFileInfo>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace {

// Drives the PBX maintenance windows offscreen through their widgets and checks what they show,
// save and send. Each fixture derives from Dialogos and calls its SetUp first, and the tests read
// and answer the message boxes recorded in mensagens. The services handed to each window are
// lambdas that record into fixture fields, in place of the file chooser, the player and the
// sending. The firmware fixture puts executable shell scripts, named like the flashing programs,
// in a temporary bin folder, so each test reads the exact command line back from argumentos.txt.
// The debugger fixture needs a SQLite test database, and the voice-chip fixture writes one small
// header per prompt file.
const QByteArray HexBom = ":10010000214601360121470136007EFE09D2190140\r\n:00000001FF\r\n";

// Fixture for the firmware wizard. Its temporary folder holds bin (the flashing scripts), vek
// (where the wizard copies the chosen file as FIRMWARE.HEX) and the two hex files. It also keeps a
// stopped link and a count of boot-loader requests.
class Firmware : public Dialogos {
protected:
    void SetUp() override
    {
        Dialogos::SetUp();
        // Every path below lives in tmp, so the test stops here if the folder could not be made.
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("bin"));
        QDir(tmp.path()).mkpath(QStringLiteral("vek"));
        // Stand-ins of the flashing programs: they record their arguments.
        programa(QStringLiteral("lpc21isp"), 0);
        // stm32flash exits with 3, so a test using that family sees a failed flash unless it
        // rewrites the script with exit 0, as the automatic-mode test does.
        programa(QStringLiteral("stm32flash"), 3);
        escreve(QStringLiteral("bom.hex"), HexBom);
        // ruim.hex is bom.hex with one hex digit of the first record changed. That is enough for
        // the wizard's file check to refuse it with its checksum message.
        escreve(QStringLiteral("ruim.hex"), QByteArray(HexBom).replace("D2190140", "D2190141"));
    }
    // Writes bin/Nome as a shell script that prints each argument on its own line into
    // argumentos.txt, echoes a progress line and exits with Saida. Each run overwrites the file,
    // so only the last run can be read back.
    void programa(const QString& Nome, int Saida)
    {
        const QString caminho = tmp.filePath(QStringLiteral("bin/") + Nome);
        escreve(QStringLiteral("bin/") + Nome,
                QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1\"\necho gravando 100%%\nexit %2\n")
                    .arg(tmp.filePath(QStringLiteral("argumentos.txt")))
                    .arg(Saida)
                    .toUtf8());
        // Only the owner gets execute permission, which is enough for the wizard to run the script
        // from PastaProgramas.
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Writes Conteudo to a path relative to tmp. A failed ASSERT only returns from this helper, so
    // the caller goes on after a failed open.
    void escreve(const QString& Nome, const QByteArray& Conteudo)
    {
        QFile f(tmp.filePath(Nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Conteudo);
    }
    // Reads back the arguments of the last script run, one per line. When no program ran there is
    // no file, and that reads as an empty list.
    QStringList argumentos() const
    {
        QFile f(tmp.filePath(QStringLiteral("argumentos.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Builds the wizard's services: a fixed port, the vek and bin folders, a file chooser that
    // returns Arquivo inside tmp, and a boot-loader request that only counts calls and reports
    // success.
    TfrmAtualizaFirmWare::Servicos servicos(const QString& Arquivo)
    {
        TfrmAtualizaFirmWare::Servicos s;
        s.Porta = QStringLiteral("/dev/ttyUSB3");
        s.Pasta = tmp.filePath(QStringLiteral("vek"));
        s.PastaProgramas = tmp.filePath(QStringLiteral("bin"));
        // The chooser's argument is ignored. An empty Arquivo gives an empty path, as a cancelled
        // dialog would, rather than tmp's own path.
        s.EscolheArquivo = [this, Arquivo](const QString&) { return Arquivo.isEmpty() ? QString() : tmp.filePath(Arquivo); };
        s.EnviaBootLoader = [this] {
            ++bootLoader;
            return true;
        };
        return s;
    }
    QTemporaryDir tmp;
    EnlaceParado enlace;
    int bootLoader = 0;
};

// A refused file or a cancelled dialog goes back a step, and the link stops
// all the same: the PBX may already be waiting in its boot loader.
TEST_F(Firmware, ABadOrMissingFileGoesBackAndStillStopsTheLink)
{
    // The link is shared by all three wizards, so its counters add up. Each opening must stop it
    // once and show the disconnected state once, and the counters track aberturas.
    int aberturas = 0;
    // Three refusals: a file with a bad checksum, an empty path (the cancelled dialog) and a name
    // that does not exist in tmp.
    for (const char* arquivo : {"ruim.hex", "", "nada.hex"}) {
        SCOPED_TRACE(arquivo);
        TfrmAtualizaFirmWare d(enlace, servicos(QString::fromLatin1(arquivo)));
        d.show();
        ++aberturas;
        // One Avancar from step 0 stops the link first. The refused file then keeps the wizard on
        // step 0, with no file and no Voltar button.
        d.btnAvancar->click();
        EXPECT_EQ(d.Passo(), 0);
        EXPECT_TRUE(d.Arquivo().isEmpty());
        EXPECT_TRUE(d.btnVoltar->isHidden());
        EXPECT_EQ(enlace.finalizacoes, aberturas);
        EXPECT_EQ(enlace.desconectadosMostrados, aberturas);
        // A refused file leaves no copy in vek.
        EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("vek/FIRMWARE.HEX"))));
    }
    // The boxes appear in loop order: the checksum message for ruim.hex, then the missing-file
    // error for the empty path and for nada.hex.
    EXPECT_TRUE(mensagens.texts().at(0).contains(QStringLiteral("soma de verificação"))) << mensagens.texts().at(0).toStdString();
    // A cancelled dialog chose no existing file either.
    EXPECT_EQ(mensagens.texts().at(1), QStringLiteral("O arquivo informado não existe!"));
    EXPECT_EQ(mensagens.shown().at(1).kind, MsgKind::Error);
    EXPECT_EQ(mensagens.texts().at(2), QStringLiteral("O arquivo informado não existe!"));
    EXPECT_EQ(mensagens.shown().at(2).kind, MsgKind::Error);
    // No flashing program ran in any of the three cases.
    EXPECT_TRUE(argumentos().isEmpty());
}

TEST_F(Firmware, ManualStepsStopTheLinkFlashShowTheOutputAndLeaveAStoppedLinkStopped)
{
    TfrmAtualizaFirmWare d(enlace, servicos(QStringLiteral("bom.hex")));
    d.show();
    d.cmbTipoFirmware->setCurrentIndex(4);   // a door phone on LPC2103
    EXPECT_EQ(bootLoader, 0);                // no PBX connected: no automatic mode
    // With a good file, Avancar stops the link, copies the file into vek as FIRMWARE.HEX and moves
    // to step 1.
    d.btnAvancar->click();
    EXPECT_EQ(d.Passo(), 1);
    EXPECT_EQ(enlace.finalizacoes, 1);
    EXPECT_EQ(enlace.desconectadosMostrados, 1);
    const QString copia = tmp.filePath(QStringLiteral("vek/FIRMWARE.HEX"));
    ASSERT_TRUE(QFile::exists(copia));
    // Steps 1 and 2 are the manual steps. On step 2 the button becomes Atualizar, and pressing it
    // runs the program and moves to step 3.
    d.btnAvancar->click();
    EXPECT_EQ(d.Passo(), 2);
    EXPECT_EQ(d.btnAvancar->text(), QStringLiteral("&Atualizar"));
    d.btnAvancar->click();
    EXPECT_EQ(d.Passo(), 3);
    // The completion steps come once the flashing has succeeded.
    EXPECT_FALSE(d.mmOperacao->toPlainText().contains(QStringLiteral("Para concluir")));
    // The program runs after the click returns, so the test waits, up to the 10000 given, for the
    // result label to report success.
    ESPERA_QUE(d.lbResultado->text().contains(QStringLiteral("sucesso")), 10000);
    EXPECT_EQ(d.btnAvancar->text(), QStringLiteral("&Concluir"));
    EXPECT_TRUE(d.mmOperacao->toPlainText().startsWith(QStringLiteral("Para concluir a atualização")));
    // For this family the wizard calls lpc21isp with the copy in vek, the port from the services
    // and the two numbers expected here, in that order.
    EXPECT_EQ(argumentos(), (QStringList{"-hex", copia, "/dev/ttyUSB3", "14400", "3579"}));
    EXPECT_TRUE(d.mmSaida->toPlainText().contains(QStringLiteral("gravando 100%")));
    d.btnAvancar->click();   // step 4 closes
    EXPECT_FALSE(d.isVisible());
    // Nobody was connected before: nothing connects now.
    EXPECT_EQ(enlace.alternancias, 0);
    EXPECT_EQ(enlace.inicios, 0);
}

TEST_F(Firmware, AutomaticModeSkipsTheJumperStepsAndReportsAFailedFlash)
{
    // The live record and the services both report 0x21, and the link is up (estado 2). Together
    // they put the wizard in automatic mode.
    PabxVivo().Programacoes.fbTipo = 0x21;
    enlace.estado = 2;
    auto s = servicos(QStringLiteral("bom.hex"));
    s.Versao = 520;
    s.Modelo = 0x21;
    // The Yes answer is queued before the wizard opens. Showing it already asks for the boot
    // loader, as bootLoader being 1 right after show proves.
    mensagens.answer(MsgButton::Yes);
    TfrmAtualizaFirmWare d(enlace, s);
    d.show();
    // The wizard picks the firmware family from the model, index 6 here, instead of leaving the
    // combo's choice to the user.
    EXPECT_EQ(d.cmbTipoFirmware->currentIndex(), 6);
    EXPECT_TRUE(d.Automatico());
    EXPECT_EQ(bootLoader, 1);
    // Low speed changes the stm32flash command: the -b 9600 option checked below.
    d.ckbBaixaVelocidade->setChecked(true);
    d.btnAvancar->click();
    EXPECT_EQ(d.Passo(), 2);   // straight to the update
    // Pressing Atualizar on step 2 runs stm32flash and moves to step 4. After the failure the
    // wizard comes back to step 2, as checked further down.
    d.btnAvancar->click();
    EXPECT_EQ(d.Passo(), 4);
    // The script exits with 3, and the result label names that exit code.
    ESPERA_QUE(d.lbResultado->text().contains(QStringLiteral("código 3")), 10000);
    EXPECT_EQ(argumentos(), (QStringList{"-b", "9600", "-w", tmp.filePath(QStringLiteral("vek/FIRMWARE.HEX")), "-v",
                                         "-g", "0x0", "/dev/ttyUSB3"}));
    // The failure and what to check; no completion steps, a new try offered.
    const QString texto = d.mmOperacao->toPlainText();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("A atualização não foi concluída: o programa de gravação terminou com "
                                                "erro (código 3).")))
        << texto.toStdString();
    // Besides the exit code, the failure text names the port to check.
    EXPECT_TRUE(texto.contains(QStringLiteral("/dev/ttyUSB3")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Para concluir")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Para verificar")));
    EXPECT_EQ(d.Passo(), 2);
    EXPECT_EQ(d.btnAvancar->text(), QStringLiteral("&Atualizar"));
    // The link was stopped only once, on the first Avancar, though it was up when the wizard
    // opened.
    EXPECT_EQ(enlace.finalizacoes, 1);
    EXPECT_EQ(enlace.desconectadosMostrados, 1);
    // The link is reported down before the retry, and the checks at the end expect it to stay so.
    enlace.estado = 0;

    // Tried again, it succeeds: the last step tells the user to connect
    // again, and the link that was up stays stopped when the wizard closes
    // (the PBX restarts with its new firmware).
    programa(QStringLiteral("stm32flash"), 0);
    // Avancar on step 2 runs the flashing again, now with the script that exits 0.
    d.btnAvancar->click();
    ESPERA_QUE(d.lbResultado->text().contains(QStringLiteral("sucesso")), 10000);
    const QString ultimo = d.mmOperacao->toPlainText();
    EXPECT_TRUE(ultimo.startsWith(QStringLiteral("Para verificar a atualização")));
    EXPECT_TRUE(ultimo.endsWith(QStringLiteral("conecte o programa novamente."))) << ultimo.toStdString();
    EXPECT_EQ(d.btnAvancar->text(), QStringLiteral("&Concluir"));
    d.btnAvancar->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(enlace.alternancias, 0);
    EXPECT_EQ(enlace.inicios, 0);
    EXPECT_EQ(enlace.estado, 0);
    // finalizacoes stays at 1: neither the retry nor the close stops anything more.
    EXPECT_EQ(enlace.finalizacoes, 1);
}

}

namespace {

// Fixture for the RTTTL converter. The melody sender hands each buffer to a lambda that keeps its
// frame in quadros and reports success, and estado is the link state the window reads.
class Melodias : public Dialogos {
protected:
    void SetUp() override
    {
        Dialogos::SetUp();
        // envio is owned by the fixture and servicos passes only its raw pointer, so it outlives
        // every window of the test.
        envio = std::make_unique<TEnvioMelodia>([this](std::unique_ptr<TBuffer> b) {
            quadros << b->Quadro();
            return true;
        });
    }
    TfrmConversorRTTTL::Servicos servicos()
    {
        TfrmConversorRTTTL::Servicos s;
        // The window reads estado on each call, so a test can bring the link up between clicks.
        s.EstadoLink = [this] { return estado; };
        s.Envio = envio.get();
        return s;
    }
    quint8 estado = 0;
    QList<QByteArray> quadros;
    std::unique_ptr<TEnvioMelodia> envio;
};

// Both windows' help buttons open their help pages through the program's
// help, as the other windows do.
TEST_F(Melodias, HelpButtonsOpenTheirTopics)
{
    QList<int> topicos;
    // The hook is set for this test and cleared before the checks, so a failed expectation leaves
    // no lambda pointing at the local list.
    GanchosProgramacao.MostraAjuda = [&](int Topico) { topicos << Topico; };
    TfrmConversorRTTTL melodias(servicos());
    melodias.btnAjuda->click();
    EnlaceParado enlace;
    // The firmware wizard is built with empty services, which is enough for its help button.
    TfrmAtualizaFirmWare firmware(enlace, {});
    firmware.btnAjuda->click();
    GanchosProgramacao.MostraAjuda = {};
    // The converter's topic comes first because its button was clicked first.
    EXPECT_EQ(topicos, (QList<int>{27, 26}));
    EXPECT_EQ(melodias.btnAjuda->text(), QStringLiteral("A&juda"));
}

TEST_F(Melodias, ConvertsPlaysOnTheKeyboardAndSendsOnlyWithALink)
{
    TfrmConversorRTTTL d(servicos());
    EXPECT_TRUE(d.memRTTTL->placeholderText().isEmpty());
    // A one-note tone named x, with default duration 4, octave 5 and tempo 100.
    d.memRTTTL->setPlainText(QStringLiteral("x:d=4,o=5,b=100:c"));
    d.btnConverter->click();
    // A single note gives Notas: 3, and the converted text in memB starts with three pairs, the
    // last being 255,255.
    EXPECT_EQ(d.lbNotas->text(), QStringLiteral("Notas: 3"));
    EXPECT_EQ(d.lbNome->text(), QStringLiteral("Nome: x"));
    EXPECT_EQ(d.lbVelocidade->text(), QStringLiteral("Velocidade: 100"));
    EXPECT_TRUE(d.memB->toPlainText().startsWith(QStringLiteral("0,120\n64,100\n255,255")));
    EXPECT_TRUE(d.memC->toPlainText().contains(QStringLiteral("NOTA_DO5,120,")));

    // Play starts the player, and the on-screen keyboard later shows key 48 while the note sounds.
    d.btnPlay->click();
    ASSERT_TRUE(d.Tocador().Tocando());
    ESPERA_QUE(d.Teclado->Tecla() == 48, 5000);
    d.btnConverter->click();   // refused while playing
    EXPECT_EQ(mensagens.last(), QStringLiteral("A música está tocando, pressione \"Stop\"\r\npara realizar essa operação."));
    d.btnStop->click();
    EXPECT_FALSE(d.Tocador().Tocando());

    // Without the link "&Enviar" does nothing, and says nothing.
    const size_t caixas = mensagens.shown().size();
    // With estado 0 the click neither sends a frame nor adds a box, as the box count taken before
    // it proves.
    d.btnEnviar->click();
    EXPECT_TRUE(quadros.isEmpty());
    EXPECT_EQ(mensagens.shown().size(), caixas) << mensagens.last().toStdString();
    // With link state 2 the same click sends. Two frames reach quadros, and the confirmation box
    // follows.
    estado = 2;
    d.btnEnviar->click();
    ESPERA_QUE(quadros.size() == 2, 5000);
    EXPECT_EQ(mensagens.last(), QStringLiteral("A música foi enviada para a central,\r\nverifique através do código *152."));

    // A broken tone is refused with its reason and leaves no melody.
    d.btnLimpar->click();
    // A tempo of 0 makes the conversion fail.
    d.memRTTTL->setPlainText(QStringLiteral("x:d=4,o=5,b=0:c"));
    d.btnConverter->click();
    EXPECT_TRUE(mensagens.last().startsWith(QStringLiteral("Erro ao converter toque RTTTL.\r\nErro: ")));
    // The failed conversion leaves the melody empty, so Play reports that nothing is converted.
    EXPECT_TRUE(d.Melodia().Bytes().isEmpty());
    d.btnPlay->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Não existe nenhuma musica convertida na tela\r\nAbra e converte um arquivo *.rtl"));
}

}

namespace {

// Uses the Dialogos fixture as it is, only to group these tests.
class Informacoes : public Dialogos {};

TEST_F(Informacoes, ShowsTheRecordKeepsLinkStatesAndSavesOwnerData)
{
    TRPabx& p = PabxVivo();
    p.fsDescricao = QStringLiteral("Portaria");
    p.Cliente.fiCodigo = 77;
    p.Cliente.fsNome = QStringLiteral("Condomínio Azul");
    // All link states are cleared, then link 0 is set to 1 and link 1 to 2. The boxes show 1 as
    // checked, 2 as partly checked and 0 as unchecked.
    p.EstadoTerminal.Enlaces.fill(0);
    p.EstadoTerminal.Enlaces[0] = 1;
    p.EstadoTerminal.Enlaces[1] = 2;
    p.fiVersaoProgramacoes = 4;
    TfrmInformacoes d(p);
    // The window's fields are filled from the record only when Atualiza runs.
    d.Atualiza();
    EXPECT_EQ(d.eDescricaoPabx->text(), QStringLiteral("Portaria"));
    EXPECT_EQ(d.eRamais->text(), QString::number(p.Programacoes.fwNumRamais));
    EXPECT_EQ(d.lbInterligacao->text(), QStringLiteral("Interligação"));
    EXPECT_EQ(d.Cliente.eNome->text(), QStringLiteral("Condomínio Azul"));
    EXPECT_EQ(d.ckbEnlace[0]->checkState(), Qt::Checked);
    EXPECT_EQ(d.ckbEnlace[1]->checkState(), Qt::PartiallyChecked);   // beyond the reported links
    EXPECT_EQ(d.ckbEnlace[2]->checkState(), Qt::Unchecked);
    // Filling the fields does not count as an edit.
    EXPECT_FALSE(d.Alterado());

    // Edits: Cancel on the close question keeps the window and the edits.
    d.show();
    d.Cliente.eCodigo->clear();
    // clear and setText emit no textEdited in Qt, so the test emits it by hand. That signal is
    // what marks the window changed.
    emit d.Cliente.eCodigo->textEdited(QString());
    d.Cliente.eCidade->setText(QStringLiteral("Curitiba"));
    emit d.Cliente.eCidade->textEdited(QStringLiteral("Curitiba"));
    ASSERT_TRUE(d.Alterado());
    // Cancel answers the save question asked by Sair, so the window stays open and nothing reaches
    // the record.
    mensagens.answer(MsgButton::Cancel);
    d.btnSair->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(mensagens.last(), QStringLiteral("Foram feitas alterações!\r\nDeseja Salva-las?"));
    EXPECT_EQ(p.Cliente.fsCidade.texto(), QString());

    // An empty code is saved as 0 and the other fields are saved with it.
    Vek->Alterado = false;
    // OK saves without asking: the cleared code becomes 0, the city is copied into the record and
    // Vek is marked changed.
    d.btnOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(p.Cliente.fiCodigo, 0);
    EXPECT_EQ(p.Cliente.fsCidade.texto(), QStringLiteral("Curitiba"));
    EXPECT_TRUE(Vek->Alterado);

    // AdicionaLog appends the text to the log box.
    d.AdicionaLog(QStringLiteral("Enlaces Verificados!"));
    EXPECT_TRUE(d.memLog->toPlainText().contains(QStringLiteral("Enlaces Verificados!")));
}

// An owner code with more digits than the box types (the record keeps a
// 32-bit number: a ".pax" file or the PBX wrote it) shows whole, takes no
// more typing and is saved as it was when another field changes.
TEST_F(Informacoes, ACodeLongerThanTypedIsSavedWhole)
{
    TRPabx& p = PabxVivo();
    p.Cliente.fiCodigo = 1234567890;
    TfrmInformacoes d(p);
    d.Atualiza();
    d.show();
    EXPECT_EQ(d.Cliente.eCodigo->text(), QStringLiteral("1234567890"));
    // end(false) puts the cursor after the last digit without selecting, so the typed 1 could only
    // be appended.
    d.Cliente.eCodigo->end(false);
    QTest::keyClicks(d.Cliente.eCodigo, QStringLiteral("1"));
    // The box takes no more digits, so the ten-digit code stays as it was.
    EXPECT_EQ(d.Cliente.eCodigo->text(), QStringLiteral("1234567890"));
    d.Cliente.eCidade->setText(QStringLiteral("Curitiba"));
    emit d.Cliente.eCidade->textEdited(QStringLiteral("Curitiba"));
    // OK with only the city changed keeps the code 1234567890 whole in the record.
    d.btnOK->click();
    EXPECT_EQ(p.Cliente.fiCodigo, 1234567890);
    EXPECT_EQ(p.Cliente.fsCidade.texto(), QStringLiteral("Curitiba"));
}

// Shift + right button: on the firmware version the debugger, which only
// reads; on the programming version the voice-chip recording, which rewrites
// the PBX's prompts and needs the programming right.
TEST_F(Informacoes, HiddenGesturesOpenTheTools)
{
    TfrmInformacoes d(PabxVivo());
    d.Atualiza();
    d.show();
    TUsuario usuario;
    // The user may open configurations but has no programming change right yet. The debugger
    // gesture therefore works, while the recording gesture is refused.
    usuario.Permissoes[DireitoConfiguracoes][AcaoAbrir] = 1;
    UsuarioAtual = &usuario;
    QTest::mouseClick(d.eVersaoSoftware, Qt::RightButton);   // without Shift: nothing
    EXPECT_EQ(d.findChild<TfrmDepurar*>(), nullptr);
    // With Shift, the debugger opens as a child of the window.
    QTest::mouseClick(d.eVersaoSoftware, Qt::RightButton, Qt::ShiftModifier);
    auto* depurador = d.findChild<TfrmDepurar*>();
    ASSERT_NE(depurador, nullptr);
    EXPECT_TRUE(depurador->isVisible());
    EXPECT_FALSE(mensagens.texts().contains(MsgAcaoNegada));

    // Without the programming change right, the voice-chip window is not created and the denial is
    // shown as an error.
    QTest::mouseClick(d.eVersaoProgramacoes, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(d.findChild<TfrmGravaISD*>(), nullptr);
    EXPECT_EQ(mensagens.last(), MsgAcaoNegada);
    EXPECT_EQ(mensagens.shown().back().kind, MsgKind::Error);
    usuario.Permissoes[DireitoProgramacao][AcaoAlterar] = 1;
    // Once that right is granted, the same gesture creates the window.
    QTest::mouseClick(d.eVersaoProgramacoes, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_NE(d.findChild<TfrmGravaISD*>(), nullptr);
}

// Fixture for the debugger window: a SQLite test database with two DEPURAR rows, contador at 4608
// with 2 bytes and estado at 4700 with 1 byte.
class Depurador : public Dialogos {
protected:
    void SetUp() override
    {
        Dialogos::SetUp();
        banco = std::make_unique<BancoDeTeste>(MotorBanco::SQLite);
        ASSERT_TRUE(banco->ativo()) << banco->motivo.toStdString();
        // The table is prepared through TListaVariaveis before the rows are inserted.
        TListaVariaveis::AtualizaTabela();
        TXQuery(QStringLiteral("INSERT INTO DEPURAR (CODIGO, NOME, ENDERECO, TAMANHO, LER_BYTES) VALUES "
                               "(1, 'contador', 4608, 2, 2), (2, 'estado', 4700, 1, 1)"))
            .exec();
    }
    // The database is dropped before the base TearDown, the reverse of SetUp's order.
    void TearDown() override
    {
        banco.reset();
        Dialogos::TearDown();
    }
    // Lists the text of each top-level item of the variables tree, in display order.
    static QStringList arvore(const TfrmDepurar& d)
    {
        QStringList r;
        for (int i = 0; i < d.tvVariaveis->topLevelItemCount(); ++i)
            r << d.tvVariaveis->topLevelItem(i)->text(0);
        return r;
    }
    // Selects the grid's row of the variable and presses Delete.
    static void apaga(TfrmDepurar& d, const QString& Nome)
    {
        auto* modelo = d.grdVariaveis->model();
        for (int l = 0; l < modelo->rowCount(); ++l)
            if (modelo->index(l, 1).data().toString().trimmed() == Nome) {
                d.grdVariaveis->setCurrentIndex(modelo->index(l, 1));
                QTest::keyClick(d.grdVariaveis, Qt::Key_Delete);
                return;
            }
        // A name not in the grid fails the test but lets it go on.
        ADD_FAILURE() << "no row " << Nome.toStdString();
    }
    std::unique_ptr<BancoDeTeste> banco;
};

// Delete removes the variable from the table at once; the tree and the
// reading keep it until "&Atualizar" or "&Visualizar" reloads them.
TEST_F(Depurador, DeleteRemovesTheVariableAndAReloadTakesItFromTheTree)
{
    // The services are a lambda that always returns false and one that takes a 16-bit and two
    // 8-bit values and returns true.
    TfrmDepurar d({[] { return false; }, [](quint16, quint8, quint8) { return true; }});
    d.show();
    d.bbtnAtualizar->click();
    // Each tree entry is the name, the byte count in two digits and an empty value after the
    // equals sign.
    ASSERT_EQ(arvore(d), (QStringList{"contador[02] = ", "estado[01] = "}));

    apaga(d, QStringLiteral("contador"));
    EXPECT_TRUE(mensagens.texts().isEmpty());
    const std::vector<TListaVariaveis::Linha> linhas = TListaVariaveis::LeTabela();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].Nome, QStringLiteral("estado"));
    EXPECT_EQ(d.grdVariaveis->model()->rowCount(), 1);
    // The tree and the list still hold both variables until a reload.
    EXPECT_EQ(arvore(d), (QStringList{"contador[02] = ", "estado[01] = "}));
    EXPECT_EQ(d.Lista().Variaveis().size(), 2u);
    d.bbtnAtualizar->click();
    EXPECT_EQ(arvore(d), (QStringList{"estado[01] = "}));
    EXPECT_EQ(d.Lista().Variaveis().size(), 1u);

    apaga(d, QStringLiteral("estado"));
    EXPECT_EQ(d.grdVariaveis->model()->rowCount(), 0);
    EXPECT_EQ(arvore(d), (QStringList{"estado[01] = "}));
    // Visualizar also reloads: with the table empty, the tree and the list empty too.
    d.bbtnVisualizar->click();
    EXPECT_TRUE(arvore(d).isEmpty());
    EXPECT_TRUE(d.Lista().Variaveis().empty());
    // A second click still leaves Visualizar as the button's text.
    d.bbtnVisualizar->click();
    EXPECT_EQ(d.bbtnVisualizar->text(), QStringLiteral("&Visualizar"));
}

// Fixture for the voice-chip recording. It writes every prompt file the class lists under tmp and
// replaces playing and sending with lambdas that record the files played and the frames sent.
class GravacaoISD : public Dialogos {
protected:
    void SetUp() override
    {
        Dialogos::SetUp();
        ASSERT_TRUE(tmp.isValid());
        // The prompts, their names in other cases than the list's.
        QByteArray wav("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
        for (const QString& a : TGravacaoISD::Arquivos(tmp.path())) {
            // Each file keeps its listed folder but gets a lower-cased name, so the window must
            // find the prompts whatever their case.
            QFile f(QFileInfo(a).path() + QLatin1Char('/') + QFileInfo(a).fileName().toLower());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(wav);
        }
    }
    TGravacaoISD::Servicos servicos()
    {
        TGravacaoISD::Servicos s;
        s.Toca = [this](const QString& Arquivo) {
            tocados << Arquivo;
            tocando = true;
        };
        s.Tocando = [this] { return tocando; };
        s.Posicao = [] { return qint64(0); };
        s.Duracao = [] { return qint64(1000); };
        s.Interrompe = [this] { tocando = false; };
        s.EstadoLink = [this] { return estado; };
        s.Envia = [this](std::unique_ptr<TBuffer> b) {
            enviados << b->Quadro();
            return true;
        };
        return s;
    }
    QTemporaryDir tmp;
    QStringList tocados;
    QList<QByteArray> enviados;
    bool tocando = false;
    quint8 estado = 0;
};

// A missing prompt folder is said when the window opens.
TEST_F(GravacaoISD, SaysAtOnceThatThePromptFolderIsMissing)
{
    // A folder that does not exist still gives the full list of 54 prompts; only the status says
    // it is missing.
    const QString ausente = tmp.filePath(QStringLiteral("Mensagens"));
    TfrmGravaISD d(servicos(), ausente);
    EXPECT_EQ(d.lstArquivos->count(), 54);
    EXPECT_TRUE(d.lbStatus->text().startsWith(QStringLiteral("A pasta das mensagens não existe: ") + ausente))
        << d.lbStatus->text().toStdString();
    TfrmGravaISD completa(servicos(), tmp.path());
    EXPECT_EQ(completa.lbStatus->text(), QStringLiteral("Aguardando inicio.."));
}

TEST_F(GravacaoISD, RefusesWithoutALinkOrAPromptAndStopsOnParar)
{
    TfrmGravaISD d(servicos(), tmp.path());
    ASSERT_EQ(d.lstArquivos->count(), 54);
    // With estado 0, Gravar refuses and plays nothing.
    d.btnGravar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("É necessário conectar-se ao Pabx antes de gravar as mensagens!"));
    EXPECT_TRUE(tocados.isEmpty());

    // With the link up, Gravar plays the first prompt, turns itself off and turns Parar on.
    estado = 2;
    d.btnGravar->click();
    ASSERT_EQ(tocados.size(), 1);
    EXPECT_EQ(QFileInfo(tocados[0]).fileName(), QStringLiteral("uma.wav"));   // found whatever its case
    EXPECT_FALSE(d.btnGravar->isEnabled());
    EXPECT_TRUE(d.btnParar->isEnabled());
    // Parar stops the player and enables Gravar again. The frames sent start with the one for
    // prompt 0 and end with the stop frame.
    d.btnParar->click();
    EXPECT_TRUE(d.btnGravar->isEnabled());
    EXPECT_EQ(d.lbStatus->text(), QStringLiteral("Gravação Cancelada"));
    EXPECT_FALSE(tocando);
    ASSERT_FALSE(enviados.isEmpty());
    EXPECT_EQ(enviados.first(), TGravacaoISD::MontaGravacao(0)->Quadro());
    EXPECT_EQ(enviados.last(), TGravacaoISD::MontaGravacao(TGravacaoISD::Parar)->Quadro());

    // A prompt that is no sound is refused before anything plays.
    QFile f(tmp.filePath(QStringLiteral("sete.wav")));
    // sete.wav is overwritten with bytes that are not a WAV file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a sound at all");
    f.close();
    tocados.clear();
    // Gravar names the bad file and plays nothing, not even uma.wav, so the files are checked
    // before the first one plays.
    d.btnGravar->click();
    EXPECT_TRUE(mensagens.last().contains(QStringLiteral("sete.wav"))) << mensagens.last().toStdString();
    EXPECT_TRUE(tocados.isEmpty());
}

}
