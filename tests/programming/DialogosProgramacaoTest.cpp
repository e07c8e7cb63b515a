// The table dialogs of the programming editor, offscreen: what the window
// forwards to the editing logic, what "OK" writes and queues, and what
// "Cancelar" and a refused right leave untouched.
#include "AuxiliaresDialogos.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/util/Util.h"
#include "platform/Messages.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/commands/ContextoPrograma.h"
#include "programming/extcommands/EdicaoCallBack.h"
#include "programming/commands/ComandosGrupo.h"
#include "programming/extcommands/EdicaoLista.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"
#include "programming/ui/FrmEdicaoTabela.h"
#include "programming/ui/FrmSeletores.h"
#include "programming/ui/FrmProgsDisplayPorteiro.h"
#include "programming/ui/PaginaInterfones.h"
#include "programming/extcommands/EnvioPorteiro.h"
#include "programming/ui/PaginaGrupos.h"
#include "programming/ui/PaginaTabelas.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST_F(Dialogos, GroupMembersAddRefuseRemoveAndOk)
{
    // Every member added below lands in group 0 of the working copy C->Edicao, and nothing reaches
    // it before "OK".
    ProgramacoesEdicao.Grupos[0].fbTipo = 1;   // a group of type 0 keeps no members
    auto lista = std::make_shared<TEdicaoLista>(TEdicaoLista::Grupo(C->Pabx, C->Edicao, 0));
    TfrmEdicaoTabela d(TabelaLista(lista, *C));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Adiciona Ramal"));
    // The table offers one row per member slot the model allows, and the entry box takes no more
    // digits than a number can have.
    EXPECT_EQ(d.stgTabela->rowCount(), C->Pabx.fbNumMaxRamaisGrupos);
    EXPECT_EQ(d.eEntrada->maxLength(), C->Pabx.fbNumMaxDigitos);
    for (int i : {0, 1, 2})
        adiciona(d, ramal(i));
    EXPECT_TRUE(d.eEntrada->text().isEmpty());
    // Each row shows its 1-based order in two digits, then the number: the third member, at row
    // index 2, reads "03 - " and its extension.
    EXPECT_EQ(linha(d, 2), QStringLiteral("03 - ") + ramal(2));
    // The cursor follows the member just added, so the next addition goes below it.
    EXPECT_EQ(d.stgTabela->currentRow(), 2);

    // A refused member is dropped without a message: a member already there
    // leaves the text in the box, a group or an extension that does not
    // exist clears it. The overflow queue takes groups, but no extension
    // that does not exist.
    ASSERT_FALSE(C->Numeracao().RamalValido(C->Numeracao().RamalFisico(QStringLiteral("999"))));
    // A second dialog, for the general overflow queue 0, which starts empty and accepts group
    // numbers.
    TfrmEdicaoTabela fila(TabelaLista(std::make_shared<TEdicaoLista>(
                                          TEdicaoLista::Transbordo(C->Pabx, C->Edicao, FilaTransbordo::Geral, 0)),
                                      *C));
    // Each case gives the dialog, the text typed, whether the box is cleared afterwards, and the
    // row that must stay empty. The group dialog already holds three members, so its row 3 must
    // stay empty; the empty queue dialog must keep its row 0 empty.
    const struct {
        TfrmEdicaoTabela* dialogo;
        QString texto;
        bool limpa;
        int vazia;   // the first empty row, which stays empty
    } casos[] = {
        {&d, ramal(1), false, 3},
        {&d, QStringLiteral("61"), true, 3},
        {&d, QStringLiteral("999"), true, 3},
        {&d, QStringLiteral("*"), true, 3},
        {&fila, QStringLiteral("999"), true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        adiciona(*c.dialogo, c.texto);
        EXPECT_EQ(c.dialogo->eEntrada->text().isEmpty(), c.limpa);
        EXPECT_TRUE(linha(*c.dialogo, c.vazia).isEmpty());
    }
    // None of the refusals above shows a message.
    EXPECT_TRUE(mensagens.shown().empty());

    // Removing row 1 moves the later rows up and renumbers them: ramal(2) goes from "03" to "02",
    // and row 2 becomes empty.
    d.stgTabela->setCurrentCell(1, 0);
    d.btnRemover->click();
    EXPECT_EQ(linha(d, 1), QStringLiteral("02 - ") + ramal(2));
    EXPECT_TRUE(linha(d, 2).isEmpty());
    // Removing a member only changes the dialog's list; nothing is queued before "OK".
    EXPECT_TRUE(ListaProgramacoes.isEmpty());

    // "OK" writes the size and the members in their row order into group 0, and queues the codes
    // 80 and 81 in that order.
    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const auto& g = ProgramacoesEdicao.Grupos[0];
    EXPECT_EQ(g.fbTamanho, 2);
    EXPECT_EQ(g.fwRamal[0], C->Numeracao().RamalFisico(ramal(0)));
    EXPECT_EQ(g.fwRamal[1], C->Numeracao().RamalFisico(ramal(2)));
    EXPECT_EQ(codigos(), (QList<quint8>{80, 81}));
}

// A carrier code must be two digits from 10 to 89: "05" and "95" are out of range, "ab" is not
// digits, and none of them fills row 0.
TEST_F(Dialogos, CarriersTakeTwoDigitsFromTenToEightyNine)
{
    auto lista = std::make_shared<TEdicaoLista>(TEdicaoLista::Operadoras(C->Pabx, C->Edicao));
    TfrmEdicaoTabela d(TabelaLista(lista, *C));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Operadoras"));
    EXPECT_EQ(d.btnAdicionar->text(), QStringLiteral("&Adicionar"));
    for (const char* t : {"05", "95", "ab"})
        adiciona(d, QString::fromLatin1(t));
    EXPECT_TRUE(linha(d, 0).isEmpty());
    adiciona(d, QStringLiteral("21"));
    // The name is looked up by 0x21, so the two typed digits become the byte's two hex digits.
    EXPECT_EQ(linha(d, 0), QStringLiteral("01 - ") + NomeOperadora(0x21));
    adiciona(d, QStringLiteral("21"));   // refused twice
    EXPECT_TRUE(linha(d, 1).isEmpty());
}

TEST_F(Dialogos, CancelLeavesTheWorkingCopyAndTheQueue)
{
    // A copy of the working data, compared as a whole after "Cancelar".
    const TRProgramacoes antes = ProgramacoesEdicao;
    auto lista = std::make_shared<TEdicaoLista>(TEdicaoLista::Prefixos(C->Pabx, C->Edicao));
    TfrmEdicaoTabela d(TabelaLista(lista, *C));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Prefixos"));
    EXPECT_EQ(d.btnAdicionar->text(), QStringLiteral("&Adicionar"));
    // Prefixes of different lengths, from one to four digits, are all accepted; the third shows as
    // "03 - 1".
    for (const char* t : {"0800", "0300", "1"})
        adiciona(d, QString::fromLatin1(t));
    EXPECT_EQ(linha(d, 2), QStringLiteral("03 - 1"));
    d.btnCancelar->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(ProgramacoesEdicao == antes);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
}

// The call back table fills each row column by column: number, then carrier, then type. After the
// type, the cursor goes to the number column of the next row.
TEST_F(Dialogos, CallBackWalksItsColumnsAndRefusesAPartRow)
{
    auto tabela = std::make_shared<TEdicaoCallBack>(C->Pabx, C->Edicao);
    TfrmEdicaoTabela d(TabelaCallBack(tabela, *C));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Editar Call Back/Block/Open"));
    EXPECT_EQ(d.btnRemover->text(), QStringLiteral("Apaga &Linha"));
    adiciona(d, QStringLiteral("33334444"));
    EXPECT_EQ(d.stgTabela->currentColumn(), TEdicaoCallBack::ColunaOperadora);
    // In the carrier column the entry box limits input to two characters.
    EXPECT_EQ(d.eEntrada->maxLength(), 2);
    adiciona(d, QStringLiteral("21"));
    EXPECT_EQ(d.stgTabela->currentColumn(), TEdicaoCallBack::ColunaTipo);
    EXPECT_EQ(linha(d, 0, 1), NomeOperadora(0x21));
    // Number and carrier without a type: "OK" keeps the dialog open.
    d.btnOK->click();
    // The incomplete row is refused with a message and nothing is queued; the test then goes on
    // editing the same dialog.
    EXPECT_EQ(mensagens.last(), QStringLiteral("Dados Incompletos"));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    // Type 1 shows as "Local"; it completes the row, so the cursor moves on to row 1.
    adiciona(d, QStringLiteral("1"));
    EXPECT_EQ(linha(d, 0, 2), QStringLiteral("Local"));
    EXPECT_EQ(d.stgTabela->currentRow(), 1);
    EXPECT_EQ(d.stgTabela->currentColumn(), TEdicaoCallBack::ColunaNumero);
    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ProgramacoesEdicao.fsCallNumero[0].texto(), QStringLiteral("33334444"));
    EXPECT_EQ(ProgramacoesEdicao.fbCallTipo[0], 1);
    // The row is written to entry 0 of the working copy, and code 117 must be the only one queued;
    // on failure the test prints how many codes were queued.
    EXPECT_TRUE(soCodigo(117)) << codigos().size();
}

