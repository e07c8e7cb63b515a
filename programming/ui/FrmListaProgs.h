#pragma once
#include <QDialog>
#include <functional>

class QPushButton;
class QTableWidget;
class TEnlaceProgramacao;

// "Lista de Programações Alteradas": the pending changes of the desktop list,
// to review, remove, clear and send.
class TfrmListaProgs : public QDialog {
    Q_OBJECT
public:
    explicit TfrmListaProgs(TEnlaceProgramacao& Enlace, QWidget* parent = nullptr);

    QTableWidget* stgListaProgs;
    QPushButton* btnRemover;
    QPushButton* btnLimpar;
    QPushButton* btnEnviar;
    QPushButton* btnAjuda;
    QPushButton* btnOk;

    // Opens the send window (replaced by tests).
    std::function<void()> AbreEnvio;

    void MostraListaProgs();

    void btnRemoverClick();
    void btnLimparClick();
    void btnEnviarClick();

private:
    TEnlaceProgramacao& enlace_;
};

// Opens the list of changes modally (programming right needed).
void MostraListaProgramacoes();
