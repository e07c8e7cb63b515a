#pragma once
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QTextCharFormat>
#include <QTimer>
#include <QVector>
#include <functional>
#include <vector>

class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTextEdit;
class QToolButton;
class TCanal;
class TCliente;
class TLampada;
struct TMensagem;

// "KIV - Mensagens Instantâneas NORLIT": the messaging window. The peers of
// the current channel, every channel, a button for each of the first eight
// channels joined, the current channel's messages and the line to send.
// Lives as long as the program; closing it only hides it.
class TfrmKiv : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int BotoesCanal = 8;

    explicit TfrmKiv(QWidget* parent = nullptr);
    ~TfrmKiv() override;

    QToolButton* sbtnCliente;
    QMenu* pmenuUsuario;
    QToolButton* sbtnCriarCanal;
    QToolButton* sbtnFecharCanal;
    QToolButton* spbtnConfigurar;
    QToolButton* spbtnAjuda;
    QListWidget* lvwClientes;
    QMenu* pMenuMensagem;
    QListWidget* lvwCanais;
    QLabel* cbCanal;
    QTextEdit* reMensagem;
    QVector<QToolButton*> sbtnCanal;
    QVector<QFrame*> bvCanal;
    QButtonGroup* grupoCanais;
    QLineEdit* eMensagem;
    QPushButton* btnEnviar;
    TLampada* lmpRecepcao;
    TLampada* lmpEnvio;
    QAction* acAtualizar;
    QAction* acEnviar;
    QAction* acApagarUltima;
    QAction* acApagarTodas;
    QAction* acSalvarLog;

    // The name of a new channel ("Novo Canal"); false when not given.
    std::function<bool(QString& Nome)> PerguntaNomeCanal;

    void AtualizaClientes();
    void AtualizaCanais();
    void MostraMensagensCanal();
    // Adds a message at the end of the pane, in its font. Lines that arrive
    // together reach the pane together, a moment later, in their order.
    void MostraMensagem(const TMensagem& Mensagem);
    // The lines still waiting go into the pane now.
    void DescarregaPainel();
    bool PainelPendente() const { return !pendentes_.empty(); }
    // How long a line may wait for the ones behind it.
    static constexpr int EsperaPainelMs = 40;
    void EntraCanal(TCanal* Canal);
    void FechaCanal(TCanal* Canal);
    void CriaCanal();
    void AbreConversaParticular(const TCliente* Cliente);
    // The edit line to the current channel.
    void Envia();
    // An arriving text brings the window up (not over a modal window).
    void TrazJanela();
    // Ctrl+Alt+right button on the help button: asks the other stations to
    // end the program; only for one who may close the program. Answers
    // whether the request went out.
    bool PedeEncerramentoEstacoes();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void montaBarra();
    void montaMenus();
    TCliente* clienteSelecionado() const;

    void limpaPainel();

    QIcon icones_[5];
    std::vector<std::pair<QString, QTextCharFormat>> pendentes_;
    // Lines in the pane since it was last filled from the channel.
    size_t linhasPainel_ = 0;
    QTimer descarga_;
};

// The window, nullptr until the program entry creates it.
extern QPointer<TfrmKiv> frmKiv;
