/*
 * Builds the overflow-queue page and keeps it in step with the working copy `C.Edicao`. `Mostra`
 * runs `IniciaProgTransbordo` and then refills every control from the copy for the chosen queue:
 * general, per trunk, or door phone and interface. Each edit writes its field into the copy and
 * then calls the matching `EfeProgTransbordo…` builder. Most edits, and choosing a queue or a
 * trunk, run `Mostra` again. The list of queue members is edited in a table dialog opened for the
 * current queue and trunk.
 */
#include "programming/ui/PaginaTransbordos.h"

#include "programming/extcommands/EdicaoLista.h"
#include "programming/ui/FrmEdicaoTabela.h"
#include "programming/ui/SomenteConsulta.h"
#include "platform/ErrorGuard.h"
#include "programming/commands/ComandosGrupo.h"
#include "programming/extcommands/TabelasEdicao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TPaginaTransbordos::TPaginaTransbordos(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    QGroupBox* gpbTransbordos = Grupo("gpbTransbordos", QStringLiteral(" Transbordos "));
    cmbFilaTransbordo = Lista("cmbFilaTransbordo", {QStringLiteral("Fila Geral"), QStringLiteral("Fila Troncos"),
                                                    QStringLiteral("Fila Porteiro/Interface")},
                              gpbTransbordos);
    // The mark lets this combo through the read-only filter (`TSomenteConsulta` skips marked
    // controls), since choosing a queue only changes what is shown.
    TSomenteConsulta::MarcaConsulta(cmbFilaTransbordo);
    stgTcoTrans = new QListWidget(gpbTransbordos);
    stgTcoTrans->setObjectName(QStringLiteral("stgTcoTrans"));
    stgTcoTrans->setToolTip(QStringLiteral("Clique no tronco para visualizar sua fila de transbordo"));
    stgRamaisTransbordo = new QListWidget(gpbTransbordos);
    stgRamaisTransbordo->setObjectName(QStringLiteral("stgRamaisTransbordo"));
    ckbTransbordoBip = Caixa("ckbTransbordoBip", QStringLiteral("Transbordos com Bip de Aviso"), gpbTransbordos);
    eNumToquesTrans = Numerico("eNumToquesTrans", 1, gpbTransbordos);
    btnEditarTrans = BotaoDialogo("btnEditarTrans", QStringLiteral("Editar"), gpbTransbordos);
    auto* g = new QGridLayout(gpbTransbordos);
    Linha(g, 0, QStringLiteral("Fila:"), cmbFilaTransbordo);
    g->addWidget(new QLabel(QStringLiteral("Troncos:")), 1, 0, Qt::AlignTop);
    g->addWidget(stgTcoTrans, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Ramais da fila:")), 1, 2, Qt::AlignTop);
    g->addWidget(stgRamaisTransbordo, 1, 3);
    g->addWidget(btnEditarTrans, 2, 3, Qt::AlignLeft);
    Linha(g, 3, QStringLiteral("Número de Toques:"), eNumToquesTrans);
    g->addWidget(ckbTransbordoBip, 4, 0, 1, 3);
    auto* v = new QVBoxLayout(this);
    v->addWidget(gpbTransbordos);
    v->addStretch();

    AoEscolher(cmbFilaTransbordo, [this](int) { Mostra(); });
    LigaDialogo(btnEditarTrans, stgRamaisTransbordo, [this] {
        // `currentIndex()` is -1 when nothing is chosen; it then counts as queue 0, the general
        // queue.
        const auto fila = quint8(std::max(0, cmbFilaTransbordo->currentIndex()));
        AbreTabela(TabelaLista(std::make_shared<TEdicaoLista>(TEdicaoLista::Transbordo(
                                   this->C.Pabx, this->C.Edicao, fila, quint8(troncoSelecionado()))),
                               this->C),
                   this);
    });
    // Filling the page clears and refills this list, which fires `currentRowChanged`; the check
    // keeps that from starting another `Mostra` while the page is being filled.
    connect(stgTcoTrans, &QListWidget::currentRowChanged, this, [this](int) {
        if (!Preenchendo())
            Mostra();
    });
    AoClicar(ckbTransbordoBip, [this](bool Marcado) {
        // The beep is stored as 1 or 0 in the copy before the command is built, so the builder
        // reads the new value.
        this->C.Edicao.fbTipoTransbordo = Marcado ? 1 : 0;
        EfeProgTransbordoBip(this->C, 0);
        Mostra();
    });
    AoSair(eNumToquesTrans, [this] {
        bool ok = false;
        // `toInt` fails on empty or non-numeric text, leaving `ok` false.
        const int n = eNumToquesTrans->text().toInt(&ok);
        // An empty field is no number: nothing is stored or sent.
        if (!ok) {
            emit Recusado(QStringLiteral("Número de Toques: 0 a 9"));
            return;
        }
        this->C.Edicao.fbToques = quint8(n);
        EfeProgTransbordoToques(this->C, 0);
    });
}

