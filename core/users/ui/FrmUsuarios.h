#pragma once
#include "core/users/CadastroUsuarios.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

// The users window: the record of one user beside a searchable list of all,
// the fields usable by the user's type, and the safeguards of the users'
// table (last administrator, related records, unsaved changes).
class TfrmUsuarios : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUsuarios(QWidget* parent = nullptr);
    ~TfrmUsuarios() override;

    // Top panel.
    QWidget* pnOpcoes;
    QComboBox* lcbTipo;
    QWidget* DBnavUsuarios;
    // Data panel: search, list and fields.
    QWidget* pnDados;
    QToolButton* sbtnLocalizar;
    QLineEdit* leLocalizar;
    QComboBox* cmbLocalizar;
    QTableView* dbgListaUsuarios;
    QWidget* pnCampos;
    QLineEdit* eCodigo;
    QLineEdit* eNome;
    QComboBox* lcbCategoria;
    QLineEdit* eLogin;
    QLineEdit* eSenha;
    QLineEdit* leRamal;
    QCheckBox* ckbContato;
    QLineEdit* leCodUsuario;
    QComboBox* lcbTurno;
    QLabel* lbHorarios;
    QPushButton* bbtnSair;
    QPushButton* bbtnNovo;
    QPushButton* bbtnApagar;
    QPushButton* bbtnSalvar;
    QPushButton* bbtnCancelar;
    QPushButton* bbtnAjuda;

    TCadastroUsuarios& Cadastro() { return cadastro_; }
    // A navigator button by its hint ("Primeiro", "Novo", "Salvar"...).
    QToolButton* BotaoNavegador(const QString& Dica) const;

    // Rebuilds the list by the search kind and text.
    void AtualizaListaUsuarios();
    // Shows the current record in the fields.
    void CarregaValoresUsuario();
    // Enables the fields the type uses; hides the data panel for no type.
    void SetaComponentesUsuario(int Tipo);

    // Closing first settles unsaved changes (Cancel keeps the window), then
    // reloads the program's user list.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    template <class F>
    void alteraCampo(F&& altera);
    void habilita(QWidget* campo, bool ligado);
    void atualizaBotoes();
    void confirmaCampoAtual();
    void aplicaCodigo();
    void aplicaLogin();
    // False when the typed password was refused.
    bool aplicaSenha();
    void aplicaRamal();
    void aplicaContato();
    void navega(const std::function<bool()>& passo);
    void salva();
    void cancela();
    void apaga();
    void novo();
    void abreTabelas();

    TCadastroUsuarios cadastro_;
    QStandardItemModel* lista_;
    QList<QToolButton*> navegador_;
    QHash<QWidget*, QLabel*> rotulos_;
    bool podeAlterar_ = false;
    bool preenchendo_ = false;
    bool codigoDigitado_ = false;
    bool loginDigitado_ = false;
    bool senhaDigitada_ = false;
    bool ramalDigitado_ = false;
    bool contatoDigitado_ = false;
};

// Opens a help topic: the program sets it to its help; "&Ajuda" asks for topic 22.
extern std::function<void(int Topico)> AjudaUsuarios;

// The users window, modally, on the user of that code (-1: the first).
// Without right 9 to open it (VerificaPermissaoUsuarios), the refusal of
// NegaAcao (raised) and no window.
void MostraUsuarios(int Codigo);
