/*
 * Builds the accessories page: tick boxes for the optional boards, and a video group with board
 * and output counts, two times, and the cameras shown either as a grid or as a checklist. Each
 * handler writes into C.Edicao and then calls a rule (Altera*) or a command builder (EfeProg*).
 * After that it redraws through Mostra or MostraVideo, which reread C.Edicao, so a refused value
 * goes back to what is stored. Both redraws run inside Preenche, and the change handlers skip any
 * change made while Preenchendo() is true. Enter and Backspace are handled the same way with or
 * without a cell editor open: the column delegate and the page's event filter on the grid both
 * pass them to PassaCamera.
 */
#include "programming/ui/PaginaAcessorios.h"
#include "programming/ui/SomenteConsulta.h"

#include "core/util/ui/LimiteDigitacao.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/commands/ComandosAcessorios.h"
#include "programming/commands/ComandosVideo.h"
#include "pbx/ModeloPabx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column 0 of stgCameras holds the camera number and column 2 its extension.
// DescricaoCameraDigitada is the typing limit given to LimitaDigitacao.
constexpr int ColunaDescricaoCamera = 1, ColunaRamalCamera = 2, DescricaoCameraDigitada = 14;

// A camera's description takes 14 typed characters; a longer one read from a
// file is kept whole when its cell is opened. Enter and Backspace in an empty
// cell step between the rows as they do on the grid itself.
class TDelegadoDescricaoCamera : public QStyledItemDelegate {
public:
    // Passa gets each key pressed in an open description editor, together with the editor's text,
    // and returns true when it used the key.
    TDelegadoDescricaoCamera(QObject* Pai, std::function<bool(int Tecla, const QString& Texto)> Passa)
        : QStyledItemDelegate(Pai), passa_(std::move(Passa))
    {
    }
    // The limit is put on the editor before the base class copies the cell's text into it.
    void setEditorData(QWidget* Editor, const QModelIndex& Indice) const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(Editor))
            LimitaDigitacao(e, DescricaoCameraDigitada);
        QStyledItemDelegate::setEditorData(Editor, Indice);
    }

protected:
    // The base delegate filters its editors' events and handles Enter itself by committing and
    // closing. Asking passa_ first lets Enter and Backspace move rows instead, and a key passa_
    // uses never reaches the base.
    bool eventFilter(QObject* Objeto, QEvent* Evento) override
    {
        if (Evento->type() == QEvent::KeyPress)
            if (auto* e = qobject_cast<QLineEdit*>(Objeto);
                e && passa_(static_cast<QKeyEvent*>(Evento)->key(), e->text()))
                return true;
        return QStyledItemDelegate::eventFilter(Objeto, Evento);
    }

private:
    // Held for the delegate's lifetime; the delegate is parented to stgCameras.
    std::function<bool(int, const QString&)> passa_;
};

}

