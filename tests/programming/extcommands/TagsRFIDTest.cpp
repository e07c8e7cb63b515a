/*
 * Unit tests for the door-phone programming helpers: the 0x97 terminal-command frame, the operator
 * extension's checks before it sends, the RFID tag comparison and key strings, the display key
 * strings and version gate, and the timed sender TEnvioPorteiro. Operador and Envio fake the link
 * and the terminal command with lambdas that record frames or strings, while ScriptedMessages
 * captures dialogs and supplies answers. Most expectations are exact strings, so any change to a
 * key format or message text shows up here.
 */
#include "programming/extcommands/ComandoTerminal.h"
#include "programming/extcommands/DisplayPorteiro.h"
#include "programming/extcommands/EnvioPorteiro.h"
#include "programming/extcommands/ProgsPorteiro.h"
#include "programming/extcommands/TagsRFID.h"
#include "tests/programming/commands/CenarioComandos.h"

#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "pbx/ModeloPabx.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Tags = std::array<TRProgsTagRFID, Pabx::Tags>;

// A record is active exactly when its tag or apartment is nonzero, so Tag(0, 0) builds an empty
// slot.
TRProgsTagRFID Tag(qint32 tag, qint32 apto, const char* nome = "")
{
    TRProgsTagRFID t;
    t.Tag = tag;
    t.Apto = apto;
    t.Nome = nome;
    t.Ativa = tag != 0 || apto != 0;
    return t;
}

// Upper-case hex lets the expected frames be written as plain digit strings.
QString Hex(const QByteArray& b) { return QString::fromLatin1(b.toHex().toUpper()); }

TEST(ComandoTerminal, QuadroDoComando97)
{
    const auto b = MontaComandoTerminal(0x0102, AcaoTerminal::Tecla, "53101*12343#");
    const QByteArray q = b->Quadro();
    // Frame is 0xFA, its own length 15, eleven payload bytes, and two trailing bytes not checked
    // here.
    ASSERT_EQ(q.size(), 15);
    EXPECT_EQ(quint8(q[0]), 0xFA);
    EXPECT_EQ(quint8(q[1]), 15);
    // Opcode 0x97, extension 0x0102, action 0x46 (70), the twelve keys packed two per byte with *
    // as B and # as C, then the FF end mark.
    EXPECT_EQ(Hex(q.mid(2, 11)), "970102465310" "1B12343CFF");
    // The frame is sent without waiting for an answer.
    EXPECT_EQ(b->Resposta, TBuffer::SemResposta);
    // An odd key count leaves the last nibble as F: after extension 0005 and action 01, the keys
    // 301 pack to 30 1F.
    EXPECT_EQ(Hex(MontaComandoTerminal(5, AcaoTerminal::Chama, "301")->Quadro().mid(2, 6)), "97000501301F" "");
}

// Fake operator extension: installed, extension 9 off hook (state 3), link state 2 and code 3. The
// send lambda records each frame and reports success. escuta feeds the listen-mode callback.
struct Operador {
    TRPabx pabx;
    quint8 link = 2;
    quint32 codigo = 3;
    bool escuta = false;
    QList<QByteArray> quadros;
    ScriptedMessages msgs;
    Operador()
    {
        pabx.EstadoTerminal.Instalado = 1;
        pabx.EstadoTerminal.Ramais[9].Estado = 3;
    }
    // Each call builds a fresh terminal bound to this object's fields, so anything spoiled
    // beforehand is seen.
    TTerminalOperador Terminal()
    {
        return TTerminalOperador(
            pabx, codigo, 9, [this] { return link; },
            [this](std::unique_ptr<TBuffer> b) {
                quadros << b->Quadro();
                return true;
            },
            [this] { return escuta; });
    }
};

