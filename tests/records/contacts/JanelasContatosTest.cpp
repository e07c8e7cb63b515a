// The contact windows offscreen on both engines: the editor creates a contact
// with a photo through its checks, the phone book finds it with one query
// after the user stops typing, and the messages window keeps to the reader.
#include "ContatosTeste.h"
#include "Espera.h"
#include "UsuarioTeste.h"

#include "core/db/XQuery.h"
#include "records/ListaContatos.h"
#include "records/contacts/Recados.h"
#include "records/contacts/ui/FrmAgendaDB.h"
#include "records/contacts/ui/FrmContatosDB.h"
#include "records/contacts/ui/FrmRecados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace janelas_contatos {

class JanelasContatos : public ContatosParam {
protected:
    void SetUp() override
    {
        ContatosParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AtualizaTabelaRecados();
        ListaRecados().Limpa();
        insere({{"CODIGO", 1}, {"NOME", "Ana Lima"}, {"DDD_PRINCIPAL", "11"}, {"TEL_PRINCIPAL", "33334444"},
                {"TIPO_CONTATO", false}});
        insere({{"CODIGO", 2}, {"NOME", "Ana Particular"}, {"TEL_PRINCIPAL", "55556666"}, {"TIPO_CONTATO", true},
                {"USUARIO_DONO", 6}});
        CarregaContatos();
    }
    void TearDown() override
    {
        ListaRecados().Limpa();
        ContatosParam::TearDown();
    }
};

TEST_P(JanelasContatos, EditorCriaContatoComFotoEAgendaOAcha)
{
    UsuarioLogado u(5, true, true);
    TfrmContatosDB editor;
    editor.Novo(QStringLiteral("2133335555"));
    EXPECT_EQ(editor.edits["DDD_PRINCIPAL"]->text(), QStringLiteral("21"));
    EXPECT_EQ(editor.edits["TEL_PRINCIPAL"]->text(), QStringLiteral("33335555"));
    EXPECT_EQ(editor.edits["CODIGO"]->text(), QStringLiteral("3"));
    // Without a name the save is refused and nothing is written.
    EXPECT_FALSE(editor.Salvar());
    EXPECT_TRUE(mensagens->last().contains(QStringLiteral("É obrigatório informar um nome")));
    QTest::keyClicks(editor.edits["NOME"], QStringLiteral("Bruno Costa"));
    EXPECT_TRUE(editor.btSalvar->isEnabled());
    ASSERT_TRUE(editor.Salvar()) << mensagens->last().toStdString();
    ASSERT_NE(ListaContatos().LocalizaContato(3), nullptr);
    EXPECT_EQ(ListaContatos().LocalizaContato(3)->NOME, QStringLiteral("Bruno Costa"));

    // Saved again with a photo, then read back from the table.
    QTemporaryDir pasta;
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString arquivo = pasta.filePath(QStringLiteral("f.jpg"));
    ASSERT_TRUE(img.save(arquivo, "JPG"));
    ASSERT_TRUE(editor.CarregaFotoArquivo(arquivo));
    ASSERT_TRUE(editor.Salvar());
    TfrmContatosDB outro;
    ASSERT_TRUE(outro.Posiciona(3));
    EXPECT_FALSE(outro.lbFoto->pixmap().isNull());
    // Someone else's private contact does not open.
    EXPECT_FALSE(outro.Posiciona(2));

    TfrmAgendaDB agenda(false);
    agenda.show();
    ESPERA_IGUAL(agenda.Contagem(), 2, 2000);
    agenda.ckBuscaDigitar->setChecked(true);
    QTest::keyClicks(agenda.edLocalizar, QStringLiteral("ana"));
    // One query after the last key: the list still holds the old result.
    EXPECT_EQ(agenda.Contagem(), 2);
    EXPECT_TRUE(agenda.tmDigitar.isActive());
    ESPERA_IGUAL(agenda.Contagem(), 1, 3000);
    EXPECT_EQ(agenda.grade->item(0, 1)->text(), QStringLiteral("Ana Lima"));
    agenda.edLocalizar->clear();
    QTest::keyClicks(agenda.edLocalizar, QStringLiteral("bruno"));
    QTest::keyClick(agenda.edLocalizar, Qt::Key_Return);
    EXPECT_EQ(agenda.Contagem(), 1);
    EXPECT_EQ(agenda.lbStatus->text(), QStringLiteral("Total: 01 Contatos"));
    agenda.close();
}

TEST_P(JanelasContatos, RecadosDoLeitor)
{
    TDadosRecado outro;
    outro.Recado.ASSUNTO = QStringLiteral("de 6 para 7");
    outro.Recado.DE = 6;
    outro.Recado.PARA = 7;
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

VEK_NOS_DOIS_MOTORES(JanelasContatos);

} // namespace janelas_contatos
