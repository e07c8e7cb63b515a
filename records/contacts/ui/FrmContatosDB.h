#pragma once
#include "records/contacts/FichaContato.h"

#include <QMap>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

// The contact editor: one contact the user may see at a time, its data, its
// photo and its attendances. Private contacts of other users are never
// loaded; every save goes through the checks and questions of the contact
// rules and reloads the contact in the cache.
class TfrmContatosDB : public QWidget {
    Q_OBJECT
public:
    explicit TfrmContatosDB(QWidget* parent = nullptr);

    // Moves to a contact; false when it is not there for this user.
    bool Posiciona(qint32 Codigo);
    // A new contact, the main phone from the caller id when there is one.
    void Novo(const QString& NumeroExterno);
    // Checks and saves; false when refused (the reason was shown).
    bool Salvar();
    void Cancelar();
    void Apagar();
    // Asks about unsaved changes: false when the user cancels.
    bool VerificaAlteracoes();
    void AtualizaCamposEditContato();
    void AtualizaAtendimentos();
    // A picture file becomes the contact's photo (saved with the contact).
    bool CarregaFotoArquivo(const QString& Arquivo);
    bool Alterado() const { return alterado_; }
    const TFichaContato& Ficha() const { return ficha_; }

    QTabWidget* paginas;
    QMap<QString, QLineEdit*> edits;   // by column
    QComboBox* cbEstado;
    QComboBox* cbCampo4;
    QLabel* lbCampo4;
    QPlainTextEdit* mmEndereco;
    QPlainTextEdit* mmObs;
    QCheckBox* ckParticular;
    QComboBox* cbPessoa;
    QComboBox* cbEncaminhamento;
    QLabel* lbFoto;
    QPushButton* btSalvar;
    QPushButton* btCancelar;
    QPushButton* btApagar;
    QLabel* lbPosicao;
    // Attendances.
    QTableWidget* gradeAtendimentos;
    QComboBox* cbCampos[6];   // custom fields 1 to 6
    QLabel* lbCampos[6];
    QPlainTextEdit* mmDescricao;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Mostra();
    void Coleta();
    void Alterou();
    void Navega(int Passo);
    void MostraFoto();
    void SalvaAtendimento();
    void ApagaAtendimentoSelecionado();

    TFichaContato ficha_;
    QList<qint32> codigos_;
    bool alterado_ = false;
    bool preenchendo_ = false;
};

// Opens the editor: -2 only shows it, -1 starts a new contact for the
// caller of the current call, another code moves to that contact.
void MostraContato(int Codigo, bool Atendimentos);
TfrmContatosDB* ContatosAberto();
