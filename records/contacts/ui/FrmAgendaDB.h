#pragma once
#include "core/state/ConfAgenda.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;
class QTableView;
class TModeloAgenda;

// The phone-book list: searches the contacts the user may see, opens them in
// the contact editor, dials, writes the list as text and uploads the shared
// contacts into the PBX's phone-book memory (Shift + "Atualizar").
class TfrmAgendaDB : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAgendaDB(bool Localizar, QWidget* parent = nullptr);

    // Fills the filter from the controls and runs the query.
    void AtualizaLista();
    void Refresh() { AtualizaLista(); }
    void MostraContatoSelecionado();
    // The list as text, replacing the file.
    void SalvaListaContatos(const QString& Arquivo);
    // Asks, then sends the shared contacts to the PBX.
    void EnviaAgendaPabx();
    int Contagem() const { return contagem_; }
    // Fills the phone pop-up menu for the selected contact; false (no menu)
    // unless dialling may start now.
    bool MenuCorreto();
    TRConfAgenda Filtro() const;
    // Custom field 4's name and choices, as defined now. Throws VekError.
    void AtualizaCampo4();

    QPushButton* btAjuda;
    // Opens a URL (the desktop's by default; the tests look instead).
    std::function<bool(const QUrl&)> AbreUrl;
    QLineEdit* edLocalizar;
    QComboBox* cbCampo;
    QLineEdit* edCidade;
    QComboBox* cbEstado;
    QLineEdit* edEmpresa;
    QLineEdit* edDDD;
    QLineEdit* edTelefone;
    QLabel* lbCampo4;
    QComboBox* cbCampo4;
    QCheckBox* ckParticulares;
    QCheckBox* ckBuscaDigitar;
    QTableView* grade;
    TModeloAgenda* modelo;
    // The phone pop-up menu: "Selecione p/ Discar", then the contact's phones.
    QMenu* menuTelefones;
    QLabel* lbStatus;
    QLabel* lbEnvio;
    QPushButton* btDiscar;
    QPushButton* btAtualizar;
    QTimer tmDigitar;
    QTimer tmFechar;

    // Picks a contact in the locate list (the editor moves to it).
    std::function<void(qint32 Codigo)> Escolhido;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Digitou();
    void MostraEnvio();
    qint32 CodigoSelecionado() const;
    void MostraMenuTelefones(const QPoint& Posicao);
    void MostraTotal(int Total);

    bool localizar_;
    int contagem_ = 0;
};

// The main list and the locate list, each created on first use.
void MostraAgenda();
void MostraAgendaLocalizar(std::function<void(qint32 Codigo)> Escolhido);
TfrmAgendaDB* AgendaAberta();
