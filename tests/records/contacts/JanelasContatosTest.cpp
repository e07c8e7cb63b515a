// The contact windows offscreen on both engines: the editor creates a contact
// with a photo through its checks, the phone book finds it with one query
// after the user stops typing, and the messages window keeps to the reader;
// the editor's snapshot, photo viewer, addresses, forwarding, taxpayer
// numbers and attendances; the phone book's dial menu.
#include "ContatosTeste.h"
#include "Espera.h"
#include "UsuarioTeste.h"

#include "core/app/Ajuda.h"
#include "core/db/XQuery.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/users/Logon.h"
#include "platform/Clock.h"
#include "core/state/Vek.h"
#include "records/contacts/FotografaContato.h"
#include "terminal/live/Qor.h"
#include "contactlist/ListaContatos.h"
#include "records/contacts/CamposContato.h"
#include "records/contacts/EnvioAgenda.h"
#include "records/contacts/Recados.h"
#include "records/contacts/ModeloAgenda.h"
#include "records/contacts/ui/FrmAgendaDB.h"
#include "records/contacts/ui/FrmContatosDB.h"
#include "records/contacts/ui/FrmEditCampos.h"
#include "records/contacts/ui/FrmRecados.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace janelas_contatos {

// Fixture for every test here: on top of the engine set up by ContatosParam it empties the
// messages list and seeds two contacts, so each test starts from the same rows and message list
// whichever engine it runs on.
class JanelasContatos : public ContatosParam {
protected:
    // The base SetUp runs first; if it skipped the engine or failed fatally, nothing is inserted,
    // so no later step touches a database that is not there.
    void SetUp() override
    {
        ContatosParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The messages table is brought up to date, then the in-memory message list is emptied, so
        // one test's messages never reach another.
        AtualizaTabelaRecados();
        ListaRecados().Limpa();
        // Contact 1 is public (TIPO_CONTATO false) and has an area code and a number; most tests
        // open it and the dial-menu test builds its phone from these values.
        insere({{"CODIGO", 1}, {"NOME", "Ana Lima"}, {"DDD_PRINCIPAL", "11"}, {"TEL_PRINCIPAL", "33334444"},
                {"TIPO_CONTATO", false}});
        // Contact 2 is private (TIPO_CONTATO true) and owned by user 6, so user 5, the usual
        // logged-on user, neither opens it nor counts it in the phone book.
        insere({{"CODIGO", 2}, {"NOME", "Ana Particular"}, {"TEL_PRINCIPAL", "55556666"}, {"TIPO_CONTATO", true},
                {"USUARIO_DONO", 6}});
        // Reloaded after the inserts so that ListaContatos holds both rows before any window is
        // built.
        CarregaContatos();
    }
    void TearDown() override
    {
        // Emptied before the base TearDown, so the next test's SetUp starts with no messages left
        // in memory.
        ListaRecados().Limpa();
        ContatosParam::TearDown();
    }
    // A user of the program's list (a UsuariosScope of the test's own).
    static void novoUsuario(int codigo, const char* login, quint8 tipo)
    {
        // The new user is filled in and its ownership moves into ListaUsuarios; the calling test's
        // UsuariosScope decides how long that list lives.
        auto u = std::make_unique<TUsuario>();
        u->Codigo = codigo;
        u->Login = QString::fromLatin1(login);
        u->Tipo = tipo;
        ListaUsuarios->AdicionaUsuario(std::move(u));
    }
};

// Covers the path from a caller id to a saved contact with a photo, and from typing in the phone
// book to its result.
TEST_P(JanelasContatos, EditorCriaContatoComFotoEAgendaOAcha)
{
    UsuarioLogado u(5, true, true);
    TfrmContatosDB editor;
    // The caller id "2133335555" is split in two: the first two digits "21" go to the area code
    // and the remaining "33335555" to the number. The proposed code is 3, the one after the seeded
    // codes 1 and 2.
    editor.Novo(QStringLiteral("2133335555"));
    EXPECT_EQ(editor.edits["DDD_PRINCIPAL"]->text(), QStringLiteral("21"));
    EXPECT_EQ(editor.edits["TEL_PRINCIPAL"]->text(), QStringLiteral("33335555"));
    EXPECT_EQ(editor.edits["CODIGO"]->text(), QStringLiteral("3"));
    // Without a name the save is refused and nothing is written.
    EXPECT_FALSE(editor.Salvar());
    // The refused save leaves its reason as the last message, and the button state checked next
    // depends only on the name.
    EXPECT_TRUE(mensagens->last().contains(QStringLiteral("É obrigatório informar um nome")));
    QTest::keyClicks(editor.edits["NOME"], QStringLiteral("Bruno Costa"));
    EXPECT_TRUE(editor.btSalvar->isEnabled());
    ASSERT_TRUE(editor.Salvar()) << mensagens->last().toStdString();
    // After the save the contact must be in the in-memory list as well as in the table.
    ASSERT_NE(ListaContatos().LocalizaContato(3), nullptr);
    EXPECT_EQ(ListaContatos().LocalizaContato(3)->NOME, QStringLiteral("Bruno Costa"));

    // Saved again with a photo, then read back from the table.
    QTemporaryDir pasta;
    // A JPEG made on the fly; the editor loads it from disk, and the second save writes it with
    // contact 3.
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString arquivo = pasta.filePath(QStringLiteral("f.jpg"));
    ASSERT_TRUE(img.save(arquivo, "JPG"));
    ASSERT_TRUE(editor.CarregaFotoArquivo(arquivo));
    ASSERT_TRUE(editor.Salvar());
    // A second, separate editor reads contact 3 from the table, so a photo held only in the first
    // editor's memory would not pass.
    TfrmContatosDB outro;
    ASSERT_TRUE(outro.Posiciona(3));
    EXPECT_FALSE(outro.lbFoto->pixmap().isNull());
    // Someone else's private contact does not open.
    EXPECT_FALSE(outro.Posiciona(2));

    // The phone book starts with contacts 1 and 3; contact 2 is private to user 6 and is not
    // counted.
    TfrmAgendaDB agenda(false);
    agenda.show();
    ESPERA_IGUAL(agenda.Contagem(), 2, 2000);
    // With search-as-you-type on, each key restarts the timer and the query runs only when it
    // fires.
    agenda.ckBuscaDigitar->setChecked(true);
    QTest::keyClicks(agenda.edLocalizar, QStringLiteral("ana"));
    // One query after the last key: the list still holds the old result.
    EXPECT_EQ(agenda.Contagem(), 2);
    EXPECT_TRUE(agenda.tmDigitar.isActive());
    // When the timer fires, "ana" matches only "Ana Lima", because "Ana Particular" stays hidden
    // from user 5.
    ESPERA_IGUAL(agenda.Contagem(), 1, 3000);
    EXPECT_EQ(agenda.modelo->index(0, 1).data().toString(), QStringLiteral("Ana Lima"));
    agenda.edLocalizar->clear();
    QTest::keyClicks(agenda.edLocalizar, QStringLiteral("bruno"));
    // Return searches at once, without waiting for the timer, so the count is already 1 on the
    // next line.
    QTest::keyClick(agenda.edLocalizar, Qt::Key_Return);
    EXPECT_EQ(agenda.Contagem(), 1);
    // The total is shown with two digits: one contact gives "01".
    EXPECT_EQ(agenda.lbStatus->text(), QStringLiteral("Total: 01 Contatos"));
    agenda.close();
}

TEST_P(JanelasContatos, RecadosDoLeitor)
{
    TDadosRecado outro;
    outro.Recado.ASSUNTO = QStringLiteral("de 6 para 7");
    outro.Recado.DE = 6;
    outro.Recado.PARA = 7;
    // Saved before anyone logs on, so the window opens to a list that already has this message in
    // the table.
    const qint32 c = SalvaRecado(outro);
    UsuarioLogado u(5, true, true);
    TfrmRecados f;
    f.show();
    EXPECT_EQ(f.Linhas(), 0);
    EXPECT_FALSE(f.AbreRecado(c));
    f.Novo();
    EXPECT_FALSE(f.ckTodos->isChecked());
    QTest::keyClicks(f.edAssunto, QStringLiteral("Reuniao"));
    f.ckTodos->click();
    ASSERT_TRUE(f.Salvar()) << mensagens->last().toStdString();
    EXPECT_EQ(f.Linhas(), 1);
    EXPECT_EQ(f.grade->item(0, 3)->text(), QStringLiteral("Todos"));
    EXPECT_EQ(f.lbStatus->text(), QStringLiteral("01 recados"));
    f.close();
}

