#pragma once
#include "core/state/ConfEventos.h"
#include "records/events/ListaEventos.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QCheckBox;
class QPushButton;
class QTableView;
class QGroupBox;
class QVBoxLayout;
class QHBoxLayout;

// What the events and access windows share: the list over the shared event
// filter of Vek, the period, order and names choices, the extension filter
// tied to the user's own extension without right 10, removal and saving.
class TJanelaEventos : public QDialog {
    Q_OBJECT
public:
    TJanelaEventos(const QList<TModeloEventos::Coluna>& Colunas, bool Acessos, QWidget* parent);

    TModeloEventos* Modelo;
    QTableView* dbgEventos;
    QCheckBox* ckbRamal;
    QLineEdit* eRamal;
    QRadioButton *rbtnDia, *rbtnSemana, *rbtnMes, *rbtnDe;
    QLineEdit *eDe, *eAte;
    QRadioButton *rbtnCrescente, *rbtnDecrescente;
    QRadioButton *rbtnNomesAg, *rbtnNenhum;
    QPushButton *btnSair, *btnRemover, *btnSalvar, *btnAjuda, *btnRemoverTudo;

    // Lists again under the filter (nothing while the list is closed).
    virtual void AtualizaEventos();
    // Removes the selected rows (or the current one) after the question.
    void Remove(bool Tudo);

protected:
    static TRConfEventos& filtro();
    // The number fields (extension, code, authoriser) take digits and '*'.
    static void aceitaSoNumero(QLineEdit* Campo);
    // The filter controls and the buttons, for the subclass to place.
    QGroupBox* grupoPeriodo();
    QGroupBox* grupoOrdem();
    QGroupBox* grupoNomes(const QString& Agenda);
    QVBoxLayout* colunaBotoes();
    // A user without right 10 is held to his own extension.
    void prendeRamal();
    // "Ramal" types as many digits as the connected model's extensions have.
    void limitaRamalAoModelo();
    void ramalEditado(bool AceitaTag);
    void marcaRamal(bool Ligado);
    virtual void salva();

    bool acessos_;
    int ajuda_ = 12;
};

// Opens the events window (right 11).
void MostraEventos();
// Opens the access-control window (right 10).
void MostraAcessos();
// The open windows list again (a stored event or photo).
void AtualizaJanelasEventos();
