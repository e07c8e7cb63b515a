/*
 * Drives the user windows (logon, password change, SQL console and the users register) through
 * real widget input against a database, checking what ends up in the table, in the program's user
 * list and in the current user. JanelasTest seeds three users and reloads the list.
 * CadastroJanelaTest starts from an empty table and opens the users window. Dialogs that block are
 * handled by QuandoModal callbacks, which act on the window while the call that showed it
 * (SolicitaLogin, MostraTrocaSenha) is still waiting. Message boxes are recorded in, and answered
 * beforehand through, mensagens. Globals such as UsuarioAtual, ListaUsuarios and frmSQL carry
 * state across calls, so tests reset or delete them themselves.
 */
#include "UsuariosTeste.h"
#include "core/db/XQuery.h"
#include "core/users/Logon.h"
#include "core/users/Permissoes.h"
#include "core/users/Senha.h"
#include "core/users/ui/FrmLogon.h"
#include "core/users/ui/FrmSQL.h"
#include "core/users/ui/FrmSenha.h"
#include "core/users/ui/FrmUsuarios.h"
#include "platform/VekError.h"

#include "tests/core/ui/QuandoModal.h"
#include "Espera.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>

namespace {

class JanelasTest : public UsuariosBanco {
protected:
    void SetUp() override
    {
        UsuariosBanco::SetUp();
        // If the base setup skipped the test or hit a fatal failure, there is no usable database
        // to seed, so setup stops here.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        insereComSenha(0, "Admin", "admin", 1, 3, "abc");
        insereComSenha(1, "Oper", "oper", 3, 1, "123");
        insere(2, "Ponto", "ponto", 1, 2, "1x");
        // The inserts write straight to the table, so the program's user list has to be reloaded
        // after them, or logons would not see these users.
        CarregaUsuarios();
    }

    // Runs f and returns the message of the VekError it throws, or an empty string if f returns
    // normally. Other exception types are not caught and propagate.
    static QString recusa(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const VekError& e) {
            return e.message();
        }
        return {};
    }
};

// The users window on an empty table, nobody logged on.
class CadastroJanelaTest : public UsuariosBanco {
protected:
    void SetUp() override
    {
        UsuariosBanco::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        CarregaUsuarios();
        abre();
    }
    void TearDown() override
    {
        // The window is destroyed before the base teardown runs, not left to the member's own
        // destruction afterwards.
        janela.reset();
        UsuariosBanco::TearDown();
    }

    // Replaces any window already open. It waits until the window is active so that focus checks
    // and key clicks reach it. A failed ASSERT here only leaves this helper, and the caller
    // carries on.
    void abre()
    {
        janela = std::make_unique<TfrmUsuarios>();
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }

    // Creates a user through the window's fields as a user would, the
    // password typed or, with Colada, pasted.
    void criaUsuario(const QString& tipo, const QString& nome, const QString& categoria, const QString& login,
                     const QString& senha, bool Colada = false)
    {
        janela->bbtnNovo->click();
        janela->lcbTipo->setCurrentIndex(janela->lcbTipo->findText(tipo));
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction.
        // Emitting it by hand runs the window's handler as a real choice would.
        emit janela->lcbTipo->activated(janela->lcbTipo->currentIndex());
        QTest::keyClicks(janela->eNome, nome);
        janela->lcbCategoria->setCurrentIndex(janela->lcbCategoria->findText(categoria));
        emit janela->lcbCategoria->activated(janela->lcbCategoria->currentIndex());
        // An empty login skips the login and password fields, for users who do not log on.
        if (!login.isEmpty()) {
            // Focus moves from field to field as it would for a person, so each field gains and
            // loses focus in that order.
            janela->eLogin->setFocus();
            QTest::keyClicks(janela->eLogin, login);
            janela->eSenha->setFocus();
            if (Colada)
                cola(janela->eSenha, senha);
            else
                QTest::keyClicks(janela->eSenha, senha);
        }
        // Focusing Save first takes focus away from the password field before the click, as
        // pressing the button with the mouse would.
        janela->bbtnSalvar->setFocus();
        janela->bbtnSalvar->click();
    }

    // Pastes Texto into Campo as a person does (Ctrl+V).
    static void cola(QLineEdit* Campo, const QString& Texto)
    {
        // The clipboard is the application's shared one, and this replaces whatever it held.
        QGuiApplication::clipboard()->setText(Texto);
        Campo->setFocus();
        // Ctrl+V goes through the field's own paste handling, so any filtering the window applies
        // to pasted text runs as well.
        QTest::keyClick(Campo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Campo->text(), Texto) << "the paste went in whole";
    }