// With nobody logged on, a message saved with "Para Todos" unticked has no
// author and no addressee; it stays in the list of whoever wrote it.
TEST_P(JanelasContatos, RecadoSemNinguemLogadoContinuaNaLista)
{
    TfrmRecados f;
    f.show();
    // The empty list is reported by this exact text, including the leading space.
    EXPECT_EQ(f.lbStatus->text(), QStringLiteral(" Nenhum Recado"));
    f.Novo();
    EXPECT_TRUE(f.ckTodos->isChecked());
    QTest::keyClicks(f.edAssunto, QStringLiteral("Ligar para o fornecedor"));
    f.ckTodos->click();
    ASSERT_FALSE(f.ckTodos->isChecked());
    ASSERT_TRUE(f.Salvar()) << mensagens->last().toStdString();
    ASSERT_EQ(f.Linhas(), 1);
    EXPECT_EQ(f.grade->item(0, 1)->text(), QStringLiteral("Ligar para o fornecedor"));
    EXPECT_EQ(f.lbStatus->text(), QStringLiteral("01 recados"));
    f.close();
    // A fresh window reads the list again, so the message must be in the table as well as in the
    // first window's grid.
    TfrmRecados outra;
    outra.show();
    EXPECT_EQ(outra.Linhas(), 1) << "the next time the window opens too";
    outra.close();
}

// Saved with nobody logged on (no logon asked, or the default user after a
// logon that failed), "Para Todos" unticked and addressed to one user: it has
// no author, so the list shows it to whoever logs on next, the addressee or
// not, as the rule of who sees what says.
TEST_P(JanelasContatos, RecadoSemNinguemLogadoParaUmUsuarioApareceAQuemEntrar)
{
    // The same steps run with no users at all and with the default user created, and each run
    // starts from an empty message list.
    for (const bool padrao : {false, true}) {
        SCOPED_TRACE(padrao ? "usuario padrao" : "sem usuario");
        ListaRecados().Limpa();
        UsuariosScope usuarios;
        // Two users for the messages window to offer as addressees: joao (code 4) and maria (code
        // 7).
        novoUsuario(4, "joao", 1);
        novoUsuario(7, "maria", 3);
        if (padrao)
            CriaUsuarioPadrao();
        qint32 codigo = 0;
        {
            TfrmRecados f;
            f.show();
            f.Novo();
            // The default user is in neither "De" nor "Para", so a message can never be addressed
            // to it or signed by it.
            EXPECT_EQ(f.cbPara->findData(CodigoUsuarioPadrao), -1);
            EXPECT_EQ(f.cbDe->findData(CodigoUsuarioPadrao), -1);
            QTest::keyClicks(f.edAssunto, QStringLiteral("Ligar para o fornecedor"));
            const int joao = f.cbPara->findText(QStringLiteral("joao"));
            ASSERT_GE(joao, 0);
            f.cbPara->setCurrentIndex(joao);
            // In Qt, setCurrentIndex alone does not emit activated, which is emitted for user
            // choices, so it is emitted here as a click on the list would.
            emit f.cbPara->activated(joao);
            ASSERT_FALSE(f.ckTodos->isChecked());
            ASSERT_TRUE(f.Salvar()) << mensagens->last().toStdString();
            EXPECT_EQ(f.Linhas(), 1);
            // Column 2 ("De") is empty because no author was logged on.
            EXPECT_EQ(f.grade->item(0, 2)->text(), QString());
            // The grid keeps each message's code in the UserRole data of its first cell; it is
            // read here to find the message in the list afterwards.
            codigo = f.grade->item(0, 0)->data(Qt::UserRole).toInt();
            f.close();
        }
        // Copied out of the list, so the checks below do not depend on the list while windows are
        // built and closed.
        const TRecado r = *ListaRecados().LocalizaRecado(codigo);
        EXPECT_EQ(r.DE, std::nullopt);
        EXPECT_EQ(r.PARA, 4);
        EXPECT_FALSE(r.TODOS);
        // Maria (7) is not the addressee and joao (4) is; both see the message, because it has no
        // author.
        for (const qint32 leitor : {7, 4}) {
            SCOPED_TRACE(leitor);
            EXPECT_TRUE(RecadoVisivel(r, {leitor}));
            UsuarioLogado u(leitor, true, true);
            TfrmRecados f;
            f.show();
            ASSERT_EQ(f.Linhas(), 1);
            EXPECT_EQ(f.grade->item(0, 3)->text(), QStringLiteral("joao"));
            EXPECT_TRUE(f.AbreRecado(r.CODIGO));
            f.close();
        }
    }
}

// The navigator walks the messages the reader sees, in code order, and asks
// about unsaved changes before it moves: Cancel stays, No drops them, Yes
// saves them.
TEST_P(JanelasContatos, RecadosNavegadorPerguntaAntesDeMover)
{
    // Date and time are fixed, so the order the navigator follows comes only from the message
    // codes, which rise with each save.
    const auto grava = [](const char* assunto, std::optional<qint32> de, std::optional<qint32> para) {
        TDadosRecado d;
        d.Recado.ASSUNTO = QString::fromUtf8(assunto);
        d.Recado.DE = de;
        d.Recado.PARA = para;
        d.Recado.DATA = QDate(2026, 12, 14);
        d.Recado.HORA = QTime(9, 0);
        return SalvaRecado(d);
    };
    grava("primeiro", 5, 7);
    grava("de outros", 6, 7);   // not this reader's: the navigator passes it
    grava("segundo", 6, 5);
    grava("terceiro", 5, 6);
    // User 5 sees three of the four messages: "primeiro" and "terceiro" as author, "segundo" as
    // addressee.
    UsuarioLogado u(5, true, true);
    TfrmRecados f;
    f.show();
    ASSERT_EQ(f.Linhas(), 3);
    const auto assunto = [&] { return f.edAssunto->text(); };
    f.btUltimo->click();
    EXPECT_EQ(assunto(), QStringLiteral("terceiro"));
    f.btAnterior->click();
    EXPECT_EQ(assunto(), QStringLiteral("segundo"));
    f.btAnterior->click();
    EXPECT_EQ(assunto(), QStringLiteral("primeiro"));
    f.btAnterior->click();
    EXPECT_EQ(assunto(), QStringLiteral("primeiro")) << "the first stays the first";
    f.btProximo->click();
    EXPECT_EQ(assunto(), QStringLiteral("segundo"));
    const int linha = f.grade->currentRow();
    ASSERT_GE(linha, 0);
    EXPECT_EQ(f.grade->item(linha, 1)->text(), QStringLiteral("segundo")) << "the list follows";
    f.btPrimeiro->click();
    EXPECT_EQ(assunto(), QStringLiteral("primeiro"));
    // Moving with no unsaved change never asks anything.
    EXPECT_TRUE(mensagens->shown().empty());

    // The keys go in after the current subject "primeiro", which puts the window in edit.
    QTest::keyClicks(f.edAssunto, QStringLiteral(" editado"));
    ASSERT_TRUE(f.Editando());
    const QString pergunta = QStringLiteral("Existem alterações não salvas!\r\nDeseja Salvá-las?");
    // The answer is queued before the click; the question comes from the navigator button, and the
    // queued answer decides it.
    mensagens->answer(MsgButton::Cancel);
    f.btProximo->click();
    EXPECT_EQ(mensagens->last(), pergunta);
    EXPECT_EQ(assunto(), QStringLiteral("primeiro editado")) << "Cancel: nothing moves";
    EXPECT_TRUE(f.Editando());
    // No discards the typed text and moves on; coming back to the first message shows the stored
    // subject.
    mensagens->answer(MsgButton::No);
    f.btProximo->click();
    EXPECT_EQ(assunto(), QStringLiteral("segundo"));
    f.btPrimeiro->click();
    EXPECT_EQ(assunto(), QStringLiteral("primeiro")) << "No: the change is dropped";

    QTest::keyClicks(f.edAssunto, QStringLiteral(" de novo"));
    // Yes saves "primeiro de novo" before moving to the last message; the query below counts that
    // row in the table.
    mensagens->answer(MsgButton::Yes);
    f.btUltimo->click();
    EXPECT_EQ(assunto(), QStringLiteral("terceiro"));
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM RECADOS WHERE ASSUNTO = 'primeiro de novo'"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1) << "Yes: saved before moving";
    // Every queued answer was used by a question, with none left over.
    EXPECT_EQ(mensagens->unanswered(), 0);

    // "Apagar" deletes the author's own message at once, with no question.
    const auto vistas = mensagens->shown().size();
    f.btApagar->click();
    EXPECT_EQ(mensagens->shown().size(), vistas);
    // The current message, "terceiro", goes from the grid and from the table; two rows are left.
    EXPECT_EQ(f.Linhas(), 2);
    TXQuery r(QStringLiteral("SELECT COUNT(*) FROM RECADOS WHERE ASSUNTO = 'terceiro'"));
    r.open();
    EXPECT_EQ(r.field(0).asInteger(), 0);
    f.close();
}

