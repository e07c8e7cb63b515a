/*
 * Builds TTabelaDialogo descriptions (title, columns, widths and callbacks) over the editing logic
 * of lists, automatic forwarding, call back and private codes. They are shown in one generic
 * dialog that reaches the logic only through those callbacks. The dialog draws cells with Texto,
 * mirrors the cursor through Selecao and Seleciona, passes the entry box to Adiciona, deletes
 * through Remove, and on OK closes only if Realiza returns true. AbreTabela checks the change
 * right and runs the dialog modally.
 */
#include "programming/ui/FrmEdicaoTabela.h"

#include "core/users/Permissoes.h"
#include "core/users/Usuario.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/extcommands/CodigoParticular.h"
#include "programming/extcommands/EdicaoCallBack.h"
#include "programming/extcommands/EdicaoEncAutomatico.h"
#include "programming/extcommands/EdicaoLista.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

TTabelaDialogo TabelaLista(const std::shared_ptr<TEdicaoLista>& Lista, TContextoComandos& C)
{
    TTabelaDialogo t;
    // The current row lives in a shared int because list logic is given the row on each call. All
    // the lambdas that capture it see the same value.
    auto linha = std::make_shared<int>(0);
    switch (Lista->Qual()) {
    case TEdicaoLista::Tipo::Grupo:
    case TEdicaoLista::Tipo::Transbordo: t.Titulo = QStringLiteral("Adiciona Ramal"); break;
    case TEdicaoLista::Tipo::Operadoras: t.Titulo = QStringLiteral("Edit Operadoras"); break;
    case TEdicaoLista::Tipo::NumerosEspeciais: t.Titulo = QStringLiteral("Edit Números Especiais"); break;
    case TEdicaoLista::Tipo::Prefixos:
        t.Titulo = QStringLiteral("Edit Prefixos");
        t.Adicionar = QStringLiteral("&Adicionar");
        break;
    }
    // Only group lists accept '*' in the digits-only entry.
    t.Asterisco = Lista->Qual() == TEdicaoLista::Tipo::Grupo;
    // One unnamed column; with a single column the header is hidden.
    t.Colunas = QStringList{QString()};
    t.Linhas = Lista->Linhas();
    t.Texto = [Lista](int L, int) { return Lista->TextoLinha(L); };
    t.Selecao = [linha] { return qMakePair(*linha, 0); };
    t.Seleciona = [linha](int L, int) { *linha = L; };
    t.TamanhoTexto = [Lista] { return Lista->TamanhoTexto(); };
    // A non-negative row from the logic becomes the current row and reports success, which makes
    // the dialog redraw. A negative row reports failure with no redraw.
    t.Adiciona = [Lista, linha](const QString& Texto, bool& Limpa) {
        const TEdicaoLista::Resultado r = Lista->Adiciona(Texto);
        Limpa = r.LimpaTexto;
        if (r.Linha >= 0)
            *linha = r.Linha;
        return r.Linha >= 0;
    };
    t.Remove = [Lista](int L) { Lista->Remove(L); };
    // C is captured by reference, so it must outlive the dialog.
    t.Realiza = [Lista, &C] { return Lista->Realiza(C); };
    return t;
}

namespace {

// The forwarding and call-back dialogs share their selection protocol.
template <typename Logica>
void LigaColunas(TTabelaDialogo& t, const std::shared_ptr<Logica>& L, TContextoComandos& C)
{
    t.Linhas = Pabx::Tabela;
    t.Remover = QStringLiteral("Apaga &Linha");
    t.Texto = [L](int Linha, int Coluna) { return L->Texto(Linha, Coluna); };
    t.Selecao = [L] { return qMakePair(L->Linha(), L->Coluna()); };
    t.Seleciona = [L](int Linha, int Coluna) { L->Seleciona(Linha, Coluna); };
    t.TamanhoTexto = [L] { return L->TamanhoTexto(); };
    t.Adiciona = [L](const QString& Texto, bool& Limpa) { return L->Adiciona(Texto, Limpa); };
    // The row argument is ignored: the logic deletes its own current line, which Remove sets
    // through Seleciona just before.
    t.Remove = [L](int) { L->ApagaLinha(); };
    t.Realiza = [L, &C] { return L->Realiza(C); };
}

}