// The page's button opens the dialog modally and shows the new list after it.
TEST_F(Dialogos, PageButtonOpensTheDialogAndRefreshesThePage)
{
    bool preenchendo = false;
    TPaginaTabelas pagina(*C, preenchendo);
    pagina.Mostra();
    auto* botao = pagina.findChild<QPushButton*>(QStringLiteral("btnEditarNumEsp"));
    ASSERT_NE(botao, nullptr);
    ASSERT_TRUE(botao->isEnabled());
    QString titulo;
    // The click below blocks inside the dialog's modal loop. This zero-delay timer fires within
    // that loop, finds the dialog, types into it and accepts it. A failed ASSERT here only leaves
    // the lambda.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TfrmEdicaoTabela*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        titulo = d->windowTitle();
        adiciona(*d, QStringLiteral("190"));
        d->btnOK->click();
    });
    // The click returns only after the dialog closes, so the page must already show the new list
    // when the checks below run.
    botao->click();
    EXPECT_EQ(titulo, QStringLiteral("Edit Números Especiais"));
    EXPECT_EQ(ProgramacoesEdicao.fsNumerosEspeciais[0].texto(), QStringLiteral("190"));
    ASSERT_GE(pagina.stgNumerosEspeciais->rowCount(), 1);
    EXPECT_EQ(pagina.stgNumerosEspeciais->item(0, 0)->text(), QStringLiteral("01 - 190"));
    // Only code 114 may be queued.
    EXPECT_TRUE(soCodigo(114)) << codigos().size();
}

