// What a user of few rights may do in the assembled program: Caio, of the
// Consulta category, goes through the commands that need no right, and those
// that do refuse him; a Supervisor, who may only look at the programming,
// starts a broadcast but does not program who receives it; on a database
// without users the SQL console opens from the options window.
#include "Jornada.h"

#include "core/app/ui/FrmInstalaVek.h"
#include "core/app/ui/FrmOpcoes.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/XQuery.h"
#include "core/link/FormComunicacao.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/users/Senha.h"
#include "core/users/TabelaUsuarios.h"
#include "core/users/ui/FrmLogon.h"
#include "core/users/ui/FrmSQL.h"
#include "SimuladorPabx.h"
#include "terminal/cctv/ui/FrmCameras.h"
#include "terminal/cctv/ui/FrmEquipamentosCFTV.h"
#include "terminal/ui/FrmDifusao.h"
#include "terminal/ui/FrmTerminal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Each test first logs on through the logon window as a user of a chosen category, then runs its
// commands through Percorre, which counts refusals.
class Direitos : public Jornada {
protected:
    // Admin and one user of Categoria, who logs on as the program starts.
    void IniciaComo(int Categoria)
    {
        // Admin has code 0 and category 1; Caio has code 1 and the category being tested. Both
        // rows share one prepared query that is bound again for each insert.
        ASSERT_NO_FATAL_FAILURE(PreparaBanco([Categoria] {
            AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
            TXQuery u(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, LOGIN, SENHACRY, RAMAL, TURNO) "
                                     "VALUES (:c, :n, :cat, 3, :l, :s, 65535, 0)"));
            u.bind("c", 0).bind("n", QStringLiteral("Admin")).bind("cat", 1).bind("l", QStringLiteral("admin"));
            u.bind("s", CriptografaSenha(QStringLiteral("admin1"))).exec();
            u.bind("c", 1).bind("n", QStringLiteral("Caio")).bind("cat", Categoria).bind("l", QStringLiteral("caio"));
            u.bind("s", CriptografaSenha(QStringLiteral("caio12"))).exec();
        }));
        // With users in the table, Inicia shows the logon window; the second lambda logs on as
        // caio with his password.
        NaJanela<TfrmLogon>([&] { ASSERT_NO_FATAL_FAILURE(Inicia()); },
                            [&](TfrmLogon& l) {
                                l.cmbNome->setCurrentText(QStringLiteral("caio"));
                                QTest::keyClicks(l.eSenha, QStringLiteral("caio12"));
                                QTest::mouseClick(l.bbtnOK, Qt::LeftButton);
                            });
        // A failed logon would leave UsuarioAtual null or set to another user, so both are checked
        // before any command runs.
        ASSERT_NE(UsuarioAtual, nullptr);
        ASSERT_EQ(UsuarioAtual->Categoria, Categoria);
        // The refusal message is announced, so every refusal below is counted instead of stopping
        // the journey.
        Caixas.Espera(MsgAcaoNegada);
    }

    // One command: Faz runs it and checks what it did; Permitido tells
    // whether it goes on (no refusal shown) or is refused.
    struct Comando {
        const char* nome;
        bool permitido;
        std::function<void()> faz;
    };
    // Each command's refusals are measured as a difference. For example, with 2 refusals already
    // seen, a refused command must bring the count to 3 and a permitted one must leave it at 2. On
    // a mismatch the text of the last box shown is printed.
    void Percorre(const std::vector<Comando>& Comandos)
    {
        for (const Comando& c : Comandos) {
            SCOPED_TRACE(c.nome);
            const int antes = Caixas.Vistas(MsgAcaoNegada);
            c.faz();
            EXPECT_EQ(Caixas.Vistas(MsgAcaoNegada) - antes, c.permitido ? 0 : 1)
                << (Caixas.Mostradas().empty() ? std::string() : Caixas.Mostradas().back().texto.toStdString());
        }
    }
};

