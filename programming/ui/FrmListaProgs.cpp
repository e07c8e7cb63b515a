/*
 * Shows the pending programming changes of the global ListaProgramacoes in a table. The user can
 * remove one, clear all or start sending them, each action gated by the programming right. The
 * dialog works on a TEnlaceProgramacao it does not own. Sending first makes sure the link is
 * started, then calls AbreEnvio, which tests can replace. Free functions open the list modally,
 * keep it beside the sending window during a send, and, after start, offer again the changes of a
 * send that was cut off.
 */
#include "programming/ui/FrmListaProgs.h"

#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/EnvioInterrompido.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ListaProgs.h"
#include "pbx/Pacote.h"
#include "pbx/Sigilo.h"
#include "programming/ui/FrmEnviaProgs.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The user may do Acao under the programming right; a refusal is shown.
bool permite(quint8 Acao)
{
    // Any VekError, from the check or from NegaAcao, is shown and yields false, so each caller
    // just returns.
    try {
        if (!VerificaPermissao(DireitoProgramacao, Acao))
            NegaAcao();
        return true;
    } catch (const VekError& e) {
        Mensagens().error(e.message());
        return false;
    }
}

}

TfrmListaProgs::TfrmListaProgs(TEnlaceProgramacao& Enlace, QWidget* parent) : QDialog(parent), enlace_(Enlace)
{
    setWindowTitle(QStringLiteral("Lista de Programações Alteradas"));
    resize(820, 400);
    stgListaProgs = new QTableWidget(this);
    stgListaProgs->setObjectName(QStringLiteral("stgListaProgs"));
    stgListaProgs->setColumnCount(4);
    stgListaProgs->setHorizontalHeaderLabels({QString(), QStringLiteral("Tipo"), QStringLiteral("Descrição"), QString()});
    stgListaProgs->setSelectionBehavior(QAbstractItemView::SelectRows);
    stgListaProgs->setSelectionMode(QAbstractItemView::SingleSelection);
    stgListaProgs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgListaProgs->verticalHeader()->hide();
    // The number, the code and the bytes as wide as they are, on one line;
    // the description takes the rest.
    stgListaProgs->setWordWrap(false);
    QHeaderView* cabecalho = stgListaProgs->horizontalHeader();
    cabecalho->setSectionResizeMode(QHeaderView::ResizeToContents);
    cabecalho->setSectionResizeMode(2, QHeaderView::Stretch);

    btnRemover = new QPushButton(QStringLiteral("Re&mover"), this);
    btnLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
    btnEnviar = new QPushButton(QStringLiteral("&Enviar"), this);
    btnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnRemover, btnLimpar, btnEnviar, btnAjuda})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stgListaProgs);
    layout->addLayout(botoes);

    // Defaults to the real sending window; tests overwrite this member after construction.
    AbreEnvio = [] { AbreEnvioProgramacoes(); };
    connect(btnRemover, &QPushButton::clicked, this, &TfrmListaProgs::btnRemoverClick);
    connect(btnLimpar, &QPushButton::clicked, this, &TfrmListaProgs::btnLimparClick);
    connect(btnEnviar, &QPushButton::clicked, this, &TfrmListaProgs::btnEnviarClick);
    connect(btnAjuda, &QPushButton::clicked, this, [] {
        // Help shows only when a handler is installed in GanchosProgramacao.
        if (GanchosProgramacao.MostraAjuda)
            GanchosProgramacao.MostraAjuda(9);
    });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    MostraListaProgs();
}