TEST_F(Dialogos, ARefusedRightOpensNothing)
{
    TUsuario usuario;
    // The current user points to a local user who has only the open action set under the
    // programming right.
    usuario.Permissoes[DireitoProgramacao][AcaoAbrir] = 1;
    UsuarioAtual = &usuario;
    bool abriu = false;
    // If a dialog opened anyway, this timer would record it and close it, so the test cannot hang
    // on a modal window.
    QTimer::singleShot(0, [&] {
        if (auto* d = QApplication::activeModalWidget()) {
            abriu = true;
            d->close();
        }
    });
    auto lista = std::make_shared<TEdicaoLista>(TEdicaoLista::Prefixos(C->Pabx, C->Edicao));
    EXPECT_FALSE(AbreTabela(TabelaLista(lista, *C), nullptr));
    // Runs the pending timer. The dialog was never shown, so abriu stays false.
    QApplication::processEvents();
    EXPECT_FALSE(abriu);
    // Either of two refusal messages passes, and the failure output shows the last message.
    EXPECT_TRUE(mensagens.last().contains(MsgAcaoNegada) || mensagens.last().contains(MsgSemAdministrador))
        << mensagens.last().toStdString();
}

// The modal picker the next call opens: Acao ticks and closes it.
void noPicker(const std::function<void(TfrmSeletor&)>& Acao)
{
    // Acao is captured by value because the timer fires after noPicker has returned, when the
    // reference parameter may no longer be valid.
    QTimer::singleShot(0, [Acao] {
        auto* d = qobject_cast<TfrmSeletor*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        Acao(*d);
    });
}