TEST_F(Direitos, ConsultaUsaOsComandosSemDireitoERecusaOsOutros)
{
    ASSERT_NO_FATAL_FAILURE(IniciaComo(4));
    // salvo removes the file and asserts that the removal worked, so the file has to exist
    // already. This is why "Salvar como", which writes it, comes before both Salvar entries. Its
    // reappearance then proves that this save wrote it.
    const QString arquivo = PastaDados() + QStringLiteral("/caio.pax");
    const auto salvo = [&](const std::function<void()>& Salva) {
        ASSERT_TRUE(QFile::remove(arquivo));
        Salva();
        ESPERA_QUE(QFile::exists(arquivo), 10000);
    };
    // Shared by the "Terminal Vek" entry, which sets it, and "Abre Fech. 1", which uses it and
    // closes the window, so their order in the list matters.
    TfrmTerminal* terminal = nullptr;
    // The commands run in list order, and Desconectar is last, since it takes the link down for
    // anything after it.
    const std::vector<Comando> comandos = {
        {"PABX › Receber Programações", true, [&] { RecebeProgramacoes(); }},
        {"Arquivo › Salvar como", true, [&] { SalvaProgramacaoComo(arquivo); }},
        {"Arquivo › Salvar", true, [&] { salvo([&] { Menu(QStringLiteral("menuSalvar")); }); }},
        {"botão Salvar", true, [&] { salvo([&] { Principal().sbtnSalvar->click(); }); }},
        {"Configuração › Instalação", true,
         [&] {
             NaJanela<TfrmInstalaVek>([&] { Menu(QStringLiteral("menuInstalacao")); },
                                      [&](TfrmInstalaVek& j) {
                                          EXPECT_TRUE(j.btnInstala->isEnabled());
                                          j.btnSair->click();
                                      });
         }},
        {"PABX › Terminal Vek", true,
         [&] {
             Principal().sbtnTerminal2->click();
             terminal = EsperaJanela<TfrmTerminal>();
             ASSERT_NE(terminal, nullptr);
         }},
        {"Terminal › Abre Fech. 1", true,
         [&] {
             ASSERT_NE(terminal, nullptr);
             terminal->PorteiroSelecionado = 0;
             terminal->pmPorteiro->actions().at(0)->trigger();
             ESPERA_IGUAL(Pabx().AcionamentosPortas.size(), 1, 10000);
             EXPECT_EQ(Pabx().AcionamentosPortas[0], qMakePair(quint8(0), quint8(1)));
             terminal->close();
         }},
        {"CFTV › Cadastrar Equipamentos", true,
         [&] {
             NaJanela<TfrmEquipamentosCFTV>([&] { Menu(QStringLiteral("CadastraDispositivos1")); },
                                            [&](TfrmEquipamentosCFTV& j) {
                                                EXPECT_TRUE(j.btnAdicionar->isEnabled());
                                                j.close();
                                            });
         }},
        {"CFTV › Configurar Câmeras", true,
         [&] {
             NaJanela<TfrmCameras>([&] { Menu(QStringLiteral("ConfiguraCameras1")); },
                                   [&](TfrmCameras& j) { j.close(); });
         }},
        // The options open; the database folder, and the SQL console behind
        // it, only with the right to change the settings.
        {"Opções › Shift+clique na Base de Dados", true,
         [&] {
             // The data tab is disabled for this user, and a Shift+click on the database field
             // must not open the SQL console; the 200 ms wait gives it time to appear if it were
             // going to.
             TfrmOpcoes* opcoes = MostraOpcoes();
             ASSERT_NE(opcoes, nullptr);
             EXPECT_FALSE(opcoes->tsDados->isEnabled());
             QTest::mouseClick(opcoes->eBaseDados, Qt::LeftButton, Qt::ShiftModifier);
             QTest::qWait(200);
             // Either a null pointer or a hidden window counts as the console not opened.
             EXPECT_TRUE(frmSQL.isNull() || !frmSQL->isVisible());
             opcoes->close();
         }},
        {"PABX › Difusão", false, [&] { Menu(QStringLiteral("DifusoControleProg1")); }},
        {"PABX › Desconectar", true,
         [&] {
             // Disconnecting shows this box, announced so it is not counted as unexpected; link
             // state 0 is waited for.
             Caixas.Espera(QStringLiteral("VEK desconectado do PABX"));
             Menu(QStringLiteral("menuConectarse"));
             ESPERA_IGUAL(int(Programa().Comunicacao()->EstadoLink()), 0, 10000);
         }},
    };
    Percorre(comandos);
}

