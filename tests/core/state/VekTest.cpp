/*
 * Exercises TVek, which loads and saves the program's settings through Registry into an INI file
 * kept in a per-test temporary folder. Each test either starts from an empty folder or first
 * writes the file with Registry or raw QSettings. It then builds a TVek from that path and a
 * command line, calls CarregaConfiguracoes, SalvaConfiguracoes or the parameter methods, and
 * compares fields or the raw stored text. The ScriptedMessages member records the message boxes
 * the code under test shows, so tests can count and read them. Covered: defaults, per-instance
 * keys, a full round trip, missing, mistyped and out-of-range values, damaged or non-file settings
 * paths, file permissions with a logon token, the global scope and restart.
 */
#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>
#include <utility>

namespace {
// Written in Registry's form, with a leading backslash and backslash separators. Raw reads use the
// same path with forward slashes and no leading separator.
const QString kPrincipal = QStringLiteral("\\SOFTWARE\\Norlit\\Vek");

// Each test gets a fresh temporary folder that holds both the settings file and the data folder.
class VekTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Captured when the fixture is built, before SetUp changes it, so TearDown can restore the
    // caller's environment. A null value means the variable was unset, and it is unset again
    // rather than set to empty.
    QByteArray dadosAntes = qgetenv("XDG_DATA_HOME");
    ScriptedMessages mensagens;

    // The default database folder comes from the data folder, as DefaultsOnAFreshMachine checks,
    // so this keeps that default inside the temporary folder.
    void SetUp() override { qputenv("XDG_DATA_HOME", dir.filePath("dados").toLocal8Bit()); }
    void TearDown() override
    {
        if (dadosAntes.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dadosAntes);
    }
    // The one settings file path that every TVek in these tests is given.
    QString ini() const { return dir.filePath("config/Norlit/Vek.ini"); }
    // Reads a value straight from the INI, past Registry, so tests see the stored form, such as a
    // "dword:" prefix. Each call opens a new QSettings and so reads the file again.
    QVariant bruto(const QString& chave) const { return QSettings(ini(), QSettings::IniFormat).value(chave); }
    // The four serial values a stored main key must have.
    void gravaSerialMinimo(Registry& r, const QString& chave = kPrincipal)
    {
        // Each value differs from TVek's default (Port COM2 against COM1, BaudRate 7 against 6,
        // DataBits 2 against 3, StopBits 1 and Parity 2 against 0). A test can therefore tell a
        // value that was read from one left at its default.
        r.writeInteger(chave, "BaudRate", 7);
        r.writeString(chave, "Port", "COM2");
        r.writeInteger(chave, "DataBits", 2);
        r.writeInteger(chave, "StopBits", 1);
        r.writeInteger(chave, "Parity", 2);
    }
    // A fresh settings file: the serial values and what Valores writes; no box shown yet.
    void novoArquivo(const std::function<void(Registry&)>& Valores)
    {
        // Removing the file first keeps values from an earlier loop pass out of this one. Clearing
        // the messages resets the count that each pass checks.
        QFile::remove(ini());
        mensagens.clear();
        Registry r(ini());
        gravaSerialMinimo(r);
        Valores(r);
        // Flushes to disk before the TVek under test opens the same file.
        r.sync();
    }
    // One value of the file as another program left it, bypassing our writer.
    void gravaBruto(const char* Chave, const QVariant& Valor) const
    {
        // Stores the QVariant the way QSettings does, so a QByteArray, or text lacking Registry's
        // typed form, lands in the file as given.
        QSettings(ini(), QSettings::IniFormat).setValue(QLatin1String(Chave), Valor);
    }
    // Loads v's settings; what the load wrote to the log is added to Rastro.
    static bool carregaComRastro(TVek& v, QStringList& Rastro)
    {
        // The handler is a captureless lambda, because qInstallMessageHandler takes a plain
        // function pointer. It can reach Rastro only through this static, which is set before each
        // install.
        static QStringList* destino = nullptr;
        destino = &Rastro;
        const QtMessageHandler anterior = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { destino->append(m); });
        const bool ok = v.CarregaConfiguracoes();
        // Puts back the earlier handler so later output goes to the normal log again.
        qInstallMessageHandler(anterior);
        return ok;
    }
};

// Every stored field away from its default.
void preencheTudo(TVek& v)
{
    // Positional initialisation follows each struct's member order, so reordering members there
    // silently moves these values to other fields.
    v.ParSerial = {"COM7", 9, 2, 1, 3, 1500, 4, false, false, true};
    v.Codigo = 42;
    v.Ramal = 210;
    // The comma here and the non-ASCII letter on the next line check that the stored text reads
    // back whole.
    v.UltimoArquivo = "/home/u/central, nova.pax";
    v.ArquivoPabx = "/home/u/padrão.pax";
    v.Conectar = 1;
    v.PabxIP = true;
    v.UsarTCP = true;
    v.IPPabx = "192.168.0.9";
    v.PortaPabx = 6000;
    v.PortaPabxTCP = 8080;
    v.AutoSalvar = 1;
    v.AtivarVEK = 0;
    v.NaoSobrepor = true;
    v.MostrarAgenda = 3;
    v.ReproduzirSons = 0;
    v.BaseDados = "/srv/vek/DADOS";
    v.ServidorDB = "10.0.0.1";
    v.Versao = "5.0.0";
    v.PastaBackup = "/srv/backup";
    v.PastaRestauracao = "/srv/restaura";
    v.TipoBackup = 3;
    v.UltimoBackup = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7));
    v.MostrarNaExterna = 2;
    v.MostrarNaInterna = 3;
    v.MostrarNoGancho = 1;
    v.MostrarNoAcesso = 2;
    v.Recados = 9;
    v.AutoLogin = true;
    v.VerificarAtualizacoes = true;
    v.UsarTutorialHelp = true;
    v.Usuario = "operadora";
    v.SenhaAutoLogin = "f3a9c2e1d0b7";

    auto& c = v.ConfChamadas;
    c.ExibirSaintes = c.ExibirEntrantes = c.ExibirInternas = c.ExibirConsultas = c.ExibirNaoAtendidas = false;
    c.ExibirVoiceMail = false;
    c.ExibirDiaAtual = true;
    c.ExibirPeriodo = 3;
    c.ExibirSomenteRamal = true;
    c.ExibirRamal = 12;
    c.ExibirNomes = false;
    c.SalvarSaintes = c.SalvarEntrantes = c.SalvarInternas = c.SalvarConsultas = c.SalvarNaoAtendidas = false;
    c.SalvarSemNumero = c.SalvarDiaAtual = c.SalvarSomenteRamal = true;
    c.SalvarRamal = 13;
    c.ApagarApos = 30;
    c.SalvarNoMaximo = 1000;
    c.SalvarDuracaoMin = 5;
    c.OrdemCrescente = true;
    c.PeriodoDe = "01/02/2020";
    c.PeriodoAte = "03/04/2020";
    c.ManterLigacoes = false;
    c.Tarifar = true;

    auto& e = v.ConfEventos;
    e.ExibirPontos = e.ExibirRondas = e.ExibirAcessos = e.ExibirConsumos = e.ExibirAlerta = false;
    e.ExibirAlarme = e.ExibirPortas = e.ExibirAcessosSenha = e.ExibirAcessosInterface = false;
    e.ExibirAcessosPorteiro = false;
    e.ExibirDiaAtual = true;
    e.ExibirPeriodo = 2;
    e.ExibirSomenteRamal = true;
    e.ExibirRamal = 14;
    e.ExibirTag = 123456;
    e.ExibirNomesAg = e.ExibirNomesUs = false;
    e.SalvarPontos = e.SalvarRondas = e.SalvarAcessos = e.SalvarConsumos = e.SalvarAlerta = false;
    e.SalvarAlarme = false;
    e.SalvarDiscagem = e.SalvarDiaAtual = e.SalvarSomenteRamal = true;
    e.SalvarRamal = 15;
    e.OrdemCrescente = true;
    e.PeriodoDe = "05/06/2020";
    e.PeriodoAte = "07/08/2020";

    v.ConfUsuarios = {4, 5, true, true, true, true, true};
    v.ConfVoz = {true, true, true, true, false, 60, 3, true, 2, 30, 1, 2, 3, 4, 5, 6, 7, 7, 0, 9, 50, 60, 70};
    v.ConfVideo = {true, 2, 1, 3, 30, 4, false};
    v.Modem.Ativado = true;
    v.Modem.Numero = "0,3333-4444";
    // Saved as one text joined by CR LF, as the round-trip test checks in the raw file.
    v.Modem.Comandos = QStringList{"AT&F", "ATZ", "ATS0=1"};
    v.MostrarAlteracoes = false;
    v.ConfWebServer = {8081, true, "Site", "inicio.html"};
    v.IoT.Ativo = true;
    v.IoT.MonitorarPonto = false;
    v.IoT.CanalPonto = "12345";
    v.IoT.IntervaloTempo = 60000;
}