TPaginaAcessorios::TPaginaAcessorios(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    gpbAcessorios = Grupo("gpbAcessorios", QStringLiteral(" Programações/Status de Acessórios "));
    QWidget* pa = gpbAcessorios;
    ckbPlacaVoz = Caixa("ckbPlacaVoz", QStringLiteral("Placa de Voz (Obsoleto)"), pa);
    ckbPlacaServicos = Caixa("ckbPlacaServicos", QStringLiteral("Placa de Serviços"), pa);
    ckbChipVoz = Caixa("ckbChipVoz", QStringLiteral("Chip de Voz"), pa);
    // Disabled; its tick only mirrors fbNumPlacaVoz == 1, which Mostra sets.
    ckbChipVoz->setEnabled(false);
    ckbPlacaExtEnlaces = Caixa("ckbPlacaExtEnlaces", QStringLiteral("Placa Extensora Enlaces"), pa);
    ckbPlacaInversora = Caixa("ckbPlacaInversora", QStringLiteral("Placa Inversão de Polaridade"), pa);
    {
        auto* g = new QGridLayout(pa);
        g->addWidget(ckbPlacaVoz, 0, 0);
        g->addWidget(ckbChipVoz, 0, 1);
        g->addWidget(ckbPlacaServicos, 1, 0);
        g->addWidget(ckbPlacaExtEnlaces, 1, 1);
        g->addWidget(ckbPlacaInversora, 2, 0);
    }

    gpbVideo = Grupo("gpbVideo", QStringLiteral(" Programações de Vídeo "));
    QWidget* pv = gpbVideo;
    leNumPlacasVideo = Numerico("leNumPlacasVideo", 2, pv);
    leNumSaidasVideo = Numerico("leNumSaidasVideo", 2, pv);
    leTempoChaveamento = Numerico("leTempoChaveamento", 2, pv);
    leTempoAmostragem = Numerico("leTempoAmostragem", 2, pv);
    cmbCameras = Lista("cmbCameras", {QStringLiteral("Descrição/Ramal"), QStringLiteral("Ativar/Desativar")}, pv);
    TSomenteConsulta::MarcaConsulta(cmbCameras);
    stgCameras = Grade("stgCameras", {QString(), QStringLiteral("Descrição"), QStringLiteral("Ramal")}, pv);
    // AnyKeyPressed would let any key open an editor. The page's own filter on the grid decides
    // which keys get that far.
    stgCameras->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    // Only the description column gets the delegate. Parenting it to stgCameras makes the grid own
    // it.
    stgCameras->setItemDelegateForColumn(
        ColunaDescricaoCamera,
        new TDelegadoDescricaoCamera(stgCameras, [this](int Tecla, const QString& Texto) { return PassaCamera(Tecla, Texto); }));
    // This filter sees the grid's key presses before the view does, while no editor is open.
    stgCameras->installEventFilter(this);
    stgCameras->setColumnWidth(0, 34);
    stgCameras->setColumnWidth(1, 145);
    // Hidden at start. It takes the same layout cell as stgCameras, and cmbCameras chooses which
    // of the two shows.
    lwCameras = new QListWidget(pv);
    lwCameras->setObjectName(QStringLiteral("lwCameras"));
    lwCameras->hide();
    {
        auto* g = new QGridLayout(pv);
        Linha(g, 0, QStringLiteral("Número de Placas:"), leNumPlacasVideo);
        Linha(g, 0, QStringLiteral("Número de Saídas:"), leNumSaidasVideo, 2);
        Linha(g, 1, QStringLiteral("Tempo de Chaveamento(s):"), leTempoChaveamento);
        Linha(g, 1, QStringLiteral("Tempo de Amostragem(s):"), leTempoAmostragem, 2);
        g->addWidget(cmbCameras, 2, 0, 1, 2);
        g->addWidget(stgCameras, 3, 0, 1, 4);
        g->addWidget(lwCameras, 3, 0, 1, 4);
        g->setColumnStretch(4, 1);
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(gpbAcessorios);
    v->addWidget(gpbVideo, 1);

    // Boards: a board the rack refuses is unticked and nothing is sent.
    struct Placa {
        QCheckBox* Caixa;
        // Returns whether the change was accepted.
        bool (*Regra)(TContextoComandos&, bool);
    };
    for (const Placa& p : {Placa{ckbPlacaVoz, AlteraPlacaVoz}, Placa{ckbPlacaExtEnlaces, AlteraPlacaExtensoraEnlaces},
                           Placa{ckbPlacaInversora, AlteraPlacaInversao}})
        AoClicar(p.Caixa, [this, p](bool Marcado) {
            // Starts false, so a rule that does not complete inside guard counts as refused.
            bool aceita = false;
            guard(QStringLiteral("Erro ao programar acessório.\r\nErro: "), [&] { aceita = p.Regra(this->C, Marcado); });
            // Redrawing from C.Edicao unticks a refused box, because the stored count did not
            // change.
            Mostra();
            emit Refazer();
            // Sent only when the extender board was accepted as removed, not when it was added or
            // refused.
            if (aceita && !Marcado && p.Caixa == ckbPlacaExtEnlaces)
                emit ExtensoraDesmarcada();
        });
    // The box is reread from fbNumPlacaServicos, so a click here changes nothing stored.
    AoClicar(ckbPlacaServicos, [this](bool) { Mostra(); });
    AoClicar(ckbChipVoz, [this](bool) {
        Mostra();
        Mensagens().inform(QStringLiteral("Configuração indisponível!\r\nConfiguração Plug & Play!"));
    });

    // Video.
    AoSair(leNumPlacasVideo, [this] {
        // An empty field counts as 0 boards and is accepted. Text that is not a number, or is
        // above 10, is refused. For example, "" sends 0, "11" emits Recusado and "3" calls
        // AlteraNumeroPlacasVideo with 3.
        bool ok = false;
        const QString t = leNumPlacasVideo->text();
        const int n = t.isEmpty() ? 0 : t.toInt(&ok);
        if (!t.isEmpty() && (!ok || n > 10))
            emit Recusado(QStringLiteral("Número de Placas: 0 a 10"));
        else
            guard(QStringLiteral("Erro ao programar placas de video.\r\nErro: "),
                  [&] { AlteraNumeroPlacasVideo(this->C, n); });
        // Runs in both branches, so a refused entry shows the stored count again.
        MostraVideo();
        emit Refazer();
    });
    AoSair(leNumSaidasVideo, [this] { leNumSaidasVideoExit(); });
    struct Tempo {
        QLineEdit* Campo;
        // A pointer to the quint16 member of TRProgramacoes that this field edits.
        quint16 TRProgramacoes::*Valor;
        void (*Construtor)(TContextoComandos&, quint8);
    };
    for (const Tempo& t : {Tempo{leTempoChaveamento, &TRProgramacoes::fbTempoChaveamento, EfeProgVideoTempoChaveamento},
                           Tempo{leTempoAmostragem, &TRProgramacoes::fbTempoAmostragem, EfeProgVideoTempoAmostragem}})
        AoSair(t.Campo, [this, t] {
            // A reference into C.Edicao, so the assignment below changes the stored time.
            quint16& valor = this->C.Edicao.*(t.Valor);
            bool ok = false;
            const int n = t.Campo->text().toInt(&ok);
            // Accepts 1 to 160 seconds. For example, "0" restores the stored value, "45" over a
            // stored 30 stores 45 and builds the command, and the stored value typed again sends
            // nothing.
            if (!ok || n < 1 || n > 160)
                Recusa(t.Campo, FormataNenhum(valor, false), QStringLiteral("Tempo: 1 a 160 s"));
            else if (n != valor) {
                valor = quint16(n);
                t.Construtor(this->C, 0);
            }
        });
    AoEscolher(cmbCameras, [this](int Item) {
        // Entry 1, "Ativar/Desativar", shows the checklist; any other entry shows the grid.
        lwCameras->setVisible(Item == 1);
        stgCameras->setVisible(Item != 1);
    });
    connect(stgCameras, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        // Only column 1 (the description) is stored. Rows past Pabx::CamerasUsadas have no slot in
        // fsDescricaoCamera. The description changes only C.Edicao; no command is built here.
        if (Preenchendo() || Item->column() != 1 || Item->row() >= Pabx::CamerasUsadas)
            return;
        this->C.Edicao.fsDescricaoCamera[size_t(Item->row())] = Item->text();
    });
    connect(lwCameras, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) {
        if (Preenchendo())
            return;
        // The list row is the camera index; rows past Pabx::CamerasUsadas have no slot.
        const int c = lwCameras->row(Item);
        if (c < 0 || c >= Pabx::CamerasUsadas)
            return;
        const quint8 marcada = Item->checkState() == Qt::Checked ? 1 : 0;
        // Comparing with the stored flag keeps a command from being built when the state did not
        // change.
        if (marcada == this->C.Edicao.foCameraAtiva[size_t(c)])
            return;
        this->C.Edicao.foCameraAtiva[size_t(c)] = marcada;
        EfeProgVideoCamerasAtivadas(this->C, quint8(c), 0);
    });
}

