#include "AmbienteApp.h"

#include "core/app/ManutencaoAcessos.h"
#include "core/app/Opcoes.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmOpcoes.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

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
    // A full path goes, there yet or not; a blank or relative one would be
    // dropped by the next start.
    EXPECT_EQ(Opcoes::ValidaBaseDados(banco), QString());
    EXPECT_EQ(Opcoes::ValidaBaseDados(dir.filePath(QStringLiteral("nada"))), QString());
    for (const char* recusada : {"", "  ", "DADOS", "./DADOS"})
        EXPECT_EQ(Opcoes::ValidaBaseDados(QString::fromLatin1(recusada)), QStringLiteral("A pasta informada é inválida"))
            << recusada;
    EXPECT_EQ(Opcoes::VerificaRestauracao(banco, QString()), QStringLiteral("A pasta informada para a restauração é inválida"));
    EXPECT_EQ(Opcoes::VerificaRestauracao(QString(), backup), QStringLiteral("A pasta informada para Base de Dados é inválida"));
}

class JanelaOpcoes : public AmbienteApp {
protected:
    void SetUp() override
    {
        AmbienteApp::SetUp();
        QDir().mkpath((*vek)->BaseDados);
    }
};

TEST_F(JanelaOpcoes, OkGravaOsValoresEOsCodigos)
{
    TfrmOpcoes janela;
    janela.show();
    janela.cmbGancho->setCurrentIndex(2);  // Teclado Virtual is refused
    janela.VerificaOpcoes();
    EXPECT_EQ(msgs->last(), QStringLiteral("Esse usuário não pode executar essa ação!"));
    EXPECT_EQ(janela.cmbGancho->currentIndex(), -1);
    janela.cmbExternas->setCurrentIndex(-1);
    janela.ckbConectar->setChecked(true);
    ASSERT_TRUE(janela.SalvaInformacoes());
    EXPECT_EQ((*vek)->MostrarNoGancho, 6);
    EXPECT_EQ((*vek)->MostrarNaExterna, 255);
    EXPECT_EQ((*vek)->Conectar, 1);
}

// The "Gerais" page says what it offers in the program's own words, the
// English ones included.
TEST_F(JanelaOpcoes, TextosDaPaginaGerais)
{
    TfrmOpcoes janela;
    const auto itens = [](const QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    };
    const QStringList chamada = {"Pop-up Screen", "Terminal", "Contato da Agenda", "Último Atendimento", "Agenda",
                                 "Teclado Virtual", "Não Exibir Nada"};
    EXPECT_EQ(janela.ckbUsarTutorialHelp->text(), QStringLiteral("Usar tutorial animado no help."));
    EXPECT_EQ(itens(janela.cmbExternas), chamada);
    EXPECT_EQ(itens(janela.cmbInternas), chamada);
    EXPECT_EQ(itens(janela.cmbGancho), QStringList({"Terminal", "Agenda", "Teclado Virtual", "Não Exibir Nada"}));
    EXPECT_EQ(itens(janela.cmbAcesso), QStringList({"Contato da Agenda", "Não Exibir Nada"}));
}

// Keeping the access control on is watched from the save on; turned off
// later, the watch stops at its next tick and says so once.
TEST_F(JanelaOpcoes, ControleDeAcessoLigadoEVigiadoAteSerDesligado)
{
    TManutencaoAcessos& m = ManutencaoAcessos();
    TfrmOpcoes janela;
    janela.show();
    ASSERT_TRUE(janela.SalvaInformacoes());
    EXPECT_FALSE(m.Timer().isActive());

    janela.ckbLigarAcessos->setChecked(true);
    ASSERT_TRUE(janela.SalvaInformacoes());
    ASSERT_TRUE(m.Timer().isActive());
    EXPECT_EQ(m.Timer().interval(), 3000);
    m.Passo();
    EXPECT_TRUE(m.Timer().isActive());
    const auto avisos = msgs->texts().size();

    (*vek)->LigarAcessos = false;
    m.Passo();
    EXPECT_FALSE(m.Timer().isActive());
    ASSERT_EQ(msgs->texts().size(), avisos + 1);
    EXPECT_TRUE(msgs->last().startsWith(QStringLiteral("O sistema parou com a função: manter o controle")));
}