    // Casts the list's model to QStandardItemModel without checking it, and expects an item in
    // every column of the row. Returns the cell texts in column order.
    QStringList linhaDaLista(int linha) const
    {
        QStringList r;
        auto* modelo = static_cast<QStandardItemModel*>(janela->dbgListaUsuarios->model());
        for (int c = 0; c < modelo->columnCount(); ++c) {
            r << modelo->item(linha, c)->text();
        }
        return r;
    }

    std::unique_ptr<TfrmUsuarios> janela;
};

} // namespace

TEST_P(JanelasTest, ThreeWrongTriesLeaveTheDefaultUserWithNoRight)
{
    QStringList logins;
    // The callback receives the modal window once it opens. Everything the window shows has to be
    // checked inside it, before the window closes.
    QuandoModal modal([&](QWidget* w) {
        auto* logon = qobject_cast<TfrmLogon*>(w);
        ASSERT_NE(logon, nullptr);
        EXPECT_EQ(logon->windowTitle(), QString::fromUtf8("Logon do Usuário"));
        for (int i = 0; i < logon->cmbNome->count(); ++i) {
            logins << logon->cmbNome->itemText(i);
        }
        logon->cmbNome->setCurrentText("oper");
        // Three wrong passwords in a row. After the third, the logon gives up on its own rather
        // than waiting for Cancel.
        for (int i = 0; i < 3; ++i) {
            logon->eSenha->setText("errada");
            logon->bbtnOK->click();
        }
    });
    // The call still reports success, because the fallback user takes over.
    EXPECT_TRUE(SolicitaLogin(false));
    EXPECT_FALSE(modal.fechadoAForca());
    // Ponto is seeded but not listed, so the combo offers only admin and oper, in order.
    EXPECT_EQ(logins, (QStringList{"admin", "oper"})) << "only users who log on, sorted";
    // One refusal message per try, then the message that the tries ran out. Only that last one is
    // checked as an error.
    EXPECT_EQ(mensagens->texts(), (QStringList{MsgUsuarioSenhaInvalida, MsgUsuarioSenhaInvalida, MsgUsuarioSenhaInvalida,
                                               MsgTentativasExpiradas}));
    EXPECT_EQ(mensagens->shown().back().kind, MsgKind::Error);
    ASSERT_NE(UsuarioAtual, nullptr);
    // The fallback user is code 65535. Both the right check and MostraUsuarios refuse it.
    EXPECT_EQ(UsuarioAtual->Codigo, 65535);
    EXPECT_EQ(UsuarioAtual->Nome, QString::fromUtf8("Usuario padrão"));
    EXPECT_FALSE(VerificaPermissao(DireitoUsuarios, AcaoAbrir));
    EXPECT_EQ(recusa([] { MostraUsuarios(-1); }), QString::fromUtf8("Esse usuário não pode executar essa ação!"));
}

TEST_P(JanelasTest, EnterMovesToThePasswordAndLogsOn)
{
    // Oper is logged on first, to show that opening the logon window logs the current user off.
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("oper", "123", ""));
    QuandoModal modal([&](QWidget* w) {
        auto* logon = qobject_cast<TfrmLogon*>(w);
        ASSERT_NE(logon, nullptr);
        logon->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(logon));
        EXPECT_EQ(UsuarioAtual, nullptr) << "whoever was logged on is logged off";
        // Keys go to the focused combo, as the window system delivers them.
        logon->cmbNome->setFocus();
        QTest::keyClicks(logon->cmbNome, "AD$MIN");
        EXPECT_EQ(logon->cmbNome->currentText(), "ADMIN");
        // Return in the name combo moves on to the password instead of submitting.
        QTest::keyClick(logon->cmbNome, Qt::Key_Return);
        EXPECT_TRUE(logon->eSenha->hasFocus());
        QTest::keyClicks(logon->eSenha, "a#b%c");
        EXPECT_EQ(logon->eSenha->text(), "abc") << "symbols are dropped";
        QTest::keyClick(logon->eSenha, Qt::Key_Return);
    });
    EXPECT_TRUE(SolicitaLogin(false));
    EXPECT_TRUE(modal.feito());
    ASSERT_NE(UsuarioAtual, nullptr);
    EXPECT_EQ(UsuarioAtual->Login, "admin");
    EXPECT_TRUE(mensagens->texts().isEmpty());
}

