/*
 * Builds the saved-report viewer: a combo of places, a tree of the folders under the chosen place,
 * and a list of the files in the current folder that match the filter. Choosing a place leads to
 * DefinePasta, and choosing a folder leads to the tree's currentChanged handler. Both set pasta_
 * and refill the file list. pasta_ is the shared state: it names the listed folder and is the base
 * on which ArquivoSelecionado builds the path. The buttons, a double-click and Enter in the list
 * all go through abre, which passes the selected path to the Abre callable inside an error guard.
 */
#include "reports/ui/FrmVisualizador.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "reports/ui/MostraRelatorios.h"
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

// Abre starts as AbreArquivoRelatorio, so unless it is replaced, the buttons open the real preview
// or print dialog.
TfrmVisualizador::TfrmVisualizador(QWidget* parent) : QDialog(parent), Abre(AbreArquivoRelatorio)
{
    setObjectName(QStringLiteral("frmVisualizaRel"));
    setWindowTitle(QStringLiteral("Visualizador de Relatórios"));
    lbSelecione = new QLabel(QStringLiteral("Selecione o relatório para visualizar/imprimir."), this);
    cmbDrive = new QComboBox(this);
    cmbDrive->setObjectName(QStringLiteral("cmbDrive"));
    lstDiretorio = new QTreeView(this);
    lstDiretorio->setObjectName(QStringLiteral("lstDiretorio"));
    pastas_ = new QFileSystemModel(this);
    // The tree holds only folders, without "." and "..". Files are listed separately, in
    // lstArquivos, from pasta_.
    pastas_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    pastas_->setReadOnly(true);
    lstDiretorio->setModel(pastas_);
    // Starting at 1 keeps column 0, the name, and hides every other column of the file-system
    // model.
    for (int c = 1; c < pastas_->columnCount(); ++c)
        lstDiretorio->hideColumn(c);
    lstDiretorio->header()->hide();
    lstDiretorio->setSortingEnabled(true);
    lstDiretorio->sortByColumn(0, Qt::AscendingOrder);
    lstArquivos = new QListWidget(this);
    lstArquivos->setObjectName(QStringLiteral("lstArquivos"));
    // The dialog sees the list's keys first, so eventFilter can take Enter before the default
    // button does.
    lstArquivos->installEventFilter(this);
    cmbFiltro = new QComboBox(this);
    cmbFiltro->setObjectName(QStringLiteral("cmbFiltro"));
    // The item's data, not its caption, is the name pattern that atualizaArquivos passes to
    // entryList.
    cmbFiltro->addItem(QStringLiteral("Arquivos de Relatório (*.qrp)"), QStringLiteral("*.qrp"));
    btnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    btnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    btnVisualizar->setToolTip(QStringLiteral("Visualiza Relatório"));
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setToolTip(QStringLiteral("Imprime o relatório selecionado"));
    // As the default button, print is what Enter triggers anywhere except the file list.
    btnImprimir->setDefault(true);

    auto* grade = new QGridLayout;
    grade->addWidget(lstDiretorio, 0, 0);
    grade->addWidget(lstArquivos, 0, 1);
    grade->addWidget(cmbDrive, 1, 0);
    grade->addWidget(cmbFiltro, 1, 1);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnSair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbSelecione);
    layout->addLayout(grade, 1);
    layout->addLayout(botoes);
    resize(620, 420);

    // The combo gets the places in the same order as locais_, so a combo index is also an index
    // into locais_.
    locais_ = LocaisArquivos(QDir::homePath(), Paths::dataFolder(), VolumesMontados());
    for (const TLocalArquivos& l : locais_)
        cmbDrive->addItem(l.Nome, l.Caminho);

    connect(cmbDrive, &QComboBox::activated, this, [this](int i) { escolheLocal(i); });
    connect(lstDiretorio->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) {
                // Comparing with pasta_ skips reloading when the current item becomes the folder
                // already shown.
                if (atual.isValid() && pastas_->filePath(atual) != pasta_) {
                    pasta_ = pastas_->filePath(atual);
                    atualizaArquivos();
                }
            });
    // The folders are read in the background: the chosen one stays in sight.
    connect(pastas_, &QFileSystemModel::directoryLoaded, this,
            [this] { lstDiretorio->scrollTo(lstDiretorio->currentIndex()); });
    // Changing the filter relists the same folder with the new pattern.
    connect(cmbFiltro, &QComboBox::currentIndexChanged, this, [this] { atualizaArquivos(); });
    connect(lstArquivos, &QListWidget::itemDoubleClicked, this, [this] { abre(true); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { abre(false); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { abre(true); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog opens at the process's working folder.
    DefinePasta(QDir::currentPath());
}

void TfrmVisualizador::escolheLocal(int indice)
{
    // Rejects -1 (no item) and any index outside locais_.
    if (indice >= 0 && indice < locais_.size())
        DefinePasta(locais_[indice].Caminho);
}

void TfrmVisualizador::DefinePasta(const QString& Pasta)
{
    // The path is made absolute and normalized so that it compares textually with the places and
    // pasta_. For example, "/home/u/rel/../x/" becomes "/home/u/x".
    const QString pasta = QDir::cleanPath(QDir(Pasta).absolutePath());
    // A result below zero means the folder is in no place. The tree is then rooted at "/" and the
    // combo is set to -1, showing no place.
    const int local = LocalDaPasta(locais_, pasta);
    const QString raiz = local >= 0 ? locais_[local].Caminho : QStringLiteral("/");
    {
        // Blocked so this programmatic change emits no signal back into the dialog.
        const QSignalBlocker b(cmbDrive);
        cmbDrive->setCurrentIndex(local);
    }
    // setRootPath makes the model watch raiz and returns its index, which becomes the tree's
    // visible root.
    lstDiretorio->setRootIndex(pastas_->setRootPath(raiz));
    pasta_ = pasta;
    // The model reads folders in the background, so this index may point to a folder not yet
    // loaded. The directoryLoaded handler scrolls back to it later.
    const QModelIndex i = pastas_->index(pasta);
    {
        // Blocked so the currentChanged handler does not refill the list here. The single refill
        // happens at the end.
        const QSignalBlocker b(lstDiretorio->selectionModel());
        lstDiretorio->setCurrentIndex(i);
    }
    lstDiretorio->expand(i);
    lstDiretorio->scrollTo(i);
    atualizaArquivos();
}

void TfrmVisualizador::atualizaArquivos()
{
    lstArquivos->clear();
    const QDir pasta(pasta_);
    // Lists only the files that match the filter's pattern, sorted by name ignoring case. A folder
    // that cannot be read gives an empty list.
    lstArquivos->addItems(pasta.entryList({cmbFiltro->currentData().toString()}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    // Selecting the first file lets the buttons act at once. An empty folder leaves no current
    // item.
    if (lstArquivos->count() > 0)
        lstArquivos->setCurrentRow(0);
}

QString TfrmVisualizador::ArquivoSelecionado() const
{
    const QListWidgetItem* item = lstArquivos->currentItem();
    // With no current item the path is empty, which AbreArquivoRelatorio reports as a file not
    // found.
    return item ? QDir(pasta_).filePath(item->text()) : QString();
}

void TfrmVisualizador::abre(bool imprimir)
{
    // One report at a time: the preview and the print dialog are modal.
    if (ocupado_)
        return;
    // No file chosen is a file not found, said as every other failure to open.
    const QString arquivo = ArquivoSelecionado();
    // The flag stays set for the whole call, so a second click or Enter during the modal preview
    // or print dialog returns at once.
    ocupado_ = true;
    // A failure to open is reported under this text, and the viewer stays open.
    guard(QStringLiteral("Erro ao abrir arquivo do relatório.\r\nErro: "), [&] { Abre(arquivo, imprimir); });
    ocupado_ = false;
}

bool TfrmVisualizador::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter in the file list shows the report; the default button (print)
    // must not take the key as well.
    if (objeto == lstArquivos && evento->type() == QEvent::KeyPress) {
        // The KeyPress check above makes the cast to QKeyEvent valid.
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            abre(false);
            // Returning true consumes the key, so neither the list nor the default print button
            // acts on it.
            return true;
        }
    }
    // Other keys and other objects take the normal route.
    return QDialog::eventFilter(objeto, evento);
}