// Compares field by field. Port is checked on its own besides the ParSerial comparison. Versao is
// left out, and its stored text is checked raw instead.
void esperaMesmosValores(const TVek& a, const TVek& b)
{
    EXPECT_TRUE(a.ParSerial == b.ParSerial);
    EXPECT_EQ(a.ParSerial.Port, b.ParSerial.Port);
    EXPECT_EQ(a.Codigo, b.Codigo);
    EXPECT_EQ(a.Ramal, b.Ramal);
    EXPECT_EQ(a.UltimoArquivo, b.UltimoArquivo);
    EXPECT_EQ(a.ArquivoPabx, b.ArquivoPabx);
    EXPECT_EQ(a.Conectar, b.Conectar);
    EXPECT_EQ(a.PabxIP, b.PabxIP);
    EXPECT_EQ(a.UsarTCP, b.UsarTCP);
    EXPECT_EQ(a.IPPabx, b.IPPabx);
    EXPECT_EQ(a.PortaPabx, b.PortaPabx);
    EXPECT_EQ(a.PortaPabxTCP, b.PortaPabxTCP);
    EXPECT_EQ(a.AutoSalvar, b.AutoSalvar);
    EXPECT_EQ(a.AtivarVEK, b.AtivarVEK);
    EXPECT_EQ(a.NaoSobrepor, b.NaoSobrepor);
    EXPECT_EQ(a.MostrarAgenda, b.MostrarAgenda);
    EXPECT_EQ(a.ReproduzirSons, b.ReproduzirSons);
    EXPECT_EQ(a.BaseDados, b.BaseDados);
    EXPECT_EQ(a.ServidorDB, b.ServidorDB);
    EXPECT_EQ(a.PastaBackup, b.PastaBackup);
    EXPECT_EQ(a.PastaRestauracao, b.PastaRestauracao);
    EXPECT_EQ(a.TipoBackup, b.TipoBackup);
    EXPECT_EQ(a.UltimoBackup, b.UltimoBackup);
    EXPECT_EQ(a.MostrarNaExterna, b.MostrarNaExterna);
    EXPECT_EQ(a.MostrarNaInterna, b.MostrarNaInterna);
    EXPECT_EQ(a.MostrarNoGancho, b.MostrarNoGancho);
    EXPECT_EQ(a.MostrarNoAcesso, b.MostrarNoAcesso);
    EXPECT_EQ(a.Recados, b.Recados);
    EXPECT_EQ(a.AutoLogin, b.AutoLogin);
    EXPECT_EQ(a.VerificarAtualizacoes, b.VerificarAtualizacoes);
    EXPECT_EQ(a.UsarTutorialHelp, b.UsarTutorialHelp);
    EXPECT_EQ(a.Usuario, b.Usuario);
    EXPECT_EQ(a.SenhaAutoLogin, b.SenhaAutoLogin);
    EXPECT_TRUE(a.ConfChamadas == b.ConfChamadas);
    EXPECT_TRUE(a.ConfEventos == b.ConfEventos);
    EXPECT_TRUE(a.ConfUsuarios == b.ConfUsuarios);
    EXPECT_TRUE(a.ConfVoz == b.ConfVoz);
    EXPECT_TRUE(a.ConfVideo == b.ConfVideo);
    EXPECT_EQ(a.Modem.Ativado, b.Modem.Ativado);
    EXPECT_EQ(a.Modem.Numero, b.Modem.Numero);
    EXPECT_EQ(a.Modem.Comandos, b.Modem.Comandos);
    EXPECT_EQ(a.MostrarAlteracoes, b.MostrarAlteracoes);
    EXPECT_TRUE(a.ConfWebServer == b.ConfWebServer);
    EXPECT_EQ(a.IoT.Ativo, b.IoT.Ativo);
    EXPECT_EQ(a.IoT.MonitorarPonto, b.IoT.MonitorarPonto);
    EXPECT_EQ(a.IoT.CanalPonto, b.IoT.CanalPonto);
    EXPECT_EQ(a.IoT.IntervaloTempo, b.IoT.IntervaloTempo);
}
} // namespace