TEST_F(Dialogos, ExtensionPickerStoresTicksAndQueuesOnlyChanges)
{
    const int tipo = 4;   // voice mailbox
    // The working copy and the live PABX agree for both extensions, so only a real difference
    // between them can be queued. Extension 0 starts off and extension 1 starts on.
    ProgramacoesEdicao.Ramais[0].foCaixaPostal = 0;
    PabxVivo().Programacoes.Ramais[0].foCaixaPostal = 0;
    ProgramacoesEdicao.Ramais[1].foCaixaPostal = 1;
    PabxVivo().Programacoes.Ramais[1].foCaixaPostal = 1;
    QString titulo;
    noPicker([&](TfrmSeletor& d) {
        titulo = d.windowTitle();
        d.lwProgs->item(0)->setCheckState(Qt::Checked);
        d.btnOK->click();
    });
    SelecionaRamaisPermissao(*C, tipo, nullptr);
    EXPECT_EQ(titulo, QStringLiteral("Seleciona Ramais"));
    // Ticking item 0 turns extension 0 on; extension 1 keeps its value; and only code 66 is
    // queued, once.
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].foCaixaPostal, 1);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[1].foCaixaPostal, 1);
    EXPECT_EQ(codigos(), QList<quint8>{66});

    // Cancel after ticking changes nothing.
    ListaProgramacoes.LimpaLista();
    noPicker([](TfrmSeletor& d) {
        d.lwProgs->item(1)->setCheckState(Qt::Unchecked);
        d.btnCancelar->click();
    });
    SelecionaRamaisPermissao(*C, tipo, nullptr);
    // Extension 1 was unticked, but "Cancelar" drops that change and queues nothing.
    EXPECT_EQ(ProgramacoesEdicao.Ramais[1].foCaixaPostal, 1);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
}