void TfrmListaProgs::MostraListaProgs()
{
    // At least one row is kept, so an empty list shows a single blank row. Enviar is enabled only
    // when there is something to send.
    stgListaProgs->clearContents();
    const int n = ListaProgramacoes.Count();
    stgListaProgs->setRowCount(std::max(n, 1));
    btnEnviar->setEnabled(n > 0);
    for (int r = 0; r < n; ++r) {
        const TProgramacao& p = *ListaProgramacoes.PegaProgramacao(r);
        // The position is 1-based and padded to three digits (1 becomes 001). The shown code is
        // hex padded to two (10 becomes 0a). The last column is the packet text from
        // TextoPacoteMascarado.
        const QString celulas[] = {QStringLiteral("%1").arg(r + 1, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("%1").arg(p.CodigoExibido(), 2, 16, QLatin1Char('0')),
                                   p.Descricao, TextoPacoteMascarado(p.Dados())};
        for (int c = 0; c < 4; ++c)
            stgListaProgs->setItem(r, c, new QTableWidgetItem(celulas[c]));
    }
}

void TfrmListaProgs::btnRemoverClick()
{
    if (!permite(AcaoApagar))
        return;
    const int linha = stgListaProgs->currentRow();
    // Nothing is removed without a selection or on a row past the list, such as the blank row of
    // an empty list.
    if (ListaProgramacoes.isEmpty() || linha < 0 || linha >= ListaProgramacoes.Count())
        return;
    ListaProgramacoes.ExcluiProgramacao(ListaProgramacoes.PegaProgramacao(linha));
    MostraListaProgs();
}

void TfrmListaProgs::btnLimparClick()
{
    if (!permite(AcaoApagar))
        return;
    ListaProgramacoes.LimpaLista();
    MostraListaProgs();
}

void TfrmListaProgs::btnEnviarClick()
{
    if (!permite(AcaoAlterar))
        return;
    guard(QStringLiteral("Erro ao iniciar comunicação serial. Conectar e evenviar.\r\nErro: "), [this] {
        // Link state 0 starts the link and states 3 or 5 restart it. Any other state is left as it
        // is before the sending window opens.
        const quint8 estado = enlace_.EstadoLink();
        if (estado == 0) {
            enlace_.IniciaComunicacao();
        } else if (estado == 3 || estado == 5) {
            enlace_.FinalizaComunicacao();
            enlace_.IniciaComunicacao();
        }
        AbreEnvio();
        btnEnviar->setEnabled(false);
        // The list is redrawn after AbreEnvio returns, and Enviar stays disabled.
        MostraListaProgs();
        btnEnviar->setEnabled(false);
    });
}

// The shared QPointer lives between calls, so the first true creates the window and later ones
// reuse it. False closes and deletes it, leaving the pointer null for the next sending. Enlace is
// captured by reference and must outlive the returned function.
std::function<void(bool Mostrar)> ListaDuranteEnvio(TEnlaceProgramacao& Enlace, QWidget* Pai)
{
    auto lista = std::make_shared<QPointer<TfrmListaProgs>>();
    return [lista, &Enlace, Pai](bool Mostrar) {
        if (Mostrar) {
            if (!*lista)
                *lista = new TfrmListaProgs(Enlace, Pai);
            (*lista)->MostraListaProgs();
            (*lista)->show();
        } else if (*lista) {
            (*lista)->close();
            delete lista->data();
        }
    };
}

void MostraListaProgramacoes()
{
    if (!permite(AcaoAlterar))
        return;
    // The link object lives for the program's run and is shared by every opening.
    static TEnlaceComunicacao enlace;
    TfrmListaProgs janela(enlace);
    janela.exec();
}

void VerificaEnvioInterrompido()
{
    guard(QStringLiteral("Erro ao verificar o último envio de programações.\r\nErro: "), [] {
        std::optional<TEnvioInterrompido::Marca> m = TEnvioInterrompido::Le();
        // No mark means the last sending ended, and nothing is shown.
        if (!m)
            return;
        const QString aviso =
            QStringLiteral("O último envio de programações ao PABX, iniciado em %1 às %2, não terminou")
                .arg(m->Inicio.date().toString(QStringLiteral("dd/MM/yyyy")),
                     m->Inicio.time().toString(QStringLiteral("HH:mm:ss")));
        if (!m->Legivel) {
            // Nothing says which changes were missing: only a reprogramming sets the PBX right.
            Mensagens().warn(aviso + QStringLiteral(" e não foi possível saber quais programações faltaram: a central "
                                                    "pode ter ficado com parte das alterações. Reprograme-a "
                                                    "(PABX › Reprogramar PABX)."));
            TEnvioInterrompido::Conclui();
            return;
        }
        if (m->Pendentes.empty()) {
            TEnvioInterrompido::Conclui();   // every change was acknowledged: only the end was not
            return;
        }
        // With 3 of 5 changes acknowledged, for example, the text reads "3 de 5 programações".
        const QString situacao = aviso
                                 + QStringLiteral(": a central confirmou %1 de %2 programações e pode ter ficado com "
                                                  "parte das alterações.")
                                       .arg(m->Confirmados)
                                       .arg(m->Total);
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar)) {
            // Kept for a user who may send them.
            Mensagens().inform(situacao + QStringLiteral("\r\nUm usuário com permissão de programação deve enviar "
                                                         "novamente as que faltaram."));
            return;
        }
        // Yes puts the pending changes back. No, or dismissing the question, concludes the mark
        // and drops them.
        const qsizetype faltam = qsizetype(m->Pendentes.size());
        if (Mensagens().askDefault(situacao
                                       + QStringLiteral("\r\n\r\nDeseja enviar novamente as %1 programações que "
                                                        "faltaram?\r\n(Não: elas são descartadas.)")
                                             .arg(faltam),
                                   MsgKind::Confirmation, MsgButton::Yes | MsgButton::No, MsgButton::Yes)
            != MsgButton::Yes) {
            TEnvioInterrompido::Conclui();
            return;
        }
        // They go before any change made since; the mark stays until they are
        // sent, so that another cut loses nothing.
        ListaProgramacoes.Antepoe(std::move(m->Pendentes));
        MostraListaProgramacoes();
    });
}