TEST_F(VekTest, DefaultsOnAFreshMachine)
{
    // The clock is fixed only while the constructor runs, so the default UltimoBackup is taken
    // there. It keeps the day and drops the time (10:11:12 becomes midnight). Passing an empty
    // source afterwards restores the normal clock.
    Clock::setSource([] { return QDateTime(QDate(2024, 2, 3), QTime(10, 11, 12)); });
    TVek v(ini(), {"vek"});
    Clock::setSource({});
    EXPECT_TRUE(v.CarregaConfiguracoes());
    // No settings file is not an error: the load succeeds and shows no box.
    EXPECT_TRUE(mensagens.texts().isEmpty());

    EXPECT_EQ(v.ParSerial.Port, "COM1");
    EXPECT_EQ(v.ParSerial.BaudRate, 6);
    EXPECT_EQ(v.ParSerial.DataBits, 3);
    EXPECT_EQ(v.ParSerial.StopBits, 0);
    EXPECT_EQ(v.ParSerial.Parity, 0);
    EXPECT_EQ(v.ParSerial.TimeOut, 900);
    EXPECT_EQ(v.ParSerial.Tentativas, 7u);
    EXPECT_TRUE(v.ParSerial.AutoReconecta);
    EXPECT_TRUE(v.ParSerial.SincronizarHora);
    EXPECT_FALSE(v.ParSerial.ModoEscuta);
    EXPECT_EQ(v.Codigo, 255u);
    EXPECT_EQ(v.Ramal, 0xFFFF);
    EXPECT_TRUE(v.ArquivoNovo);
    EXPECT_EQ(v.AtivarVEK, 1);
    EXPECT_EQ(v.ReproduzirSons, 1);
    // The default database folder is the data folder followed by "DADOS".
    EXPECT_EQ(v.BaseDados, Paths::dataFolder() + "DADOS");
    EXPECT_TRUE(v.BaseDados.startsWith(dir.filePath("dados")));
    EXPECT_FALSE(v.BaseLocal);
    EXPECT_EQ(v.ServidorDB, "127.0.0.1");
    EXPECT_EQ(v.Versao, "4.3.1-Beta");
    EXPECT_EQ(v.MostrarNoGancho, 6);
    EXPECT_EQ(v.MostrarNoAcesso, 6);
    EXPECT_EQ(v.UltimoBackup, QDateTime(QDate(2024, 2, 3), QTime(0, 0)));
    EXPECT_EQ(v.PortaPabx, 5377);
    EXPECT_EQ(v.PortaPabxTCP, 88);
    EXPECT_EQ(v.TipoBackup, 1);
    EXPECT_TRUE(v.MostrarAlteracoes);
    EXPECT_EQ(v.ConfChamadas.ExibirPeriodo, 1);
    EXPECT_EQ(v.ConfChamadas.ExibirRamal, 0xFFFF);
    EXPECT_TRUE(v.ConfChamadas.ManterLigacoes);
    EXPECT_FALSE(v.ConfChamadas.Tarifar);
    EXPECT_TRUE(v.ConfEventos.ExibirAcessosPorteiro);
    EXPECT_FALSE(v.ConfEventos.SalvarDiscagem);
    EXPECT_EQ(v.ConfVoz.Duracao, 180);
    EXPECT_EQ(v.ConfVoz.Toques, 5);
    EXPECT_EQ(v.ConfVoz.MudoAltaVoz, 1);
    EXPECT_EQ(v.ConfVoz.VolGravacao, -1);
    EXPECT_EQ(v.ConfVideo.Dispositivo, -1);
    EXPECT_EQ(v.ConfVideo.Frames, 15);
    EXPECT_EQ(v.ConfWebServer.Porta, 81);
    EXPECT_EQ(v.ConfWebServer.Caminho, "WebSite");
    EXPECT_EQ(v.ConfWebServer.Index, "index.htm");
    EXPECT_EQ(v.IoT.IntervaloTempo, 30000);
    EXPECT_TRUE(v.IoT.MonitorarPonto);
    EXPECT_TRUE(v.Modem.Comandos.isEmpty());
    // With default settings the access-type queries report type zero only.
    EXPECT_TRUE(v.TipoAcessoZero());
    EXPECT_FALSE(v.TipoAcessoDoisOuTres());
    EXPECT_FALSE(v.TipoAcessoQuatro());

    // The first save creates the key and every subkey.
    ASSERT_TRUE(v.SalvaConfiguracoes());
    // The empty entry checks the main key itself. Each subkey must exist after the first save even
    // though all of its values are defaults.
    Registry r(ini());
    for (const char* sub : {"", "\\Chamadas", "\\Eventos", "\\Usuarios", "\\Voz", "\\Video", "\\Modem",
                            "\\Alteracoes", "\\WebServer", "\\IoT"})
        EXPECT_TRUE(r.keyExists(kPrincipal + sub)) << sub;
}

namespace {
// One parameterised case: the name printed for it, the arguments after the program path, and the
// key TVek must pick from them.
struct Instancia {
    const char* nome;
    QStringList parametros;
    const char* chave;
};

// Makes gtest print a case by its name instead of its raw bytes.
void PrintTo(const Instancia& i, std::ostream* os) { *os << i.nome; }

class VekInstanciaTest : public VekTest, public ::testing::WithParamInterface<Instancia> {};
} // namespace

TEST_P(VekInstanciaTest, EverySettingRoundTripsUnderTheInstanceKey)
{
    const Instancia inst = GetParam();
    // Argument 0 is the program path, so the instance arguments start at index 1.
    const QStringList args = QStringList{"/usr/bin/vek"} + inst.parametros;
    TVek a(ini(), args);
    EXPECT_EQ(a.ChaveRegistro(), QString::fromLatin1(inst.chave));
    preencheTudo(a);
    ASSERT_TRUE(a.SalvaConfiguracoes());

    TVek b(ini(), args);
    ASSERT_TRUE(b.CarregaConfiguracoes());
    esperaMesmosValores(a, b);
    EXPECT_TRUE(mensagens.texts().isEmpty());

    // Stored under this instance's key only, with the value types of the registry.
    const QString prefixo = QString::fromLatin1(inst.chave).mid(1).replace('\\', '/') + '/';
    EXPECT_EQ(bruto(prefixo + "Port").toString(), "COM7");
    // Integers and booleans are stored with a "dword:" prefix, booleans as 0 or 1.
    EXPECT_EQ(bruto(prefixo + "Codigo").toString(), "dword:42");
    EXPECT_EQ(bruto(prefixo + "PabxIP").toString(), "dword:1");
    EXPECT_EQ(bruto(prefixo + "Chamadas/ExibirSaintes").toString(), "dword:0");
    EXPECT_EQ(bruto(prefixo + "Voz/MudoVolume").toString(), "dword:7");  // written as it is
    EXPECT_EQ(bruto(prefixo + "Modem/Comandos").toString(), "AT&F\r\nATZ\r\nATS0=1");
    // UltimoBackup is stored in binary form, so QSettings hands it back as a QByteArray.
    EXPECT_EQ(bruto(prefixo + "UltimoBackup").typeId(), QMetaType::QByteArray);
    EXPECT_EQ(bruto(prefixo + "Versao").toString(), "5.0.0");

    // Another instance sees none of it.
    for (const QString& outro : {QString("MULTI2"), QString("MULTI3"), QString("MULTI4"), QString()}) {
        // The empty entry means no instance argument, which selects the main key. The pass whose
        // key equals this instance's key is skipped, because it would rightly see the values.
        TVek c(ini(), QStringList{"vek"} + (outro.isEmpty() ? QStringList() : QStringList{outro}));
        if (c.ChaveRegistro() == a.ChaveRegistro())
            continue;
        c.CarregaConfiguracoes();
        // The default Codigo is 255, so finding 42 would mean the two instances share a key.
        EXPECT_NE(c.Codigo, 42u) << outro.toStdString();
    }
}

