#pragma once
#include "core/db/BancoDados.h"

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

// The folder picker: a folder tree with OK and Cancelar. OK keeps the folder
// selected in the tree; Cancelar, or closing the window any other way, keeps
// an empty path.
class TfrmPasta : public QDialog {
    Q_OBJECT
public:
    // Inicial, when it is an existing folder, is shown selected.
    explicit TfrmPasta(const QString& Inicial = {}, QWidget* parent = nullptr);

    const QString& Pasta() const { return pasta_; }

    QTreeView* ShellTreeView;
    QLabel* lblInstrucao;
    QPushButton* bbtnOk;
    QPushButton* bbtnCancelar;

private:
    void bbtnOkClick();
    void bbtnCancelarClick();

    QFileSystemModel* modelo_;
    QString pasta_;
};

// Shows the picker modally; true with Pasta set to the chosen folder's full
// path when the user confirmed a folder, false with Pasta unchanged otherwise.
bool SelecionaPasta(QString& Pasta);

// The windows the database start needs: this picker and the printer check.
JanelasBanco JanelasDoBanco();
