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
// The list of changes shown beside the sending window (not modal) while it
// sends, and closed afterwards: the function takes true before the sending
// and false after it.
std::function<void(bool Mostrar)> ListaDuranteEnvio(TEnlaceProgramacao& Enlace, QWidget* Pai);
// After the start: a sending of the list that did not end (its mark is
// there) is told, and the changes the PBX did not acknowledge are offered
// again in the list window, or discarded.
void VerificaEnvioInterrompido();