// Argument MULTIn maps to key Multi(n-1), a leading slash on the argument is accepted, and with
// MULTI4 and MULTI2 together the key of MULTI4 is picked.
INSTANTIATE_TEST_SUITE_P(
    Chaves, VekInstanciaTest,
    ::testing::Values(Instancia{"Principal", {}, "\\SOFTWARE\\Norlit\\Vek"},
                      Instancia{"Multi2", {"MULTI2"}, "\\SOFTWARE\\Norlit\\Vek\\Multi1"},
                      Instancia{"Multi3", {"/MULTI3"}, "\\SOFTWARE\\Norlit\\Vek\\Multi2"},
                      Instancia{"Multi4", {"MULTI4"}, "\\SOFTWARE\\Norlit\\Vek\\Multi3"},
                      Instancia{"Multi2e4", {"MULTI4", "MULTI2"}, "\\SOFTWARE\\Norlit\\Vek\\Multi3"}),
    [](const ::testing::TestParamInfo<Instancia>& info) { return std::string(info.param.nome); });

TEST_F(VekTest, ProgramPathNamingAnInstanceSelectsItsKey)
{
    // No instance argument here: the instance is taken from a folder name in argument 0, so
    // /opt/MULTI3/vek gives Multi2.
    TVek v(ini(), {"/opt/MULTI3/vek"});
    EXPECT_EQ(v.ChaveRegistro(), "\\SOFTWARE\\Norlit\\Vek\\Multi2");
}

TEST_F(VekTest, PortStoredAsIntegerIsReadAsComNameAndSavedAsText)
{
    {
        Registry r(ini());
        gravaSerialMinimo(r);
        // A Port stored as an integer is zero-based, so 2 reads as COM3.
        r.writeInteger(kPrincipal, "Port", 2);
        r.sync();
    }
    TVek v(ini(), {"vek"});
    ASSERT_TRUE(v.CarregaConfiguracoes());
    EXPECT_EQ(v.ParSerial.Port, "COM3");
    EXPECT_EQ(v.ParSerial.BaudRate, 7);
    ASSERT_TRUE(v.SalvaConfiguracoes());
    // After a save, the same port is stored as text.
    EXPECT_EQ(Registry(ini()).readString(kPrincipal, "Port"), "COM3");
}

TEST_F(VekTest, VersionIsAlwaysReadFromTheFirstInstancesKey)
{
    TVek multi(ini(), {"vek", "MULTI3"});
    // With nothing saved yet, LeVersao returns its fallback text.
    EXPECT_EQ(multi.LeVersao(), "Beta - Sem Banco de Dados");
    multi.Versao = "9.9";
    // Saving the MULTI3 instance writes Versao under Multi2, but LeVersao reads only the main key,
    // so its answer does not change.
    ASSERT_TRUE(multi.SalvaConfiguracoes());
    EXPECT_EQ(bruto("SOFTWARE/Norlit/Vek/Multi2/Versao").toString(), "9.9");
    EXPECT_EQ(multi.LeVersao(), "Beta - Sem Banco de Dados");

    TVek principal(ini(), {"vek"});
    // Saving the main instance writes its default Versao to the main key, and the other instance's
    // LeVersao now returns it.
    ASSERT_TRUE(principal.SalvaConfiguracoes());
    EXPECT_EQ(multi.LeVersao(), "4.3.1-Beta");

    // A value of the wrong type: the message, then the default text.
    Registry r(ini());
    // An integer where text is expected makes LeVersao show one box and return the fallback.
    r.writeInteger(kPrincipal, "Versao", 5);
    r.sync();
    EXPECT_EQ(principal.LeVersao(), "Beta - Sem Banco de Dados");
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.last().startsWith("Erro ao ler a versão atual do software.\r\nErro: "));
}

TEST_F(VekTest, AutoLogonTokenIsReadOnlyWhenSenhaExists)
{
    {
        Registry r(ini());
        gravaSerialMinimo(r);
        // Serial holds the logon token, and the load takes it only when a Senha value is also
        // present.
        r.writeString(kPrincipal, "Serial", "token-antigo");
        r.sync();
    }
    TVek semSenha(ini(), {"vek"});
    ASSERT_TRUE(semSenha.CarregaConfiguracoes());
    EXPECT_TRUE(semSenha.SenhaAutoLogin.isEmpty());

    {
        Registry r(ini());
        r.writeString(kPrincipal, "Senha", "qualquer");
        r.sync();
    }
    TVek comSenha(ini(), {"vek"});
    ASSERT_TRUE(comSenha.CarregaConfiguracoes());
    EXPECT_EQ(comSenha.SenhaAutoLogin, "token-antigo");
}

TEST_F(VekTest, SenhaIsAlwaysMaskedAndATokenMakesTheFileOwnerOnly)
{
    TVek v(ini(), {"vek"});
    ASSERT_TRUE(v.SalvaConfiguracoes());
    // Senha is always stored as the mask, whatever the field holds. Serial is empty while there is
    // no token.
    EXPECT_EQ(bruto("SOFTWARE/Norlit/Vek/Senha").toString(), "**********");
    EXPECT_EQ(bruto("SOFTWARE/Norlit/Vek/Serial").toString(), "");

    v.SenhaAutoLogin = "c0ffee-token";
    ASSERT_TRUE(v.SalvaConfiguracoes());
    EXPECT_EQ(bruto("SOFTWARE/Norlit/Vek/Senha").toString(), "**********");
    EXPECT_EQ(bruto("SOFTWARE/Norlit/Vek/Serial").toString(), "c0ffee-token");
    // These are the group and other bits. After a save with a token none may be set, so only the
    // owner can reach the file.
    const auto outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(ini()).permissions() & outros, QFileDevice::Permissions());

    // Later writes keep it so.
    ASSERT_TRUE(v.SalvaParametroTexto("BuscaDigitar", "1"));
    ASSERT_TRUE(v.SalvaConfiguracoes());
    EXPECT_EQ(QFileInfo(ini()).permissions() & outros, QFileDevice::Permissions());
}

TEST_F(VekTest, TokenOnAFreshFileNeverReachesTheDiskReadable)
{
    // The file does not exist before this save. The check is that, once the token is in it, the
    // file is not readable by group or others.
    TVek v(ini(), {"vek"});
    v.SenhaAutoLogin = "novo-token";
    ASSERT_TRUE(v.SalvaConfiguracoes());
    const auto outros = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    EXPECT_EQ(QFileInfo(ini()).permissions() & outros, QFileDevice::Permissions());
    EXPECT_EQ(bruto("SOFTWARE/Norlit/Vek/Serial").toString(), "novo-token");
}

TEST_F(VekTest, LigarAcessosIsOffAfterARestart)
{
    TVek a(ini(), {"vek"});
    a.LigarAcessos = true;
    ASSERT_TRUE(a.SalvaConfiguracoes());
    // The value is saved, yet a load always clears the field, whatever was stored and whatever the
    // field held before.
    EXPECT_EQ(bruto("SOFTWARE/Norlit/Vek/LigarAcessos").toString(), "dword:1");

    TVek b(ini(), {"vek"});
    b.LigarAcessos = true;
    ASSERT_TRUE(b.CarregaConfiguracoes());
    EXPECT_FALSE(b.LigarAcessos);
}