TTabelaDialogo TabelaEncAutomatico(const std::shared_ptr<TEdicaoEncAutomatico>& Tabela, TContextoComandos& C)
{
    TTabelaDialogo t;
    t.Titulo = QStringLiteral("Editar Encaminhamento Automatico");
    t.Colunas = {QStringLiteral("Ramal"), QStringLiteral("Número")};
    // Only the first column gets a fixed width; the last stretches.
    t.Larguras = {70};
    LigaColunas(t, Tabela, C);
    return t;
}

TTabelaDialogo TabelaCallBack(const std::shared_ptr<TEdicaoCallBack>& Tabela, TContextoComandos& C)
{
    TTabelaDialogo t;
    t.Titulo = QStringLiteral("Editar Call Back/Block/Open");
    t.Colunas = {QStringLiteral("Número"), QStringLiteral("Operadora"), QStringLiteral("Tipo")};
    t.Larguras = {150, 90};
    t.Ajuda = {QString(), TEdicaoCallBack::AjudaOperadora(), TEdicaoCallBack::AjudaTipo()};
    LigaColunas(t, Tabela, C);
    return t;
}

TTabelaDialogo TabelaCodigoParticular(const std::shared_ptr<TEdicaoCodigoParticular>& Tabela, TContextoComandos& C)
{
    TTabelaDialogo t;
    t.Titulo = QStringLiteral("Editar Código Particular");
    t.Colunas = {QStringLiteral("Cod:"), QStringLiteral("Nome:"), QStringLiteral("Senha:")};
    t.Larguras = {40, 131};
    LigaColunas(t, Tabela, C);
    // Set after LigaColunas because LigaColunas sets Linhas to Pabx::Tabela.
    t.Linhas = TEdicaoCodigoParticular::Entradas;
    // Asked again on every selection, so whether only digits are allowed can differ per column.
    t.SoDigitos = [Tabela] { return Tabela->SoDigitos(); };
    t.Instrucao = QStringLiteral("Selecione uma Coluna e digite o dado:");
    t.ErroAdicionar = QStringLiteral("Erro ao adicionar um código particular.\r\nErro: ");
    t.ErroRealizar = QStringLiteral("Erro ao realizar programação de código particular.\r\nErro: ");
    return t;
}

TfrmEdicaoTabela::TfrmEdicaoTabela(TTabelaDialogo Tabela, QWidget* parent)
    : QDialog(parent), t_(std::move(Tabela))
{
    setWindowTitle(t_.Titulo);
    // The row and column counts are fixed here; redrawing only refills the cells.
    stgTabela = new QTableWidget(t_.Linhas, int(t_.Colunas.size()), this);
    stgTabela->setObjectName(QStringLiteral("stgTabela"));
    stgTabela->setHorizontalHeaderLabels(t_.Colunas);
    stgTabela->horizontalHeader()->setVisible(t_.Colunas.size() > 1);
    stgTabela->verticalHeader()->hide();
    // Cells are never edited in place; all input goes through the entry box.
    stgTabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgTabela->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < t_.Larguras.size(); ++c)
        stgTabela->setColumnWidth(c, t_.Larguras[c]);
    stgTabela->horizontalHeader()->setStretchLastSection(true);
    eEntrada = new QLineEdit(this);
    eEntrada->setObjectName(QStringLiteral("eEntrada"));
    lbInstrucao = new QLabel(t_.Instrucao, this);
    lbInstrucao->setObjectName(QStringLiteral("lbInstrucao"));
    lbInstrucao->setBuddy(eEntrada);
    lbInstrucao->setVisible(!t_.Instrucao.isEmpty());
    auto botao = [this](const char* Nome, const QString& Legenda) { return BotaoDialogoTabela(this, Nome, Legenda); };
    btnAdicionar = botao("btnAdicionar", t_.Adicionar);
    btnRemover = botao("btnRemover", t_.Remover);
    btnOK = botao("btnOK", QStringLiteral("&OK"));
    btnCancelar = botao("btnCancelar", QStringLiteral("&Cancelar"));

    auto* entrada = new QHBoxLayout;
    entrada->addWidget(eEntrada, 1);
    entrada->addWidget(btnAdicionar);
    entrada->addWidget(btnRemover);
    auto* fim = new QHBoxLayout;
    fim->addStretch();
    fim->addWidget(btnOK);
    fim->addWidget(btnCancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lbInstrucao);
    v->addLayout(entrada);
    v->addWidget(stgTabela, 1);
    v->addLayout(fim);
    resize(t_.Colunas.size() > 1 ? 460 : 280, 380);

    // Enter in the box adds, as the add button does.
    connect(eEntrada, &QLineEdit::returnPressed, this, &TfrmEdicaoTabela::Adiciona);
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmEdicaoTabela::Adiciona);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmEdicaoTabela::Remove);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        bool fecha = false;
        // The dialog stays open when Realiza returns false or throws.
        guard(t_.ErroRealizar, [&] { fecha = t_.Realiza(); });
        if (fecha)
            accept();
    });
    connect(stgTabela, &QTableWidget::currentCellChanged, this, [this](int Linha, int Coluna) {
        // movendo_ is set while selecionaAtual moves the cursor from code, so that move is not
        // sent back to the logic. Only moves by the user reach Seleciona and clear the entry box.
        if (movendo_ || Linha < 0 || Coluna < 0)
            return;
        t_.Seleciona(Linha, Coluna);
        eEntrada->clear();
        ajustaEntrada();
    });
    connect(stgTabela->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int Coluna) {
        // Clicking a column header shows that column's help text, if it has any.
        if (Coluna < t_.Ajuda.size() && !t_.Ajuda[Coluna].isEmpty())
            Mensagens().inform(t_.Ajuda[Coluna]);
    });
    redesenha();
    ajustaEntrada();
}