TEST_P(JanelasTest, RememberedUserLogsOnWithoutTheWindowUntilRevoked)
{
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("oper", "123", ""));
    LembraUsuarioAtual();
    // With nobody current, SolicitaLogin has to decide from what was stored.
    UsuarioAtual = nullptr;
    {
        // Closes any window that opens. feito() then tells whether a window appeared at all.
        QuandoModal nenhuma([](QWidget* w) { w->close(); });
        EXPECT_TRUE(SolicitaLogin(true));
        EXPECT_FALSE(nenhuma.feito()) << "no window for the remembered user";
        ASSERT_NE(UsuarioAtual, nullptr);
        EXPECT_EQ(UsuarioAtual->Login, "oper");
    }
    // The password changed elsewhere: the token no longer works, the window opens.
    TXQuery("UPDATE USUARIOS SET TOKENAUTOLOGIN = NULL").exec();
    // The list is reloaded so the program sees the cleared token.
    CarregaUsuarios();
    QuandoModal cancela([](QWidget* w) { qobject_cast<TfrmLogon*>(w)->bbtnCancelar->click(); });
    EXPECT_TRUE(SolicitaLogin(true));
    EXPECT_TRUE(cancela.feito());
    // Cancelling the logon leaves the fallback user, code 65535.
    EXPECT_EQ(UsuarioAtual->Codigo, 65535);
}

TEST_P(JanelasTest, NoLogonWhenNobodyLogsOn)
{
    // Every user gets TIPO 2, and the list is reloaded to pick the change up.
    TXQuery("UPDATE USUARIOS SET TIPO = 2").exec();
    CarregaUsuarios();
    QuandoModal nenhuma([](QWidget* w) { w->close(); });
    // No window opens, the call returns false and nobody becomes current. With no current user,
    // the permission check grants the change right.
    EXPECT_FALSE(SolicitaLogin(true));
    EXPECT_FALSE(nenhuma.feito());
    EXPECT_EQ(UsuarioAtual, nullptr);
    EXPECT_TRUE(VerificaPermissao(DireitoUsuarios, AcaoAlterar));
}

TEST_P(JanelasTest, PasswordChangeWindow)
{
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("oper", "123", ""));
    QStringList avisos;
    QuandoModal modal([&](QWidget* w) {
        auto* senha = qobject_cast<TfrmSenha*>(w);
        ASSERT_NE(senha, nullptr);
        EXPECT_EQ(senha->windowTitle(), "Troca de Senha");
        // Nothing is cut while typing: the limit is told, not applied in silence.
        QTest::keyClicks(senha->eNovaSenha, "9876543210abc");
        EXPECT_EQ(senha->eNovaSenha->text(), "9876543210abc");
        senha->eSenha->setText("123");
        senha->bbtnOK->click();
        senha->eNovaSenha->clear();
        senha->bbtnOK->click();
        senha->eSenha->setText("124");
        senha->eNovaSenha->setText("9876");
        senha->bbtnOK->click();
        avisos = mensagens->texts();
        EXPECT_TRUE(senha->isVisible()) << "refusals keep the window";
        senha->eSenha->setText("123");
        senha->eNovaSenha->setText("9876543210ab");
        // Twelve characters, exactly the limit, with the right current password. Return submits
        // and the window closes.
        QTest::keyClick(senha->eNovaSenha, Qt::Key_Return);
    });
    MostraTrocaSenha();
    EXPECT_FALSE(modal.fechadoAForca());
    EXPECT_EQ(avisos, (QStringList{QString::fromUtf8("A senha pode ter no máximo 12 caracteres."),
                                   QString::fromUtf8("É necessário especificar uma senha."), "Senha atual inválida"}));
    // The first notice, about the length limit, is shown as information, not as an error.
    EXPECT_EQ(mensagens->shown().front().kind, MsgKind::Information);
    // Only the new password logs on now. Both the rejected attempt "9876" and the old "123" fail.
    EXPECT_TRUE(ListaUsuarios->EfetuaLogon("oper", "9876543210ab", ""));
    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("oper", "9876", ""));
    EXPECT_FALSE(ListaUsuarios->EfetuaLogon("oper", "123", ""));
    // Shown again, the window starts empty.
    QuandoModal segunda([&](QWidget* w) {
        auto* senha = qobject_cast<TfrmSenha*>(w);
        EXPECT_TRUE(senha->eSenha->text().isEmpty());
        EXPECT_TRUE(senha->eNovaSenha->text().isEmpty());
        senha->bbtnCancelar->click();
    });
    MostraTrocaSenha();
    EXPECT_TRUE(segunda.feito());
}