TEST_F(VekTest, LoadRulesOfSingleValues)
{
    {
        Registry r(ini());
        gravaSerialMinimo(r);
        // With no ArquivoPabx stored, the load takes UltimoArquivo for it.
        r.writeString(kPrincipal, "UltimoArquivo", "/a/ultimo.pax");  // no "ArquivoPabx"
        // An empty stored ServidorDB falls back to the loopback default.
        r.writeString(kPrincipal, "ServidorDB", "");
        r.writeString(kPrincipal, "CaminhoInstalacao", "/opt/norlit");
        // SalvarArquivos is absent and the field was set false beforehand. The load sets it to its
        // default, true, so an absent value does not keep the field's previous value.
        r.writeInteger(kPrincipal + "\\Voz", "Duracao", 90);  // no "SalvarArquivos"
        // LF separators are accepted, and the trailing newline yields no empty command.
        r.writeString(kPrincipal + "\\Modem", "Comandos", "AT&F\nATZ\n");
        r.sync();
    }
    TVek v(ini(), {"vek"});
    v.ConfVoz.SalvarArquivos = false;
    ASSERT_TRUE(v.CarregaConfiguracoes());
    EXPECT_EQ(v.ArquivoPabx, "/a/ultimo.pax");
    EXPECT_EQ(v.ServidorDB, "127.0.0.1");
    EXPECT_EQ(v.CaminhoInstalacao, "/opt/norlit");
    EXPECT_EQ(v.ConfVoz.Duracao, 90);
    EXPECT_TRUE(v.ConfVoz.SalvarArquivos);
    EXPECT_EQ(v.Modem.Comandos, (QStringList{"AT&F", "ATZ"}));

    // The installation folder is read, never written.
    v.CaminhoInstalacao = "/outro";
    ASSERT_TRUE(v.SalvaConfiguracoes());
    EXPECT_EQ(Registry(ini()).readString(kPrincipal, "CaminhoInstalacao"), "/opt/norlit");
}

TEST_F(VekTest, CommandLineLocalDatabaseAndFile)
{
    QFile pax(dir.filePath("central.pax"));
    ASSERT_TRUE(pax.open(QIODevice::WriteOnly));
    pax.close();
    {
        Registry r(ini());
        gravaSerialMinimo(r);
        r.writeString(kPrincipal, "BaseDados", "/guardada/DADOS");
        r.sync();
    }
    // Parameter 0 is the program itself, never the file to open.
    TVek v(ini(), {pax.fileName(), "/local", pax.fileName(), dir.filePath("falta.pax")});
    ASSERT_TRUE(v.CarregaConfiguracoes());
    EXPECT_EQ(v.BaseDados, "/guardada/DADOS");
    // LeLinhaComando, called after the load, overrides BaseDados with the program folder plus
    // "DADOS" and sets BaseLocal.
    v.LeLinhaComando();
    EXPECT_TRUE(v.BaseLocal);
    EXPECT_EQ(v.BaseDados, PastaPrograma() + "DADOS");
    // Of the arguments after index 0, the existing file is taken and the missing one is ignored.
    EXPECT_EQ(v.ArquivoLinhaComando, pax.fileName());

    ASSERT_TRUE(v.SalvaConfiguracoes());
    // The folder chosen by "/local" is not saved, and the stored BaseDados stays.
    EXPECT_EQ(Registry(ini()).readString(kPrincipal, "BaseDados"), "/guardada/DADOS");

    // When the only file argument is missing, no file is taken and BaseLocal stays off.
    TVek semArquivo(ini(), {pax.fileName(), dir.filePath("falta.pax")});
    semArquivo.LeLinhaComando();
    EXPECT_TRUE(semArquivo.ArquivoLinhaComando.isEmpty());
    EXPECT_FALSE(semArquivo.BaseLocal);
}

TEST_F(VekTest, LoadFailureKeepsWhatWasReadAndShowsTheText)
{
    {
        Registry r(ini());
        gravaSerialMinimo(r);
        r.writeInteger(kPrincipal, "Codigo", 12);
        r.writeString(kPrincipal, "ServidorDB", "");
        // Text where a binary date-time is expected makes the load return false.
        r.writeString(kPrincipal, "UltimoBackup", "ontem");  // not a binary date-time
        r.writeInteger(kPrincipal + "\\Chamadas", "ExibirPeriodo", 3);
        r.sync();
    }
    TVek v(ini(), {"vek"});
    // The default is captured before the load, to show that the bad value did not replace it.
    const QDateTime ultimoBackupPadrao = v.UltimoBackup;
    EXPECT_FALSE(v.CarregaConfiguracoes());
    ASSERT_EQ(mensagens.texts().size(), 1);
    // A read that failed says so, not that a save did.
    EXPECT_TRUE(mensagens.last().startsWith("Erro ao ler configurações do VEK.\r\nErro: "));
    // The box names the value that could not be read.
    EXPECT_TRUE(mensagens.last().contains("UltimoBackup"));
    // Values read before the bad one are kept.
    EXPECT_EQ(v.ParSerial.Port, "COM2");
    EXPECT_EQ(v.Codigo, 12u);
    EXPECT_EQ(v.UltimoBackup, ultimoBackupPadrao);
    // The load went on past the bad value.
    EXPECT_EQ(v.ServidorDB, "127.0.0.1");
    EXPECT_EQ(v.ConfChamadas.ExibirPeriodo, 3);
}

// A settings file written by hand may leave out the serial values: nothing
// was lost, so nothing is shown; they keep their defaults and the log names
// them, and the next save writes them.
TEST_F(VekTest, MainKeyWithoutTheSerialValuesKeepsTheirDefaultsAndReadsTheRest)
{
    // Cases: all five serial values missing, then Port alone, BaudRate with Parity, and StopBits
    // alone.
    const QStringList serie = {"BaudRate", "Port", "DataBits", "StopBits", "Parity"};
    const QStringList casos[] = {serie, {"Port"}, {"BaudRate", "Parity"}, {"StopBits"}};
    for (const QStringList& faltam : casos) {
        SCOPED_TRACE(faltam.join(',').toStdString());
        novoArquivo([](Registry& r) {
            r.writeInteger(kPrincipal, "Codigo", 12);
            r.writeInteger(kPrincipal + "\\Chamadas", "ExibirPeriodo", 3);
        });
        for (const QString& nome : faltam)
            QSettings(ini(), QSettings::IniFormat).remove("SOFTWARE/Norlit/Vek/" + nome);
        TVek v(ini(), {"vek"});
        // Constructed but never loaded, so it holds the defaults to compare against.
        const TVek padrao(ini(), {"vek"});
        QStringList rastro;
        EXPECT_TRUE(carregaComRastro(v, rastro));
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
        for (const QString& nome : serie) {
            const bool falta = faltam.contains(nome);
            // The log line "<name> ausente" must appear for each missing value and for no other.
            EXPECT_EQ(rastro.join('\n').contains(nome + " ausente"), falta) << nome.toStdString();
        }
        EXPECT_EQ(v.ParSerial.Port, faltam.contains("Port") ? padrao.ParSerial.Port : "COM2");
        EXPECT_EQ(v.ParSerial.BaudRate, faltam.contains("BaudRate") ? padrao.ParSerial.BaudRate : 7);
        EXPECT_EQ(v.ParSerial.Parity, faltam.contains("Parity") ? padrao.ParSerial.Parity : 2);
        EXPECT_EQ(v.ParSerial.StopBits, faltam.contains("StopBits") ? padrao.ParSerial.StopBits : 1);
        EXPECT_EQ(v.Codigo, 12u);
        EXPECT_EQ(v.ConfChamadas.ExibirPeriodo, 3);
        // Missing values lose nothing: the save writes them, and the next start is quiet too.
        EXPECT_TRUE(v.SalvaConfiguracoes());
        for (const QString& nome : faltam)
            EXPECT_FALSE(bruto("SOFTWARE/Norlit/Vek/" + nome).isNull()) << nome.toStdString();
        TVek relida(ini(), {"vek"});
        rastro.clear();
        EXPECT_TRUE(carregaComRastro(relida, rastro));
        // After the save wrote them, a new load logs nothing as missing.
        EXPECT_FALSE(rastro.join('\n').contains("ausente")) << rastro.join('\n').toStdString();
        EXPECT_TRUE(mensagens.texts().isEmpty());
    }
}

