/*
 * Shows the logical numbering table of TNumeracaoLogica in a grid. Only the logical number and
 * name columns take typing, key by key, through an event filter instead of cell editors. Row 0 of
 * the table supplies the headers, so table row r is grid row r-1. OK sends the programming through
 * ProgramaNumeracaoLogica, and Salvar Nomes stores only the names. Both use Linhas(), which copies
 * the grid's two edited columns into a fresh copy of the table.
 */
#include "programming/ui/FrmNumeracaoLogica.h"

#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "programming/commands/ContextoComandos.h"
#include "programming/ui/CoresGrade.h"
#include "programming/ui/FrmEdicaoTabela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmNumeracaoLogica::TfrmNumeracaoLogica(TContextoComandos& Contexto, QWidget* parent)
    : QDialog(parent), C(Contexto)
{
    setWindowTitle(QStringLiteral("Numeração Lógica"));
    stgNumeracao = new QTableWidget(0, 4, this);
    stgNumeracao->setObjectName(QStringLiteral("stgNumeracao"));
    stgNumeracao->verticalHeader()->hide();
    stgNumeracao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgNumeracao->setSelectionMode(QAbstractItemView::SingleSelection);
    const int larguras[] = {110, 75, 95, 94};
    for (int c = 0; c < 4; ++c)
        stgNumeracao->setColumnWidth(c, larguras[c]);
    stgNumeracao->horizontalHeader()->setStretchLastSection(true);
    stgNumeracao->installEventFilter(this);
    // Moving to another cell arms replacement: the next printable key replaces the cell's text
    // instead of appending to it.
    connect(stgNumeracao, &QTableWidget::currentCellChanged, this, [this] { substitui_ = true; });

    btnOK = BotaoDialogoTabela(this, "btnOK", QStringLiteral("OK"), QStringLiteral("Salva os nomes e efetua as programações"));
    btnSalvarNomes = BotaoDialogoTabela(this, "btnSalvarNomes", QStringLiteral("Salvar Nomes"),
                                        QStringLiteral("Salva somente as alteraçãoes realizadas nos nomes"));
    btnCancelar = BotaoDialogoTabela(this, "btnCancelar", QStringLiteral("Cancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnSalvarNomes);
    botoes->addWidget(btnCancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(stgNumeracao, 1);
    v->addLayout(botoes);
    resize(460, 480);

    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (ProgramaNumeracaoLogica(C, Linhas()))
            accept();
    });
    connect(btnSalvarNomes, &QPushButton::clicked, this, [this] {
        if (SalvaNomesNumeracaoLogica(C.Edicao, Linhas()))
            accept();
    });

    // If building the table throws, guard shows the error and tabela_ stays empty, so Linhas
    // returns nothing and the grid has no rows.
    guard(QStringLiteral("Erro ao iniciar programação de numeração lógica.\r\nErro: "), [&] {
        tabela_ = std::make_unique<TNumeracaoLogica>(C.Pabx, C.Edicao);
        const auto& linhas = tabela_->Linhas();
        const TNumeracaoLogica::Linha& titulos = linhas.front();
        stgNumeracao->setHorizontalHeaderLabels({titulos.BastidorPlaca, titulos.Fixo, titulos.Logico, titulos.Nome});
        // The title row is not a grid row, so the grid has one row fewer than the table.
        stgNumeracao->setRowCount(int(linhas.size()) - 1);
        const QColor janela = palette().color(QPalette::Base);
        for (size_t r = 1; r < linhas.size(); ++r) {
            const auto& l = linhas[r];
            const QString textos[] = {l.BastidorPlaca, l.Fixo, l.Logico, l.Nome};
            for (int c = 0; c < 4; ++c) {
                auto* item = new QTableWidgetItem(textos[c]);
                // Rows flagged Sombra take the window's base colour; the others take CorCeuAzul.
                item->setBackground(l.Sombra ? janela : CorCeuAzul);
                stgNumeracao->setItem(int(r) - 1, c, item);
            }
        }
        if (stgNumeracao->rowCount() > 0)
            stgNumeracao->setCurrentCell(0, ColunaLogico);
    });
}

TfrmNumeracaoLogica::~TfrmNumeracaoLogica() = default;

std::vector<TNumeracaoLogica::Linha> TfrmNumeracaoLogica::Linhas() const
{
    if (!tabela_)
        return {};
    std::vector<TNumeracaoLogica::Linha> linhas = tabela_->Linhas();
    for (size_t r = 1; r < linhas.size(); ++r) {
        // Only number and name come from the grid; every other field stays as the table built it.
        linhas[r].Logico = stgNumeracao->item(int(r) - 1, ColunaLogico)->text();
        linhas[r].Nome = stgNumeracao->item(int(r) - 1, ColunaNome)->text();
    }
    return linhas;
}

bool TfrmNumeracaoLogica::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Every key press on the grid goes to tecla, whose result decides whether the grid still
    // handles the key.
    if (Objeto == stgNumeracao && Evento->type() == QEvent::KeyPress)
        return tecla(static_cast<QKeyEvent*>(Evento));
    return QDialog::eventFilter(Objeto, Evento);
}

