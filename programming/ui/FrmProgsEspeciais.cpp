/*
 * Shows the special programs one line each: in 99 mode a tickable copy of the working record's
 * foProgsEspeciais, in 98 mode the fwProgsEspeciais98 values, shown only. The constructor fills
 * the list through MontaLista. OK copies the ticks into especiais99_, which MostraProgsEspeciais
 * reads with Marcados99 after exec, stores in C.Edicao and hands to EfeProgEspeciais99.
 * Cancelling, or any 98 window, leaves the working copy as it was.
 */
#include "programming/ui/FrmProgsEspeciais.h"

#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/commands/ContextoComandos.h"
#include "programming/commands/ProgramacoesEspeciais.h"
#include "programming/ui/FrmEdicaoTabela.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString SomenteLeitura98 = QStringLiteral("As programações 98 são do tipo somente leitura.");
}

TfrmProgsEspeciais::TfrmProgsEspeciais(const TRProgramacoes& Programacoes, Modo M, QWidget* parent)
    : QDialog(parent), modo_(M)
{
    setWindowTitle(M == Especiais98 ? QStringLiteral("Programações Especiais 98")
                                    : QStringLiteral("Programações Especiais 99"));
    lwProgs = new QListWidget(this);
    lwProgs->setObjectName(QStringLiteral("lwProgs"));
    lwProgs->setWordWrap(false);
    // The filter sits on the viewport, where mouse presses land, so eventFilter can refuse clicks
    // in 98 mode.
    lwProgs->viewport()->installEventFilter(this);
    btnOK = BotaoDialogoTabela(this, "btnOK", QStringLiteral("&OK"), QStringLiteral("Salva as alterações realizadas"));
    btnCancelar = BotaoDialogoTabela(this, "btnCancelar", QStringLiteral("Cancelar"),
                                     QStringLiteral("Cancela as alterações realizadas que não foram enviadas a central"));
    // In 98 mode OK stays disabled, and its handler also throws in that mode.
    btnOK->setEnabled(M == Especiais99);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lwProgs, 1);
    v->addLayout(botoes);
    resize(980, 520);

    // Seeded from the working copy, so entries the list does not cover keep their values when OK
    // copies the ticks.
    especiais99_ = Programacoes.foProgsEspeciais;
    // Word wrap is off, so a long line may be cut; the clicked line's full text goes to the
    // tooltip.
    connect(lwProgs, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) { lwProgs->setToolTip(Item->text()); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        bool lido = false;
        // The dialog closes only when guard returns true; in 98 mode the block throws before
        // anything is copied.
        lido = guard(QStringLiteral("Erro ao selecionar programação especial.\r\nErro: "), [&] {
            if (modo_ == Especiais98)
                throw VekError(SomenteLeitura98);
            for (int i = 0; i < Pabx::ProgsEspeciais && i < lwProgs->count(); ++i)
                especiais99_[size_t(i)] = lwProgs->item(i)->checkState() == Qt::Checked ? 1 : 0;
        });
        if (lido)
            accept();
    });
    MontaLista(Programacoes);
}

void TfrmProgsEspeciais::MontaLista(const TRProgramacoes& Programacoes)
{
    guard(QStringLiteral("Erro ao montar programação especial.\r\nErro: "), [&] {
        lwProgs->clear();
        const int n = modo_ == Especiais98 ? Pabx::ProgsEspeciais98 : Pabx::ProgsEspeciais;
        for (int i = 0; i < n; ++i) {
            QString texto;
            bool ligado = false;
            if (modo_ == Especiais98) {
                const quint16 valor = Programacoes.fwProgsEspeciais98[size_t(i)];
                // The stored value leads in brackets: value 5 at index 3 reads "[05] 03 - " plus
                // its description, and any nonzero value shows as ticked.
                texto = QString::asprintf("[%2.2d] %2.2d - ", int(valor), i) + DescricaoEspecial98(i);
                ligado = valor != 0;
            } else {
                texto = QString::asprintf("%2.2d - ", i) + DescricaoEspecial99(i);
                ligado = Programacoes.foProgsEspeciais[size_t(i)] != 0;
            }
            auto* item = new QListWidgetItem(texto, lwProgs);
            Qt::ItemFlags f = Qt::ItemIsEnabled;
            // Only 99 lines can be ticked or selected; 98 lines still show the tick state set
            // below.
            if (modo_ == Especiais99)
                f |= Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
            item->setFlags(f);
            item->setCheckState(ligado ? Qt::Checked : Qt::Unchecked);
        }
    });
}

bool TfrmProgsEspeciais::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Returning true swallows the press, so a 98 line never reacts and only the message appears.
    if (modo_ == Especiais98 && Objeto == lwProgs->viewport() && Evento->type() == QEvent::MouseButtonPress) {
        Mensagens().error(SomenteLeitura98);
        return true;
    }
    return QDialog::eventFilter(Objeto, Evento);
}

void MostraProgsEspeciais(TContextoComandos& C, TfrmProgsEspeciais::Modo M, QWidget* Pai)
{
    if (M == TfrmProgsEspeciais::Especiais98)
        Mensagens().warn(QStringLiteral(
            "As programações 98 não podem ser modificadas pelo VEK, verifique o manual do seu equipamento!"));
    TfrmProgsEspeciais janela(C.Edicao, M, Pai);
    // Only an accepted 99 window writes back.
    if (janela.exec() != QDialog::Accepted || M != TfrmProgsEspeciais::Especiais99)
        return;
    C.Edicao.foProgsEspeciais = janela.Marcados99();
    EfeProgEspeciais99(C, 0, 0);
}