bool TPaginaAcessorios::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Only the description column is typed in: a camera's extension is set on
    // the extension page, and typing elsewhere must not jump between rows.
    if (Objeto != stgCameras || Evento->type() != QEvent::KeyPress)
        return TPaginaProgramacao::eventFilter(Objeto, Evento);
    // -1 when the grid has no current cell.
    const int coluna = stgCameras->currentIndex().isValid() ? stgCameras->currentIndex().column() : -1;
    const auto* k = static_cast<QKeyEvent*>(Evento);
    // Enter or Backspace that PassaCamera uses is swallowed. Any other key returns false here, so
    // AnyKeyPressed can open the description editor with it.
    if (coluna == ColunaDescricaoCamera) {
        const QTableWidgetItem* item = stgCameras->currentItem();
        return PassaCamera(k->key(), item ? item->text() : QString());
    }
    if (coluna < 0)
        return false;
    // In the extension column, a digit, Backspace or Delete gets the message and is swallowed.
    const bool digito = k->text().size() == 1 && k->text().at(0).isDigit();
    if (coluna == ColunaRamalCamera && (digito || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)) {
        Mensagens().inform(
            QStringLiteral("Essa programação não pode ser realizada aqui.\r\nSomente em programações de ramal."));
        return true;
    }
    // Any other printable key is swallowed, so it cannot open an editor in columns 0 or 2. Keys
    // with no printable text, such as the arrows, go on to the grid.
    return !k->text().isEmpty() && k->text().at(0).isPrint();
}