TEST_P(JanelasTest, SqlConsoleOpensWhereTheDatabaseFolderMayChange)
{
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("oper", "123", ""));
    // Oper is refused the console with MsgAcaoNegada. Admin, logged on next, gets it.
    EXPECT_EQ(recusa([] { MostraConsoleSQL(); }), MsgAcaoNegada);
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("admin", "abc", ""));
    MostraConsoleSQL();
    ASSERT_NE(frmSQL, nullptr);
    EXPECT_EQ(frmSQL->windowTitle(), "VEK SQL - ");
    // Executing with an empty command writes nothing to the log.
    frmSQL->btnExecuta->click();
    EXPECT_TRUE(frmSQL->memLog->toPlainText().isEmpty());
    frmSQL->eSQL->setText("SELECT * FROM USUARIOS");
    // Return in the command field executes it.
    QTest::keyClick(frmSQL->eSQL, Qt::Key_Return);
    // ESPERA_IGUAL keeps checking until the value matches or the given limit passes. The three
    // rows are the seeded users.
    ESPERA_IGUAL(frmSQL->memLog->toPlainText(), "Comando: 'SELECT * FROM USUARIOS'\nOK! - Registros encontrados:3", 60000);
    EXPECT_EQ(frmSQL->dbgDados->model()->rowCount(), 3);
    // Escape empties the log and the command but leaves the window open.
    QTest::keyClick(frmSQL, Qt::Key_Escape);
    EXPECT_TRUE(frmSQL->memLog->toPlainText().isEmpty());
    EXPECT_TRUE(frmSQL->eSQL->text().isEmpty());
    EXPECT_TRUE(frmSQL->isVisible());

    // Closed, the window is kept with its last rows; its connection is not.
    frmSQL->eSQL->setText(motor() == MotorBanco::PostgreSQL ? "SELECT pg_backend_pid()" : "SELECT 1");
    frmSQL->btnExecuta->click();
    ESPERA_QUE(frmSQL->memLog->toPlainText().endsWith("OK! - Registros encontrados:1"), 60000);
    const int processo = frmSQL->dbgDados->model()->index(0, 0).data().toInt();
    // The console has exactly one connection whose name contains CONSOLE.
    ASSERT_EQ(QSqlDatabase::connectionNames().filter("CONSOLE").size(), 1);
    frmSQL->BitBtn1->click();
    EXPECT_FALSE(frmSQL->isVisible());
    // After closing, the grid keeps its last rows while the connection is removed.
    EXPECT_EQ(frmSQL->dbgDados->model()->rowCount(), 1);
    ESPERA_IGUAL(QSqlDatabase::connectionNames().filter("CONSOLE"), QStringList(), 30000);
    if (motor() == MotorBanco::PostgreSQL) {
        // No row in pg_stat_activity with that process means the server session is gone.
        ESPERA_IGUAL(conta("pg_stat_activity", "pid = " + QString::number(processo)), 0, 30000);
    }
    // Reopening the hidden window runs statements again, on a new connection.
    MostraConsoleSQL();
    frmSQL->eSQL->setText("SELECT * FROM USUARIOS");
    frmSQL->btnExecuta->click();
    ESPERA_QUE(frmSQL->memLog->toPlainText().endsWith("OK! - Registros encontrados:3"), 60000);
    frmSQL->close();
    ESPERA_IGUAL(QSqlDatabase::connectionNames().filter("CONSOLE"), QStringList(), 30000);
    // Closing only hides the console, so the test deletes it through the raw pointer that data()
    // returns. This way no later test finds it.
    delete frmSQL.data();
}

// A statement that never ends holds nothing: "Executa" waits for it, and
// closing the window, by its button or its frame, hides it at once, stops
// the statement and ends its session on the server.
TEST_P(JanelasTest, ClosingTheSqlConsoleStopsItsStatement)
{
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("admin", "abc", ""));
    // Each way of closing runs through the same steps. SCOPED_TRACE labels any failure with the
    // way that was used.
    const std::pair<const char*, std::function<void()>> fechos[] = {
        {"Fechar", [] { frmSQL->BitBtn1->click(); }},
        {"the frame's close", [] { frmSQL->close(); }},
    };
    for (const auto& [nome, fecha] : fechos) {
        SCOPED_TRACE(nome);
        MostraConsoleSQL();
        frmSQL->eSQL->setText(comandoSemFim());
        frmSQL->btnExecuta->click();
        // Executa stays disabled while the statement runs.
        EXPECT_FALSE(frmSQL->btnExecuta->isEnabled());
        // Return while the statement runs starts nothing. The log still holds only the command's
        // line, with no result.
        QTest::keyClick(frmSQL->eSQL, Qt::Key_Return);
        EXPECT_EQ(frmSQL->memLog->toPlainText(), "Comando: '" + comandoSemFim() + "'");
        int sessao = 0;
        if (motor() == MotorBanco::PostgreSQL) {
            // On PostgreSQL the test waits until the statement's session is seen, so closing has a
            // live statement to stop.
            ESPERA_QUE((sessao = sessaoSemFim()) != 0, 30000);
        }
        fecha();
        EXPECT_FALSE(frmSQL->isVisible());
        // Closing hides the window at once. The interruption is reported in the log afterwards,
        // and Executa is enabled again.
        ESPERA_QUE(frmSQL->memLog->toPlainText().endsWith("\nERRO! - O comando foi interrompido ao fechar o console."),
                   30000);
        EXPECT_TRUE(frmSQL->btnExecuta->isEnabled());
        ESPERA_IGUAL(QSqlDatabase::connectionNames().filter("CONSOLE"), QStringList(), 30000);
        if (motor() == MotorBanco::PostgreSQL) {
            ESPERA_IGUAL(conta("pg_stat_activity", "pid = " + QString::number(sessao)), 0, 30000);
        }
        // Escape empties the log and the command before the next pass reopens the console.
        QTest::keyClick(frmSQL, Qt::Key_Escape);
    }
    delete frmSQL.data();
}