bool TfrmNumeracaoLogica::tecla(QKeyEvent* e)
{
    // Arrows return false so the grid moves the current cell itself; every other key is consumed
    // here.
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: return false;
    default: break;
    }
    const int linha = stgNumeracao->currentRow(), coluna = stgNumeracao->currentColumn();
    // With no current row, or in a read-only column, keys do nothing.
    if (linha < 0 || (coluna != ColunaLogico && coluna != ColunaNome))
        return true;
    QTableWidgetItem* item = stgNumeracao->item(linha, coluna);
    const QString texto = item->text();
    const bool ultima = linha + 1 >= stgNumeracao->rowCount();
    // Enter on the last row does nothing. Elsewhere, in the number column it fills the next row
    // with ProximoNumeroLogico's result and moves down. In the name column it only moves down.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (ultima)
            return true;
        if (coluna == ColunaLogico) {
            // The next number follows from this one; a name may stay empty.
            if (texto.isEmpty())
                return true;
            const QString proximo = ProximoNumeroLogico(C.Pabx, texto);
            if (proximo.isEmpty())
                return true;
            stgNumeracao->item(linha + 1, coluna)->setText(proximo);
        }
        stgNumeracao->setCurrentCell(linha + 1, coluna);
        return true;
    }
    // On an empty cell, Backspace moves up a row. Otherwise it drops the last character and
    // disarms replacement, so the following keys append.
    if (e->key() == Qt::Key_Backspace) {
        if (texto.isEmpty()) {
            if (linha > 0)
                stgNumeracao->setCurrentCell(linha - 1, coluna);
        } else {
            item->setText(texto.chopped(1));
            substitui_ = false;
        }
        return true;
    }
    const QString t = e->text();
    // Keys without text, or with a control character below code 32, are ignored.
    if (t.isEmpty() || t.at(0).unicode() < 32)
        return true;
    // Suppose a cell holding 201 was just entered: typing 5 gives 5, while after a Backspace
    // typing 5 gives 205. AceitaTeclaNumero checks numbers, with at least one digit allowed. Names
    // stop at MaximoNome characters, and a refused key changes nothing.
    const QString base = substitui_ ? QString() : texto;
    const bool aceita = coluna == ColunaLogico
                            ? AceitaTeclaNumero(C.Pabx, base, t.at(0), std::max<int>(1, C.Pabx.fbNumMaxDigitos))
                            : base.size() < MaximoNome;
    if (aceita) {
        item->setText(base + t.at(0));
        substitui_ = false;
    }
    return true;
}

// Returns true only when the dialog was accepted. A refused right or a failure inside guard leaves
// it false.
bool MostraTelaNumLogica(TContextoComandos& C, QWidget* Pai)
{
    bool aceito = false;
    guard(QStringLiteral("Erro ao iniciar programação de numeração lógica.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
            NegaAcao();
        TfrmNumeracaoLogica dialogo(C, Pai);
        aceito = dialogo.exec() == QDialog::Accepted;
    });
    return aceito;
}
