#pragma once
#include "reports/LocaisArquivos.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

// "Visualizador de Relatórios": picks a saved report among the places, their
// folders and the ".qrp" files of a folder, and shows or prints it.
class TfrmVisualizador : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVisualizador(QWidget* parent = nullptr);

    // Shows or prints one file; by default AbreArquivoRelatorio.
    std::function<void(const QString& Arquivo, bool Imprimir)> Abre;

    QString Pasta() const { return pasta_; }
    void DefinePasta(const QString& Pasta);
    QString ArquivoSelecionado() const;

    QLabel* lbSelecione;
    QComboBox* cmbDrive;
    QTreeView* lstDiretorio;
    QListWidget* lstArquivos;
    QComboBox* cmbFiltro;
    QPushButton* btnSair;
    QPushButton* btnVisualizar;
    QPushButton* btnImprimir;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void escolheLocal(int indice);
    void atualizaArquivos();
    void abre(bool imprimir);

    QList<TLocalArquivos> locais_;
    QFileSystemModel* pastas_;
    QString pasta_;
    bool ocupado_ = false;
};