TEST(ComandoTerminal, VerificacoesNaOrdemDoTerminal)
{
    struct Caso {
        std::function<void(Operador&)> estraga;
        const char* mensagem;
    };
    // Each case spoils several conditions, and the expected message is the one checked first. The
    // order is therefore installed flag, then code, then hook, then link, then listen mode.
    const Caso casos[] = {
        {[](Operador& o) { o.pabx.EstadoTerminal.Instalado = 0; o.codigo = 255; },
         "Não foi possível efetuar a Operação.\r\nMotivo: Vek não está instalado corretamante."},
        {[](Operador& o) { o.codigo = 255; o.link = 0; },
         "Não foi possível efetuar a Operação.\r\nMotivo: Este VEK não está instalado no Pabx.\r\n\r\nVerifique o menu "
         "Configuração\\Instalação."},
        {[](Operador& o) { o.pabx.EstadoTerminal.Ramais[9].Estado = 0; o.link = 0; },
         "Não foi possível efetuar a Operação.\r\nMotivo: Você deve retirar o telefone do gancho."},
        {[](Operador& o) { o.link = 0; o.escuta = true; }, "Erro: porta serial/rede desconectada."},
        // The link would take the frame and drop it: a refusal, not a success.
        {[](Operador& o) { o.escuta = true; },
         "Não foi possível efetuar a Operação.\r\nMotivo: O VEK está em modo escuta."},
    };
    for (const Caso& k : casos) {
        Operador o;
        k.estraga(o);
        // Every case must be refused before a frame is built.
        EXPECT_FALSE(o.Terminal().EnviaComandoTerminal(70, "1"));
        EXPECT_EQ(o.msgs.last(), QString::fromUtf8(k.mensagem));
        EXPECT_TRUE(o.quadros.isEmpty());
    }
    Operador o;
    // Empty digits are refused without showing any message.
    EXPECT_FALSE(o.Terminal().EnviaComandoTerminal(70, ""));
    EXPECT_TRUE(o.msgs.texts().isEmpty());
    EXPECT_TRUE(o.Terminal().EnviaComandoTerminal(1, "301"));
    ASSERT_EQ(o.quadros.size(), 1);
    // A valid call to 301 goes out as one frame for extension 0009 with action 01.
    EXPECT_EQ(Hex(o.quadros[0].mid(2, 6)), "97000901301F");
}

TEST(TagsRFID, DigitoVerificadorESequencias)
{
    // These two check characters are used in the sequence below: 1234 gives '0' and 101*1234 gives
    // '3'.
    EXPECT_EQ(TagsRFID::CaractereVerificador("101*1234"), QChar('3'));
    EXPECT_EQ(TagsRFID::CaractereVerificador("1234"), QChar('0'));

    auto edicao = std::make_unique<Tags>();
    auto viva = std::make_unique<Tags>();
    (*edicao)[0] = Tag(1234, 101, "Ana");
    (*viva)[1] = Tag(1234, 0);          // removed: erased in mode 1
    (*edicao)[2] = Tag(77, 0);          // new, no apartment
    (*viva)[2] = Tag(0, 0);
    // True means at least one slot changed. Slot 1 is marked removed, and slots 0 and 2 are new.
    EXPECT_TRUE(TagsRFID::AnalisaTagsModificadas(*edicao, *viva));
    EXPECT_EQ((*edicao)[0].Status, "Nova");
    EXPECT_EQ((*edicao)[1].Status, "Apagada");
    EXPECT_EQ((*edicao)[2].Status, "Nova");
    // A slot empty on both sides keeps an empty status.
    EXPECT_EQ((*edicao)[3].Status, "");
    const QStringList l = TagsRFID::EfeProgsRFID(1, *edicao, *viva, "9587");
    // Mode 1 opens with the password line. The removal comes next, as 50+1234+'0'+#. Each new tag
    // follows as 53+apartment*tag+check+#, so 101*1234 becomes 53101*12343#. *D closes the list.
    EXPECT_EQ(l, QStringList({"#9587#", "5012340#", "53101*12343#", "53*775#", "*D"}));
}

