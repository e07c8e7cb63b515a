/*
 * Edits one custom contact field: its title and its list of items, one item per line.
 * MostraEditorCampo checks the programming right and then runs the dialog modally. Inicializacao
 * fills the field chooser and loads a field through Carrega, which keeps the field's number in
 * campo_ so that Ok saves under it. The code 255 shows the chooser so the user picks the field,
 * and any other code edits only that field. After OK the open contact editor and each top-level
 * phone book window are refreshed.
 */
#include "records/contacts/ui/FrmEditCampos.h"

#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "records/contacts/CamposContato.h"
#include "records/contacts/ui/FrmAgendaDB.h"
#include "records/contacts/ui/FrmContatosDB.h"

#include <QApplication>

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEditCampos::TfrmEditCampos(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Editor do Campo"));
    gbItem = new QGroupBox(QStringLiteral(" Selecione o campo a ser editado "));
    cbItem = new QComboBox;
    auto* fi = new QFormLayout(gbItem);
    fi->addRow(QStringLiteral("Item:"), cbItem);
    auto* gb = new QGroupBox(QStringLiteral(" Adicione as informações do campo   "));
    edTitulo = new QLineEdit;
    edTitulo->setMaxLength(64);
    mmItens = new QPlainTextEdit;
    // With no wrapping, each line on screen is one item, however long it is.
    mmItens->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* btOrdena = new QPushButton(QStringLiteral("abc..."));
    btOrdena->setToolTip(QStringLiteral("Organiza em ordem alfabetica"));
    auto* f = new QFormLayout(gb);
    f->addRow(QStringLiteral("Titulo:"), edTitulo);
    f->addRow(QStringLiteral("Itens:"), mmItens);
    f->addRow(QString(), btOrdena);
    auto* btOk = new QPushButton(QStringLiteral("OK"));
    auto* btCancelar = new QPushButton(QStringLiteral("Cancelar"));
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(btOk);
    h->addWidget(btCancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(gbItem);
    v->addWidget(gb, 1);
    v->addLayout(h);
    connect(btOrdena, &QPushButton::clicked, this, &TfrmEditCampos::Ordena);
    // The dialog closes only when Ok() accepts the lines and the guarded save reports success;
    // otherwise the typed text stays for correction.
    connect(btOk, &QPushButton::clicked, this, [this] {
        if (Ok())
            accept();
    });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // activated is emitted only on the user's choice, not on clear or addItem, so filling the list
    // loads nothing by itself.
    connect(cbItem, &QComboBox::activated, this, [this](int i) { Carrega(cbItem->itemData(i).toInt()); });
}

void TfrmEditCampos::Carrega(int campo)
{
    guard(QStringLiteral("Erro na inicialização dos campos personalizados"), [&] {
        campo_ = campo;
        const auto c = CarregaCampoContato(campo);
        // A field with no saved definition shows an empty title and an empty list.
        edTitulo->setText(c ? c->Titulo : QString());
        mmItens->setPlainText(c ? c->Itens.join(QLatin1Char('\n')) : QString());
    });
}

void TfrmEditCampos::Inicializacao(int campo)
{
    guard(QStringLiteral("Erro na inicialização dos campos personalizados"), [&] {
        // Each item carries its own field number: a missing row shifts nothing.
        cbItem->clear();
        for (const TCampoContato& c : CamposContato())
            cbItem->addItem(c.Titulo, c.Campo);
        gbItem->setVisible(campo == 255);
        // The hidden chooser makes the dialog 50 pixels shorter (330 against 380).
        resize(360, campo == 255 ? 380 : 330);
        if (campo == 255)
            Carrega(cbItem->count() > 0 ? cbItem->itemData(0).toInt() : 1);
        else
            Carrega(campo);
    });
}

bool TfrmEditCampos::Ok()
{
    // Ordena splits with the same function, so sorted lines and saved lines are cut alike.
    const QStringList linhas = LinhasItensCampo(mmItens->toPlainText());
    if (!ItensCampoValidos(linhas)) {
        Mensagens().error(QStringLiteral("A lista não deve possuir linhas em branco"));
        return false;
    }
    return guard(QStringLiteral("Erro na inicialização dos campos personalizados\r\nErro: "),
                 [&] { SalvaCampoContato({campo_, edTitulo->text(), linhas}); });
}

void TfrmEditCampos::Ordena()
{
    // Sorting changes only the text; nothing is stored until OK.
    mmItens->setPlainText(OrdenaItensCampo(LinhasItensCampo(mmItens->toPlainText())).join(QLatin1Char('\n')));
}

void MostraEditorCampo(int campo)
{
    guard(QStringLiteral("Erro ao abrir o editor do campo.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
            NegaAcao();
        TfrmEditCampos f;
        f.Inicializacao(campo);
        if (f.exec() != QDialog::Accepted)
            return;
        // The open contact windows show the definition as saved.
        if (TfrmContatosDB* editor = ContatosAberto())
            editor->AtualizaCamposEditContato();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* lista = qobject_cast<TfrmAgendaDB*>(w))
                lista->AtualizaCampo4();
    });
}
