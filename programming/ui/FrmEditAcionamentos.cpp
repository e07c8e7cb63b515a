/*
 * Builds two editor dialogs that work on the shared editing context C: one edits the actuator
 * schedule row by row, and one edits the carrier routing settings. The schedule dialog keeps its
 * own TEdicaoAcionamentos, initialised from C.Edicao. Selecting a row loads that row into the edit
 * boxes. Adiciona sends the boxes back through the table and redraws the row. OK hands the whole
 * table to RealizaTabelas and closes only when that returns true. The routes dialog fills its
 * fields from TextosRotasInteligentes and, on OK, passes the raw field texts to
 * RealizaRotasInteligentes. Both dialogs are opened through AbreSobDireito.
 */
#include "programming/ui/FrmEditAcionamentos.h"

#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/commands/ContextoComandos.h"
#include "programming/ui/FrmEdicaoTabela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The pattern allows any number of digits, including none, and setMaxLength caps the box at two.
// So "7", "07" and "" all pass while "7a" is refused, and callers can receive an empty text. The
// validator is parented to the box, so it is freed with it.
QLineEdit* DoisDigitos(QWidget* Pai, const char* Nome)
{
    auto* e = new QLineEdit(Pai);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setMaxLength(2);
    e->setMaximumWidth(50);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

}

TfrmEditAcionamentos::TfrmEditAcionamentos(TContextoComandos& Contexto, QWidget* parent)
    : QDialog(parent), C(Contexto)
{
    setWindowTitle(QStringLiteral("Editar Acionamentos"));
    // Gives one row per schedule slot and four columns. Cells are never edited in place: selecting
    // a row copies it into the edit boxes above the grid.
    stgAcionamentos = new QTableWidget(Pabx::Acionamentos, 4, this);
    stgAcionamentos->setObjectName(QStringLiteral("stgAcionamentos"));
    stgAcionamentos->setHorizontalHeaderLabels(
        {QStringLiteral("Cod:"), QStringLiteral("Horário:"), QStringLiteral("Opção:"), QStringLiteral("Tempo:")});
    stgAcionamentos->verticalHeader()->hide();
    stgAcionamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgAcionamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    stgAcionamentos->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sets only the first three columns. The fourth stretches over what is left.
    const int larguras[] = {40, 65, 80};
    for (int c = 0; c < 3; ++c)
        stgAcionamentos->setColumnWidth(c, larguras[c]);
    stgAcionamentos->horizontalHeader()->setStretchLastSection(true);

    eHorario = new QLineEdit(this);
    eHorario->setObjectName(QStringLiteral("eHorario"));
    // The mask gives two two-digit fields with '_' as the blank. Adiciona splits the text on ':'
    // and strips the '_'.
    eHorario->setInputMask(QStringLiteral("99:99;_"));
    eHorario->setMaximumWidth(70);
    cmbOpcao = new QComboBox(this);
    cmbOpcao->setObjectName(QStringLiteral("cmbOpcao"));
    cmbOpcao->addItems({QStringLiteral("Desligado"), QStringLiteral("Ligado"), QStringLiteral("Tempo")});
    lbTempo = new QLabel(QStringLiteral("Tempo: "), this);
    eTempo = DoisDigitos(this, "eTempo");
    btnAdicionar = BotaoDialogoTabela(this, "btnAdicionar", QStringLiteral("&Adicionar"));
    btnApagaLinha = BotaoDialogoTabela(this, "btnApagaLinha", QStringLiteral("Apaga &Linha"));
    btnOK = BotaoDialogoTabela(this, "btnOK", QStringLiteral("&OK"));
    btnCancelar = BotaoDialogoTabela(this, "btnCancelar", QStringLiteral("&Cancelar"));

    auto* entrada = new QHBoxLayout;
    entrada->addWidget(eHorario);
    entrada->addWidget(cmbOpcao);
    entrada->addWidget(lbTempo);
    entrada->addWidget(eTempo);
    entrada->addStretch();
    auto* acoes = new QHBoxLayout;
    acoes->addWidget(btnAdicionar);
    acoes->addWidget(btnApagaLinha);
    acoes->addStretch();
    acoes->addWidget(btnOK);
    acoes->addWidget(btnCancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Selecione uma linha e digite os dados:"), this));
    v->addLayout(entrada);
    v->addWidget(stgAcionamentos, 1);
    v->addLayout(acoes);
    resize(360, 480);

    // Must come before the loop below, because mostraLinha reads its cells from tabela_.
    tabela_.Inicia(C.Edicao);
    for (int l = 0; l < Pabx::Acionamentos; ++l)
        mostraLinha(l);
    eHorario->clear();
    eTempo->clear();
    // Runs before the signals are connected, so clearing the combo to no selection fires no slot.
    // That is why opcaoAlterada is called by hand, which disables the seconds box because -1 is
    // not Tempo.
    cmbOpcao->setCurrentIndex(-1);
    opcaoAlterada();

    connect(stgAcionamentos, &QTableWidget::currentCellChanged, this,
            [this](int Linha, int, int, int) { linhaSelecionada(Linha); });
    connect(cmbOpcao, &QComboBox::currentIndexChanged, this, [this] { opcaoAlterada(); });
    // Enter in the seconds box adds the entry, just like the button.
    connect(eTempo, &QLineEdit::returnPressed, this, &TfrmEditAcionamentos::Adiciona);
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmEditAcionamentos::Adiciona);
    connect(btnApagaLinha, &QPushButton::clicked, this, &TfrmEditAcionamentos::ApagaLinha);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // When RealizaProgAcionamentos returns false, the dialog stays open with every edit kept.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (RealizaTabelas::RealizaProgAcionamentos(C, tabela_))
            accept();
    });
}