// One value of the wrong type, stored by hand or by another program, must not
// cost the user the settings read after it: above all the database folder,
// which a save of defaults would orphan.
TEST_F(VekTest, UnreadableValueKeepsItsDefaultTheRestIsReadAndNothingUnreadIsWrittenBack)
{
    struct Caso {
        const char* chave;   // INI key
        QVariant bruto;      // what the file holds
    };
    // Cases: typed text where an integer is expected, a dword that is not a number, binary where
    // text is expected, and plain text in a subkey integer.
    const Caso casos[] = {
        {"SOFTWARE/Norlit/Vek/DataBits", QStringLiteral("text:oito")},
        {"SOFTWARE/Norlit/Vek/Codigo", QStringLiteral("dword:xyz")},
        {"SOFTWARE/Norlit/Vek/Port", QByteArray("\x01\x02")},
        {"SOFTWARE/Norlit/Vek/Chamadas/ApagarApos", QStringLiteral("muitos")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.chave);
        QFile::remove(ini());
        mensagens.clear();
        {
            Registry r(ini());
            gravaSerialMinimo(r);
            r.writeInteger(kPrincipal, "Codigo", 42);
            r.writeInteger(kPrincipal, "Ramal", 210);
            r.writeString(kPrincipal, "IPPabx", "10.1.2.3");
            r.writeString(kPrincipal, "BaseDados", "/srv/meus/DADOS");
            r.writeInteger(kPrincipal + "\\Chamadas", "ApagarApos", 30);
            r.writeInteger(kPrincipal + "\\WebServer", "Porta", 8081);
            r.sync();
        }
        gravaBruto(caso.chave, caso.bruto);
        // The value name is the last path segment, and both the box and the log must contain it.
        const QString nome = QString::fromLatin1(caso.chave).section('/', -1);
        QStringList rastro;
        TVek v(ini(), {"vek"});
        const TVek padrao(ini(), {"vek"});
        // One unreadable value makes the load return false, yet the rest is still read.
        EXPECT_FALSE(carregaComRastro(v, rastro));

        ASSERT_EQ(mensagens.texts().size(), 1);
        EXPECT_TRUE(mensagens.last().startsWith("Erro ao ler configurações do VEK.\r\nErro: "));
        EXPECT_TRUE(mensagens.last().contains(nome));
        EXPECT_TRUE(rastro.join('\n').contains(nome)) << rastro.join('\n').toStdString();
        // Everything else was read.
        EXPECT_EQ(v.BaseDados, "/srv/meus/DADOS");
        EXPECT_EQ(v.Ramal, 210);
        EXPECT_EQ(v.IPPabx, "10.1.2.3");
        EXPECT_EQ(v.ConfWebServer.Porta, 8081);
        EXPECT_EQ(v.ParSerial.StopBits, 1);
        EXPECT_EQ(v.Codigo, nome == "Codigo" ? padrao.Codigo : 42u);
        EXPECT_EQ(v.ParSerial.DataBits, nome == "DataBits" ? padrao.ParSerial.DataBits : 2);
        EXPECT_EQ(v.ConfChamadas.ApagarApos, nome == "ApagarApos" ? padrao.ConfChamadas.ApagarApos : 30);

        // The save leaves the unread value as the user stored it ...
        mensagens.clear();
        EXPECT_TRUE(v.SalvaConfiguracoes());
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.last().toStdString();
        // The save leaves the raw stored value byte for byte, so a field that was not read is not
        // written back.
        EXPECT_EQ(bruto(QLatin1String(caso.chave)), caso.bruto);
        TVek relida(ini(), {"vek"});
        relida.CarregaConfiguracoes();
        EXPECT_EQ(relida.BaseDados, "/srv/meus/DADOS");
        // The reread also fails on that value and keeps the same default.
        EXPECT_EQ(relida.ConfChamadas.ApagarApos, v.ConfChamadas.ApagarApos);

        // ... until the user sets it.
        v.Codigo = 7;
        v.ParSerial.DataBits = 1;
        v.ParSerial.Port = "/dev/ttyS9";
        v.ConfChamadas.ApagarApos = 15;
        EXPECT_TRUE(v.SalvaConfiguracoes());
        mensagens.clear();
        TVek corrigida(ini(), {"vek"});
        EXPECT_TRUE(corrigida.CarregaConfiguracoes());
        EXPECT_EQ(corrigida.Codigo, 7u);
        EXPECT_EQ(corrigida.ParSerial.DataBits, 1);
        EXPECT_EQ(corrigida.ParSerial.Port, "/dev/ttyS9");
        EXPECT_EQ(corrigida.ConfChamadas.ApagarApos, 15);
    }
}

