#pragma once
#include "records/contacts/Recados.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

// Messages and reminders the logged-on user may see, and their editing.
class TfrmRecados : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRecados(QWidget* parent = nullptr);

    void AtualizarGridRecados();
    // Moves to a message; false when it is not there for this user.
    bool AbreRecado(qint32 Codigo);
    void Novo();
    bool Salvar();
    void Cancelar();
    void Apagar();
    bool VerificaAlteracoesRecado();
    // The navigator: -2 first, -1 prior, 1 next, 2 last, among the messages
    // this user sees, after the question on what is unsaved.
    void Navega(int Passo);
    int Linhas() const;
    bool Editando() const { return editando_; }

    QPushButton* btAjuda;
    // Opens a URL (the desktop's by default; the tests look instead).
    std::function<bool(const QUrl&)> AbreUrl;
    QTableWidget* grade;
    QLineEdit* edAssunto;
    QComboBox* cbTipo;
    QComboBox* cbDe;
    QComboBox* cbPara;
    QDateEdit* edData;
    QTimeEdit* edHora;
    QCheckBox* ckLembrete;
    QCheckBox* ckLido;
    QCheckBox* ckTodos;
    QPlainTextEdit* mmTexto;
    QPushButton *btPrimeiro, *btAnterior, *btProximo, *btUltimo;
    QPushButton* btNovo;
    QPushButton* btSalvar;
    QPushButton* btCancelar;
    QPushButton* btApagar;
    QLabel* lbStatus;

    // The reminder timer is held while the window is shown.
    std::function<void(bool Ligado)> LigaLembretes;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Mostra();
    void Coleta();
    void Alterou();
    void AjustaTipo();
    void Estados();

    TDadosRecado atual_;
    bool editando_ = false;
    bool preenchendo_ = false;
};

// Opens the window: -1 from the menu, beside the other windows; a code from
// the reminder check, modal, on that reminder (unless a message is being
// edited there: nothing is asked then). An open window comes to the front.
void MostraRecados(int Codigo);
// How the window holds and restarts the reminder check (the communication
// object's timer); given where the check is wired, kept for the window.
void DefineLigaLembretes(std::function<void(bool Ligado)> Liga);
TfrmRecados* RecadosAberto();
