#pragma once
#include "billing/Localidade.h"
#include "records/contacts/Atendimentos.h"
#include "records/contacts/FichaContato.h"

#include <QMap>
#include <QUrl>
#include <functional>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TFotografaContato;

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
    // Asks about unsaved changes of the contact, then of the attendance:
    // false when the user cancels.
    bool VerificaAlteracoes();
    // The page shown from code (opening on a page): no question is asked.
    void MostraPagina(int Pagina);
    // The code edit was left or Enter pressed there: a cleared code comes
    // back, a code of another contact is questioned.
    void VerificaCodigoEditado();
    void AtualizaCamposEditContato();
    void AtualizaAtendimentos();
    // A picture file becomes the contact's photo (saved with the contact).
    bool CarregaFotoArquivo(const QString& Arquivo);
    // "Fotografar": a snapshot of the local video becomes the photo when it
    // arrives (saved with the contact).
    void Fotografar();
    // "Exibir": the photo opened in the desktop's viewer.
    void ExibeFoto();
    // "Ir": the e-mail or home page, checked before the desktop opens it.
    void AbreEmail();
    void AbrePagina();
    // The forwarding kind or the extension typed changed.
    void AtualizaEncaminhamento();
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
    QLineEdit* edRamalEnc;
    QLineEdit* edCPF;
    QLineEdit* edCNPJ;
    TFotografaContato* fotografa;
    // Opens a URL (the desktop's by default; the tests look instead).
    std::function<bool(const QUrl&)> AbreUrl;
    // The billing register's locality of a number (the tests give their own).
    std::function<std::shared_ptr<const TLocalidade>(const QString& Numero)> LocalidadeDoNumero;
    QLabel* lbFoto;
    // Novo, Apagar, Salvar and Cancelar act on the page's table: the
    // contact on "Dados", the attendance on "Atendimento".
    QPushButton* btNovo = nullptr;
    QPushButton* btSalvar = nullptr;
    QPushButton* btCancelar = nullptr;
    QPushButton* btApagar = nullptr;
    QPushButton* btPrimeiro;
    QPushButton* btUltimo;
    QPushButton* btAjuda;
    // Captions that tell, when clicked, what their field asks for.
    QLabel* lbCodigo;
    QLabel* lbNome;
    QLabel* lbPrincipal;
    // Attendances.
    QTableWidget* gradeAtendimentos = nullptr;
    QComboBox* cbCampos[6];   // custom fields 1 to 6
    QLabel* lbCampos[6];
    QPlainTextEdit* mmDescricao;
    // The list's filter: code, subject, date, time.
    QLineEdit* edFiltroCodigo;
    QLineEdit* edFiltroAssunto;
    QLineEdit* edFiltroData;
    QLineEdit* edFiltroHora;
    // The attendance's date, time and code, read-only; a new one shows its
    // date and time before it is saved, its code after.
    QLineEdit* edDataAtendimento;
    QLineEdit* edHoraAtendimento;
    QLineEdit* edCodigoAtendimentoAtual;
    // The contact's name, code and custom field 4, read-only, above the attendances.
    QLineEdit* edNomeAtendimento;
    QLineEdit* edCodigoAtendimento;
    QLabel* lbCampo4Atendimento;
    QLineEdit* edCampo4Atendimento;
    // The attendance shown in the fields; 0 for a new one.
    qint32 AtendimentoAtual() const { return atendimento_.CODIGO; }
    // Shows a listed attendance in the fields to be changed.
    bool AbreAtendimento(qint32 Codigo);
    void NovoAtendimento();
    // Saves the attendance in the fields (a new one or the one opened);
    // false when refused (the reason was shown).
    bool SalvaAtendimento();
    bool AtendimentoAlterado() const { return atendimentoAlterado_; }
    // The attendance "Apagar" deletes: the one chosen in the list, else the
    // one in the fields; 0 when none.
    qint32 AtendimentoParaApagar() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Mostra();
    void Coleta();
    void Alterou();
    // A contact on file goes into edit only with the right to change it
    // (the refusal is shown); a new one or one already in edit always.
    bool EntraEdicao();
    void Navega(int Passo);
    // City and state of the main phone's locality, while the city is empty.
    void PreencheLocalidade();
    void MostraFoto();
    void MostraPessoa();
    void RecebeFoto(qint32 Codigo, const QByteArray& Foto);
    void ApagaAtendimentoAtual();
    // The bottom buttons follow the page's table: browsing enables Novo and
    // Apagar (with a row to delete), editing or inserting Salvar and Cancelar.
    void AtualizaBotoes();
    // Chooses the attendance of that code in the list (0: none).
    void SelecionaNaLista(qint32 Codigo);
    // Opens the newest listed attendance when none is shown nor being typed.
    void AbreAtendimentoMaisRecente();
    bool PaginaAtendimento() const { return paginaAtual_ == 1; }
    void AbreAtendimentoSelecionado();
    void AlterouAtendimento();
    void DescartaAtendimento();
    void LimpaCamposAtendimento();
    void MostraQuandoAtendimento();
    // A new attendance takes the date and time of its start.
    void DataHoraDoNovoAtendimento();
    // A page change the user asked for: refused with no contact or no code,
    // and after Cancel to the question about unsaved changes.
    bool PodeTrocarPagina(int Pagina);
    void PaginaMostrada(int Pagina);
    TFiltroAtendimentos FiltroAtendimentos();

    TFichaContato ficha_;
    TAtendimento atendimento_;
    QList<qint32> codigos_;
    bool alterado_ = false;
    bool atendimentoAlterado_ = false;
    bool novoAtendimento_ = false;   // "Novo" pressed and not saved nor cancelled
    bool preenchendo_ = false;
    // The code edit's text when it got the focus, and the last code checked.
    QString codigoAoEntrar_;
    QString codigoVerificado_;
    int paginaAtual_ = 0;
    bool trocandoPagina_ = false;
};

// Opens the editor: -2 only shows it, -1 starts a new contact for the
// caller of the current call, another code moves to that contact. Opened
// while the phone book is on screen it is modal over it.
void MostraContato(int Codigo, bool Atendimentos);
// The editor is on screen with changes not saved or a new contact not saved.
bool ContatoEmEdicao();
TfrmContatosDB* ContatosAberto();