TEST(TagsRFID, StatusSoMudaPorTagOuApartamento)
{
    auto edicao = std::make_unique<Tags>();
    auto viva = std::make_unique<Tags>();
    (*viva)[0] = Tag(10, 1, "Velho");
    (*edicao)[0] = Tag(10, 1, "Novo nome");
    (*viva)[1] = Tag(20, 1);
    (*edicao)[1] = Tag(20, 2);
    (*viva)[2] = Tag(30, 1);
    (*edicao)[2] = Tag(31, 1);
    (*edicao)[3] = Tag(0, 5);           // an apartment without a tag is never sent
    EXPECT_TRUE(TagsRFID::AnalisaTagsModificadas(*edicao, *viva));
    // A changed name alone leaves the status empty.
    EXPECT_EQ((*edicao)[0].Status, "");
    EXPECT_EQ((*edicao)[1].Status, "Alterada");
    EXPECT_EQ((*edicao)[2].Status, "Alterada");
    // An apartment without a tag is not marked as new.
    EXPECT_EQ((*edicao)[3].Status, "");
    (*edicao)[1] = (*viva)[1];
    (*edicao)[2] = (*viva)[2];
    // With slots 1 and 2 restored, only the name and the tagless apartment differ, so nothing
    // counts as modified.
    EXPECT_FALSE(TagsRFID::AnalisaTagsModificadas(*edicao, *viva));
}

TEST(TagsRFID, ModoZeroPerguntaAntes)
{
    ScriptedMessages msgs;
    auto edicao = std::make_unique<Tags>();
    auto viva = std::make_unique<Tags>();
    (*edicao)[4] = Tag(5, 0);
    msgs.answer(MsgButton::No);
    // Answering No to the wipe question leaves only the password line.
    EXPECT_EQ(TagsRFID::EfeProgsRFID(0, *edicao, *viva, "9587"), QStringList({"#9587#"}));
    msgs.answer(MsgButton::Yes);
    // Answering Yes adds 59*# to wipe every tag, then the new tag 5 with no apartment, then *D.
    EXPECT_EQ(TagsRFID::EfeProgsRFID(0, *edicao, *viva, "9587"), QStringList({"#9587#", "59*#", "53*56#", "*D"}));
    EXPECT_TRUE(msgs.last().startsWith("Esta operação ira apagar todas as Tags existentes no porteiro"));
}

TEST(TagsRFID, LeituraDaLinhaDaGrade)
{
    TRProgsTagRFID t = Tag(9, 9, "X");
    // An empty tag clears the whole record, even though apartment and name were given.
    TagsRFID::LeLinha(t, "", "101", "Nome");
    EXPECT_EQ(t, TRProgsTagRFID{});
    TagsRFID::LeLinha(t, "1234", "", QString(40, 'n'));
    EXPECT_EQ(t.Tag, 1234);
    EXPECT_EQ(t.Apto, 0);
    // A 40-character name is cut to 32, and an empty apartment reads as 0.
    EXPECT_EQ(t.Nome.size(), 32);
    EXPECT_EQ(t.Ativa, 1);
    const TRProgsTagRFID antes = t;
    // A tag too large to read throws, and the record keeps its earlier values.
    EXPECT_THROW(TagsRFID::LeLinha(t, "99999999999", "1", "Y"), VekError);
    EXPECT_EQ(t, antes);
}

TEST(TagsRFID, SenhaDoPorteiroEUmaConfiguracao)
{
    // 9587 is the default, both with no configuration and with a fresh Vek.ini, until a saved
    // parameter replaces it.
    EXPECT_EQ(TagsRFID::SenhaProgramacaoPorteiro(), "9587");
    QTemporaryDir pasta;
    VekScope vek(pasta.filePath("Vek.ini"));
    EXPECT_EQ(TagsRFID::SenhaProgramacaoPorteiro(), "9587");
    ASSERT_TRUE(vek->SalvaParametroTexto("SenhaProgramacaoPorteiro", "1357"));
    EXPECT_EQ(TagsRFID::SenhaProgramacaoPorteiro(), "1357");
}

