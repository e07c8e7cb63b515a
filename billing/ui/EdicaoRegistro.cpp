/*
 * Keeps the browse, edit or insert state of one record editor and announces every change through
 * estadoMudou. Also supplies the grid helpers the editors share. Each row carries its record code
 * in the UserRole of its first cell, so a row can be found by code after the grid is refilled, and
 * the current row's code can be read back. A four-button navigator reports a step of -2, -1, 1 or
 * 2 for the window to act on.
 */
#include "billing/ui/EdicaoRegistro.h"
#include "core/app/ui/GradeSomenteLeitura.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>

void TEdicaoRegistro::Edita()
{
    // Changes made while the window fills its controls are ignored. A record already in edit or
    // insert is left alone, so an insert is never turned into an edit.
    if (!Preenchendo && estado_ == Navegando)
        define(Editando);
}

void TEdicaoRegistro::define(Estado e)
{
    estado_ = e;
    // The signal goes out on every call, even when the state is unchanged, so listeners can resync
    // their buttons.
    emit estadoMudou();
}

void TEdicaoRegistro::VerificaAlteracoes(const QString& pergunta, const std::function<void()>& salva,
                                         const std::function<void()>& cancela)
{
    // A browsed record has nothing to save: the caller goes on without a question.
    if (!emEdicao())
        return;
    switch (Mensagens().ask(pergunta, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel)) {
    case MsgButton::Yes:
        salva();
        break;
    case MsgButton::No:
        cancela();
        break;
    default:
        // Any other answer, closing the box included, ends up here.
        throw VekCancelamento(QStringLiteral("Operação Cancelada!"));
    }
}

QTableWidget* GradeRegistros(QWidget* pai, const QStringList& colunas)
{
    QTableWidget* g = GradeSomenteLeitura(pai, colunas);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

int LinhaDoCodigo(const QTableWidget* grade, qint32 codigo)
{
    // A linear scan. Rows without an item in column 0 are skipped.
    for (int i = 0; i < grade->rowCount(); ++i)
        if (grade->item(i, 0) && grade->item(i, 0)->data(Qt::UserRole).toInt() == codigo)
            return i;
    return -1;
}

qint32 CodigoDaLinha(const QTableWidget* grade)
{
    const int linha = grade->currentRow();
    const QTableWidgetItem* i = linha >= 0 ? grade->item(linha, 0) : nullptr;
    return i ? i->data(Qt::UserRole).toInt() : -1;
}

QWidget* BarraNavegacao(QWidget* pai, const std::function<void(int)>& move)
{
    auto* barra = new QWidget(pai);
    auto* l = new QHBoxLayout(barra);
    l->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, int> botoes[] = {{"|<", -2}, {"<", -1}, {">", 1}, {">|", 2}};
    const char* dicas[] = {"Primeiro", "Anterior", "Próximo", "Último"};
    int i = 0;
    for (const auto& [texto, passo] : botoes) {
        auto* b = new QToolButton(barra);
        b->setText(QString::fromLatin1(texto));
        b->setToolTip(QString::fromUtf8(dicas[i++]));
        // Each button captures its own step by value.
        QObject::connect(b, &QToolButton::clicked, barra, [move, passo = passo] { move(passo); });
        l->addWidget(b);
    }
    l->addStretch();
    return barra;
}