// The first user (code 0) saves a message to a user added after the window
// was made, with "De" filled in; an incomplete one is refused.
TEST_P(JanelasContatos, RecadoDoPrimeiroUsuario)
{
    // UsuariosScope gives this test its own user list; user 0 is the one logged on.
    UsuariosScope usuarios;
    novoUsuario(0, "recepcao", 1);
    UsuarioLogado u(0, true, true);
    TfrmRecados f;
    f.show();
    // These users come after the window exists: the "Para" list still offers joao, and omits
    // portaria, which has no logon.
    novoUsuario(4, "joao", 3);
    novoUsuario(5, "portaria", 2);   // no logon: no messages

    f.Novo();
    // "De" defaults to the logged-on user, and its data is code 0 itself, not an empty value.
    EXPECT_EQ(f.cbDe->currentText(), QStringLiteral("recepcao"));
    EXPECT_EQ(f.cbDe->currentData(), QVariant(0));
    EXPECT_EQ(f.cbPara->findText(QStringLiteral("portaria")), -1);
    // Neither a subject nor an addressee yet: the save is refused with the message for an
    // incomplete record.
    ASSERT_FALSE(f.Salvar());
    EXPECT_EQ(mensagens->last(), QStringLiteral("Você não preencheu todos os campos obrigatórios!\r\n"
                                                "Este cadastro está incompleto e não pode ser salvo!"));

    QTest::keyClicks(f.edAssunto, QStringLiteral("Cliente ligou"));
    const int joao = f.cbPara->findText(QStringLiteral("joao"));
    ASSERT_GE(joao, 0);
    f.cbPara->setCurrentIndex(joao);
    emit f.cbPara->activated(joao);
    ASSERT_TRUE(f.Salvar()) << mensagens->last().toStdString();
    ASSERT_EQ(f.Linhas(), 1);
    EXPECT_EQ(f.grade->item(0, 2)->text(), QStringLiteral("recepcao"));
    EXPECT_EQ(f.grade->item(0, 3)->text(), QStringLiteral("joao"));
    TXQuery q(QStringLiteral("SELECT DE, PARA FROM RECADOS"));
    q.open();
    ASSERT_FALSE(q.eof());
    // A "De" of code 0 is stored as the number 0, not as NULL, so the author survives the round
    // trip through the table.
    EXPECT_FALSE(q.field(0).isNull());
    EXPECT_EQ(q.field(0).asInteger(), 0);
    EXPECT_EQ(q.field(1).asInteger(), 4);
    f.close();
}

// Leaving the code edit or pressing Enter in it: a cleared code comes back,
// another contact's code is questioned once.
TEST_P(JanelasContatos, EditorVerificaOCodigoAoSairDoCampo)
{
    // The window must be active before focus moves between edits raise the focus-out events that
    // trigger the code check.
    UsuarioLogado u(5, true, true);
    TfrmContatosDB editor;
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.Novo(QString());
    QLineEdit* codigo = editor.edits["CODIGO"];
    QLineEdit* nome = editor.edits["NOME"];
    // The code proposed by Novo is kept to compare against whenever a code is restored.
    const QString proposto = codigo->text();
    ASSERT_FALSE(proposto.isEmpty());

    codigo->setFocus();
    codigo->selectAll();
    QTest::keyClick(codigo, Qt::Key_Backspace);
    ASSERT_TRUE(codigo->text().isEmpty());
    // Leaving an empty code edit puts the proposed code back, with no question.
    nome->setFocus();
    EXPECT_EQ(codigo->text(), proposto);
    EXPECT_TRUE(mensagens->texts().isEmpty());

    // Contact 1's code for someone else: No gives a free code.
    QTest::keyClicks(nome, QStringLiteral("Bruno Costa"));
    codigo->setFocus();
    codigo->selectAll();
    // With the text selected, typing "1" replaces it with Ana Lima's code.
    QTest::keyClicks(codigo, QStringLiteral("1"));
    mensagens->answer(MsgButton::No);
    // Return raises the question about the code already in use; No brings a second notice and the
    // proposed code back.
    QTest::keyClick(codigo, Qt::Key_Return);
    ASSERT_EQ(mensagens->texts().size(), 2);
    EXPECT_TRUE(mensagens->texts()[0].startsWith(QStringLiteral("Já existe um contato cadastrado com este código.")));
    EXPECT_EQ(mensagens->texts()[1], QStringLiteral("O código foi incrementado automaticamente."));
    EXPECT_EQ(codigo->text(), proposto);
    nome->setFocus();
    // Leaving the edit after that does not ask again: the count is still two.
    EXPECT_EQ(mensagens->texts().size(), 2) << "asked again on leaving";

    // Yes (an update of that contact) keeps the code typed; asked once.
    codigo->setFocus();
    codigo->selectAll();
    QTest::keyClicks(codigo, QStringLiteral("1"));
    mensagens->answer(MsgButton::Yes);
    // Keypad Enter behaves like Return: Yes keeps code 1, and leaving the edit next adds no
    // further question, so there are three messages in all.
    QTest::keyClick(codigo, Qt::Key_Enter);
    nome->setFocus();
    EXPECT_EQ(mensagens->texts().size(), 3);
    EXPECT_EQ(codigo->text(), QStringLiteral("1"));
    editor.close();
}

// In the five phones a full carrier, area code or number moves on, as Tab would.
TEST_P(JanelasContatos, EditorTelefoneCheioPassaAoCampoSeguinte)
{
    UsuarioLogado u(5, true, true);
    TfrmContatosDB editor;
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    // Contact 1 is opened so that the five phone groups hold a stored row whose edits can be
    // cleared and typed into.
    ASSERT_TRUE(editor.Posiciona(1));
    const QStringList fones = {QStringLiteral("PRINCIPAL"), QStringLiteral("COMERCIAL"), QStringLiteral("FAX"),
                               QStringLiteral("CELULAR"), QStringLiteral("RESIDENCIAL")};
    for (int i = 0; i < fones.size(); ++i) {
        // Each phone is a group of three edits named with the prefixes OPE_, DDD_ and TEL_ plus
        // the phone's suffix.
        QLineEdit* ope = editor.edits["OPE_" + fones[i]];
        QLineEdit* ddd = editor.edits["DDD_" + fones[i]];
        QLineEdit* tel = editor.edits["TEL_" + fones[i]];
        for (QLineEdit* e : {ope, ddd, tel})
            e->clear();
        ope->setFocus();
        // One digit does not fill the carrier; the second fills it and moves focus to the area
        // code.
        QTest::keyClick(ope, Qt::Key_2);
        EXPECT_EQ(editor.focusWidget(), ope) << fones[i].toStdString();
        QTest::keyClick(ope, Qt::Key_1);
        EXPECT_EQ(editor.focusWidget(), ddd) << fones[i].toStdString();
        // Two digits fill the area code and move focus to the number.
        QTest::keyClicks(ddd, QStringLiteral("11"));
        EXPECT_EQ(editor.focusWidget(), tel) << fones[i].toStdString();
        QTest::keyClicks(tel, QStringLiteral("33334444"));
        EXPECT_EQ(editor.focusWidget(), tel) << fones[i].toStdString();
        // Eight digits leave the number open; seven more bring it to 15 characters, its limit, and
        // focus leaves it for the next phone's carrier edit.
        QTest::keyClicks(tel, QStringLiteral("5556667"));
        ASSERT_EQ(tel->text().size(), 15);
        if (i + 1 < fones.size())
            EXPECT_EQ(editor.focusWidget(), editor.edits["OPE_" + fones[i + 1]]) << fones[i].toStdString();
        else
            EXPECT_NE(editor.focusWidget(), tel);
    }
    // The cleared phones make the record changed; No answers the question asked on close.
    mensagens->answer(MsgButton::No);
    editor.close();
}