TEST(DisplayPorteiro, ListaDeEnvio)
{
    TRDisplayLCD d;
    d.fsDisplayLinha1 = "AB";
    d.fsDisplayNumeros[0] = "101";
    d.fsDisplayNomes[0] = "X";
    d.fsDisplayNumeros[1] = "102";      // a number without a name is left out
    d.fsDisplayNumeros[5] = "1234567";
    d.fsDisplayNomes[5] = "Ç";
    EXPECT_EQ(DisplayPorteiro::EfeProgDisplayPorteiro(d),
              QStringList({"A84#", "A81065066#", "A8301088*00101#", "A8306199*1234567#", "A85#", "*D"}));
    EXPECT_TRUE(DisplayPorteiro::VersaoSemDisplay("V2.11"));
    EXPECT_TRUE(DisplayPorteiro::VersaoSemDisplay("V3.01"));
    // V2.11 and V3.01 lack display support, and V3.03 has it.
    EXPECT_FALSE(DisplayPorteiro::VersaoSemDisplay("V3.03"));
    ScriptedMessages msgs;
    EXPECT_TRUE(DisplayPorteiro::AvisaVersaoDisplay("V3.03"));
    EXPECT_TRUE(msgs.texts().isEmpty());
    // An unsupported version returns false and shows the update message. A supported one returns
    // true silently.
    EXPECT_FALSE(DisplayPorteiro::AvisaVersaoDisplay("V3.00"));
    EXPECT_EQ(msgs.last(), "Essa programação não está disponível para sua versão de software.\r\nAtualize sua "
                           "central para realizar a programação");
}

// The keyed sending with its terminal command and door-phone state faked.
struct Envio {
    QStringList enviados;
    QStringList progresso;
    // -1 never refuses. A value of n accepts n commands, then refuses every later one.
    int recusarApos = -1;
    // 6 lets the sending go on. Setting 0 makes the next step stop.
    quint8 estado = 6;
    bool fechado = false;
    ScriptedMessages msgs;
    std::unique_ptr<TEnvioPorteiro> envio;

    explicit Envio(TEnvioPorteiro::Tipo tipo)
    {
        TEnvioPorteiro::Servicos s;
        // Each accepted command is recorded as action:digits, so the call shows as 1:number and
        // each text as 70:text.
        s.ComandoTerminal = [this](quint8 acao, const QString& d) {
            if (recusarApos == 0)
                return false;
            --recusarApos;
            enviados << QString::number(acao) + ":" + d;
            return true;
        };
        s.EstadoPorteiro = [this] { return estado; };
        s.MostraProgresso = [this](const QString& t, int p) { progresso << t + " " + QString::number(p); };
        s.FechaProgresso = [this] { fechado = true; };
        envio = std::make_unique<TEnvioPorteiro>(tipo, s);
    }
};

TEST(EnvioPorteiro, DisplayUmTextoPorPassoComPausaPeloTamanho)
{
    Envio e(TEnvioPorteiro::Tipo::Display);
    const QStringList textos{"A84#", "A81065066#", "A8301088*00101#", "A85#", "*D"};
    ASSERT_TRUE(e.envio->Inicia(textos, "301"));
    // Inicia places the call at once and waits 2000 ms before the first text.
    EXPECT_EQ(e.enviados, QStringList({"1:301"}));
    EXPECT_EQ(e.envio->Intervalo(), 2000);
    QList<int> intervalos;
    while (e.envio->Enviando()) {
        e.envio->Passo();
        intervalos << e.envio->Intervalo();
    }
    EXPECT_EQ(e.enviados.size(), 6);
    EXPECT_EQ(e.enviados.last(), "70:*D");
    // Progress shows the step count and percentage, so step 1 of 5 is 20.
    EXPECT_EQ(e.progresso.first(), "Enviando programações 1 de 5 20");
    EXPECT_EQ(e.progresso.last(), "Enviando programações 5 de 5 100");
    // Each pause is 330 ms per character plus 900. That gives 2220 ms after A84# and 4200 ms after
    // A81065066#.
    EXPECT_EQ(intervalos.mid(0, 2), QList<int>({330 * 4 + 900, 330 * 10 + 900}));
    EXPECT_EQ(intervalos.last(), 1000) << "back to idle";
    EXPECT_TRUE(e.fechado);
}