TEST_P(CadastroJanelaTest, CreatesUsersAsTheUserTypesThem)
{
    EXPECT_EQ(janela->windowTitle(), QString::fromUtf8("Cadastro de Usuários"));
    // With an empty table and nobody logged on, the fields can be edited.
    EXPECT_TRUE(janela->pnCampos->isEnabled()) << "a new installation may create its users";
    EXPECT_FALSE(janela->bbtnSalvar->isEnabled());
    EXPECT_FALSE(janela->bbtnCancelar->isEnabled());
    // No search kind is chosen until the user picks one.
    EXPECT_EQ(janela->cmbLocalizar->currentIndex(), -1);
    EXPECT_EQ(janela->eCodigo->maxLength(), 4);
    // Navigator buttons are found by their hint text, which here is "Proximo".
    EXPECT_EQ(janela->BotaoNavegador("Proximo")->toolTip(), "Proximo");

    // "Novo" opens an empty user ready to be typed: what is typed goes to the name.
    janela->bbtnNovo->click();
    EXPECT_TRUE(janela->pnDados->isVisible());
    EXPECT_EQ(janela->lcbTipo->currentText(), "Vek/Ponto/Central");
    EXPECT_EQ(janela->eCodigo->text(), "0");
    EXPECT_TRUE(janela->bbtnSalvar->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), janela->eNome);
    QTest::keyClicks(QApplication::focusWidget(), "Ana");
    EXPECT_EQ(janela->eNome->text(), "Ana");
    // The record behind the window follows each key as it is typed.
    EXPECT_EQ(janela->Cadastro().Registro().Nome, "Ana");
    for (QWidget* campo : {static_cast<QWidget*>(janela->eLogin), static_cast<QWidget*>(janela->eSenha),
                           static_cast<QWidget*>(janela->lcbCategoria), static_cast<QWidget*>(janela->leRamal)})
        EXPECT_TRUE(campo->isVisible() && campo->isEnabled()) << campo->objectName().toStdString();
    // The type chosen stays for the next one.
    janela->lcbTipo->setCurrentIndex(janela->lcbTipo->findText("Ponto"));
    emit janela->lcbTipo->activated(janela->lcbTipo->currentIndex());
    // The unsaved "Ana" makes the next Novo ask a question, answered No here. The chosen type
    // "Ponto" carries over to the new record while the name starts empty.
    mensagens->answer(MsgButton::No);
    janela->bbtnNovo->click();
    EXPECT_EQ(janela->lcbTipo->currentText(), "Ponto");
    EXPECT_TRUE(janela->eNome->text().isEmpty());
    EXPECT_TRUE(janela->pnDados->isVisible());
    janela->bbtnCancelar->click();
    mensagens->clear();

    // The first user who logs on must be an administrator: the box says
    // plainly that nothing was saved, and the record stays to be mended.
    for (const char* categoria : {"Operador", "Nenhum"}) {
        criaUsuario("Vek", "Oper", categoria, "oper", "1234");
        EXPECT_EQ(mensagens->last(), MsgSalvarSemAdministrador) << categoria;
        EXPECT_EQ(conta("USUARIOS"), 0);
        EXPECT_TRUE(janela->bbtnSalvar->isEnabled());
        janela->bbtnCancelar->click();
        mensagens->clear();
    }

    // The logon drops symbols from what is typed, so the password drops them here too.
    criaUsuario("Vek", "Admin", "Administrador", "admin", "a#b%c");
    criaUsuario("Vek/Ponto/Central", "Oper", "Operador", "oper", "1234");
    // With an administrator there, a user of category "Nenhum" is stored.
    criaUsuario("Vek", "Visita", "Nenhum", "visita", "1234");
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->texts().join('|').toStdString();
    // Category "Nenhum" is stored as 0.
    EXPECT_EQ(valor("SELECT CATEGORIA FROM USUARIOS WHERE LOGIN = 'visita'").toInt(), 0);
    EXPECT_EQ(conta("USUARIOS"), 3);

    EXPECT_TRUE(valor("SELECT SENHACRY FROM USUARIOS WHERE LOGIN = 'oper'").toString().startsWith("$argon2id$"));
    EXPECT_EQ(ListaUsuarios->Count(), 3) << "the program's list follows each change";
    // Logon ignores the login's case: "OPER" matches "oper".
    EXPECT_TRUE(ListaUsuarios->EfetuaLogon("OPER", "1234", ""));
    // The current user is cleared so each logon starts from nobody.
    UsuarioAtual = nullptr;
    EXPECT_TRUE(ListaUsuarios->EfetuaLogon("admin", "abc", "")) << "the password a logon can type";
    UsuarioAtual = nullptr;

    // The list shows names, not numbers.
    ASSERT_EQ(janela->dbgListaUsuarios->model()->rowCount(), 3);
    // The columns are code, name, category name, an empty column, login and type name.
    EXPECT_EQ(linhaDaLista(0), (QStringList{"0", "Admin", "Administrador", "", "admin", "Vek"}));
    EXPECT_EQ(linhaDaLista(1), (QStringList{"1", "Oper", "Operador", "", "oper", "Vek/Ponto/Central"}));
    EXPECT_EQ(linhaDaLista(2), (QStringList{"2", "Visita", "Nenhum", "", "visita", "Vek"}));

    // Searching with the kind chosen.
    janela->cmbLocalizar->setCurrentIndex(BuscaLogin);
    emit janela->cmbLocalizar->activated(BuscaLogin);
    QTest::keyClicks(janela->leLocalizar, "OP");
    QTest::keyClick(janela->leLocalizar, Qt::Key_Return);
    ASSERT_EQ(janela->dbgListaUsuarios->model()->rowCount(), 1);
    EXPECT_EQ(linhaDaLista(0).value(1), "Oper");
    // Switching to the code search empties the text and lets only digits in, so "a0" becomes "0".
    janela->cmbLocalizar->setCurrentIndex(BuscaCodigo);
    emit janela->cmbLocalizar->activated(BuscaCodigo);
    EXPECT_TRUE(janela->leLocalizar->text().isEmpty()) << "changing the kind empties the text";
    QTest::keyClicks(janela->leLocalizar, "a0");
    EXPECT_EQ(janela->leLocalizar->text(), "0") << "digits only for a number kind";
}