// Values the table keeps wider than the editor types (rows of the old
// phone-book import, of the web, a new contact's caller id) show whole;
// typing stops at each field's limit; saving keeps every character that was
// not deleted, and shortening a long number does not move on.
TEST_P(JanelasContatos, EditorMostraInteirosOsValoresMaisLongosQueADigitacao)
{
    UsuarioLogado u(5, true, true);
    // A code wider than the editor lets anyone type.
    const qint32 codigo = 123456;
    const struct {
        const char* coluna;
        QString valor;
    } casos[] = {
        {"CODIGO", QString::number(codigo)},
        {"OPE_PRINCIPAL", QStringLiteral("021")},
        {"DDD_PRINCIPAL", QStringLiteral("011")},
        {"TEL_PRINCIPAL", QStringLiteral("5511987654321098765")},
        {"PLACA", QStringLiteral("BRA2E19XYZ")},
        {"RAMAL_ACESSO", QStringLiteral("12345678")},
    };
    // Every column listed in casos is written into the same row, so one contact carries all the
    // oversized values.
    QVariantMap linha{{"NOME", "Carlos Prado"}, {"TIPO_CONTATO", false}};
    for (const auto& c : casos)
        linha.insert(QLatin1String(c.coluna), c.valor);
    // CODIGO and RAMAL_ACESSO go into the table as integers; the other values stay text.
    for (const char* inteira : {"CODIGO", "RAMAL_ACESSO"})
        linha[QLatin1String(inteira)] = linha[QLatin1String(inteira)].toInt();
    insere(linha);
    CarregaContatos();
    TfrmContatosDB editor;
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    ASSERT_TRUE(editor.Posiciona(codigo));
    // Each edit shows the stored value whole; a "7" typed at the end is refused, because the value
    // is already at or past the field's limit.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        QLineEdit* e = editor.edits[QLatin1String(c.coluna)];
        EXPECT_EQ(e->text(), c.valor);
        e->setFocus();
        // end(false) moves the cursor to the end without selecting, so the key appends to the
        // value rather than replacing it.
        e->end(false);
        QTest::keyClicks(e, QStringLiteral("7"));
        EXPECT_EQ(e->text(), c.valor);
    }
    QLineEdit* tel = editor.edits["TEL_PRINCIPAL"];
    tel->setFocus();
    // One Backspace takes a character off the long number.
    QTest::keyClick(tel, Qt::Key_Backspace);
    EXPECT_EQ(editor.focusWidget(), tel);
    ASSERT_TRUE(editor.Salvar()) << mensagens->last().toStdString();

    TXQuery q(QStringLiteral("SELECT * FROM CONTATOS WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    ASSERT_FALSE(q.eof());
    for (const auto& c : casos) {
        // For TEL_PRINCIPAL the stored value lacks the last character, the one Backspace removed;
        // every other column must come back exactly as loaded.
        const QString esperado = QLatin1String(c.coluna) == QLatin1String("TEL_PRINCIPAL") ? c.valor.chopped(1) : c.valor;
        EXPECT_EQ(q.field(QLatin1String(c.coluna)).asString(), esperado) << c.coluna;
    }
    editor.close();
}

// "Atendimento" shows the contact's name, code and field 4, read-only; a
// page change asks about unsaved changes of either table, and is refused
// on Cancel, with no code, or for a contact that could not be saved.
TEST_P(JanelasContatos, EditorTrocaDePaginaPerguntaPelasAlteracoes)
{
    // Field 4 is named "Setor:" with two items; contact 1's DESC_CONTATO holds the value that
    // field shows.
    SalvaCampoContato({4, QStringLiteral("Setor:"), {QStringLiteral("Vendas"), QStringLiteral("Compras")}});
    TXQuery(QStringLiteral("UPDATE CONTATOS SET DESC_CONTATO = 'Vendas' WHERE CODIGO = 1")).exec();
    UsuarioLogado u(5, true, true);
    TfrmContatosDB editor;
    ASSERT_TRUE(editor.Posiciona(1));
    EXPECT_EQ(editor.lbCampo4Atendimento->text(), QStringLiteral("Setor:"));
    EXPECT_EQ(editor.edNomeAtendimento->text(), QStringLiteral("Ana Lima"));
    EXPECT_EQ(editor.edCodigoAtendimento->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.edCampo4Atendimento->text(), QStringLiteral("Vendas"));
    for (QLineEdit* e : {editor.edNomeAtendimento, editor.edCodigoAtendimento, editor.edCampo4Atendimento})
        EXPECT_TRUE(e->isReadOnly());

    // Typing into CARGO leaves the contact with unsaved changes.
    QTest::keyClicks(editor.edits["CARGO"], QStringLiteral("Gerente"));
    mensagens->answer(MsgButton::Cancel);
    // Cancel on the question refuses the page change; the editor stays on page 0 and the change is
    // kept.
    editor.paginas->setCurrentIndex(1);
    EXPECT_EQ(editor.paginas->currentIndex(), 0);
    EXPECT_EQ(mensagens->last(), QStringLiteral("Existem Alterações não Salvas!\r\nDeseja Salvá-las?"));
    EXPECT_TRUE(editor.Alterado());
    // No drops the change, and the page change goes through: CARGO is empty again and nothing is
    // left altered.
    mensagens->answer(MsgButton::No);
    editor.paginas->setCurrentIndex(1);
    EXPECT_EQ(editor.paginas->currentIndex(), 1);
    EXPECT_FALSE(editor.Alterado());
    EXPECT_EQ(editor.edits["CARGO"]->text(), QString());

    // An attendance typed and left unsaved: Yes saves it on the way back.
    editor.NovoAtendimento();
    QTest::keyClicks(editor.mmDescricao, QStringLiteral("pediu proposta"));
    EXPECT_TRUE(editor.AtendimentoAlterado());
    mensagens->answer(MsgButton::Yes);
    editor.paginas->setCurrentIndex(0);
    EXPECT_EQ(editor.paginas->currentIndex(), 0);
    EXPECT_FALSE(editor.AtendimentoAlterado());
    EXPECT_EQ(codigos(QStringLiteral("SELECT CODIGO FROM ATENDIMENTOS WHERE COD_CONTATO = 1")).size(), 1);

    mensagens->clear();
    // With the code cleared the page change is refused silently, with no question at all.
    editor.edits["CODIGO"]->clear();
    editor.paginas->setCurrentIndex(1);
    EXPECT_EQ(editor.paginas->currentIndex(), 0);
    EXPECT_TRUE(mensagens->texts().isEmpty());

    // A new contact with no name: Yes tries to save, the save fails on the name, and the page
    // stays.
    editor.Novo(QString());
    mensagens->answer(MsgButton::Yes);
    editor.paginas->setCurrentIndex(1);
    EXPECT_EQ(editor.paginas->currentIndex(), 0);
    EXPECT_TRUE(mensagens->last().contains(QStringLiteral("É obrigatório informar um nome"))) << mensagens->last().toStdString();
}

// Enter on the attendance list opens the listed attendance, after the
// question about one changed and not saved.
TEST_P(JanelasContatos, EditorEnterNaListaAbreOAtendimento)
{
    UsuarioLogado u(5, true, true);
    TfrmContatosDB editor;
    ASSERT_TRUE(editor.Posiciona(1));
    // MostraPagina(1) shows the attendance page, where the new attendances are filed.
    editor.MostraPagina(1);
    for (const char* assunto : {"Primeiro", "Segundo"}) {
        editor.NovoAtendimento();
        editor.cbCampos[5]->setCurrentText(QString::fromLatin1(assunto));
        ASSERT_TRUE(editor.SalvaAtendimento()) << mensagens->last().toStdString();
    }
    ASSERT_EQ(editor.gradeAtendimentos->rowCount(), 2);
    // The grid's order is not assumed: the row holding "Primeiro" is looked up.
    const int primeiro = editor.gradeAtendimentos->item(0, 1)->text() == QLatin1String("Primeiro") ? 0 : 1;
    const qint32 codigoPrimeiro = editor.gradeAtendimentos->item(primeiro, 0)->text().toInt();
    // After the loop the current attendance is the one saved last, "Segundo".
    const qint32 codigoSegundo = editor.AtendimentoAtual();
    ASSERT_NE(codigoPrimeiro, codigoSegundo);

    // Changing the description makes the current attendance altered before Enter is pressed on the
    // list.
    editor.mmDescricao->setPlainText(QStringLiteral("mudou"));
    mensagens->answer(MsgButton::Cancel);
    editor.gradeAtendimentos->setCurrentCell(primeiro, 1);
    // Cancel keeps the current attendance and its unsaved text, even though the selected row is a
    // different one.
    QTest::keyClick(editor.gradeAtendimentos, Qt::Key_Return);
    EXPECT_EQ(editor.AtendimentoAtual(), codigoSegundo);
    EXPECT_EQ(editor.mmDescricao->toPlainText(), QStringLiteral("mudou"));

    mensagens->answer(MsgButton::No);
    // No drops "mudou" and opens the listed attendance, which then shows its own subject and has
    // no changes.
    QTest::keyClick(editor.gradeAtendimentos, Qt::Key_Enter);
    EXPECT_EQ(editor.AtendimentoAtual(), codigoPrimeiro);
    EXPECT_EQ(editor.cbCampos[5]->currentText(), QStringLiteral("Primeiro"));
    EXPECT_FALSE(editor.AtendimentoAlterado());
}

// "Atendimento" shows the attendance's date, time and code, read-only: a new
// one its date and time from "&Novo" on, before it is saved (and those are
// saved, not the time of the save), its code once saved. No label stands
// in their place, and no counter of contacts shows.
TEST_P(JanelasContatos, AtendimentoMostraDataHorarioECodigo)
{
    UsuarioLogado u(5, true, true);
    // A fixed clock at 14:30:05.700; the milliseconds show the time is displayed and stored to the
    // second only.
    QDateTime agora(QDate(2024, 12, 11), QTime(14, 30, 5, 700));
    Clock::setSource([&agora] { return agora; });
    // The destructor gives the clock its default source back when the test leaves, even on an
    // early return from a failed ASSERT.
    const struct VoltaRelogio {
        ~VoltaRelogio() { Clock::setSource({}); }
    } volta;
    TfrmContatosDB editor;
    ASSERT_TRUE(editor.Posiciona(1));
    editor.MostraPagina(1);
    for (QLineEdit* e : {editor.edDataAtendimento, editor.edHoraAtendimento, editor.edCodigoAtendimentoAtual})
        EXPECT_TRUE(e->isReadOnly());
    QStringList rotulos;
    for (const QLabel* l : editor.findChildren<QLabel*>())
        rotulos << l->text();
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Data:")) && rotulos.contains(QStringLiteral("Horário:")))
        << rotulos.join(QLatin1Char('|')).toStdString();
    // Matches counter labels such as "2 de 5" or "novo"; no label of the window may look like one.
    const QRegularExpression contador(QStringLiteral("^(\\d+ de \\d+|novo)$"));
    for (const QString& r : rotulos)
        EXPECT_FALSE(contador.match(r).hasMatch()) << r.toStdString();

    editor.btNovo->click();
    // The date is shown as dd/MM/yyyy and the time as 14:30:05, with the 700 ms dropped.
    EXPECT_EQ(editor.edDataAtendimento->text(), QStringLiteral("11/12/2024"));
    EXPECT_EQ(editor.edHoraAtendimento->text(), QStringLiteral("14:30:05"));
    EXPECT_TRUE(editor.edCodigoAtendimentoAtual->text().isEmpty());
    // The clock moves 125 s, to 14:32:10.7; the saved attendance keeps 14:30:05, the time of
    // "&Novo".
    agora = agora.addSecs(125);
    QTest::keyClicks(editor.mmDescricao, QStringLiteral("pediu proposta"));
    ASSERT_TRUE(editor.SalvaAtendimento()) << mensagens->last().toStdString();
    const qint32 codigo = editor.AtendimentoAtual();
    EXPECT_EQ(editor.edCodigoAtendimentoAtual->text(), QString::number(codigo));
    EXPECT_EQ(editor.edHoraAtendimento->text(), QStringLiteral("14:30:05"));
    const QList<TAtendimento> salvos = AtendimentosContato(1);
    ASSERT_EQ(salvos.size(), 1);
    EXPECT_EQ(salvos[0].DATA, QDate(2024, 12, 11));
    EXPECT_EQ(salvos[0].HORA, QTime(14, 30, 5));

    // Typing into cleared fields starts a new attendance, dated then.
    editor.btApagar->click();
    ASSERT_TRUE(AtendimentosContato(1).isEmpty());
    EXPECT_TRUE(editor.edDataAtendimento->text().isEmpty());
    EXPECT_TRUE(editor.edCodigoAtendimentoAtual->text().isEmpty());
    // Typing into the cleared description starts a new attendance, stamped with the clock at that
    // moment: 12/12/2024 09:00:00.
    agora = QDateTime(QDate(2024, 12, 12), QTime(9, 0, 0));
    QTest::keyClicks(editor.mmDescricao, QStringLiteral("retornou"));
    EXPECT_EQ(editor.edDataAtendimento->text(), QStringLiteral("12/12/2024"));
    EXPECT_EQ(editor.edHoraAtendimento->text(), QStringLiteral("09:00:00"));
}

// Opened while the phone book is on screen, the editor is modal over it
// (and the locate list it opens is usable, modal over the editor).
TEST_P(JanelasContatos, EditorModalSobreAAgenda)
{
    UsuarioLogado u(5, true, true);
    // Opened with no phone book on screen, the editor is not modal.
    MostraContato(1, false);
    QPointer<TfrmContatosDB> editor = ContatosAberto();
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    editor->close();

    MostraAgenda();
    QPointer<TfrmAgendaDB> agenda = AgendaAberta();
    ASSERT_TRUE(agenda && agenda->isVisible());
    // The phone book is on screen now, and the editor shows modal over it; comparing with the
    // earlier pointer shows the same editor object is shown again.
    MostraContato(1, false);
    EXPECT_EQ(QApplication::activeModalWidget(), editor.data());
    QPushButton* localizar = nullptr;
    for (QPushButton* b : editor->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Localizar..."))
            localizar = b;
    ASSERT_NE(localizar, nullptr);
    localizar->click();
    QPointer<QWidget> lista;
    // The locate list is a top-level window found by its object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAgendaLocalizar") && w->isVisible())
            lista = w;
    ASSERT_TRUE(lista);
    EXPECT_EQ(QApplication::activeModalWidget(), lista.data());
    lista->close();
    editor->close();
    agenda->close();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // These windows are not owned by this scope, so they are deleted here and do not outlive the
    // test.
    delete lista.data();
    delete editor.data();
    delete agenda.data();
}

// Custom field 4 is shown by its name: named while the phone book and the
// editor are open, both take the name at once.
TEST_P(JanelasContatos, Campo4MostraONomeDado)
{
    UsuarioLogado u(5, true, true);
    // The logged-on user gets the change right on programming before the field dialog is asked
    // for.
    UsuarioAtual->Permissoes[DireitoProgramacao][AcaoAlterar] = 1;
    MostraAgenda();
    QPointer<TfrmAgendaDB> agenda = AgendaAberta();
    ASSERT_TRUE(agenda);
    MostraContato(1, false);
    QPointer<TfrmContatosDB> editor = ContatosAberto();
    ASSERT_TRUE(editor);
    // Nobody has named field 4 yet.
    EXPECT_EQ(agenda->lbCampo4->text(), QStringLiteral("Campo4:"));
    EXPECT_EQ(editor->lbCampo4->text(), QStringLiteral("Campo4:"));
    EXPECT_EQ(editor->lbCampo4Atendimento->text(), QStringLiteral("Campo4:"));

    bool preenchido = false;
    // The callback runs once the modal dialog's event loop is going, because MostraEditorCampo
    // waits until the dialog closes; preenchido shows it ran and clicked OK.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TfrmEditCampos*>(QApplication::activeModalWidget());
        // An ASSERT inside the callback only leaves the callback, so the check of preenchido after
        // the dialog catches a dialog that was never found.
        ASSERT_NE(d, nullptr);
        d->edTitulo->setText(QStringLiteral("Setor:"));
        d->mmItens->setPlainText(QStringLiteral("Vendas\nCompras"));
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("OK")) {
                preenchido = true;
                b->click();
            }
    });
    MostraEditorCampo(4);
    ASSERT_TRUE(preenchido);
    // Both open windows take the new name, and the phone book's list takes the new items, with no
    // reopening.
    EXPECT_EQ(agenda->lbCampo4->text(), QStringLiteral("Setor:"));
    EXPECT_GE(agenda->cbCampo4->findText(QStringLiteral("Compras")), 0);
    EXPECT_EQ(editor->lbCampo4->text(), QStringLiteral("Setor:"));
    EXPECT_EQ(editor->lbCampo4Atendimento->text(), QStringLiteral("Setor:"));
    editor->close();
    agenda->close();
    delete editor.data();
    delete agenda.data();
}

