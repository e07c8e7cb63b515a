#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TEdicaoLista;
class TEdicaoEncAutomatico;
class TEdicaoCallBack;
class TEdicaoCodigoParticular;
struct TContextoComandos;

// What a table dialog needs from its editing logic: the grid, the edit box
// and the three actions. The logic decides everything; the window forwards
// the typed text and the selected cell and redraws.
struct TTabelaDialogo {
    QString Titulo;
    QStringList Colunas;          // captions; one entry per column
    QList<int> Larguras;          // fixed widths of all columns but the last
    int Linhas = 0;
    QString Adicionar = QStringLiteral("&Adicionar");
    QString Remover = QStringLiteral("Re&mover");
    bool Asterisco = false;       // the group dialog also takes '*'
    // Whether the selected column takes digits only (unset: always).
    std::function<bool()> SoDigitos;
    QString ErroAdicionar = QStringLiteral("Erro ao adicionar.\r\nErro: ");
    QString ErroRealizar = QStringLiteral("Erro ao realizar programação.\r\nErro: ");
    std::function<QString(int Linha, int Coluna)> Texto;
    // The cell the selection is on after a fill or an addition.
    std::function<QPair<int, int>()> Selecao;
    std::function<void(int Linha, int Coluna)> Seleciona;
    std::function<int()> TamanhoTexto;
    // True when the entry was taken; LimpaTexto whether the box is cleared.
    std::function<bool(const QString& Texto, bool& LimpaTexto)> Adiciona;
    std::function<void(int Linha)> Remove;
    // "OK": false keeps the dialog open.
    std::function<bool()> Realiza;
    // Texts shown on a click on a column's caption (empty: none).
    QStringList Ajuda;
    // What to do, over the edit box (empty: nothing shown).
    QString Instrucao;
};

// The table dialogs of the programming editor: the members of a group or an
// overflow queue, the automatic forwarding, call back, blocked carriers,
// special numbers and blocked prefixes.
TTabelaDialogo TabelaLista(const std::shared_ptr<TEdicaoLista>& Lista, TContextoComandos& C);
TTabelaDialogo TabelaEncAutomatico(const std::shared_ptr<TEdicaoEncAutomatico>& Tabela, TContextoComandos& C);
TTabelaDialogo TabelaCallBack(const std::shared_ptr<TEdicaoCallBack>& Tabela, TContextoComandos& C);
TTabelaDialogo TabelaCodigoParticular(const std::shared_ptr<TEdicaoCodigoParticular>& Tabela, TContextoComandos& C);

class TfrmEdicaoTabela : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEdicaoTabela(TTabelaDialogo Tabela, QWidget* parent = nullptr);

    QTableWidget* stgTabela;
    QLabel* lbInstrucao;
    QLineEdit* eEntrada;
    QPushButton* btnAdicionar;
    QPushButton* btnRemover;
    QPushButton* btnOK;
    QPushButton* btnCancelar;

    void Adiciona();
    void Remove();

private:
    void redesenha();
    void selecionaAtual();
    void ajustaEntrada();
    TTabelaDialogo t_;
    bool movendo_ = false;
};

// A button of these dialogs: named, with its hint, never pressed by Enter
// (Enter belongs to the edit boxes).
QPushButton* BotaoDialogoTabela(QWidget* Pai, const char* Nome, const QString& Legenda, const QString& Dica = {});

// Opens a table dialog under the programming right, modally; true when it
// closed with "OK".
bool AbreTabela(TTabelaDialogo Tabela, QWidget* Pai);
