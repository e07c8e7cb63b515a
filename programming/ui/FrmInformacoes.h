#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
struct TRCliente;
struct TRPabx;

// "Informações do Pabx": what the program knows of the connected PBX, the
// link states and link tests, and the owner's and seller's data, which are
// kept in the live record (and so in the ".pax" file).
class TfrmInformacoes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInformacoes(TRPabx& Pabx, QWidget* parent = nullptr);

    // The owner's or seller's boxes.
    struct Pessoa {
        QLineEdit* eCodigo;
        QComboBox* cmbTipo;
        QLineEdit* eCPF_CGC;
        QLineEdit* eNome;
        QLineEdit* eEndereco;
        QLineEdit* eCidade;
        QLineEdit* eCep;
        QLineEdit* eFoneComercial;
        QLineEdit* eFoneParticular;
        QLineEdit* eEmail;
        QPlainTextEdit* mmObservacoes;
    };

    QLineEdit* eTipoCentral;
    QLineEdit* eTroncos;
    QLineEdit* eRamais;
    QLineEdit* eDescricaoPabx;
    QLineEdit* eVersaoSoftware;
    QLineEdit* eVersaoBuild;
    QLineEdit* eVersaoProgramacoes;
    QLabel* lbInterligacao;
    QProgressBar* pgbE2prom;
    QProgressBar* pgbProgEsp;
    QProgressBar* pgbMemCompartilhada;
    QLineEdit* eDataProduto;
    QLineEdit* eDataAlteracao;
    QCheckBox* ckbChipVoz;
    QCheckBox* ckbTI;
    QCheckBox* ckbServicos;
    QCheckBox* ckbVideo;
    QCheckBox* ckbInversao;
    QCheckBox* ckbExtEnlaces;
    std::array<QCheckBox*, 32> ckbEnlace{};
    QPlainTextEdit* memLog;
    Pessoa Cliente;
    Pessoa Vendedor;
    QTabWidget* pgcInformacoes;
    QPushButton* btnOK;
    QPushButton* btnCancelar;
    QPushButton* btnSair;

    bool Alterado() const { return alterado_; }
    // AtualisaFormulario: every box from the record, the changed flag cleared.
    void Atualiza();
    void AtualizaEnlaces();
    void AdicionaLog(const QString& Linha);
    void SalvaAlteracoes();
    // What "Visualizar" writes the log into before opening it.
    static QString ArquivoLog();

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    bool podeFechar();
    void mostraPessoa(const Pessoa& P, const TRCliente& C);
    void salvaPessoa(const Pessoa& P, TRCliente& C) const;
    Pessoa criaPessoa(QWidget* Pagina, const QStringList& Tipos);
    void alteracao();
    TRPabx& pabx_;
    bool alterado_ = false;
    bool preenchendo_ = false;
    bool fechando_ = false;
};

// The main window's command (right 1 to open, action 1 to edit); one window,
// not modal. The other two update it when it is open.
void MostraInformacoesPabx(QWidget* Pai = nullptr);
void AtualizaEnlacesInformacoes();
void RegistraTesteInformacoes(const QString& Linha);