// The parameterized tests run on both engines; googletest also registers the TEST_P below this
// line in the same instantiation.
VEK_NOS_DOIS_MOTORES(JanelasContatos);

TEST_P(JanelasContatos, FotoEnderecosDoEditor)
{
    QTemporaryDir pasta;
    // The configuration file lives in the temporary folder, and video capture is turned off in it
    // for this test.
    VekScope vek(pasta.filePath(QStringLiteral("Vek.ini")));
    vek->ConfVideo.Ativo = false;
    UsuarioLogado u(5, true, true);
    TfrmContatosDB editor;
    QList<QUrl> abertas;
    // Addresses are recorded instead of opened, so the checks read which URLs the editor asked
    // for.
    editor.AbreUrl = [&](const QUrl& url) {
        abertas << url;
        return true;
    };
    ASSERT_TRUE(editor.Posiciona(1));
    // No photo yet: nothing to show.
    editor.ExibeFoto();
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(mensagens->last(), QStringLiteral("Este contato não possui foto."));

    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString arquivo = pasta.filePath(QStringLiteral("f.png"));
    ASSERT_TRUE(img.save(arquivo, "PNG"));
    ASSERT_TRUE(editor.CarregaFotoArquivo(arquivo));
    ASSERT_TRUE(editor.Salvar());
    // The saved photo's image is kept for comparison after the failed snapshot and after the new
    // one.
    const QImage antes = editor.lbFoto->pixmap().toImage();

    // With the video off "Fotografar" says why and the photo stays.
    editor.Fotografar();
    // Fotografar reports its failure asynchronously, so the test waits for the message.
    ESPERA_QUE(mensagens->last().contains(QStringLiteral("captura de vídeo está desativada")), 2000);
    EXPECT_TRUE(mensagens->last().startsWith(MsgErroFotoContato));
    EXPECT_FALSE(editor.Alterado());
    EXPECT_EQ(editor.lbFoto->pixmap().toImage(), antes);

    // A snapshot for another contact (the user moved on) is dropped; one for
    // this contact becomes its photo, saved with it.
    QImage verde(40, 30, QImage::Format_RGB32);
    verde.fill(Qt::green);
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(verde.save(&b, "JPG"));
    }
    // Contact 2's snapshot arrives while contact 1 is open and is dropped: the record stays
    // unchanged.
    emit editor.fotografa->Pronta(2, jpeg);
    EXPECT_FALSE(editor.Alterado());
    emit editor.fotografa->Pronta(1, jpeg);
    EXPECT_TRUE(editor.Alterado());
    ASSERT_TRUE(editor.Salvar());
    EXPECT_NE(editor.lbFoto->pixmap().toImage(), antes);
    // After the JPEG snapshot is saved, the BMP column reads false.
    EXPECT_FALSE(editor.Ficha().Colunas.value(QStringLiteral("BMP")).toBool());

    editor.ExibeFoto();
    ASSERT_EQ(abertas.size(), 1);
    ASSERT_TRUE(abertas[0].isLocalFile());
    // A JPEG is lossy, so the opened file is compared with the decoded snapshot bytes rather than
    // with the green image.
    EXPECT_EQ(QImage(abertas[0].toLocalFile()).pixel(5, 5), QImage::fromData(jpeg).pixel(5, 5));

    // "Ir": only a plain address or a web page.
    abertas.clear();
    editor.edits["EMAIL"]->setText(QStringLiteral("ana@lima.com"));
    editor.AbreEmail();
    editor.edits["PAG_WEB"]->setText(QStringLiteral("lima.com.br"));
    editor.AbrePagina();
    EXPECT_EQ(abertas, (QList<QUrl>{QUrl(QStringLiteral("mailto:ana@lima.com")), QUrl(QStringLiteral("http://lima.com.br"))}));
    // A file: URL is refused with a message and nothing is opened: the list still holds two
    // addresses.
    editor.edits["PAG_WEB"]->setText(QStringLiteral("file:///usr/bin/xterm"));
    editor.AbrePagina();
    EXPECT_EQ(abertas.size(), 2);
    EXPECT_TRUE(mensagens->last().contains(QStringLiteral("somente http ou https")));
}