// Creates the row's items the first time the row is drawn. Columns beyond what Celulas returns are
// blanked, so a row with two cells shows empty text in columns 2 and 3.
void TfrmEditAcionamentos::mostraLinha(int Linha)
{
    const QStringList celulas = tabela_.Celulas(Linha);
    for (int c = 0; c < 4; ++c) {
        auto* item = stgAcionamentos->item(Linha, c);
        if (!item) {
            item = new QTableWidgetItem;
            stgAcionamentos->setItem(Linha, c, item);
        }
        item->setText(c < celulas.size() ? celulas[c] : QString());
    }
}

void TfrmEditAcionamentos::linhaSelecionada(int Linha)
{
    // A negative row means the selection was cleared. The boxes then keep whatever they held.
    if (Linha < 0)
        return;
    const QStringList celulas = tabela_.Celulas(Linha);
    eHorario->setText(celulas.value(1));
    // The combo index is taken from OpcaoDaLinha rather than from the text in column 2, so it
    // matches the table's code for the option.
    cmbOpcao->setCurrentIndex(tabela_.OpcaoDaLinha(Linha));
    eTempo->setText(celulas.value(3));
}

void TfrmEditAcionamentos::opcaoAlterada()
{
    // Only the Tempo option enables the seconds box. Any other index, including -1, disables it.
    const bool tempo = cmbOpcao->currentIndex() == TEdicaoAcionamentos::Tempo;
    eTempo->setEnabled(tempo);
    lbTempo->setEnabled(tempo);
}

void TfrmEditAcionamentos::Adiciona()
{
    // With no current row (-1), the entry goes to row 0.
    const int linha = std::max(0, stgAcionamentos->currentRow());
    const QStringList partes = eHorario->text().split(QLatin1Char(':'));
    // Trims each part and removes the mask's blanks. For example "08:3_" gives "08" and "3", and a
    // part missing after the split gives "".
    auto parte = [&](int i) { return partes.value(i).remove(QLatin1Char('_')).trimmed(); };
    const QString erro = tabela_.Adiciona(linha, parte(0), parte(1), cmbOpcao->currentIndex(), eTempo->text());
    // On a non-empty error message the row is neither redrawn nor left, so the typed values stay
    // for correction.
    if (!erro.isEmpty()) {
        Mensagens().warn(erro);
        return;
    }
    mostraLinha(linha);
    // Moving the current cell fires currentCellChanged, which loads the next row's stored values
    // into the edit boxes.
    stgAcionamentos->setCurrentCell(TEdicaoAcionamentos::ProximaLinha(linha), 0);
}

void TfrmEditAcionamentos::ApagaLinha()
{
    const int linha = stgAcionamentos->currentRow();
    // With nothing selected, nothing is erased.
    if (linha < 0)
        return;
    tabela_.ApagaLinha(linha);
    // Redraws only the erased row. The edit boxes still show the old values.
    mostraLinha(linha);
}

