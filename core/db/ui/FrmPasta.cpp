/*
 * A modal folder picker. The constructor fills a tree with folders and drives from the file-system
 * root and preselects an initial folder. OK stores the current row's path and Cancelar clears it,
 * and each then closes the dialog. SelecionaPasta runs the dialog and copies the path back only
 * when it is non-empty. JanelasDoBanco returns that function together with ExisteImpressora.
 */
#include "core/db/ui/FrmPasta.h"
#include "core/util/ui/UtilUi.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TfrmPasta::TfrmPasta(const QString& Inicial, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Seleção de Pasta"));
    resize(360, 420);

    lblInstrucao = new QLabel(QStringLiteral("Selecione a pasta desejada e clique em OK."), this);

    modelo_ = new QFileSystemModel(this);
    // Only folders and drives are listed; NoDotAndDotDot keeps the "." and ".." entries out of the
    // tree.
    modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modelo_->setRootPath(QDir::rootPath());

    ShellTreeView = new QTreeView(this);
    ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
    ShellTreeView->setModel(modelo_);
    // Column 0 holds the name; the model's other columns and the header are hidden, so the view
    // reads as a plain tree.
    for (int c = 1; c < modelo_->columnCount(); ++c)
        ShellTreeView->hideColumn(c);
    ShellTreeView->header()->hide();
    const QFileInfo inicial(Inicial);
    // A path that is empty, missing or names a file leaves no row current, so OK then stores an
    // empty path.
    if (!Inicial.isEmpty() && inicial.isDir()) {
        const QModelIndex i = modelo_->index(inicial.absoluteFilePath());
        ShellTreeView->setCurrentIndex(i);
        ShellTreeView->scrollTo(i);
    }

    bbtnOk = new QPushButton(QStringLiteral("&OK"), this);
    bbtnOk->setObjectName(QStringLiteral("bbtnOk"));
    bbtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtnCancelar->setObjectName(QStringLiteral("bbtnCancelar"));
    connect(bbtnOk, &QPushButton::clicked, this, &TfrmPasta::bbtnOkClick);
    connect(bbtnCancelar, &QPushButton::clicked, this, &TfrmPasta::bbtnCancelarClick);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtnOk);
    botoes->addWidget(bbtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInstrucao);
    layout->addWidget(ShellTreeView, 1);
    layout->addLayout(botoes);
}

void TfrmPasta::bbtnOkClick()
{
    const QModelIndex i = ShellTreeView->currentIndex();
    // With no current row the stored path is empty, which SelecionaPasta treats the same as a
    // cancel.
    pasta_ = i.isValid() ? modelo_->filePath(i) : QString();
    accept();
}

void TfrmPasta::bbtnCancelarClick()
{
    pasta_.clear();
    reject();
}

bool SelecionaPasta(QString& Pasta)
{
    TfrmPasta frm(Pasta);
    frm.exec();
    // Closing by the window frame or Esc runs neither slot, so pasta_ stays default-constructed
    // and empty, and this returns false.
    if (frm.Pasta().isEmpty())
        return false;
    Pasta = frm.Pasta();
    return true;
}

JanelasBanco JanelasDoBanco()
{
    return {&SelecionaPasta, &ExisteImpressora};
}