TEST_P(JanelasContatos, EncaminhamentoDocumentoEAtendimentos)
{
    QTemporaryDir pasta;
    VekScope vek(pasta.filePath(QStringLiteral("Vek.ini")));
    UsuarioLogado u(5, true, true);
    // Extension 7 of the logged-on user is the value stored when forwarding kind 1 is chosen
    // below.
    UsuarioAtual->Ramal = 7;
    TXQuery(QStringLiteral("UPDATE CONTATOS SET ENC_TIPO = 2, ENC_PARA = 12 WHERE CODIGO = 1")).exec();
    TfrmContatosDB editor;
    ASSERT_TRUE(editor.Posiciona(1));
    // A kind 2 extension stays when it cannot be shown (no PBX numbering known).
    EXPECT_FALSE(editor.edRamalEnc->isHidden());
    QTest::keyClicks(editor.edits["CARGO"], QStringLiteral("Gerente"));
    ASSERT_TRUE(editor.Salvar()) << mensagens->last().toStdString();
    EXPECT_EQ(ListaContatos().LocalizaContato(1)->ENC_PARA, 12);

    struct Caso {
        int tipo;
        quint16 para;
    };
    // Each forwarding kind hides the edit and is saved with its destination: kind 1 with the
    // user's extension 7, kind 0 with 0xFFFF.
    for (const Caso k : {Caso{1, 7}, Caso{0, 0xFFFF}}) {
        editor.cbEncaminhamento->setCurrentIndex(k.tipo);
        emit editor.cbEncaminhamento->activated(k.tipo);
        EXPECT_TRUE(editor.edRamalEnc->isHidden());
        ASSERT_TRUE(editor.Salvar()) << mensagens->last().toStdString();
        EXPECT_EQ(ListaContatos().LocalizaContato(1)->ENC_PARA, k.para) << k.tipo;
    }

    // A person has a CPF, a company a CNPJ, each with its mask.
    EXPECT_TRUE(editor.edCPF->isEnabled());
    EXPECT_FALSE(editor.edCNPJ->isEnabled());
    editor.edCPF->setFocus();
    // The cursor goes to the start of the mask, so the eleven digits fill it from the left.
    editor.edCPF->home(false);
    QTest::keyClicks(editor.edCPF, QStringLiteral("12345678901"));
    ASSERT_TRUE(editor.Salvar()) << mensagens->last().toStdString();
    // The CPF is kept as the number 12345678901 in the CNPJ column and shown through the mask as
    // 123.456.789-01.
    EXPECT_EQ(ListaContatos().LocalizaContato(1)->CNPJ, 12345678901LL);
    EXPECT_EQ(editor.Ficha().Texto("CNPJ"), QStringLiteral("123.456.789-01"));
    // A change to company disables the CPF, and its edit keeps only the mask's literal characters.
    editor.cbPessoa->setCurrentIndex(1);
    emit editor.cbPessoa->activated(1);
    EXPECT_FALSE(editor.edCPF->isEnabled());
    EXPECT_TRUE(editor.edCNPJ->isEnabled());
    EXPECT_EQ(editor.edCPF->text(), QStringLiteral("..-"));
    editor.edCNPJ->home(false);
    QTest::keyClicks(editor.edCNPJ, QStringLiteral("12345678000190"));
    ASSERT_TRUE(editor.Salvar());
    EXPECT_EQ(editor.Ficha().Texto("CNPJ"), QStringLiteral("12.345.678/0001-90"));

    // Attendances: a new one, opened again, changed under its own code, filtered.
    editor.paginas->setCurrentIndex(1);
    editor.NovoAtendimento();
    editor.cbCampos[5]->setCurrentText(QStringLiteral("Orçamento"));
    editor.mmDescricao->setPlainText(QStringLiteral("primeiro contato"));
    // The first save creates the attendance and makes it current, so its code is taken next.
    editor.SalvaAtendimento();
    ASSERT_EQ(editor.gradeAtendimentos->rowCount(), 1);
    const qint32 codigo = editor.AtendimentoAtual();
    ASSERT_GT(codigo, 0);
    editor.NovoAtendimento();
    editor.cbCampos[5]->setCurrentText(QStringLiteral("Visita"));
    editor.SalvaAtendimento();
    ASSERT_EQ(editor.gradeAtendimentos->rowCount(), 2);
    // Reopening by code loads its description; the following save updates that attendance under
    // the same code, and the grid still has two rows.
    ASSERT_TRUE(editor.AbreAtendimento(codigo));
    EXPECT_EQ(editor.mmDescricao->toPlainText(), QStringLiteral("primeiro contato"));
    editor.cbCampos[5]->setCurrentText(QStringLiteral("Orçamento aprovado"));
    editor.SalvaAtendimento();
    EXPECT_EQ(editor.AtendimentoAtual(), codigo);
    EXPECT_EQ(editor.gradeAtendimentos->rowCount(), 2);
    // The subject filter "aprovado" keeps only the changed attendance.
    editor.edFiltroAssunto->setText(QStringLiteral("aprovado"));
    editor.AtualizaAtendimentos();
    ASSERT_EQ(editor.gradeAtendimentos->rowCount(), 1);
    EXPECT_EQ(editor.gradeAtendimentos->item(0, 0)->text().toInt(), codigo);
    // A date that is none is cleared and does not filter.
    editor.edFiltroAssunto->clear();
    // 31/02/2026 is not a date; the filter clears it and lists both attendances.
    editor.edFiltroData->setText(QStringLiteral("31/02/2026"));
    editor.AtualizaAtendimentos();
    EXPECT_EQ(editor.edFiltroData->text(), QString());
    EXPECT_EQ(editor.gradeAtendimentos->rowCount(), 2);
}