// Called from the delegate with the editor's text, and from the grid filter with the current
// item's text. For example, with 8 rows, Enter on row 3 moves to row 4, Enter on row 7 returns
// false, and Backspace on row 0 returns false.
bool TPaginaAcessorios::PassaCamera(int Tecla, const QString& Texto)
{
    // currentRow, not the delegate's index, gives the row the key applies to.
    const int linha = stgCameras->currentRow();
    int destino = -1;
    if ((Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter) && linha + 1 < stgCameras->rowCount())
        destino = linha + 1;
    else if (Tecla == Qt::Key_Backspace && Texto.isEmpty() && linha > 0)
        destino = linha - 1;
    if (destino < 0)
        return false;
    // Leaving the cell keeps what its editor holds.
    stgCameras->setCurrentCell(destino, ColunaDescricaoCamera);
    return true;
}

void TPaginaAcessorios::leNumSaidasVideoExit()
{
    TRProgramacoes& e = C.Edicao;
    bool ok = false;
    const int n = leNumSaidasVideo->text().toInt(&ok);
    // Outputs must be 1 to fbNumPlacas. With 2 boards, "3" is refused and the message reads "1 a
    // 2". With 0 boards, every value is refused.
    if (!ok || n == 0 || n > e.fbNumPlacas) {
        Recusa(leNumSaidasVideo, FormataNenhum(e.fbNumSaidas, false),
               QStringLiteral("Número de Saídas: 1 a %1").arg(e.fbNumPlacas));
        MostraVideo();
        return;
    }
    // An unchanged value returns without sending or redrawing.
    if (n == e.fbNumSaidas)
        return;
    e.fbNumSaidas = quint8(n);
    EfeProgVideoNumeroSaidas(C, 0);
    // A new output count marks every camera, up to fbNumCameras and Pabx::CamerasUsadas, as active
    // in C.Edicao. No command is built per camera here.
    for (int c = 0; c < e.fbNumCameras && c < Pabx::CamerasUsadas; ++c)
        e.foCameraAtiva[size_t(c)] = 1;
    MostraVideo();
}

