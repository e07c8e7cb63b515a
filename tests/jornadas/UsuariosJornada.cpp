// The program's users as an administrator meets them: a new password is kept
// whole in "Trocar Senha" and in the users window alike, or refused by its
// limit; the users window of a user with a shift fits beside the main window
// and shows its search caption and the user's type whole. A database with an
// Operador and no administrator: the Operador makes one, who then holds the
// users window alone. A new installation's first administrator: closing
// says that nobody is logged on until the administrator logs on.
#include "Jornada.h"
#include "UsuarioComTurno.h"

#include "core/app/Fechamento.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/XQuery.h"
#include "core/users/Senha.h"
#include "core/users/TabelaUsuarios.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/ui/FrmLogon.h"
#include "core/users/ui/FrmSenha.h"
#include "core/users/ui/FrmUsuarios.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

using Usuarios = Jornada;

const QString SenhaLonga = QStringLiteral("nova123456789");   // one over the limit
const QString SenhaNova = QStringLiteral("nova12345678");     // the limit itself
const QString RecusaSenhaLonga = QStringLiteral("A senha pode ter no máximo 12 caracteres.");

// An administrator who logs on, and when Turno is set one who punches the
// clock on that shift.
void criaAdministradorETurno(bool ComTurno)
{
    AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
    TXQuery q(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, LOGIN, SENHACRY, RAMAL, TURNO) "
                             "VALUES (0, 'Admin', 1, 3, 'admin', :s, 65535, 0)"));
    q.bind(QStringLiteral("s"), CriptografaSenha(QStringLiteral("velha")));
    q.exec();
    if (!ComTurno)
        return;
    CriaUsuarioComTurno(1, QStringLiteral("Joana da Recepção"), 3, 1);
}

void entraComo(TfrmLogon& Logon, const QString& Login, const QString& Senha)
{
    Logon.cmbNome->setCurrentText(Login);
    Logon.eSenha->clear();
    QTest::keyClicks(Logon.eSenha, Senha);
    QTest::mouseClick(Logon.bbtnOK, Qt::LeftButton);
}

// "&Novo" in the users window, the administrator Gerente (login gerente,
// password ger456) typed as a person would, and "&Salvar". Tipo: the type the
// new row shows, kept while the name is typed.
void cadastraGerente(TfrmUsuarios& j, const QString& Tipo)
{
    QTest::mouseClick(j.bbtnNovo, Qt::LeftButton);
    // The focus follows the window's activation, which a loaded machine delays.
    ESPERA_QUE(j.eNome->hasFocus(), 10000);
    QTest::keyClicks(j.eNome, QStringLiteral("Gerente"));
    ASSERT_EQ(j.lcbTipo->currentText(), Tipo) << "the type shown goes on";
    j.lcbCategoria->setFocus();
    QTest::keyClicks(j.lcbCategoria, QStringLiteral("A"));
    ASSERT_EQ(j.lcbCategoria->currentText(), NomeCategoria(CategoriaAdministrador));
    j.eLogin->setFocus();
    QTest::keyClicks(j.eLogin, QStringLiteral("gerente"));
    j.eSenha->setFocus();
    QTest::keyClicks(j.eSenha, QStringLiteral("ger456"));
    QTest::keyClick(j.eSenha, Qt::Key_Return);
    ASSERT_TRUE(j.bbtnSalvar->isEnabled());
    QTest::mouseClick(j.bbtnSalvar, Qt::LeftButton);
    EXPECT_FALSE(j.bbtnSalvar->isEnabled());
}

QString senhaDoAdministrador()
{
    TXQuery q(QStringLiteral("SELECT SENHACRY FROM USUARIOS WHERE CODIGO = 0"));
    q.open();
    return q.field(0).asString().trimmed();
}

