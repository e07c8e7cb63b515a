// A contact created in the contact editor names the next call from its number.
#include "Jornada.h"

#include "records/contacts/ui/FrmAgendaDB.h"
#include "records/contacts/ui/FrmContatosDB.h"
#include "terminal/ui/FrmLigacoes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

namespace {

// Returns the first push button whose text matches exactly, "&" mnemonic included, or null if
// there is none, which the callers assert against.
QPushButton* botao(QWidget& janela, const QString& texto)
{
    for (QPushButton* b : janela.findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

using Contato = Jornada;

TEST_F(Contato, CriadoNoEditorDaNomeAProximaChamada)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    Menu(QStringLiteral("menuAgenda"));
    // EsperaJanela gives null if the window never appears, so the test stops there instead of
    // dereferencing it.
    TfrmAgendaDB* agenda = EsperaJanela<TfrmAgendaDB>();
    ASSERT_NE(agenda, nullptr);
    QPushButton* novo = botao(*agenda, QStringLiteral("&Novo"));
    ASSERT_NE(novo, nullptr);
    novo->click();
    TfrmContatosDB* editor = EsperaJanela<TfrmContatosDB>();
    ASSERT_NE(editor, nullptr);
    // Over the phone book the editor is modal: the list waits for it.
    EXPECT_EQ(QApplication::activeModalWidget(), editor);
    // Field 4 has no name yet: both call it by its number.
    EXPECT_EQ(editor->lbCampo4->text(), QStringLiteral("Campo4:"));
    EXPECT_EQ(agenda->lbCampo4->text(), QStringLiteral("Campo4:"));
    // The edits are looked up by column name; a key that is not in the map gives a null widget.
    QTest::keyClicks(editor->edits.value(QStringLiteral("NOME")), QStringLiteral("Padaria Estrela"));
    QTest::keyClicks(editor->edits.value(QStringLiteral("DDD_PRINCIPAL")), QStringLiteral("21"));
    QTest::keyClicks(editor->edits.value(QStringLiteral("TEL_PRINCIPAL")), QStringLiteral("22212345"));
    ASSERT_TRUE(editor->btSalvar->isEnabled());
    editor->btSalvar->click();
    // The Save button turning disabled is taken as the sign that the save went through, waited for
    // up to 5 s.
    ESPERA_QUE(!editor->btSalvar->isEnabled(), 5000);
    editor->close();
    agenda->close();

    // The calls window is open while the call rings, so its grid is filled as the call arrives.
    NaJanela<TfrmLigacoes>([&] { Menu(QStringLiteral("menuLigacoes")); },
                           [&](TfrmLigacoes& j) {
                               // The caller's number is the area code and number typed above,
                               // joined: "21" + "22212345" = "2122212345", which is what the
                               // contact lookup has to match.
                               Simulador(QStringLiteral("toca 3 1 2122212345"));
                               Simulador(QStringLiteral("atende 3 1"));
                               // Column 3 of the first row carries the name; the item is checked
                               // for null first, because the row can exist before that cell is
                               // filled.
                               ESPERA_QUE(j.stgLigacoes->rowCount() == 1 && j.stgLigacoes->item(0, 3)
                                              && j.stgLigacoes->item(0, 3)->text().contains(QStringLiteral("Padaria Estrela")),
                                          10000);
                               j.reject();
                           });
}

} // namespace