// A password typed with symbols in the users window logs on at the logon
// window with the same keys, and the web's rule for a password that comes
// whole (a browser's) matches what the window stored.
TEST_P(CadastroJanelaTest, PasswordTypedWithSymbolsLogsOnWithTheSameKeys)
{
    criaUsuario("Vek", "Ana", "Administrador", "ana", "Segredo#2026");
    ASSERT_EQ(conta("USUARIOS"), 1) << mensagens->texts().join('|').toStdString();
    const QString guardada = valor("SELECT SENHACRY FROM USUARIOS WHERE LOGIN = 'ana'").toString();
    // The stored hash matches the password with its symbol dropped, not the password exactly as
    // typed.
    EXPECT_TRUE(ValidaSenha(SenhaComoDigitada("Segredo#2026"), guardada));
    EXPECT_FALSE(ValidaSenha("Segredo#2026", guardada)) << "the window drops the symbol";
    // The users window is closed before the logon window is shown.
    janela.reset();

    QuandoModal modal([&](QWidget* w) {
        auto* logon = qobject_cast<TfrmLogon*>(w);
        ASSERT_NE(logon, nullptr);
        logon->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(logon));
        logon->cmbNome->setFocus();
        QTest::keyClicks(logon->cmbNome, "ana");
        QTest::keyClick(logon->cmbNome, Qt::Key_Return);
        // The logon field drops the same symbol, so the same keys reach the same stored text.
        QTest::keyClicks(logon->eSenha, "Segredo#2026");
        QTest::keyClick(logon->eSenha, Qt::Key_Return);
    });
    EXPECT_TRUE(SolicitaLogin(false));
    EXPECT_TRUE(modal.feito());
    ASSERT_NE(UsuarioAtual, nullptr);
    EXPECT_EQ(UsuarioAtual->Login, "ana");
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->texts().join('|').toStdString();
}