TEST_F(Usuarios, SenhaNovaGuardadaInteiraOuRecusadaPeloLimite)
{
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] { criaAdministradorETurno(false); }));
    NaJanela<TfrmLogon>([&] { ASSERT_NO_FATAL_FAILURE(Inicia()); },
                        [&](TfrmLogon& l) { entraComo(l, QStringLiteral("admin"), QStringLiteral("velha")); });
    ASSERT_NE(UsuarioAtual, nullptr);
    ASSERT_EQ(UsuarioAtual->Login, QStringLiteral("admin"));

    // One character over the limit: refused by name, the window stays with
    // what was typed; one less goes in whole.
    Caixas.Espera(RecusaSenhaLonga);
    NaJanela<TfrmSenha>([&] { Menu(QStringLiteral("menuTrocarsenha")); },
                        [&](TfrmSenha& s) {
                            QTest::keyClicks(s.eSenha, QStringLiteral("velha"));
                            QTest::keyClicks(s.eNovaSenha, SenhaLonga);
                            EXPECT_EQ(s.eNovaSenha->text(), SenhaLonga) << "nothing cut while typing";
                            QTest::keyClick(s.eNovaSenha, Qt::Key_Return);
                            EXPECT_EQ(Caixas.Vistas(RecusaSenhaLonga), 1);
                            ASSERT_TRUE(s.isVisible());
                            EXPECT_TRUE(ValidaSenha(QStringLiteral("velha"), senhaDoAdministrador()));
                            QTest::keyClick(s.eNovaSenha, Qt::Key_Backspace);
                            QTest::keyClick(s.eNovaSenha, Qt::Key_Return);
                            EXPECT_FALSE(s.isVisible());
                        });
    EXPECT_TRUE(ValidaSenha(SenhaNova, senhaDoAdministrador()));

    // Logging on again: the first four characters are not the password, all twelve are.
    Caixas.Espera(QStringLiteral("Usuário/Senha Inválida!"));
    NaJanela<TfrmLogon>([&] { Menu(QStringLiteral("menuLoginLogout")); },
                        [&](TfrmLogon& l) {
                            entraComo(l, QStringLiteral("admin"), QStringLiteral("nova"));
                            EXPECT_EQ(Caixas.Vistas(QStringLiteral("Usuário/Senha Inválida!")), 1);
                            entraComo(l, QStringLiteral("admin"), SenhaNova);
                            EXPECT_FALSE(l.isVisible());
                        });
    ASSERT_NE(UsuarioAtual, nullptr);
    EXPECT_EQ(UsuarioAtual->Login, QStringLiteral("admin"));

    // The users window holds the same limit: over it, refused and nothing
    // stored; at it, stored as typed.
    NaJanela<TfrmUsuarios>([&] { Menu(QStringLiteral("menuCadastroUsuarios")); },
                           [&](TfrmUsuarios& j) {
                               ASSERT_EQ(j.eLogin->text(), QStringLiteral("admin"));
                               // Typed and left with Enter.
                               QTest::keyClicks(j.eSenha, QStringLiteral("outra12345678"));
                               QTest::keyClick(j.eSenha, Qt::Key_Return);
                               EXPECT_EQ(Caixas.Vistas(RecusaSenhaLonga), 2);
                               EXPECT_TRUE(j.eSenha->text().isEmpty()) << "a refused password does not stay as if kept";
                               EXPECT_TRUE(ValidaSenha(SenhaNova, senhaDoAdministrador()));
                               QTest::keyClicks(j.eSenha, QStringLiteral("outra1234567"));
                               QTest::keyClick(j.eSenha, Qt::Key_Return);
                               ASSERT_TRUE(j.bbtnSalvar->isEnabled());
                               QTest::mouseClick(j.bbtnSalvar, Qt::LeftButton);
                               EXPECT_EQ(Caixas.Vistas(RecusaSenhaLonga), 2);
                               EXPECT_TRUE(ValidaSenha(QStringLiteral("outra1234567"), senhaDoAdministrador()));
                               QTest::mouseClick(j.bbtnSair, Qt::LeftButton);
                           });
}

TEST_F(Usuarios, JanelaDeUsuarioComTurnoCabeAoLadoDaPrincipal)
{
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] { criaAdministradorETurno(true); }));
    NaJanela<TfrmLogon>([&] { ASSERT_NO_FATAL_FAILURE(Inicia()); },
                        [&](TfrmLogon& l) { entraComo(l, QStringLiteral("admin"), QStringLiteral("velha")); });
    NaJanela<TfrmUsuarios>(
        [&] { Menu(QStringLiteral("menuCadastroUsuarios")); },
        [&](TfrmUsuarios& j) {
            QTest::mouseClick(j.BotaoNavegador(QStringLiteral("Ultimo")), Qt::LeftButton);
            ASSERT_EQ(j.eNome->text(), QStringLiteral("Joana da Recepção"));
            ASSERT_TRUE(j.lbHorarios->text().contains(QStringLiteral("Entrada1:"))) << j.lbHorarios->text().toStdString();
            QCoreApplication::processEvents();

            EXPECT_LE(j.frameGeometry().width(), Principal().frameGeometry().width());
            EXPECT_LE(j.minimumSizeHint().width(), Principal().frameGeometry().width());
            // The shift's times are all on screen, inside the window.
            EXPECT_TRUE(j.lbHorarios->isVisible());
            EXPECT_LE(j.lbHorarios->mapTo(&j, QPoint(j.lbHorarios->width(), 0)).x(), j.width());
            EXPECT_GE(j.lbHorarios->height(), j.lbHorarios->heightForWidth(j.lbHorarios->width()));

            QLabel* localizar = nullptr;
            for (QLabel* l : j.findChildren<QLabel*>())
                if (l->text() == QStringLiteral("Localizar:"))
                    localizar = l;
            ASSERT_NE(localizar, nullptr);
            EXPECT_GE(localizar->width(), localizar->fontMetrics().horizontalAdvance(localizar->text()));

            QTableView& grade = *j.dbgListaUsuarios;
            const QString tipo = QStringLiteral("Vek/Ponto/Central");
            const QAbstractItemModel& m = *grade.model();
            bool achou = false;
            for (int r = 0; r < m.rowCount(); ++r)
                achou = achou || m.index(r, 5).data().toString() == tipo;
            ASSERT_TRUE(achou);
            EXPECT_GE(grade.columnWidth(5), static_cast<QAbstractItemView&>(grade).sizeHintForColumn(5));
            EXPECT_GE(grade.columnWidth(5), grade.fontMetrics().horizontalAdvance(tipo));
            // Every column is on screen, with no need to scroll.
            EXPECT_LE(grade.horizontalHeader()->length(), grade.viewport()->width());
            QTest::mouseClick(j.bbtnSair, Qt::LeftButton);
        });
}