// A value out of its range is refused as an unreadable one: named in the box
// and the log, the default kept, the stored text left alone. A database
// folder must be a full path: an empty or relative one would put the
// database in whatever folder the program was started from.
TEST_F(VekTest, ValueOutOfRangeKeepsItsDefaultAndStaysInTheFile)
{
    struct Caso {
        const char* chave;
        QVariant bruto;
    };
    // Cases: an empty and a relative database folder, ports outside 1 to 65535, and session
    // minutes outside 1 to 10080.
    const Caso casos[] = {
        {"SOFTWARE/Norlit/Vek/BaseDados", QString()},
        {"SOFTWARE/Norlit/Vek/BaseDados", QStringLiteral("DADOS")},
        {"SOFTWARE/Norlit/Vek/PortaPabx", QStringLiteral("dword:70000")},
        {"SOFTWARE/Norlit/Vek/PortaPabxTCP", QStringLiteral("dword:0")},
        {"SOFTWARE/Norlit/Vek/WebServer/Porta", QStringLiteral("dword:-1")},
        {"SOFTWARE/Norlit/Vek/WebServer/Porta", QStringLiteral("dword:65536")},
        {"SOFTWARE/Norlit/Vek/WebServer/MinutosSessao", QStringLiteral("dword:-5")},
        {"SOFTWARE/Norlit/Vek/WebServer/MinutosSessao", QStringLiteral("dword:0")},
        {"SOFTWARE/Norlit/Vek/WebServer/MinutosSessao", QStringLiteral("dword:10081")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.chave) + "=" + caso.bruto.toString().toStdString());
        novoArquivo([](Registry& r) {
            r.writeInteger(kPrincipal, "Ramal", 210);
            r.writeInteger(kPrincipal + "\\WebServer", "Ativo", 1);
        });
        gravaBruto(caso.chave, caso.bruto);
        const QString nome = QString::fromLatin1(caso.chave).section('/', -1);
        QStringList rastro;
        TVek v(ini(), {"vek"});
        const TVek padrao(ini(), {"vek"});
        EXPECT_FALSE(carregaComRastro(v, rastro));

        ASSERT_EQ(mensagens.texts().size(), 1);
        EXPECT_TRUE(mensagens.last().contains(nome)) << mensagens.last().toStdString();
        EXPECT_TRUE(rastro.join('\n').contains(nome)) << rastro.join('\n').toStdString();
        EXPECT_EQ(v.BaseDados, padrao.BaseDados);
        // The default that stays must itself be an absolute path.
        EXPECT_FALSE(QDir::isRelativePath(v.BaseDados));
        EXPECT_EQ(v.PortaPabx, padrao.PortaPabx);
        EXPECT_EQ(v.PortaPabxTCP, padrao.PortaPabxTCP);
        EXPECT_EQ(v.ConfWebServer.Porta, padrao.ConfWebServer.Porta);
        EXPECT_EQ(v.ConfWebServer.MinutosSessao, padrao.ConfWebServer.MinutosSessao);
        EXPECT_EQ(v.Ramal, 210);
        EXPECT_TRUE(v.ConfWebServer.Ativo);

        mensagens.clear();
        EXPECT_TRUE(v.SalvaConfiguracoes());
        // The refused text stays in the file after a save.
        EXPECT_EQ(bruto(QLatin1String(caso.chave)), caso.bruto);
    }
    // The edges of a port, and of a session, are taken.
    for (const auto& [porta, minutos] : {std::pair{1, 1}, std::pair{65535, 10080}}) {
        // Init-captures copy the structured bindings, which a C++17 lambda cannot capture by name.
        novoArquivo([porta = porta, minutos = minutos](Registry& r) {
            r.writeInteger(kPrincipal, "PortaPabx", porta);
            r.writeInteger(kPrincipal + "\\WebServer", "Porta", porta);
            r.writeInteger(kPrincipal + "\\WebServer", "MinutosSessao", minutos);
        });
        TVek v(ini(), {"vek"});
        EXPECT_TRUE(v.CarregaConfiguracoes());
        EXPECT_EQ(v.PortaPabx, porta);
        EXPECT_EQ(v.ConfWebServer.Porta, porta);
        EXPECT_EQ(v.ConfWebServer.MinutosSessao, minutos);
    }
}

// A file the settings store cannot parse whole is moved aside, not written
// over; what could be read of it stays in force, the user hears of it once,
// and saves report success when they succeed.
TEST_F(VekTest, DamagedSettingsFileIsKeptAsideWhatCouldBeReadStaysAndTheUserIsToldOnce)
{
    // A valid INI tail that holds BaseDados and Codigo. Each case puts damage before it: binary
    // bytes, or 10 MiB of one letter.
    const QByteArray resto = "\n[SOFTWARE]\nNorlit\\Vek\\BaseDados=/srv/DADOS\nNorlit\\Vek\\Codigo=dword:3\n";
    const QByteArray casos[] = {
        QByteArray("\x01\x02lixo antes") + resto,
        QByteArray(10 * 1024 * 1024, 'x') + resto,
    };
    for (const QByteArray& conteudo : casos) {
        SCOPED_TRACE(conteudo.left(12).toStdString());
        // The folder is recreated on each pass, so only this pass's moved-aside copy is counted.
        QDir(dir.filePath("config/Norlit")).removeRecursively();
        QDir().mkpath(dir.filePath("config/Norlit"));
        {
            // The file closes at the end of this scope, before TVek opens it.
            QFile f(ini());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        mensagens.clear();
        TVek v(ini(), {"vek"});
        // The return value is not checked here. The test looks at the values read, the box and the
        // copy.
        v.CarregaConfiguracoes();
        EXPECT_EQ(v.BaseDados, "/srv/DADOS");
        EXPECT_EQ(v.Codigo, 3u);
        ASSERT_FALSE(mensagens.texts().isEmpty());
        EXPECT_EQ(mensagens.shown().at(0).kind, MsgKind::Warning);
        // Exactly one "Vek.ini.*" copy must hold the original bytes, and the first box, a warning,
        // must name its path.
        const QStringList guardados = QDir(dir.filePath("config/Norlit")).entryList({"Vek.ini.*"}, QDir::Files);
        ASSERT_EQ(guardados.size(), 1);
        const QString guardado = dir.filePath("config/Norlit/" + guardados.at(0));
        EXPECT_TRUE(mensagens.texts().at(0).contains(guardado)) << mensagens.texts().at(0).toStdString();
        QFile g(guardado);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        EXPECT_TRUE(g.readAll() == conteudo);

        mensagens.clear();
        // Both saves must succeed and the next load must show nothing. The masked Senha shows that
        // a whole new file was written.
        EXPECT_TRUE(v.SalvaConfiguracoes());
        EXPECT_TRUE(v.SalvaConfiguracoes());
        v.CarregaConfiguracoes();
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.last().toStdString();
        EXPECT_EQ(bruto("SOFTWARE/Norlit/Vek/BaseDados").toString(), "/srv/DADOS");
        EXPECT_EQ(bruto("SOFTWARE/Norlit/Vek/Senha").toString(), "**********");
    }
}

// A folder where the settings file goes, or a pipe (which a read would block
// on): the load says so, as a read failure, and the defaults stand; no save
// writes over it, nor touches its permissions (the logon token's save would).
TEST_F(VekTest, SettingsPathThatIsNoFileIsToldAtLoadAndNothingIsWrittenOverIt)
{
    struct Caso {
        const char* nome;
        std::function<bool()> cria;
        const char* motivo;
    };
    const Caso casos[] = {
        {"pasta", [this] { return QDir().mkpath(ini()); }, "é uma pasta, não um arquivo"},
        {"fifo", [this] { return ::mkfifo(QFile::encodeName(ini()).constData(), 0600) == 0; },
         "não é um arquivo comum"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(dir.filePath("config/Norlit")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.filePath("config/Norlit")));
        ASSERT_TRUE(c.cria());
        // Captured so the test can check that the refused token save did not change the
        // permissions.
        const QFile::Permissions permissoes = QFileInfo(ini()).permissions();
        mensagens.clear();
        TVek v(ini(), {"vek"});
        EXPECT_FALSE(v.CarregaConfiguracoes());
        ASSERT_EQ(mensagens.texts().size(), 1);
        // The exact text says the defaults stand and that nothing will be written to that path.
        EXPECT_EQ(mensagens.last(), "Erro ao ler configurações do VEK.\r\nErro: O arquivo de configurações \"" + ini()
                                        + "\" " + QString::fromUtf8(c.motivo)
                                        + ": o VEK segue com as configurações padrão e não grava nada nele.");
        EXPECT_EQ(v.Codigo, 255u);
        EXPECT_EQ(v.ServidorDB, "127.0.0.1");

        v.Codigo = 9;
        v.SenhaAutoLogin = "token";
        // The save is refused. With a token set, a save that went ahead would also change the
        // file's permissions.
        EXPECT_FALSE(v.SalvaConfiguracoes());
        EXPECT_EQ(mensagens.last(), "Erro ao salvar configurações do VEK.\r\nErro: O arquivo de configurações \"" + ini()
                                        + "\" " + QString::fromUtf8(c.motivo) + ": nada foi gravado nele.");
        // A single parameter write is refused on the same grounds.
        EXPECT_FALSE(v.SalvaParametroTexto("SenhaPadraoCFTV", "1234"));
        // What the run set is still in force.
        EXPECT_EQ(v.Codigo, 9u);
        const QFileInfo depois(ini());
        EXPECT_FALSE(depois.isFile());
        EXPECT_EQ(depois.permissions(), permissoes);
        const auto todos = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden;
        // Only the original entry remains, so no temporary or moved-aside file is left beside it.
        EXPECT_EQ(QDir(dir.filePath("config/Norlit")).entryList(todos), QStringList{"Vek.ini"});
        if (depois.isDir())
            EXPECT_TRUE(QDir(ini()).isEmpty());
    }
}

TEST_F(VekTest, SaveFailureShowsTheText)
{
    // A folder at the settings path makes the save fail.
    QDir().mkpath(ini());  // a folder where the file should be
    TVek v(ini(), {"vek"});
    EXPECT_FALSE(v.SalvaConfiguracoes());
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.last().startsWith("Erro ao salvar configurações do VEK.\r\nErro: "));
}

