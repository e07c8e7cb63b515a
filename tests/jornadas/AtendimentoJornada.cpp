// On the contact editor's "Atendimento" page the bottom buttons work on the
// attendances: a person files, changes, drops and deletes one, and the
// contact stays as it was.
#include "Jornada.h"

#include "core/db/XQuery.h"
#include "records/contacts/ui/FrmAgendaDB.h"
#include "records/contacts/ui/FrmContatosDB.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using Atendimento = Jornada;

QString titulos()
{
    TXQuery q(QStringLiteral("SELECT TITULO FROM ATENDIMENTOS ORDER BY CODIGO"));
    q.open();
    QStringList t;
    for (; !q.eof(); q.next())
        t << q.field(0).asString();
    return t.join(QLatin1Char('|'));
}

TEST_F(Atendimento, BotoesDeBaixoAgemNoAtendimentoEOContatoFica)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Menu(QStringLiteral("menuAgenda"));
    TfrmAgendaDB* agenda = EsperaJanela<TfrmAgendaDB>();
    ASSERT_NE(agenda, nullptr);
    QPushButton* novoContato = nullptr;
    for (QPushButton* b : agenda->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("&Novo"))
            novoContato = b;
    ASSERT_NE(novoContato, nullptr);
    novoContato->click();
    TfrmContatosDB* editor = EsperaJanela<TfrmContatosDB>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor->edits.value(QStringLiteral("NOME")), QStringLiteral("Padaria Estrela"));
    QTest::keyClicks(editor->edits.value(QStringLiteral("DDD_PRINCIPAL")), QStringLiteral("21"));
    QTest::keyClicks(editor->edits.value(QStringLiteral("TEL_PRINCIPAL")), QStringLiteral("22212345"));
    editor->btSalvar->click();
    ESPERA_QUE(!editor->btSalvar->isEnabled(), 5000);
    const int contatos = NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM CONTATOS"));
    ASSERT_GE(contatos, 1);

    QTabBar* abas = editor->paginas->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
    ASSERT_EQ(editor->paginas->currentIndex(), 1);
    // No attendance yet: nothing to delete, nothing to save.
    EXPECT_FALSE(editor->btApagar->isEnabled());
    EXPECT_FALSE(editor->btSalvar->isEnabled());

    // "Novo" starts an attendance, its first field ready to be typed.
    editor->btNovo->click();
    QComboBox* atendente = editor->cbCampos[4];
    EXPECT_TRUE(editor->focusWidget() == atendente || editor->focusWidget() == atendente->lineEdit());
    EXPECT_TRUE(editor->btSalvar->isEnabled());
    EXPECT_TRUE(editor->btCancelar->isEnabled());
    QTest::keyClicks(editor->cbCampos[5]->lineEdit(), QStringLiteral("Proposta"));
    editor->btSalvar->click();
    EXPECT_EQ(titulos(), QStringLiteral("Proposta"));
    ASSERT_EQ(editor->gradeAtendimentos->rowCount(), 1);
    EXPECT_FALSE(editor->btSalvar->isEnabled());
    EXPECT_TRUE(editor->btApagar->isEnabled());

    // "Cancelar" drops a new one typed and not saved.
    editor->btNovo->click();
    QTest::keyClicks(editor->cbCampos[5]->lineEdit(), QStringLiteral("Descartado"));
    editor->btCancelar->click();
    EXPECT_EQ(titulos(), QStringLiteral("Proposta"));
    EXPECT_EQ(editor->cbCampos[5]->currentText(), QStringLiteral("Proposta"));

    // "Salvar" changes the one shown, under its own code.
    QTest::keyClicks(editor->cbCampos[5]->lineEdit(), QStringLiteral(" aprovada"));
    EXPECT_TRUE(editor->btCancelar->isEnabled());
    editor->btSalvar->click();
    EXPECT_EQ(titulos(), QStringLiteral("Proposta aprovada"));
    EXPECT_EQ(editor->gradeAtendimentos->rowCount(), 1);

    // "Apagar" deletes the attendance chosen; the contact stays.
    editor->gradeAtendimentos->setCurrentCell(0, 1);
    editor->btApagar->click();
    EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTOS")), 0);
    EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM CONTATOS")), contatos);
    EXPECT_EQ(editor->gradeAtendimentos->rowCount(), 0);
    EXPECT_EQ(editor->edits.value(QStringLiteral("NOME"))->text(), QStringLiteral("Padaria Estrela"));
    EXPECT_FALSE(editor->btApagar->isEnabled());

    // Back on "Dados" the same buttons are the contact's again.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(0).center());
    ASSERT_EQ(editor->paginas->currentIndex(), 0);
    EXPECT_TRUE(editor->btApagar->isEnabled());
    EXPECT_FALSE(editor->btSalvar->isEnabled());
    editor->close();
    agenda->close();
}

} // namespace