// An Operador, the only user who logs on, and no administrator (a database
// written by another tool): the Operador makes an administrator in the users
// window; from then on only the administrator changes users.
TEST_F(Usuarios, OperadorSemAdministradorCriaUm)
{
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
        TXQuery q(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, LOGIN, SENHACRY, RAMAL, TURNO) "
                                 "VALUES (0, 'Recepção', 3, 3, 'oper', :s, 65535, 0)"));
        q.bind(QStringLiteral("s"), CriptografaSenha(QStringLiteral("op123")));
        q.exec();
    }));
    NaJanela<TfrmLogon>([&] { ASSERT_NO_FATAL_FAILURE(Inicia()); },
                        [&](TfrmLogon& l) { entraComo(l, QStringLiteral("oper"), QStringLiteral("op123")); });
    ASSERT_NE(UsuarioAtual, nullptr);
    ASSERT_EQ(UsuarioAtual->Login, QStringLiteral("oper"));

    NaJanela<TfrmUsuarios>(
        [&] { Menu(QStringLiteral("menuCadastroUsuarios")); },
        [&](TfrmUsuarios& j) {
            ASSERT_TRUE(j.pnCampos->isEnabled());
            ASSERT_TRUE(j.bbtnNovo->isEnabled());
            ASSERT_NO_FATAL_FAILURE(cadastraGerente(j, QStringLiteral("Vek")));
            QTest::mouseClick(j.bbtnSair, Qt::LeftButton);
        });
    TXQuery q(QStringLiteral("SELECT CATEGORIA, TIPO, SENHACRY FROM USUARIOS WHERE LOGIN = 'gerente'"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), CategoriaAdministrador);
    EXPECT_EQ(q.field(1).asInteger(), 3);
    EXPECT_TRUE(ValidaSenha(QStringLiteral("ger456"), q.field(2).asString().trimmed()));

    // The administrator now holds the users window: the Operador is refused
    // it, the administrator logs on and opens it.
    Caixas.Espera(QStringLiteral("Esse usuário não pode executar essa ação!"));
    Menu(QStringLiteral("menuCadastroUsuarios"));
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("Esse usuário não pode executar essa ação!")), 1);
    NaJanela<TfrmLogon>([&] { Menu(QStringLiteral("menuLoginLogout")); },
                        [&](TfrmLogon& l) { entraComo(l, QStringLiteral("gerente"), QStringLiteral("ger456")); });
    ASSERT_NE(UsuarioAtual, nullptr);
    ASSERT_EQ(UsuarioAtual->Login, QStringLiteral("gerente"));
    NaJanela<TfrmUsuarios>([&] { Menu(QStringLiteral("menuCadastroUsuarios")); },
                           [&](TfrmUsuarios& j) {
                               EXPECT_TRUE(j.bbtnNovo->isEnabled());
                               QTest::mouseClick(j.bbtnSair, Qt::LeftButton);
                           });
}

// A new installation: no users, so nobody logs on and every command is
// open. The first administrator is made in the users window; from then on
// nobody logged on may close the program, and "Sair" says why instead of
// doing nothing. Once the administrator logs on, "Sair" closes it.
TEST_F(Usuarios, PrimeiroAdministradorSairDizQueNinguemEstaConectado)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_EQ(UsuarioAtual, nullptr);
    NaJanela<TfrmUsuarios>(
        [&] { Menu(QStringLiteral("menuCadastroUsuarios")); },
        [&](TfrmUsuarios& j) {
            ASSERT_NO_FATAL_FAILURE(cadastraGerente(j, QStringLiteral("Vek/Ponto/Central")));
            QTest::mouseClick(j.bbtnSair, Qt::LeftButton);
        });
    ASSERT_EQ(UsuarioAtual, nullptr);

    Caixas.Espera(TFechamento::PerguntaSair, MsgButton::Yes);
    Caixas.Espera(TFechamento::MsgNinguemConectado);
    Menu(QStringLiteral("menuSair"));
    EXPECT_EQ(Caixas.Vistas(TFechamento::PerguntaSair), 1);
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("Nenhum usuário está conectado")), 1);
    EXPECT_TRUE(Principal().isVisible());

    NaJanela<TfrmLogon>([&] { Menu(QStringLiteral("menuLoginLogout")); },
                        [&](TfrmLogon& l) { entraComo(l, QStringLiteral("gerente"), QStringLiteral("ger456")); });
    ASSERT_NE(UsuarioAtual, nullptr);
    Menu(QStringLiteral("menuSair"));
    EXPECT_EQ(Caixas.Vistas(TFechamento::PerguntaSair), 2);
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("Nenhum usuário está conectado")), 1);
    EXPECT_FALSE(Principal().isVisible()) << "the administrator closes the program";
}

} // namespace