TEST_F(VekTest, ParametersOfOtherWindows)
{
    // With MULTI2 the parameters go under Multi1's "Parametros" subkey.
    TVek v(ini(), {"vek", "MULTI2"});
    EXPECT_TRUE(v.SalvaParametroTexto("TarifacaoDe", "01/01/2020"));
    EXPECT_TRUE(v.SalvaParametroInteiro("TarifacaoPeriodo", 2));
    EXPECT_TRUE(v.SalvaParametroInteiro("BuscaDigitar", 0));
    // An integer 5 reads back as a true bool, as nonzero; the 0 stored before it reads as false.
    EXPECT_TRUE(v.SalvaParametroInteiro("ExibeParticulares", 5));
    EXPECT_EQ(bruto("SOFTWARE/Norlit/Vek/Multi1/Parametros/TarifacaoDe").toString(), "01/01/2020");

    TVek outra(ini(), {"vek", "MULTI2"});
    QString texto = "antes";
    int inteiro = -7;
    bool flag = true;
    EXPECT_TRUE(outra.LeParametroTexto("TarifacaoDe", texto));
    EXPECT_EQ(texto, "01/01/2020");
    EXPECT_TRUE(outra.LeParametroInteiro("TarifacaoPeriodo", inteiro));
    EXPECT_EQ(inteiro, 2);
    EXPECT_TRUE(outra.LeParametroBool("BuscaDigitar", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(outra.LeParametroBool("ExibeParticulares", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(mensagens.texts().isEmpty());

    // Missing: false, value untouched, nothing shown.
    texto = "antes";
    EXPECT_FALSE(outra.LeParametroTexto("Falta", texto));
    EXPECT_EQ(texto, "antes");
    TVek principal(ini(), {"vek"});
    // The main instance does not see Multi1's parameters. Absent is not an error, so no box is
    // shown.
    EXPECT_FALSE(principal.LeParametroTexto("TarifacaoDe", texto));
    EXPECT_TRUE(mensagens.texts().isEmpty());

    // Of another type: the message, false, value untouched.
    inteiro = -7;
    // Text read as an integer returns false, leaves the output as it was, and shows one box.
    EXPECT_FALSE(outra.LeParametroInteiro("TarifacaoDe", inteiro));
    EXPECT_EQ(inteiro, -7);
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.last().startsWith("Erro ao salvar parametro.\r\nErro: "));
}

TEST_F(VekTest, ScopeInstallsAndRestoresTheGlobal)
{
    // VekScope installs its TVek in the global Vek. Scopes nest like a stack, each putting back
    // the previous pointer when it ends.
    TVek* antes = Vek;
    {
        VekScope a(ini());
        EXPECT_EQ(Vek, a.get());
        {
            // The inner scope may use another file and instance, and the global follows it.
            VekScope b(dir.filePath("outro.ini"), {"vek", "MULTI4"});
            EXPECT_EQ(Vek, b.get());
            EXPECT_EQ(Vek->ChaveRegistro(), "\\SOFTWARE\\Norlit\\Vek\\Multi3");
        }
        EXPECT_EQ(Vek, a.get());
    }
    EXPECT_EQ(Vek, antes);
}

TEST_F(VekTest, RestartStartsTheProgramAndAsksTheApplicationToQuit)
{
    const QString marca = dir.filePath("reiniciado");
    TVek v(ini(), {"vek"});
    bool prazoEsgotado = false;
    QTimer prazo;
    prazo.setSingleShot(true);
    // A 60 s guard ends the event loop and sets the flag if Reinicia never asks the application to
    // quit.
    QObject::connect(&prazo, &QTimer::timeout, [&] {
        prazoEsgotado = true;
        QCoreApplication::quit();
    });
    prazo.start(60000);
    // Starts touch with the mark path as the restarted program. Reinicia must return true and
    // queue a quit, which ends exec below.
    ASSERT_TRUE(v.Reinicia("/usr/bin/touch", {marca}));
    QCoreApplication::exec();
    EXPECT_FALSE(prazoEsgotado);
    // The started process runs apart from this one, so the test waits for the file it creates.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marca); }, 30000));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

TEST_F(VekTest, RestartThatCannotStartKeepsTheProgramRunning)
{
    TVek v(ini(), {"vek"});
    // A program that does not exist makes Reinicia return false and show one box.
    EXPECT_FALSE(v.Reinicia(dir.filePath("nao-existe"), {}));
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.last().startsWith("Não foi possível reiniciar o VEK."));

    bool nossoTimer = false;
    // Had the failed restart queued a quit, exec would return before this timer fired, and the
    // flag would stay false.
    QTimer::singleShot(200, [&] {
        nossoTimer = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_TRUE(nossoTimer);  // no quit was queued by the failed restart
}
