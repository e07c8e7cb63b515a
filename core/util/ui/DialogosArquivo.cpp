/*
 * Shows Qt's file dialogs for opening or saving one file, starting where PastaDialogos points and
 * telling it the file chosen. A proxy model sits between the dialog and its file-system model and
 * rewrites only the displayed size and date in the program's locale. Every other column and role
 * passes through unchanged.
 */
#include "DialogosArquivo.h"

#include "core/util/PastaDialogos.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// The file model's size and date columns in the program's language.
class TamanhoEDataLocais : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& Indice, int Papel) const override
    {
        const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
        // In QFileSystemModel, column 1 is the size and column 3 the last-modified date. The cast
        // fails for any other source model, and then nothing is rewritten.
        if (arquivos && Papel == Qt::DisplayRole && (Indice.column() == 1 || Indice.column() == 3)) {
            const QModelIndex origem = mapToSource(Indice);
            if (Indice.column() == 3)
                return QLocale().toString(arquivos->lastModified(origem), QLocale::ShortFormat);
            // Directories have no size of their own, so they keep the source model's text.
            if (!arquivos->isDir(origem))
                return QLocale().formattedDataSize(arquivos->size(origem));
        }
        return QIdentityProxyModel::data(Indice, Papel);
    }
};

QString escolhe(QWidget* Pai, QFileDialog::AcceptMode Modo, const QString& Titulo, const QString& Caminho,
                const QString& Filtro)
{
    QFileDialog dialogo(Pai, Titulo, QString(), Filtro);
    dialogo.setObjectName(QStringLiteral("dlgArquivo"));
    dialogo.setAcceptMode(Modo);
    dialogo.setFileMode(Modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Parented to the dialog, the proxy is destroyed with it.
    dialogo.setProxyModel(new TamanhoEDataLocais(&dialogo));
    const QFileInfo caminho(Caminho);
    // A folder path opens in that folder. Any other path opens its parent folder with the name
    // already selected, which is how a save suggestion appears as the file name.
    if (caminho.isDir()) {
        dialogo.setDirectory(caminho.absoluteFilePath());
    } else {
        dialogo.setDirectory(caminho.absolutePath());
        dialogo.selectFile(caminho.fileName());
    }
    // Cancelling, or accepting with no selection, answers empty and leaves PastaDialogos
    // untouched.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    const QString arquivo = dialogo.selectedFiles().constFirst();
    PastaDialogos::Lembra(arquivo);
    return arquivo;
}

} // namespace

QString EscolheArquivoAbrir(QWidget* Pai, const QString& Titulo, const QString& Filtro)
{
    return escolhe(Pai, QFileDialog::AcceptOpen, Titulo, PastaDialogos::Inicial(), Filtro);
}

QString EscolheArquivoSalvar(QWidget* Pai, const QString& Titulo, const QString& Sugerido, const QString& Filtro)
{
    return escolhe(Pai, QFileDialog::AcceptSave, Titulo, PastaDialogos::Sugestao(Sugerido), Filtro);
}