TEST(EnvioPorteiro, TagsEsperamMaisAposASegundaEExigemOPorteiroNaLigacao)
{
    Envio e(TEnvioPorteiro::Tipo::Tags);
    const QStringList textos{"#9587#", "59*#", "531*11#", "532*22#", "*D"};
    ASSERT_TRUE(e.envio->Inicia(textos, "301"));
    e.envio->Passo();
    e.envio->Passo();
    // After the second tag text the pause grows by 3000 ms: 330*4+900+3000 for 59*#.
    EXPECT_EQ(e.envio->Intervalo(), 330 * 4 + 900 + 3000);
    e.estado = 0;       // the door phone hung up
    e.envio->Passo();
    // With the door phone out of the call, the step sends nothing, ends the sending and shows the
    // error.
    EXPECT_FALSE(e.envio->Enviando());
    EXPECT_EQ(e.enviados, QStringList({"1:301", "70:#9587#", "70:59*#"}));
    EXPECT_EQ(e.msgs.last(), "Houve um erro ao programar/apagar as Tags RFID\r\nVerifique se o porteiro e efetue a "
                             "programação novamente.");
    // Once stopped, the interval returns to the idle 1000 ms.
    EXPECT_EQ(e.envio->Intervalo(), 1000);
}

TEST(EnvioPorteiro, RecusasParamOEnvio)
{
    Envio e(TEnvioPorteiro::Tipo::Display);
    e.recusarApos = 0;
    // When the call itself is refused, Inicia fails and no sending is left running.
    EXPECT_FALSE(e.envio->Inicia({"A84#", "*D"}, "301")) << "the call was refused: no timer";
    EXPECT_FALSE(e.envio->Enviando());

    Envio f(TEnvioPorteiro::Tipo::Display);
    f.recusarApos = 2;
    ASSERT_TRUE(f.envio->Inicia({"A84#", "A85#", "*D"}, "301"));
    f.envio->Passo();
    f.envio->Passo();
    // The call and one text are accepted. The next refusal stops the sending.
    EXPECT_FALSE(f.envio->Enviando());
    EXPECT_EQ(f.enviados.size(), 2);

    QStringList muitos;
    for (int i = 0; i < 256; ++i)
        muitos << "53*1#";
    // A list of 256 texts is rejected with VekError.
    EXPECT_THROW(f.envio->Inicia(muitos, "301"), VekError);
}