// `currentRow()` is -1 when no trunk is selected or the list is empty; that maps to trunk index 0.
int TPaginaTransbordos::troncoSelecionado() const
{
    return std::max(0, stgTcoTrans->currentRow());
}

void TPaginaTransbordos::listaFila(const std::vector<quint16>& Membros)
{
    const TNumeracao n = C.Numeracao();
    // At most `fbNumMaxTransbordos` members are listed, and never more than `Pabx::Transbordos`; a
    // negative count lists none. Each row is numbered from 01, e.g. "01 - " followed by the
    // member's extension.
    const int maximo = std::clamp<int>(C.Pabx.fbNumMaxTransbordos, 0, Pabx::Transbordos);
    for (int k = 0; k < int(Membros.size()) && k < maximo; ++k)
        stgRamaisTransbordo->addItem(QStringLiteral("%1 - ").arg(k + 1, 2, 10, QLatin1Char('0')) +
                                     n.RamalFlexivel(Membros[size_t(k)]));
}

void TPaginaTransbordos::Mostra()
{
    Preenche([&] {
        guard(QStringLiteral("Erro ao mostrar programações de transbordo.\r\nErro: "), [&] {
            // The queue data in the copy is prepared before anything is read from it.
            IniciaProgTransbordo(C.Pabx, C.Edicao);
            const TRProgramacoes& e = C.Edicao;
            const int troncos = std::clamp<int>(e.fbNumTroncos, 0, Pabx::Troncos);
            // The selection is read before the trunk list is cleared further down, because
            // `clear()` resets the current row to -1.
            const int tronco = troncoSelecionado();
            stgRamaisTransbordo->clear();
            // With no trunks the door phone / interface queue is forced, since the trunk queue
            // would have nothing to show.
            if (troncos == 0)
                cmbFilaTransbordo->setCurrentIndex(FilaTransbordo::PorteiroInterface);
            const int fila = std::max(0, cmbFilaTransbordo->currentIndex());
            ckbTransbordoBip->setChecked(e.fbTipoTransbordo == 1);
            stgTcoTrans->clear();
            // The trunk list is usable only for the per-trunk queue; for the other queues it stays
            // empty.
            stgTcoTrans->setEnabled(fila == FilaTransbordo::Troncos);
            if (fila == FilaTransbordo::Geral) {
                const auto membros = FilaTransbordoExibida(C.Pabx, e, FilaTransbordo::Geral, 0);
                listaFila(membros);
                // The ring count is left blank when the general queue has no members.
                eNumToquesTrans->setText(membros.empty() ? QString() : QString::number(e.fbToques));
            } else if (fila == FilaTransbordo::Troncos) {
                for (int t = 0; t < troncos; ++t)
                    stgTcoTrans->addItem(QStringLiteral("%1 - Tronco: %1").arg(t + 1, 2, 10, QLatin1Char('0')));
                if (troncos > 0) {
                    // An earlier selection past the last trunk is pulled back. For example, row 6
                    // with 4 trunks gives row 3, which is trunk 4.
                    const int atual = std::min(tronco, troncos - 1);
                    stgTcoTrans->setCurrentRow(atual);
                    listaFila(FilaTransbordoExibida(C.Pabx, e, FilaTransbordo::Troncos, quint8(atual)));
                    // The per-trunk queue shows the trunk's own `fbTempoTronco`; the general and
                    // door/interface queues share `fbToques`.
                    eNumToquesTrans->setText(QString::number(e.Troncos[size_t(atual)].fbTempoTronco));
                }
            } else {
                listaFila(FilaTransbordoExibida(C.Pabx, e, FilaTransbordo::PorteiroInterface, 0));
                eNumToquesTrans->setText(QString::number(e.fbToques));
            }
        });
    });
}
