#include "AmbienteApp.h"

#include "core/app/ConfiguracoesKiv.h"
#include "core/app/Opcoes.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmOpcoes.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace {

TEST(OpcoesMapas, CaixasDoScreenPop)
{
    const std::pair<int, int> gancho[] = {{1, 0}, {4, 1}, {5, 2}, {6, 3}, {0, 3}, {200, 3}};
    for (const auto& [codigo, indice] : gancho)
        EXPECT_EQ(Opcoes::IndiceGancho(quint8(codigo)), indice) << codigo;
    const std::pair<int, int> volta[] = {{0, 1}, {1, 4}, {2, 5}, {3, 6}, {-1, 6}};
    for (const auto& [indice, codigo] : volta)
        EXPECT_EQ(Opcoes::CodigoGancho(indice), codigo) << indice;
    EXPECT_EQ(Opcoes::IndiceAcesso(2), 0);
    EXPECT_EQ(Opcoes::IndiceAcesso(6), 1);
    EXPECT_EQ(Opcoes::CodigoAcesso(0), 2);
    EXPECT_EQ(Opcoes::CodigoAcesso(-1), 6);
    EXPECT_EQ(Opcoes::CodigoChamada(-1), 255);
    EXPECT_EQ(Opcoes::IndiceChamada(255), -1);
    EXPECT_EQ(Opcoes::TamanhoGravacao(2), QStringLiteral("1,3Mb/min"));
}

TEST(OpcoesMapas, EscolhasRecusadasSaoCorrigidas)
{
    struct Caso {
        int e, i, g;
        bool recusado;
        int e2, i2, g2;
    };
    const Caso casos[] = {
        {1, 0, 3, true, -1, 0, 3},   // external: Terminal
        {0, 2, 3, true, 0, 4, 3},    // internal: Contato -> Agenda
        {0, 0, 1, true, 0, 0, -1},   // off hook: Agenda
        {5, 0, 3, true, -1, 0, 3},   // external: Teclado
        {6, 3, 2, true, 6, 3, -1},   // off hook: Teclado
        {0, 5, 3, false, 0, 5, 3},   // accepted
    };
    for (const Caso& c : casos) {
        int e = c.e, i = c.i, g = c.g;
        EXPECT_EQ(Opcoes::VerificaOpcoes(e, i, g), c.recusado);
        EXPECT_EQ(e, c.e2);
        EXPECT_EQ(i, c.i2);
        EXPECT_EQ(g, c.g2);
    }
}

class OpcoesPastas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        banco = dir.filePath(QStringLiteral("DADOS"));
        backup = dir.filePath(QStringLiteral("Backup_1"));
        QDir().mkpath(banco + QStringLiteral("/VOZ"));
        QDir().mkpath(backup);
        escreve(banco + QStringLiteral("/BASEVEK.db"), "atual");
        escreve(banco + QStringLiteral("/BASEVEK.db-wal"), "diario");
        escreve(banco + QStringLiteral("/VOZ/g1.wav"), "voz");
        escreve(backup + QStringLiteral("/BASEVEK.db"), "copia");
    }
    static void escreve(const QString& arquivo, const QByteArray& conteudo)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    static QByteArray le(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    QString banco, backup;
};

TEST_F(OpcoesPastas, RestauracaoGuardaOsArquivosAtuaisETrocaPelaCopia)
{
    QString anterior, erro;
    ASSERT_TRUE(Opcoes::RestauraBackup(banco, backup, anterior, erro)) << erro.toStdString();
    EXPECT_EQ(le(banco + QStringLiteral("/BASEVEK.db")), QByteArray("copia"));
    // The old journal would not match the restored file: it goes aside too.
    EXPECT_FALSE(QFile::exists(banco + QStringLiteral("/BASEVEK.db-wal")));
    EXPECT_EQ(le(anterior + QStringLiteral("/BASEVEK.db")), QByteArray("atual"));
    EXPECT_EQ(le(anterior + QStringLiteral("/BASEVEK.db-wal")), QByteArray("diario"));
    EXPECT_EQ(le(banco + QStringLiteral("/VOZ/g1.wav")), QByteArray("voz"));
    EXPECT_TRUE(le(backup + QStringLiteral("/BASEVEK.db")) == "copia");
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".DADOS-restauracao-*")}, QDir::Dirs | QDir::Hidden).size(), 0);
}