// A password pasted where one is set, in the users window and in the
// password change, is kept as the keys would type it: typed or pasted, at
// the logon window and in a browser, the same keys log on.
TEST_P(CadastroJanelaTest, PastedPasswordIsKeptAsTheKeysTypeIt)
{
    criaUsuario("Vek", "Ana", "Administrador", "ana", "Segredo#2026", true);
    ASSERT_EQ(conta("USUARIOS"), 1) << mensagens->texts().join('|').toStdString();
    const QString guardada = valor("SELECT SENHACRY FROM USUARIOS WHERE LOGIN = 'ana'").toString();
    // The pasted text is stored with its symbols dropped too, as "Segredo2026".
    EXPECT_TRUE(ValidaSenha("Segredo2026", guardada));
    janela.reset();

    // EfetuaLogon takes the password whole, symbol included, and still matches what the window
    // stored.
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("ana", "Segredo#2026", ""));
    QuandoModal troca([&](QWidget* w) {
        auto* senha = qobject_cast<TfrmSenha*>(w);
        ASSERT_NE(senha, nullptr);
        cola(senha->eSenha, "Segredo#2026");
        // Both fields are pasted. The new password is stored as "Nova2027x".
        cola(senha->eNovaSenha, "Nova@2027/x");
        senha->bbtnOK->click();
    });
    MostraTrocaSenha();
    EXPECT_TRUE(troca.feito());
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->texts().join('|').toStdString();
    const QString nova = valor("SELECT SENHACRY FROM USUARIOS WHERE LOGIN = 'ana'").toString();
    EXPECT_TRUE(ValidaSenha("Nova2027x", nova));

    // The new password is tried once typed and once pasted, at the logon window.
    for (const bool colada : {false, true}) {
        QuandoModal modal([&](QWidget* w) {
            auto* logon = qobject_cast<TfrmLogon*>(w);
            ASSERT_NE(logon, nullptr);
            logon->cmbNome->setCurrentText("ana");
            if (colada)
                cola(logon->eSenha, "Nova@2027/x");
            else
                QTest::keyClicks(logon->eSenha, "Nova@2027/x");
            logon->bbtnOK->click();
        });
        EXPECT_TRUE(SolicitaLogin(false));
        EXPECT_TRUE(modal.feito());
        ASSERT_NE(UsuarioAtual, nullptr) << colada;
        EXPECT_EQ(UsuarioAtual->Login, "ana") << colada;
    }
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->texts().join('|').toStdString();
}

// A password of the longest length is seen whole in its field, none of it
// scrolled out of sight: from its first mark to its last, the cursor travels
// the width of every mark. The window then goes with the focus still in the
// field, as when the program ends with it open.
TEST_P(CadastroJanelaTest, TheLongestPasswordShowsWholeInItsField)
{
    janela->bbtnNovo->click();
    QLineEdit* campo = janela->eSenha;
    campo->setFocus();
    // A full-length password of wide W characters makes the field's width the tightest case.
    QTest::keyClicks(campo, QString(TamanhoMaximoSenha, u'W'));
    ASSERT_EQ(campo->text().size(), TamanhoMaximoSenha);
    // The field scrolls its text as it paints.
    QTest::keyClick(campo, Qt::Key_End);
    campo->repaint();
    // The cursor's centre at the end and then at the start of the text shows how far the text is
    // spread across the field.
    const int fim = campo->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    QTest::keyClick(campo, Qt::Key_Home);
    campo->repaint();
    const int inicio = campo->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    // displayText is what the field paints, masked or not. If part of it were scrolled out of
    // view, the cursor's travel would be shorter than that text's width. One pixel is allowed for
    // rounding.
    EXPECT_GE(fim - inicio, campo->fontMetrics().horizontalAdvance(campo->displayText()) - 1)
        << "field " << campo->width() << " px";
}

