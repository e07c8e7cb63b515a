#pragma once
#include <QDialog>
#include <functional>

class QPushButton;
class QTableWidget;
class TEnlaceProgramacao;
class TProgramacao;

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
    // The packet column: the bytes through the end mark, the digits of a
    // password hidden.
    static QString TextoPacote(const TProgramacao& Prog);

    void btnRemoverClick();
    void btnLimparClick();
    void btnEnviarClick();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    TEnlaceProgramacao& enlace_;
};

// Opens the list of changes modally (programming right needed).
void MostraListaProgramacoes();