// Starting and stopping a broadcast asks only for the window; programming
// which extensions receive it writes to the PBX, and one who may only look
// at the programming is refused.
TEST_F(Direitos, SupervisorIniciaADifusaoMasNaoProgramaQuemRecebe)
{
    ASSERT_NO_FATAL_FAILURE(IniciaComo(2));
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    NaJanela<TfrmDifusao>(
        [&] { Menu(QStringLiteral("DifusoControleProg1")); },
        [&](TfrmDifusao& j) {
            // The count of programmings before the commands; the refused ">>" must leave it
            // unchanged.
            const qsizetype programacoes = Pabx().Programacoes.size();
            const std::vector<Comando> comandos = {
                {"Iniciar", true,
                 [&] {
                     j.btnIniciar->click();
                     // Each start or stop sends one terminal command to the PBX, so the count goes
                     // 1 and then 2.
                     ESPERA_IGUAL(Pabx().ComandosTerminal.size(), 1, 10000);
                 }},
                {"Parar", true,
                 [&] {
                     j.btnParar->click();
                     ESPERA_IGUAL(Pabx().ComandosTerminal.size(), 2, 10000);
                 }},
                {">>", false,
                 [&] {
                     // A selected extension is what enables ">>", so the click is a real attempt
                     // that the rights check then refuses.
                     j.stgRamaisDisponiveis->setCurrentCell(0, 0);
                     ASSERT_TRUE(j.btnAdicionarRamal->isEnabled());
                     j.btnAdicionarRamal->click();
                 }},
            };
            Percorre(comandos);
            // The 300 ms wait lets any programming that was sent arrive before the count is
            // compared.
            QTest::qWait(300);
            EXPECT_EQ(Pabx().Programacoes.size(), programacoes);
            j.close();
        });
}

// PreparaBanco is not called, so there is no logon window, UsuarioAtual stays null, and the data
// tab can be opened.
TEST_F(Direitos, SemUsuariosOConsoleSQLAbre)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_EQ(UsuarioAtual, nullptr);
    TfrmOpcoes* opcoes = MostraOpcoes();
    ASSERT_NE(opcoes, nullptr);
    opcoes->pgcOpcoes->setCurrentWidget(opcoes->tsDados);
    ASSERT_TRUE(opcoes->eBaseDados->isEnabled());
    QTest::mouseClick(opcoes->eBaseDados, Qt::LeftButton, Qt::ShiftModifier);
    TfrmSQL* console = EsperaJanela<TfrmSQL>();
    ASSERT_NE(console, nullptr);
    console->eSQL->setText(QStringLiteral("SELECT * FROM USUARIOS"));
    QTest::keyClick(console->eSQL, Qt::Key_Return);
    // EsperaQue returns a bool, so the log can be printed when it is false; the empty user table
    // gives 0 records.
    EXPECT_TRUE(EsperaQue([&] { return console->memLog->toPlainText().endsWith(QStringLiteral("OK! - Registros encontrados:0")); },
                          60000))
        << console->memLog->toPlainText().toStdString();
    // What is typed there only reads, and closing it ends its connection.
    const QTemporaryDir pasta;
    // The copy's path is inside a temporary folder, which is removed when pasta goes out of scope.
    const QString copia = QDir(pasta.path()).filePath(QStringLiteral("copia.db"));
    // VACUUM INTO would write a copy of the database, so a write that goes through would show as
    // that file existing.
    console->eSQL->setText(QStringLiteral("VACUUM INTO '%1'").arg(copia));
    QTest::keyClick(console->eSQL, Qt::Key_Return);
    EXPECT_TRUE(EsperaQue(
        [&] { return console->memLog->toPlainText().section(QLatin1Char('\n'), -1).startsWith(QStringLiteral("ERRO! - ")); },
        60000))
        << console->memLog->toPlainText().toStdString();
    EXPECT_FALSE(QFile::exists(copia));
    // While the console is open there is exactly one connection whose name contains CONSOLE; after
    // it closes, the list is waited on until it is empty, for up to 30 s.
    EXPECT_EQ(QSqlDatabase::connectionNames().filter(QStringLiteral("CONSOLE")).size(), 1);
    console->close();
    ESPERA_IGUAL(QSqlDatabase::connectionNames().filter(QStringLiteral("CONSOLE")), QStringList(), 30000);
    opcoes->close();
}

} // namespace