TEST_P(CadastroJanelaTest, ShowingRecordsStartsNoEditAndFieldsFollowTheType)
{
    // Relogio has no login. The logon as admin enables editing for this fresh window.
    insereComSenha(0, "Admin", "admin", 1, 3, "abc");
    insere(1, "Oper", "oper", 3, 1, "1x");
    insere(2, "Relogio", "", 0, 4);
    CarregaUsuarios();
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("admin", "abc", ""));
    abre();
    // The walk goes Relogio, Oper, Admin, Oper, so it ends on Oper without any step starting an
    // edit.
    for (const char* dica : {"Ultimo", "Anterior", "Primeiro", "Proximo"}) {
        janela->BotaoNavegador(dica)->click();
        EXPECT_EQ(janela->Cadastro().Estado(), EstadoCadastro::Navegando) << dica;
    }
    EXPECT_EQ(janela->eNome->text(), "Oper");
    EXPECT_TRUE(janela->eSenha->text().isEmpty()) << "the stored hash is never shown";
    EXPECT_TRUE(janela->leRamal->isEnabled());
    EXPECT_TRUE(janela->eLogin->isEnabled());
    janela->BotaoNavegador("Ultimo")->click();
    // Relogio's type disables login, category and extension, but leaves the shift enabled.
    EXPECT_EQ(janela->eNome->text(), "Relogio");
    EXPECT_FALSE(janela->eLogin->isEnabled());
    EXPECT_FALSE(janela->lcbCategoria->isEnabled());
    EXPECT_FALSE(janela->leRamal->isEnabled());
    EXPECT_TRUE(janela->lcbTurno->isEnabled());

    // The only administrator among users who log on cannot be changed.
    janela->BotaoNavegador("Primeiro")->click();
    janela->eNome->setFocus();
    // Typing on the only administrator is refused with a message. The name goes back to "Admin"
    // and no edit starts.
    QTest::keyClicks(janela->eNome, "X");
    EXPECT_EQ(mensagens->last(), MsgUnicoAdministrador());
    EXPECT_EQ(janela->eNome->text(), "Admin");
    EXPECT_EQ(janela->Cadastro().Estado(), EstadoCadastro::Navegando);

    // Unsaved changes are asked about when the window closes; Cancel keeps it.
    janela->BotaoNavegador("Proximo")->click();
    // The "!" is dropped, so the name becomes "Opernho".
    QTest::keyClicks(janela->eNome, "!nho");
    EXPECT_EQ(janela->eNome->text(), "Opernho");
    // Cancel keeps the window open with the change pending. Yes then saves the change and closes
    // the window.
    mensagens->answer(MsgButton::Cancel);
    janela->bbtnSair->click();
    EXPECT_TRUE(janela->isVisible());
    mensagens->answer(MsgButton::Yes);
    janela->bbtnSair->click();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(valor("SELECT NOME FROM USUARIOS WHERE CODIGO = 1").toString(), "Opernho");
}

// On an empty table "Apagar" is there to be pressed: it answers that there is
// nothing to delete and disables itself until the table changes state.
TEST_P(CadastroJanelaTest, DeleteOnAnEmptyTableSaysThereIsNothing)
{
    ASSERT_TRUE(janela->Cadastro().Vazio());
    ASSERT_TRUE(janela->bbtnApagar->isEnabled());
    janela->bbtnApagar->click();
    ASSERT_EQ(mensagens->shown().size(), 1u);
    EXPECT_EQ(mensagens->shown().back().text, "Não existe nenhum registro para ser apagado");
    EXPECT_EQ(mensagens->shown().back().kind, MsgKind::Error);
    // The refusal disables Apagar. Novo followed by Cancelar changes the state and enables it
    // again, with the table still empty.
    EXPECT_FALSE(janela->bbtnApagar->isEnabled());
    janela->bbtnNovo->click();
    janela->bbtnCancelar->click();
    EXPECT_TRUE(janela->Cadastro().Vazio());
    EXPECT_TRUE(janela->bbtnApagar->isEnabled());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM USUARIOS").toInt(), 0);
}

TEST_P(CadastroJanelaTest, WithoutTheRightToChangeTheWindowOnlyShows)
{
    insereComSenha(0, "Admin", "admin", 1, 3, "abc");
    insereComSenha(1, "Super", "super", 2, 3, "s");
    CarregaUsuarios();
    // Logged on as super, the window shows both users but offers no editing.
    ASSERT_TRUE(ListaUsuarios->EfetuaLogon("super", "s", ""));
    abre();
    EXPECT_FALSE(janela->pnOpcoes->isEnabled());
    EXPECT_FALSE(janela->pnCampos->isEnabled());
    EXPECT_FALSE(janela->bbtnNovo->isEnabled());
    EXPECT_FALSE(janela->bbtnApagar->isEnabled());
    EXPECT_FALSE(janela->bbtnSalvar->isEnabled());
    EXPECT_EQ(janela->dbgListaUsuarios->model()->rowCount(), 2);
}

// Each fixture's parameterized tests are instantiated here. motor() tells a test which engine its
// run uses.
VEK_NOS_DOIS_MOTORES(JanelasTest);
VEK_NOS_DOIS_MOTORES(CadastroJanelaTest);