TEST(EnvioPorteiro, OTimerConduzOEnvio)
{
    int argc = 0;
    // A real application object is needed here because the sender's own timer, not the test, calls
    // the steps.
    QCoreApplication app(argc, nullptr);
    Envio e(TEnvioPorteiro::Tipo::Display);
    ASSERT_TRUE(e.envio->Inicia({"*D"}, "301"));
    // The first text goes 2 s after the call.
    QDeadlineTimer prazo(20000);
    // Events are pumped until sending ends, bounded by 20 s so a stuck timer fails the test
    // instead of hanging it.
    while (e.envio->Enviando() && !prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    EXPECT_FALSE(e.envio->Enviando());
    EXPECT_EQ(e.enviados, QStringList({"1:301", "70:*D"}));
}


TEST(TagsRFID, GradeMostraOsRegistrosAtivos)
{
    struct Caso {
        TRProgsTagRFID registro;
        int indice;
        QStringList celulas;
    };
    TRProgsTagRFID inativa = Tag(99, 0, "Velho");
    inativa.Ativa = 0;
    // The position is zero-padded to two digits, while 999 stays as is. An apartment of -1 shows
    // blank. An inactive or empty record shows only its position.
    const Caso casos[] = {
        {Tag(1234, 101, "Ana"), 0, {"00", "1234", "101", "Ana", ""}},
        {Tag(77, -1, "Bia"), 12, {"12", "77", "", "Bia", ""}},
        {Tag(0, 55), 999, {"999", "0", "55", "", ""}},
        {inativa, 5, {"05", "", "", "", ""}},
        {Tag(0, 0), 6, {"06", "", "", "", ""}},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(TagsRFID::CelulasGrade(k.registro, k.indice), k.celulas) << k.indice;
    // Five columns are shown; the grid-reading tests below pass three cells per row.
    EXPECT_EQ(TagsRFID::TitulosGrade(), QStringList({"Pos", "Tag", "Apto", "Nome do Usuario", "Status"}));
}

TEST(TagsRFID, LeituraDaGradeInteiraEStatus)
{
    ScriptedMessages msgs;
    auto viva = std::make_unique<Tags>();
    (*viva)[0] = Tag(1234, 101, "Ana");
    (*viva)[2] = Tag(55, 7, "Caio");
    auto edicao = std::make_unique<Tags>(*viva);
    // Each row's cells are tag, apartment and name, indexed by slot.
    const auto celulas = [](int i) -> QStringList {
        switch (i) {
        case 0: return {"", "101", "Ana"};              // the tag emptied
        case 1: return {"12x", "", ""};                 // not a number
        case 2: return {"55", "7", "Caio Nunes"};       // only the name
        default: return {"", "", ""};
        }
    };
    EXPECT_TRUE(TagsRFID::LeGrade(*edicao, *viva, celulas));
    // Emptying the tag erases the record, clearing apartment and name as well.
    EXPECT_EQ((*edicao)[0].Status, "Apagada");
    EXPECT_EQ((*edicao)[0].Apto, 0);
    EXPECT_TRUE((*edicao)[0].Nome.isEmpty());
    EXPECT_EQ((*edicao)[2].Status, "");
    EXPECT_EQ((*edicao)[2].Nome.texto(), "Caio Nunes");
    // The unreadable row shows one error message and leaves its record unchanged.
    EXPECT_EQ((*edicao)[1].Tag, 0) << "the refused row keeps its record";
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.last().startsWith("Erro ao atualizar lista programação usuarios acesso.\r\nErro: "));

    const auto soNome = [](int i) -> QStringList {
        return i == 0 ? QStringList{"1234", "101", "Outro"} : i == 2 ? QStringList{"55", "7", "Caio"}
                                                                   : QStringList{"", "", ""};
    };
    // When only names differ, LeGrade reports nothing to update.
    EXPECT_FALSE(TagsRFID::LeGrade(*edicao, *viva, soNome)) << "a name alone never enables \"&Atualizar\"";
}

TEST(TagsRFID, InicioDoEnvio)
{
    auto viva = std::make_unique<Tags>();
    auto edicao = std::make_unique<Tags>();
    (*edicao)[0] = Tag(1234, 101);
    TagsRFID::AnalisaTagsModificadas(*edicao, *viva);
    const QString lique = "Essa programação será enviada diretamente para o porteiro através de ligação\r\ncom o "
                          "ramal VEK, para isso retire o ramal VEK do gancho e clique OK.";
    {
        Envio e(TEnvioPorteiro::Tipo::Tags);
        // An empty door-phone argument shows the selection message and places no call.
        EXPECT_FALSE(TagsRFID::IniciaEnvio(*e.envio, 1, *edicao, *viva, "9587", ""));
        EXPECT_EQ(e.msgs.texts(), QStringList({"É necessário selecionar um porteiro para programação das Tags\r\n"}));
        EXPECT_TRUE(e.enviados.isEmpty());
    }
    {
        Envio e(TEnvioPorteiro::Tipo::Tags);
        e.msgs.answer(MsgButton::No);
        // Mode 0 asks before wiping. Answering No stops before the call.
        EXPECT_FALSE(TagsRFID::IniciaEnvio(*e.envio, 0, *edicao, *viva, "9587", "301"));
        EXPECT_EQ(e.msgs.texts().size(), 1) << "only the question";
        EXPECT_TRUE(e.enviados.isEmpty()) << "no call";
    }
    {
        Envio e(TEnvioPorteiro::Tipo::Tags);
        ASSERT_TRUE(TagsRFID::IniciaEnvio(*e.envio, 1, *edicao, *viva, "9587", "301"));
        EXPECT_EQ(e.msgs.last(), lique);
        EXPECT_EQ(e.enviados, QStringList({"1:301"}));
        // Mode 1 sends no wipe: the password, the one new tag, then *D.
        EXPECT_EQ(e.envio->Textos(), QStringList({"#9587#", "53101*12343#", "*D"}));
        EXPECT_TRUE(e.envio->Enviando());
    }
}

TEST(DisplayPorteiro, TelaSalvarEEnviar)
{
    TCenario c;
    TRPorteiro& p = c.E().Porteiros[39];
    p.fwRamal = 3;
    p.fbBloco = 7;
    p.Display.fsDisplayNomes[19] = "Zelador";
    const DisplayPorteiro::TTelaDisplay t = DisplayPorteiro::MostraProgPorteiro(*c.Pabx, c.E(), 39);
    // Door phone index 39 is shown one-based as 40, and the block is zero-padded.
    EXPECT_EQ(t.Porteiro, "40");
    EXPECT_EQ(t.Ramal, "203");
    EXPECT_EQ(t.Bloco, "07");
    EXPECT_EQ(t.Nomes.size(), 20);
    EXPECT_EQ(t.Nomes.last(), "Zelador");
    // The door phone after index 39 wraps to the first one.
    EXPECT_EQ(DisplayPorteiro::MostraProgPorteiro(*c.Pabx, c.E(), PorteiroSeguinte(39)).Porteiro, "01");

    DisplayPorteiro::SalvaProgsDisplay(p.Display, "AB", "", {" 101 "}, {" X  "});
    EXPECT_EQ(p.Display.fsDisplayNumeros[0], "101");
    EXPECT_EQ(p.Display.fsDisplayNomes[0], "X");
    // Spaces around the numbers and names are trimmed.
    EXPECT_EQ(p.Display.fsDisplayNomes[19], "") << "rows not given are emptied";

    Envio e(TEnvioPorteiro::Tipo::Display);
    ASSERT_TRUE(DisplayPorteiro::EnviaProgsDisplay(*e.envio, p.Display, t.Ramal));
    EXPECT_EQ(e.msgs.last(), "Essa programação será enviada diretamente para o porteiro através\r\ndo ramal VEK, "
                             "para isso retire o ramal VEK do gancho e clique OK.");
    // The call goes to the extension as shown on the screen, 203.
    EXPECT_EQ(e.enviados, QStringList({"1:203"}));
    EXPECT_EQ(e.envio->Textos(), QStringList({"A84#", "A81065066#", "A8301088*00101#", "A85#", "*D"}));

    Envio gancho(TEnvioPorteiro::Tipo::Display);
    gancho.recusarApos = 0;     // the operator extension is on-hook
    // A refused call makes the display send fail without starting the timed sending.
    EXPECT_FALSE(DisplayPorteiro::EnviaProgsDisplay(*gancho.envio, p.Display, t.Ramal));
    EXPECT_FALSE(gancho.envio->Enviando());
}

}