// Without the delete right a user files new attendances but may not change
// or delete one.
TEST_P(JanelasContatos, AtendimentoNovoSemDireitoDeApagar)
{
    UsuarioLogado u(5, true, true);
    // The delete right is taken away before the editor is built.
    UsuarioAtual->Permissoes[DireitoRegistrosComuns][AcaoApagar] = 0;
    TfrmContatosDB editor;
    ASSERT_TRUE(editor.Posiciona(1));
    editor.paginas->setCurrentIndex(1);
    editor.NovoAtendimento();
    editor.cbCampos[5]->setCurrentText(QStringLiteral("Orçamento"));
    ASSERT_TRUE(editor.SalvaAtendimento()) << mensagens->last().toStdString();
    ASSERT_EQ(editor.gradeAtendimentos->rowCount(), 1);
    const qint32 codigo = editor.AtendimentoAtual();
    const auto titulo = [&] {
        TXQuery q(QStringLiteral("SELECT TITULO FROM ATENDIMENTOS WHERE CODIGO = :c"));
        q.bind(QStringLiteral("c"), codigo);
        q.open();
        return q.field(0).asString();
    };
    // The keys are refused: the title stays "Orçamento", the save button stays disabled, and the
    // table is unchanged.
    QTest::keyClicks(editor.cbCampos[5]->lineEdit(), QStringLiteral(" aprovado"));
    EXPECT_EQ(editor.cbCampos[5]->currentText(), QStringLiteral("Orçamento"));
    EXPECT_FALSE(editor.btSalvar->isEnabled());
    EXPECT_EQ(titulo(), QStringLiteral("Orçamento"));
    // The saved attendance is selected and "Apagar" clicked; the row is still in the table
    // afterwards.
    editor.gradeAtendimentos->setCurrentCell(0, 1);
    editor.btApagar->click();
    EXPECT_EQ(titulo(), QStringLiteral("Orçamento")) << "not deleted";
}

// The right to change a contact on file (action 1) or an attendance on file
// (action 3) is asked when the first key goes into it: refused, the key goes,
// the fields show the row as stored and nothing is left to save; granted, the
// row is in edit and is saved with no question more.
TEST_P(JanelasContatos, DireitoDeAlterarPedidoAoEntrarEmEdicao)
{
    struct Caso {
        const char* nome;
        bool atendimento;
        bool permitido;
    };
    // Four cases: for the contact the change right is set, for the attendance the delete right,
    // each refused and granted.
    for (const Caso c : {Caso{"contato sem direito", false, false}, Caso{"contato com direito", false, true},
                         Caso{"atendimento sem direito", true, false}, Caso{"atendimento com direito", true, true}}) {
        SCOPED_TRACE(c.nome);
        // Messages are cleared before the logon so each case counts only its own.
        mensagens->clear();
        UsuarioLogado u(5, true, true);
        UsuarioAtual->Permissoes[DireitoRegistrosComuns][c.atendimento ? AcaoApagar : AcaoAlterar] = c.permitido;
        TfrmContatosDB editor;
        ASSERT_TRUE(editor.Posiciona(1));
        QLineEdit* campo = editor.edits["NOME"];
        if (c.atendimento) {
            editor.paginas->setCurrentIndex(1);
            editor.NovoAtendimento();
            editor.cbCampos[5]->setCurrentText(QStringLiteral("Visita"));
            ASSERT_TRUE(editor.SalvaAtendimento()) << mensagens->last().toStdString();
            // In the attendance cases the keys go into the editable line of the title combo, not
            // into the name.
            campo = editor.cbCampos[5]->lineEdit();
        }
        const QString antes = campo->text();
        // Cleared again after the setup, so the count below covers only the key press.
        mensagens->clear();
        QTest::keyClicks(campo, QStringLiteral("X"));
        if (!c.permitido) {
            ASSERT_EQ(mensagens->shown().size(), 1u);
            // The refusal may come as the denied-action message or as the no-administrator
            // message.
            EXPECT_TRUE(mensagens->last() == MsgAcaoNegada || mensagens->last() == MsgSemAdministrador)
                << mensagens->last().toStdString();
            EXPECT_EQ(campo->text(), antes);
            EXPECT_FALSE(editor.btSalvar->isEnabled());
            continue;
        }
        EXPECT_TRUE(mensagens->shown().empty()) << mensagens->last().toStdString();
        // Granted, the key lands and the save goes through with no question; the query then reads
        // back the new text.
        EXPECT_EQ(campo->text(), antes + QStringLiteral("X"));
        ASSERT_TRUE(editor.btSalvar->isEnabled());
        editor.btSalvar->click();
        EXPECT_TRUE(mensagens->shown().empty()) << mensagens->last().toStdString();
        // The column checked is the attendance's title or the contact's name, depending on the
        // case.
        const QString sql = c.atendimento ? QStringLiteral("SELECT TITULO FROM ATENDIMENTOS WHERE CODIGO = %1")
                                                .arg(editor.AtendimentoAtual())
                                          : QStringLiteral("SELECT NOME FROM CONTATOS WHERE CODIGO = 1");
        TXQuery q(sql);
        q.open();
        EXPECT_EQ(q.field(0).asString().trimmed(), antes + QStringLiteral("X"));
    }
}