void TfrmEdicaoTabela::ajustaEntrada()
{
    // The maximum length follows the current selection.
    eEntrada->setMaxLength(t_.TamanhoTexto());
    // When SoDigitos is unset, entry is digits-only; when it returns false, the validator is
    // removed.
    const bool digitos = !t_.SoDigitos || t_.SoDigitos();
    if (!digitos) {
        eEntrada->setValidator(nullptr);
        return;
    }
    // The validator is created once, owned by the entry box, and kept until SoDigitos turns false.
    if (!eEntrada->validator())
        eEntrada->setValidator(new QRegularExpressionValidator(
            QRegularExpression(t_.Asterisco ? QStringLiteral("[0-9*]*") : QStringLiteral("[0-9]*")), eEntrada));
}

void TfrmEdicaoTabela::redesenha()
{
    for (int l = 0; l < stgTabela->rowCount(); ++l)
        for (int c = 0; c < stgTabela->columnCount(); ++c) {
            auto* item = stgTabela->item(l, c);
            // Missing items are created on the first draw; each redraw rewrites every cell's text.
            if (!item) {
                item = new QTableWidgetItem;
                stgTabela->setItem(l, c, item);
            }
            item->setText(t_.Texto(l, c));
        }
    selecionaAtual();
}

void TfrmEdicaoTabela::selecionaAtual()
{
    const auto [linha, coluna] = t_.Selecao();
    movendo_ = true;
    // A row outside the table leaves the cursor where it is.
    if (linha >= 0 && linha < stgTabela->rowCount())
        stgTabela->setCurrentCell(linha, coluna);
    movendo_ = false;
}

void TfrmEdicaoTabela::Adiciona()
{
    const QString texto = eEntrada->text();
    if (texto.isEmpty())
        return;
    bool limpa = false;
    guard(t_.ErroAdicionar, [&] {
        if (t_.Adiciona(texto, limpa))
            redesenha();
    });
    // limpa stays false if Adiciona threw before setting it, so the typed text is then kept.
    if (limpa)
        eEntrada->clear();
    ajustaEntrada();
    eEntrada->setFocus();
}

void TfrmEdicaoTabela::Remove()
{
    const int linha = stgTabela->currentRow();
    if (linha < 0)
        return;
    guard(QStringLiteral("Erro ao remover.\r\nErro: "), [&] {
        // The logic's selection is set before Remove, so logic that deletes its current line
        // deletes this row; a missing column becomes 0.
        t_.Seleciona(linha, std::max(0, stgTabela->currentColumn()));
        t_.Remove(linha);
        redesenha();
    });
}

QPushButton* BotaoDialogoTabela(QWidget* Pai, const char* Nome, const QString& Legenda, const QString& Dica)
{
    auto* b = new QPushButton(Legenda, Pai);
    b->setObjectName(QString::fromLatin1(Nome));
    b->setToolTip(Dica);
    return b;
}

// Returns true only when the dialog was accepted, and false when the right is missing or anything
// fails.
bool AbreTabela(TTabelaDialogo Tabela, QWidget* Pai)
{
    bool aceito = false;
    guard(QStringLiteral("Erro ao abrir a tabela.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
            NegaAcao();
        TfrmEdicaoTabela dialogo(std::move(Tabela), Pai);
        aceito = dialogo.exec() == QDialog::Accepted;
    });
    return aceito;
}
