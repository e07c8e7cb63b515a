#pragma once
#include <QDialog>
#include <QTimer>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;
class TModeloChamadas;
struct LinhaChamadaDB;

// "Chamadas": the call log under the calls-window filter of TVek, read a
// page at a time; filters, names, deletion, text export, dialling back and
// the recordings of the calls.
class TfrmChamadasDB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChamadasDB(QWidget* parent = nullptr);
    ~TfrmChamadasDB() override;

    QCheckBox *ckbEfetuadas, *ckbRecebidas, *ckbInternas, *ckbConsultas, *ckbNaoAtendidas, *ckbVoiceMail;
    QCheckBox *ckbRamal, *ckbNomes;
    QLineEdit* eRamal;
    QRadioButton *rbtnDia, *rbtnSemana, *rbtnMes, *rbtnDe;
    QLineEdit *eDe, *eAte;
    QRadioButton *rbtnDecrescente, *rbtnCrescente;
    QTableView* dbgChamadas;
    TModeloChamadas* qListaChamadas;
    QStatusBar* stbTotal;
    QPushButton *bbtnDiscar, *bbtnSair, *bbtnRemover, *btnRemoveTudo, *bbtnSalvar, *bbtnAtualizar, *bbtnAjuda,
        *bbtnOuvir, *bbtnSalvarSom;
    QTimer tmToca;

    void AtualizaChamadas(bool ManterPosicao);
    void AtualizaStatus();
    // The handlers, by what the user does.
    void Remove(bool Tudo);
    void SalvaLista(const QString& Arquivo);
    void Disca();
    void OuveOuSalva(bool Salvar, const QString& Arquivo = {});
    void Atualiza(bool Destinos);
    void SaiRamal();
    // The current row, nullptr when the list is empty.
    const LinhaChamadaDB* LinhaAtual() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carregaFiltro();
    void filtroMudou();
    void sairData(QLineEdit* campo, const QString& nome, QString& destino);
    QString textoCelula(const LinhaChamadaDB& l, int coluna) const;
    void ramalProprio();
};

// Opens the window (right 4 or 3), created on first use and kept.
void MostraTelaChamadas();
// Refreshes the window after a stored call, when it is open.
void AtualizaTelaChamadas();
// The window, when it exists (tests).
TfrmChamadasDB* JanelaChamadas();