TEST_P(JanelasContatos, MenuDeTelefonesDaAgenda)
{
    QTemporaryDir pasta;
    VekScope vek(pasta.filePath(QStringLiteral("Vek.ini")));
    // The main phone gets carrier 21 and a mobile number is added, so the dial menu has two
    // numbers.
    TXQuery(QStringLiteral("UPDATE CONTATOS SET OPE_PRINCIPAL = '21', TEL_CELULAR = '999998888' WHERE CODIGO = 1")).exec();
    CarregaContatos();
    UsuarioLogado u(5, true, true);
    TfrmAgendaDB agenda(false);
    agenda.show();
    // Only contact 1 is counted; contact 2 is private to user 6.
    ESPERA_IGUAL(agenda.Contagem(), 1, 2000);
    agenda.grade->selectRow(0);
    // A local Qor replaces the global one while the menu is checked, and the global pointer is put
    // back afterwards; no ASSERT lies in between.
    TRQor qor;
    TRQor* antes = Qor;
    Qor = &qor;
    struct Caso {
        quint8 instalado;
        quint8 estado;
        bool menu;
    };
    // The menu is offered only with the terminal installed and Qor in state 3; either condition
    // alone is not enough.
    for (const Caso k : {Caso{0, 3, false}, Caso{1, 0, false}, Caso{1, 3, true}}) {
        vek->Pabx.EstadoTerminal.Instalado = k.instalado;
        qor.Estado = k.estado;
        EXPECT_EQ(agenda.MenuCorreto(), k.menu);
    }
    QStringList itens;
    for (QAction* a : agenda.menuTelefones->actions())
        itens << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The main phone is built as "0", the carrier "21", the area code "11" and the number
    // "33334444"; the mobile number, which has no area code, is listed as stored.
    EXPECT_EQ(itens, QStringList({QStringLiteral("Selecione p/ Discar"), QStringLiteral("-"),
                                  QStringLiteral("0211133334444"), QStringLiteral("999998888")}));
    EXPECT_EQ(agenda.menuTelefones->defaultAction()->text(), QStringLiteral("Selecione p/ Discar"));
    Qor = antes;

    // Shift with a press on "&Atualizar" asks before writing over the PBX's
    // phone book; "Cancelar" sends nothing.
    mensagens->clear();
    mensagens->answer(MsgButton::Cancel);
    // The Shift press raises one question; Cancel leaves the phone book upload not started.
    QTest::mousePress(agenda.btAtualizar, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(mensagens->texts().size(), 1);
    EXPECT_EQ(mensagens->last(), QStringLiteral("Deseja enviar os contatos da Agenda para a memória do Pabx?\r\nAviso: "
                                                "Este recurso somente é compatível com as centrais Tavoro superior R1.14!"));
    EXPECT_FALSE(EnvioAgenda().EmAndamento());
    agenda.close();
}

// The main phone names the city and state while the city is empty; the
// captions of the required fields say so when clicked; |< and >| go to the
// ends; "&Ajuda" opens the same pages as the other windows.
TEST_P(JanelasContatos, EditorLocalidadeRotulosExtremosEAjuda)
{
    // Contact 3 exists so the new contact saved below gets code 4, and the ends buttons have more
    // than the first contact to move through.
    insere({{"CODIGO", 3}, {"NOME", "Carla"}, {"TEL_PRINCIPAL", "77778888"}, {"TIPO_CONTATO", false}});
    CarregaContatos();
    UsuarioLogado u(5, true, true);
    TfrmContatosDB editor;
    QStringList perguntados;
    // The lookup is replaced: every number asked is recorded, and only numbers starting with
    // "1933" give CAMPINAS, SP.
    editor.LocalidadeDoNumero = [&](const QString& numero) -> std::shared_ptr<const TLocalidade> {
        perguntados << numero;
        if (!numero.startsWith(QStringLiteral("1933")))
            return nullptr;
        auto l = std::make_shared<TLocalidade>();
        l->Nome = QStringLiteral("CAMPINAS");
        l->Estado = QStringLiteral("SP");
        return l;
    };
    editor.show();
    editor.Novo(QString());
    QTest::keyClicks(editor.edits["DDD_PRINCIPAL"], QStringLiteral("19"));
    EXPECT_TRUE(perguntados.isEmpty()) << "no number yet";
    // The area code "19" followed by "3322" gives "193322", which matches the stub, so city and
    // state are filled in.
    QTest::keyClicks(editor.edits["TEL_PRINCIPAL"], QStringLiteral("3322"));
    EXPECT_EQ(editor.edits["CIDADE"]->text(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(editor.cbEstado->currentText(), QStringLiteral("SP"));
    // A city already there stays.
    editor.edits["CIDADE"]->setText(QStringLiteral("Valinhos"));
    // A city already typed is left alone when the number changes.
    QTest::keyClicks(editor.edits["TEL_PRINCIPAL"], QStringLiteral("1"));
    EXPECT_EQ(editor.edits["CIDADE"]->text(), QStringLiteral("Valinhos"));
    QTest::keyClicks(editor.edits["NOME"], QStringLiteral("Dora"));
    ASSERT_TRUE(editor.Salvar()) << mensagens->last().toStdString();
    // The saved contact keeps the city typed by hand and the state from the lookup.
    TXQuery q(QStringLiteral("SELECT CIDADE, ESTADO FROM CONTATOS WHERE CODIGO = 4"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asString().trimmed(), QStringLiteral("Valinhos"));
    EXPECT_EQ(q.field(1).asString().trimmed(), QStringLiteral("SP"));

    mensagens->clear();
    // Each click on a required field's caption shows one message; the phone caption names both the
    // area code and the number.
    for (QLabel* rotulo : {editor.lbNome, editor.lbCodigo, editor.lbPrincipal})
        QTest::mouseClick(rotulo, Qt::LeftButton);
    ASSERT_EQ(mensagens->texts().size(), 3);
    EXPECT_EQ(mensagens->texts()[0], QStringLiteral("O preenchimento desse campo é Obrigatório!"));
    EXPECT_EQ(mensagens->texts()[1], QStringLiteral("O preenchimento desse campo é Obrigatório!"));
    EXPECT_TRUE(mensagens->texts()[2].startsWith(QStringLiteral("O preenchimento dos campos \"DDD PRINCIPAL\" e")));

    // From contact 3, |< goes to 1 and >| to 4.
    ASSERT_TRUE(editor.Posiciona(3));
    editor.btPrimeiro->click();
    EXPECT_EQ(editor.Ficha().Codigo(), 1);
    editor.btUltimo->click();
    EXPECT_EQ(editor.Ficha().Codigo(), 4);

    QList<QUrl> esperadas;
    // The help URLs of pages 6 and 17 are collected first: the editor and the phone book must open
    // page 6's, the messages window page 17's.
    MostraAjuda(6, [&](const QUrl& u) { esperadas << u; return true; });
    MostraAjuda(17, [&](const QUrl& u) { esperadas << u; return true; });
    QList<QUrl> abertas;
    const auto abre = [&](const QUrl& u) { abertas << u; return true; };
    editor.AbreUrl = abre;
    editor.btAjuda->click();
    TfrmAgendaDB agenda(false);
    agenda.AbreUrl = abre;
    agenda.btAjuda->click();
    TfrmRecados recados;
    recados.AbreUrl = abre;
    recados.btAjuda->click();
    ASSERT_EQ(abertas.size(), 3);
    EXPECT_EQ(abertas[0], esperadas[0]);
    EXPECT_EQ(abertas[1], esperadas[0]);
    EXPECT_EQ(abertas[2], esperadas[1]);
    // The phone book built here still shows field 4's default caption.
    EXPECT_EQ(agenda.lbCampo4->text(), QStringLiteral("Campo4:"));
    editor.close();
}

} // namespace janelas_contatos