void TPaginaAcessorios::Mostra()
{
    // Runs inside Preenche, so handlers that test Preenchendo() return early for the changes made
    // here.
    Preenche([&] {
        const TRProgramacoes& e = C.Edicao;
        ckbChipVoz->setText(LegendaChipVoz(e.fbTipo));
        // fbNumPlacaVoz of 2 ticks the voice board and 1 ticks the voice chip; any other value
        // ticks neither.
        ckbPlacaVoz->setChecked(e.fbNumPlacaVoz == 2);
        ckbChipVoz->setChecked(e.fbNumPlacaVoz == 1);
        ckbPlacaServicos->setChecked(e.fbNumPlacaServicos != 0);
        ckbPlacaExtEnlaces->setChecked(e.fbNumPlacaExtEnlaces != 0);
        ckbPlacaInversora->setChecked(e.fbNumPlacaInversao != 0);
    });
    // Called outside Preenche, because MostraVideo opens its own.
    MostraVideo();
}

void TPaginaAcessorios::MostraVideo()
{
    Preenche([&] {
        const TRProgramacoes& e = C.Edicao;
        leNumPlacasVideo->setText(FormataNenhum(e.fbNumPlacas, false));
        const bool placas = e.fbNumPlacas != 0;
        leNumSaidasVideo->setEnabled(placas);
        // Both times depend on there being boards and outputs.
        leTempoChaveamento->setEnabled(placas && e.fbNumSaidas != 0);
        leTempoAmostragem->setEnabled(placas && e.fbNumSaidas != 0);
        stgCameras->setEnabled(placas);
        cmbCameras->setEnabled(placas);
        leNumSaidasVideo->setText(placas ? FormataNenhum(e.fbNumSaidas, false) : QString());
        // With no boards the grid is emptied and shown, the combo goes back to entry 0 and the
        // checklist is cleared and hidden. The visibility is set here directly rather than left to
        // the combo's handler.
        if (!placas) {
            PreencheGrade(stgCameras, {});
            cmbCameras->setCurrentIndex(0);
            lwCameras->clear();
            lwCameras->hide();
            stgCameras->show();
            return;
        }
        // With boards but no outputs, the times and cameras are left as they were, and their
        // fields stay disabled.
        if (e.fbNumSaidas == 0)
            return;
        leTempoChaveamento->setText(QString::number(e.fbTempoChaveamento));
        leTempoAmostragem->setText(QString::number(e.fbTempoAmostragem));
        const TNumeracao n = C.Numeracao();
        // Both counts are capped to the array sizes before indexing.
        const int cameras = std::min<int>(e.fbNumCameras, Pabx::CamerasUsadas);
        const int ramais = std::min<int>(e.fwNumRamais, Pabx::Ramais);
        QList<QStringList> linhas;
        lwCameras->clear();
        for (int c = 0; c < cameras; ++c) {
            QString ramal;
            // The extension is the first one whose fbCamera is this camera; with none, the cell
            // stays empty.
            for (int r = 0; r < ramais; ++r)
                if (e.Ramais[size_t(r)].fbCamera == c) {
                    ramal = n.RamalFlexivel(quint16(r));
                    break;
                }
            // Cameras are numbered from 1 with two digits, so index 0 shows "01".
            const QString numero = QStringLiteral("%1").arg(c + 1, 2, 10, QLatin1Char('0'));
            linhas << QStringList{numero, e.fsDescricaoCamera[size_t(c)].texto(), ramal};
            auto* item = new QListWidgetItem(numero + QLatin1Char(' ') + e.fsDescricaoCamera[size_t(c)].texto(), lwCameras);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(e.foCameraAtiva[size_t(c)] ? Qt::Checked : Qt::Unchecked);
        }
        PreencheGrade(stgCameras, linhas);
        // Columns 0 and 2 lose ItemIsEditable, which leaves the description as the only editable
        // column.
        for (int r = 0; r < stgCameras->rowCount(); ++r)
            for (int col : {0, 2})
                stgCameras->item(r, col)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    });
}