// An area's page goes among the window's own tabs by its order, is loaded
// with them, and a value it refuses keeps every page from being stored; once
// all are valid it is stored before the settings are saved and applied after.
TEST_F(JanelaOpcoes, PaginaDeUmaAreaEntreAsPropriasEValidadaComElas)
{
    RegistroPrincipalScope registro;
    QStringList passos;
    int valor = 0;
    int gravado = -1;
    TPaginaOpcoes p;
    p.Titulo = QStringLiteral("Área");
    p.Ordem = 45;
    p.Cria = [] {
        auto* w = new QSpinBox;
        w->setObjectName(QStringLiteral("speArea"));
        w->setRange(0, 99);
        return w;
    };
    const auto campo = [](QWidget* w) { return static_cast<QSpinBox*>(w); };
    p.Carrega = [&](QWidget* w) {
        passos << QStringLiteral("carrega");
        campo(w)->setValue(valor);
    };
    p.Valida = [&](QWidget* w) { return campo(w)->value() > 50 ? QStringLiteral("Valor alto demais.") : QString(); };
    p.Salva = [&](QWidget* w) {
        passos << QStringLiteral("salva");
        gravado = campo(w)->value();
    };
    p.Aplica = [&](QWidget*) { passos << QStringLiteral("aplica:") + QString::number((*vek)->Conectar); };
    RegistroPrincipal().Pagina(p);
    valor = 7;

    (*vek)->Conectar = 0;
    TfrmOpcoes janela;
    janela.show();
    QStringList abas;
    for (int i = 0; i < janela.pgcOpcoes->count(); ++i)
        abas << janela.pgcOpcoes->tabText(i);
    EXPECT_EQ(abas, QStringList({"Gerais", "Dados", "Área", "Atualização", "WebServer"}));
    auto* area = janela.findChild<QSpinBox*>(QStringLiteral("speArea"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->value(), 7);
    EXPECT_EQ(passos, QStringList({"carrega"}));

    janela.ckbConectar->setChecked(true);
    area->setValue(60);
    EXPECT_FALSE(janela.SalvaInformacoes());
    EXPECT_EQ(msgs->last(), QStringLiteral("Valor alto demais."));
    EXPECT_EQ((*vek)->Conectar, 0);
    EXPECT_EQ(gravado, -1);
    janela.CarregaInformacoes();
    EXPECT_FALSE(janela.ckbConectar->isChecked());
    EXPECT_EQ(area->value(), 7);

    janela.ckbConectar->setChecked(true);
    area->setValue(30);
    passos.clear();
    ASSERT_TRUE(janela.SalvaInformacoes());
    EXPECT_EQ(gravado, 30);
    EXPECT_EQ(passos, QStringList({"salva", "aplica:1"}));
}

// The door phones' programming password is no option of the window: it
// stays the setting it was, whatever "&OK" stores.
TEST_F(JanelaOpcoes, SenhaDosPorteirosNaoEhOpcao)
{
    ASSERT_TRUE((*vek)->SalvaParametroTexto(QStringLiteral("SenhaProgramacaoPorteiro"), QStringLiteral("1357")));
    TfrmOpcoes janela;
    janela.show();
    for (const QLabel* l : janela.findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains(QStringLiteral("Zet7"))) << l->text().toStdString();
    ASSERT_TRUE(janela.SalvaInformacoes());
    QString senha;
    ASSERT_TRUE((*vek)->LeParametroTexto(QStringLiteral("SenhaProgramacaoPorteiro"), senha));
    EXPECT_EQ(senha, QStringLiteral("1357"));
}

// A backup or restore folder that is not there yet is stored as typed: the
// backup makes its folder, and the restore says what is wrong when it runs.
TEST_F(JanelaOpcoes, PastasDeBackupERestauracaoAindaInexistentesSaoGravadas)
{
    const struct {
        QLineEdit* TfrmOpcoes::*campo;
        QString TVek::*valor;
    } casos[] = {{&TfrmOpcoes::eCopia, &TVek::PastaBackup}, {&TfrmOpcoes::eRestaura, &TVek::PastaRestauracao}};
    for (const auto& c : casos) {
        const QString pasta = dir.filePath(QStringLiteral("ainda/nao/existe"));
        TfrmOpcoes janela;
        janela.show();
        (janela.*c.campo)->setText(pasta);
        msgs->clear();
        EXPECT_TRUE(janela.SalvaInformacoes());
        EXPECT_EQ(Vek->*c.valor, pasta);
        EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join(QLatin1Char('|')).toStdString();
    }
}

// "&Backup" to a folder that is not there makes it and copies into it; a
// good copy is shown by the date of the last backup alone.
TEST_F(JanelaOpcoes, BackupCriaAPastaQueNaoExiste)
{
    QFile arquivo(QDir((*vek)->BaseDados).filePath(QStringLiteral("Contatos.dat")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("agenda");
    arquivo.close();
    const QString destino = dir.filePath(QStringLiteral("copias/novas"));
    TfrmOpcoes janela;
    janela.show();
    janela.eCopia->setText(destino);
    janela.bbtnBackup->click();
    const QStringList feitas = QDir(destino).entryList({QStringLiteral("Backup_*")}, QDir::Dirs);
    ASSERT_EQ(feitas.size(), 1);
    QFile copia(QDir(destino).filePath(feitas[0] + QStringLiteral("/Contatos.dat")));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArray("agenda"));
    EXPECT_TRUE(msgs->texts().isEmpty()) << msgs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(janela.eUltimoBackup->text().isEmpty());
}

// "&Restaurar" from a folder that is not there says so and touches nothing.
TEST_F(JanelaOpcoes, RestauracaoDePastaInexistenteDizOProblemaENadaMuda)
{
    const QString banco = QDir((*vek)->BaseDados).filePath(QStringLiteral("BASEVEK.db"));
    QFile arquivo(banco);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("atual");
    arquivo.close();
    TfrmOpcoes janela;
    janela.show();
    janela.eRestaura->setText(dir.filePath(QStringLiteral("sumiu")));
    janela.bbtnRestaura->click();
    EXPECT_EQ(msgs->texts(), QStringList{QStringLiteral("A pasta informada para a restauração é inválida")});
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("atual"));
    EXPECT_EQ(QDir((*vek)->BaseDados).entryList(QDir::Files), QStringList{QStringLiteral("BASEVEK.db")});
}

// A new database folder is stored, there or not, and a start on settings as
// saved finds it; the restart is asked for only once the field was left with
// a folder that exists: one typed and confirmed at once, or one that is not
// there (told on leaving), is stored without the question.
TEST_F(JanelaOpcoes, PastaDaBaseNovaPedeReinicioSoSeExisteAoSairDoCampo)
{
    const QString outra = dir.filePath(QStringLiteral("OUTRA"));
    QDir().mkpath(outra);
    const QString inexistente = dir.filePath(QStringLiteral("NAO-EXISTE"));
    const QString original = (*vek)->BaseDados;
    const QString pergunta = QStringLiteral("As alterações realizadas serão utilizadas somente após reiniciar.\r\n\r\n"
                                            "Deseja reiniciar agora?");
    struct Caso {
        QString pasta;
        bool saiDoCampo;
        QStringList mensagens;
    };
    for (const Caso& c : {Caso{outra, true, {pergunta}}, Caso{outra, false, {}},
                          Caso{inexistente, true, {QStringLiteral("A pasta informada é inválida")}},
                          Caso{inexistente, false, {}}}) {
        SCOPED_TRACE(c.pasta.toStdString() + (c.saiDoCampo ? " saindo do campo" : " sem sair"));
        msgs->clear();
        TfrmOpcoes janela;
        janela.show();
        janela.eBaseDados->setText(c.pasta);
        if (c.saiDoCampo)
            emit janela.eBaseDados->editingFinished();
        msgs->answer(MsgButton::No);
        ASSERT_TRUE(janela.SalvaInformacoes());
        EXPECT_EQ(msgs->texts(), c.mensagens);
        EXPECT_EQ((*vek)->BaseDados, c.pasta);
        TVek lido(ArquivoIni(), {QStringLiteral("vek")});
        ASSERT_TRUE(lido.CarregaConfiguracoes());
        EXPECT_EQ(lido.BaseDados, c.pasta);
        (*vek)->BaseDados = original;
    }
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
    // An area's page is under the settings right too.
    RegistroPrincipalScope registro;
    RegistroPrincipal().Pagina({QStringLiteral("Área"), 45, [] { return new QWidget; }, {}, {}, {}, {}});
    TfrmOpcoes janela;
    janela.show();
    EXPECT_TRUE(janela.tsGerais->isEnabled());
    EXPECT_FALSE(janela.tsDados->isEnabled());
    EXPECT_FALSE(janela.pgcOpcoes->widget(2)->isEnabled());
    EXPECT_EQ(janela.pgcOpcoes->tabText(2), QStringLiteral("Área"));
    janela.ckbNaoSobrepor->setChecked(true);
    ASSERT_TRUE(janela.SalvaInformacoes());
    EXPECT_TRUE((*vek)->NaoSobrepor);
}

// The program ending with the window open and the focus in the database
// folder: the field's exit check does not run on the window being freed.
TEST_F(JanelaOpcoes, FechadaComOFocoNaPastaDaBaseNadaVerifica)
{
    auto* janela = new TfrmOpcoes;
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    janela->pgcOpcoes->setCurrentWidget(janela->tsDados);
    janela->eBaseDados->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return janela->eBaseDados->hasFocus(); }, 5000));
    janela->eBaseDados->setText(dir.filePath(QStringLiteral("NAO-EXISTE")));
    delete janela;
    EXPECT_TRUE(msgs->texts().isEmpty());
}

} // namespace