TEST_F(OpcoesPastas, RestauracaoVaziaOuDaPropriaPastaNaoMexeEmNada)
{
    const QString vazia = dir.filePath(QStringLiteral("vazia"));
    QDir().mkpath(vazia);
    QString anterior, erro;
    EXPECT_FALSE(Opcoes::RestauraBackup(banco, vazia, anterior, erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(Opcoes::RestauraBackup(banco, banco, anterior, erro));
    EXPECT_EQ(le(banco + QStringLiteral("/BASEVEK.db")), QByteArray("atual"));
    EXPECT_EQ(le(banco + QStringLiteral("/BASEVEK.db-wal")), QByteArray("diario"));
}

TEST_F(OpcoesPastas, ValidacaoDosCampos)
{
    EXPECT_EQ(Opcoes::Valida(banco, QString(), QString(), QStringLiteral("15"), QStringLiteral("eu")), QString());
    EXPECT_EQ(Opcoes::Valida(dir.filePath(QStringLiteral("nada")), {}, {}, QStringLiteral("15"), QStringLiteral("eu")),
              QStringLiteral("A pasta informada é inválida"));
    EXPECT_FALSE(Opcoes::Valida(banco, {}, {}, QStringLiteral("x"), QStringLiteral("eu")).isEmpty());
    EXPECT_FALSE(Opcoes::Valida(banco, {}, {}, QStringLiteral("31"), QStringLiteral("eu")).isEmpty());
    EXPECT_FALSE(Opcoes::Valida(banco, {}, {}, QStringLiteral("15"), QString(33, QLatin1Char('a'))).isEmpty());
    EXPECT_FALSE(Opcoes::Valida(banco, dir.filePath(QStringLiteral("nada")), {}, QStringLiteral("1"), QStringLiteral("eu")).isEmpty());
    EXPECT_EQ(Opcoes::VerificaRestauracao(banco, QString()), QStringLiteral("A pasta informada para a restauração é inválida"));
    EXPECT_EQ(Opcoes::VerificaRestauracao(QString(), backup), QStringLiteral("A pasta informada para Base de Dados é inválida"));
}

class JanelaOpcoes : public AmbienteApp {
protected:
    void SetUp() override
    {
        AmbienteApp::SetUp();
        QDir().mkpath((*vek)->BaseDados);
        Kiv().ApelidoCliente = QStringLiteral("Estacao");
    }
};

TEST_F(JanelaOpcoes, OkGravaOsValoresEOsCodigos)
{
    TfrmOpcoes janela;
    janela.show();
    janela.speAtualizacao->setValue(45);
    janela.cmbGancho->setCurrentIndex(2);  // Teclado Virtual is refused
    janela.VerificaOpcoes();
    EXPECT_EQ(msgs->last(), QStringLiteral("Esse usuário não pode executar essa ação!"));
    EXPECT_EQ(janela.cmbGancho->currentIndex(), -1);
    janela.cmbExternas->setCurrentIndex(-1);
    janela.ckbConectar->setChecked(true);
    janela.speDias->setValue(10);
    ASSERT_TRUE(janela.SalvaInformacoes());
    EXPECT_EQ(Kiv().TempoAtualizacao, 45000);
    EXPECT_EQ((*vek)->MostrarNoGancho, 6);
    EXPECT_EQ((*vek)->MostrarNaExterna, 255);
    EXPECT_EQ((*vek)->Conectar, 1);
    EXPECT_EQ((*vek)->ConfChamadas.ApagarApos, 10);
}

TEST_F(JanelaOpcoes, CampoInvalidoNaoGravaNadaECancelarDesfaz)
{
    const TRConfChamadas antes = (*vek)->ConfChamadas;
    TfrmOpcoes janela;
    janela.show();
    janela.speDias->setValue(20);
    janela.eFrames->findChild<QLineEdit*>()->clear();   // the up-down left with no number
    EXPECT_FALSE(janela.SalvaInformacoes());
    EXPECT_EQ((*vek)->ConfChamadas, antes);
    janela.CarregaInformacoes();
    EXPECT_EQ(janela.speDias->value(), antes.ApagarApos);
}

TEST_F(JanelaOpcoes, SenhaDoZet7SoComQuatroDigitosEVaziaMantemAGravada)
{
    TfrmOpcoes janela;
    janela.show();
    janela.leSenhaPorteiro->setText(QStringLiteral("123"));
    EXPECT_FALSE(janela.SalvaInformacoes());
    QString senha;
    EXPECT_FALSE((*vek)->LeParametroTexto(QStringLiteral("SenhaProgramacaoPorteiro"), senha));
    janela.leSenhaPorteiro->setText(QStringLiteral("2468"));
    ASSERT_TRUE(janela.SalvaInformacoes());
    ASSERT_TRUE((*vek)->LeParametroTexto(QStringLiteral("SenhaProgramacaoPorteiro"), senha));
    EXPECT_EQ(senha, QStringLiteral("2468"));
    EXPECT_TRUE(janela.leSenhaPorteiro->text().isEmpty());   // never shown back
    ASSERT_TRUE(janela.SalvaInformacoes());
    ASSERT_TRUE((*vek)->LeParametroTexto(QStringLiteral("SenhaProgramacaoPorteiro"), senha));
    EXPECT_EQ(senha, QStringLiteral("2468"));
}

TEST_F(JanelaOpcoes, PastaDaBaseNovaPedeReinicio)
{
    const QString outra = dir.filePath(QStringLiteral("OUTRA"));
    QDir().mkpath(outra);
    TfrmOpcoes janela;
    janela.show();
    janela.eBaseDados->setText(outra);
    msgs->answer(MsgButton::No);
    ASSERT_TRUE(janela.SalvaInformacoes());
    EXPECT_EQ(msgs->last(), QStringLiteral("As alterações realizadas serão utilizadas somente após reiniciar.\r\n\r\n"
                                           "Deseja reiniciar agora?"));
    EXPECT_EQ((*vek)->BaseDados, outra);
}

TEST_F(JanelaOpcoes, SemDireitoDeConfiguracaoSoGerais)
{
    UsuariosScope usuarios;
    auto u = std::make_unique<TUsuario>();
    u->Codigo = 1;
    u->Login = QStringLiteral("op");
    u->Tipo = 1;
    u->Categoria = 3;
    DefinePermissoes(u.get());
    UsuarioAtual = ListaUsuarios->AdicionaUsuario(std::move(u));
    ASSERT_FALSE(VerificaPermissao(DireitoConfiguracoes, AcaoAlterar));
    TfrmOpcoes janela;
    janela.show();
    EXPECT_TRUE(janela.tsGerais->isEnabled());
    EXPECT_FALSE(janela.tsDados->isEnabled());
    EXPECT_FALSE(janela.tsChamadas->isEnabled());
    janela.ckbNaoSobrepor->setChecked(true);
    ASSERT_TRUE(janela.SalvaInformacoes());
    EXPECT_TRUE((*vek)->NaoSobrepor);
}

} // namespace

// The video page lists the capture's sources (of the device chosen) and
// compressors, shows the stored choice and keeps the new one.
TEST_F(JanelaOpcoes, VideoListaFontesECompressoresEGuardaAEscolha)
{
    const TServicosTerminal antes = Servicos().Terminal;
    QList<QList<int>> configurado;
    TServicosTerminal& t = Servicos().Terminal;
    t.DispositivosVideo = [] { return QStringList{"Camera A", "Placa B"}; };
    t.FontesVideo = [](int d) {
        return d == 1 ? QStringList{"MJPEG", "YUYV", "NV12"} : QStringList{"YUYV"};
    };
    t.CodecsVideo = [] { return QStringList{"H.264", "VP8", "AV1"}; };
    t.ConfiguraCapturaVideo = [&](int d, int f, int q, int r, int c) { configurado.append({d, f, q, r, c}); };
    (*vek)->ConfVideo.Dispositivo = 1;
    (*vek)->ConfVideo.Fonte = 1;
    (*vek)->ConfVideo.Codec = 2;
    {
        TfrmOpcoes janela;
        janela.show();
        ASSERT_EQ(janela.cmbFonte->count(), 3);
        EXPECT_TRUE(janela.cmbFonte->isEnabled());
        EXPECT_EQ(janela.cmbFonte->currentText(), "YUYV");
        ASSERT_EQ(janela.cmbCodec->count(), 3);
        EXPECT_EQ(janela.cmbCodec->currentText(), "AV1");

        // Another device: its own sources, applied at once.
        janela.cmbDispositivo->setCurrentIndex(0);
        emit janela.cmbDispositivo->activated(0);
        EXPECT_EQ(janela.cmbFonte->count(), 1);
        EXPECT_EQ(janela.cmbFonte->currentText(), "YUYV");
        ASSERT_FALSE(configurado.isEmpty());
        EXPECT_EQ(configurado.last().value(0), 0);
        EXPECT_EQ(configurado.last().value(1), 0);
        janela.cmbCodec->setCurrentIndex(1);
        emit janela.cmbCodec->activated(1);
        EXPECT_EQ(configurado.last().value(4), 1);
        ASSERT_TRUE(janela.SalvaInformacoes());
    }
    EXPECT_EQ((*vek)->ConfVideo.Dispositivo, 0);
    EXPECT_EQ((*vek)->ConfVideo.Fonte, 0);
    EXPECT_EQ((*vek)->ConfVideo.Codec, 1);
    Servicos().Terminal = antes;
}