TfrmEditRotasInteligentes::TfrmEditRotasInteligentes(TContextoComandos& Contexto, QWidget* parent)
    : QDialog(parent), C(Contexto)
{
    setWindowTitle(QStringLiteral("Rotas Inteligentes"));
    ckbAtivarRotas = new QCheckBox(QStringLiteral("Ativar Rotas Inteligentes"), this);
    ckbAtivarRotas->setObjectName(QStringLiteral("ckbAtivarRotas"));
    eOpPadraoRotas = DoisDigitos(this, "eOpPadraoRotas");
    eOpDDDRotas = DoisDigitos(this, "eOpDDDRotas");
    eOpDDDReduzidoRotas = DoisDigitos(this, "eOpDDDReduzidoRotas");
    eOpVC23Rotas = DoisDigitos(this, "eOpVC23Rotas");
    eOpDDIRotas = DoisDigitos(this, "eOpDDIRotas");
    eCdDDDRotas = DoisDigitos(this, "eCdDDDRotas");
    btnOK = BotaoDialogoTabela(this, "btnOK", QStringLiteral("&OK"));
    btnCancelar = BotaoDialogoTabela(this, "btnCancelar", QStringLiteral("&Cancelar"));

    auto* g = new QGridLayout;
    // One entry per grid row, giving the caption, the field and the note to its right. The check
    // box takes row 0 and spans all three columns, so the entries start at row 1.
    const struct {
        QString legenda;
        QLineEdit* campo;
        QString nota;
    } linhas[] = {
        {QStringLiteral("Operadora Padrão:"), eOpPadraoRotas, QStringLiteral("Local, DDD, DDI e Celular")},
        {QStringLiteral("Operadora DDD:"), eOpDDDRotas, QStringLiteral("Ligações DDD")},
        {QStringLiteral("Operadora DDD Reduzido:"), eOpDDDReduzidoRotas, QStringLiteral("Ligações horário reduzido")},
        {QStringLiteral("Operadora VC23:"), eOpVC23Rotas, QStringLiteral("Ligações Celular VC2 e VC3")},
        {QStringLiteral("Operadora DDI:"), eOpDDIRotas, QStringLiteral("Ligações DDI")},
        {QStringLiteral("Código DDD:"), eCdDDDRotas, QStringLiteral("DDD local 00 desativa.")},
    };
    g->addWidget(ckbAtivarRotas, 0, 0, 1, 3);
    int l = 1;
    for (const auto& linha : linhas) {
        g->addWidget(new QLabel(linha.legenda, this), l, 0);
        g->addWidget(linha.campo, l, 1);
        g->addWidget(new QLabel(linha.nota, this), l++, 2);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);

    // Any non-zero foAtiva shows the box checked.
    ckbAtivarRotas->setChecked(C.Edicao.foAtiva != 0);
    const QStringList textos = RealizaTabelas::TextosRotasInteligentes(C.Edicao);
    QLineEdit* campos[] = {eOpPadraoRotas, eOpDDDRotas, eOpDDDReduzidoRotas, eOpVC23Rotas, eOpDDIRotas, eCdDDDRotas};
    // The fields are filled in the same order as the texts returned by TextosRotasInteligentes. A
    // missing entry leaves its field empty through value().
    for (int i = 0; i < 6; ++i)
        campos[i]->setText(textos.value(i));

    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Hands over the raw texts, empty ones included. Any checking of the values is up to
        // RealizaRotasInteligentes, and accept follows right after the call.
        RealizaTabelas::RealizaRotasInteligentes(C, ckbAtivarRotas->isChecked(), eOpPadraoRotas->text(),
                                                 eOpDDDRotas->text(), eOpDDDReduzidoRotas->text(),
                                                 eOpVC23Rotas->text(), eOpDDIRotas->text(), eCdDDDRotas->text());
        accept();
    });
}

namespace {
// Runs the permission check, then builds and runs the window, all inside one guard with a single
// error text. The window lives on the stack, so it is destroyed as soon as exec returns.
template <typename Janela>
void AbreSobDireito(TContextoComandos& C, QWidget* Pai)
{
    guard(QStringLiteral("Erro ao abrir a tabela.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
            NegaAcao();
        Janela janela(C, Pai);
        janela.exec();
    });
}
}

void MostraTelaAcionamentos(TContextoComandos& C, QWidget* Pai) { AbreSobDireito<TfrmEditAcionamentos>(C, Pai); }
void MostraTelaRotasInteligentes(TContextoComandos& C, QWidget* Pai) { AbreSobDireito<TfrmEditRotasInteligentes>(C, Pai); }