TEST_F(Dialogos, RangePickerReturnsTickedAllOrNone)
{
    const int ramais = ProgramacoesEdicao.fwNumRamais;
    // Item 2 is ticked in every case, so at least three extensions must exist.
    ASSERT_GE(ramais, 3);
    struct Caso {
        const char* botao;
        int marcados;   // expected chosen extensions; -1 every one
    } casos[] = {{"btnOK", 1}, {"btnTodos", -1}, {"btnCancelar", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        // c is captured by reference. This works because SelecionaRamaisFaixaDe runs the picker
        // before the loop moves to the next case.
        noPicker([&](TfrmSeletor& d) {
            EXPECT_EQ(d.lwProgs->count(), ramais);
            d.lwProgs->item(2)->setCheckState(Qt::Checked);
            d.findChild<QPushButton*>(QString::fromLatin1(c.botao))->click();
        });
        const auto selecao = SelecionaRamaisFaixaDe(ProgramacoesEdicao, nullptr);
        const int escolhidos = int(std::count(selecao.begin(), selecao.end(), true));
        // "btnOK" returns just the ticked item, "btnTodos" returns every extension, and
        // "btnCancelar" returns none.
        EXPECT_EQ(escolhidos, c.marcados < 0 ? ramais : c.marcados);
        if (c.marcados == 1) {
            EXPECT_TRUE(selecao[2]);
        }
    }
}

TEST_F(Dialogos, DoorPhoneTextsSaveNavigateAndSend)
{
    // Door phone index 39 is shown as "40", and stepping forward from it wraps to index 0, so 39
    // is the last index.
    TPaginaInterfones::PorteiroAtual = 39;
    QList<QPair<int, QString>> comandos;
    // The callback records each command's action and digits, and reports success every time.
    TfrmProgsDisplayPorteiro d(*C, [&](quint8 Acao, const QString& Digitos) {
        comandos << qMakePair(int(Acao), Digitos);
        return true;
    });
    EXPECT_EQ(d.lePorteiro->text(), QStringLiteral("40"));
    EXPECT_EQ(d.stgNumeracao->horizontalHeaderItem(1)->text(), QStringLiteral("Número"));
    EXPECT_EQ(d.stgNumeracao->horizontalHeaderItem(2)->text(), QStringLiteral("Texto"));
    // Every second entry's number and text are sky blue, its order is not.
    EXPECT_FALSE(d.stgNumeracao->alternatingRowColors());
    for (int r = 0; r < d.stgNumeracao->rowCount(); ++r)
        for (int c = 0; c < 3; ++c) {
            const QBrush fundo = d.stgNumeracao->item(r, c)->background();
            if (c > 0 && r % 2 == 1)
                EXPECT_EQ(fundo.color(), QColor(166, 202, 240)) << r << " " << c;
            else
                EXPECT_EQ(fundo.style(), Qt::NoBrush) << r << " " << c;
        }
    d.Navega(true);   // after the last comes the first
    EXPECT_EQ(TPaginaInterfones::PorteiroAtual, 0);
    EXPECT_EQ(d.lePorteiro->text(), QStringLiteral("01"));

    d.leDisplayLinha1->setText(QStringLiteral("AB"));
    d.stgNumeracao->item(0, 1)->setText(QStringLiteral("101"));
    // Spaces around the name are trimmed when it is saved: " X " is stored as "X".
    d.stgNumeracao->item(0, 2)->setText(QStringLiteral(" X "));
    d.stgNumeracao->item(1, 1)->setText(QStringLiteral("102"));   // no name: not sent
    // "Enviar" saves into door phone 0, the current one after navigating. It sends action 1 with
    // the dialog's extension at once, and leaves the rest to the stepped sending.
    d.btnEnviar->click();
    const TRDisplayLCD& lcd = ProgramacoesEdicao.Porteiros[0].Display;
    EXPECT_EQ(lcd.fsDisplayLinha1, QStringLiteral("AB"));
    EXPECT_EQ(lcd.fsDisplayNomes[0], QStringLiteral("X"));
    ASSERT_EQ(comandos.size(), 1);
    EXPECT_EQ(comandos[0], qMakePair(1, d.leRamal->text()));
    ASSERT_TRUE(d.Envio().Enviando());
    // Each step sends one more command; the loop runs until none are left.
    while (d.Envio().Enviando())
        d.Envio().Passo();
    QStringList teclados;
    for (int i = 1; i < comandos.size(); ++i) {
        EXPECT_EQ(comandos[i].first, 70);
        teclados << comandos[i].second;
    }
    // Every later command has action 70. Their digit strings must match this fixed list, in this
    // order.
    EXPECT_EQ(teclados, (QStringList{QStringLiteral("A84#"), QStringLiteral("A81065066#"),
                                     QStringLiteral("A8301088*00101#"), QStringLiteral("A85#"), QStringLiteral("*D")}));
    // Sending to the door phone does not add anything to the programming queue.
    EXPECT_TRUE(ListaProgramacoes.isEmpty());

    // "Cancelar" and "Sair" stop a sending under way and close, dropping
    // what was typed since.
    EXPECT_EQ(d.btnCancelar->text(), QStringLiteral("Cancelar"));
    for (QPushButton* b : {d.btnCancelar, d.btnSair}) {
        SCOPED_TRACE(b->text().toStdString());
        d.leDisplayLinha2->clear();
        d.btnEnviar->click();
        ASSERT_TRUE(d.Envio().Enviando());
        d.leDisplayLinha2->setText(QStringLiteral("Z"));
        // The result is reset first, so Rejected below must come from this click and not from an
        // earlier one.
        d.setResult(-1);
        b->click();
        EXPECT_FALSE(d.Envio().Enviando());
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_TRUE(lcd.fsDisplayLinha2.isEmpty());
    }
}


// A door phone's names have no width of their own (a ".pax" file keeps any
// length): a longer one shows whole in its cell, typing stops at 14
// characters, and "OK" keeps every character not deleted.
TEST_F(Dialogos, DoorPhoneNamesLongerThanTypedKeepTheirCharacters)
{
    TPaginaInterfones::PorteiroAtual = 0;
    const QString nomes[] = {QStringLiteral("Administracao geral"), QStringLiteral("Zeladoria dos blocos")};
    TRDisplayLCD& lcd = ProgramacoesEdicao.Porteiros[0].Display;
    for (int i : {0, 1}) {
        // The numbers are "201" and "202"; both names are longer than 14 characters.
        lcd.fsDisplayNumeros[size_t(i)] = QString::number(201 + i);
        lcd.fsDisplayNomes[size_t(i)] = nomes[i];
    }
    TfrmProgsDisplayPorteiro d(*C, [](quint8, const QString&) { return true; });
    d.show();
    // The window must be shown and active so that the cell editor receives focus and can be found
    // as the focus widget.
    QApplication::setActiveWindow(&d);
    // Typed at the end; the second first shortened.
    const QString digitado[] = {QStringLiteral("x"), QStringLiteral("\bxy")};
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        d.stgNumeracao->setCurrentCell(i, 2);
        d.stgNumeracao->editItem(d.stgNumeracao->item(i, 2));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The editor opens with the whole name, even beyond 14 characters.
        EXPECT_EQ(editor->text(), nomes[i]);
        // Moves the cursor to the end without selecting, so the typed keys append instead of
        // replacing.
        editor->end(false);
        QTest::keyClicks(editor, digitado[i]);
        QTest::keyClick(editor, Qt::Key_Return);
        // Return commits the edit. The wait ends once focus leaves the editor, within 5000 ms.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != editor; }, 5000));
    }
    d.btnOK->click();
    EXPECT_EQ(lcd.fsDisplayNomes[0], nomes[0]);
    EXPECT_EQ(lcd.fsDisplayNomes[1], nomes[1].chopped(1));
}

}

int main(int argc, char** argv)
{
    // The platform must be set before QApplication is constructed, because the platform plugin is
    // loaded in that constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
