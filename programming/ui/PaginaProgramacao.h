#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QString>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// One page of the programming editor over the working copy. Every input
// handler does nothing while the editor fills its pages; each reads its
// control, lets the rule of the setting check and store it (the rule queues
// the packet), and shows the stored value again when the rule refuses it.
class TPaginaProgramacao : public QWidget {
    Q_OBJECT
public:
    TPaginaProgramacao(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);

    // Fills the page from the working copy (the editor holds the fill flag).
    virtual void Mostra() = 0;

    TContextoComandos& C;

    // Previous or next of the pages that show one object at a time; the
    // others ignore it.
    virtual void Navega(bool Proximo) { Q_UNUSED(Proximo); }

signals:
    // A typed value was refused: the text says what the control takes.
    void Recusado(const QString& Motivo);
    // The page changed something another page shows.
    void Refazer();

protected:
    bool Preenchendo() const { return preenchendo_; }
    // Fills the page under the editor's flag, also when called from a handler.
    void Preenche(const std::function<void()>& Corpo);

    // Controls named as the editor's own, so that the gating finds them.
    // The line fields show a stored text whole; typing stops at the limit.
    QLineEdit* Numerico(const char* Nome, int Digitos, QWidget* Pai = nullptr);
    QLineEdit* Texto(const char* Nome, int Maximo, QWidget* Pai = nullptr);
    QLineEdit* Senha(const char* Nome, QWidget* Pai = nullptr);
    QLineEdit* Hora(const char* Nome, QWidget* Pai = nullptr);
    QCheckBox* Caixa(const char* Nome, const QString& Legenda, QWidget* Pai = nullptr);
    QComboBox* Lista(const char* Nome, const QStringList& Itens, QWidget* Pai = nullptr);
    QGroupBox* Grupo(const char* Nome, const QString& Titulo, QWidget* Pai = nullptr);
    QLabel* Rotulo(const QString& Texto, QWidget* Pai = nullptr, const char* Nome = nullptr);
    // The previous / next arrow of a navigation group, stepping with Navega.
    QToolButton* Seta(const char* Nome, bool Proximo, QWidget* Pai);
    // Ctrl + Left / Right in any control of the page step with Navega.
    void NavegaComTeclado();
    // A button whose dialog is not part of this window yet.
    QPushButton* BotaoDialogo(const char* Nome, const QString& Legenda, QWidget* Pai = nullptr);
    // The dialog of such a button has come: the button and a double click on
    // the grid open it; the page shows the working copy again afterwards.
    void LigaDialogo(QPushButton* Botao, QAbstractItemView* Grade, const std::function<void()>& Abre);

    // A change through Controle by a user who may only look is refused and
    // the page shows the working copy again; controls marked as only
    // changing what is shown always pass.
    bool Alteravel(const QWidget* Controle);

    // Handlers on the user's own actions only: leaving a field whose text
    // the user changed (or Enter in it), clicking a box, choosing an item.
    void AoSair(QLineEdit* Campo, const std::function<void()>& Acao);
    void AoClicar(QCheckBox* Caixa, const std::function<void(bool)>& Acao);
    void AoEscolher(QComboBox* Lista, const std::function<void(int)>& Acao);

    // A refused value: the field shows Armazenado again and the editor says
    // what the field takes.
    void Recusa(QLineEdit* Campo, const QString& Armazenado, const QString& Motivo);

    // A row "caption: control" of a form grid.
    static QLabel* Linha(QGridLayout* Grade, int L, const QString& Legenda, QWidget* Controle, int Coluna = 0);
    // A read-only grid of the page (the tables are edited in their dialogs).
    QTableWidget* Grade(const char* Nome, const QStringList& Titulos, QWidget* Pai = nullptr);
    // Writes the rows into the grid; the rows beyond them go.
    static void PreencheGrade(QTableWidget* Grade, const QList<QStringList>& Linhas);

private:
    bool& preenchendo_;
};

// The fill flag of the editor, raised for a scope.
class TPreenchimento {
public:
    explicit TPreenchimento(bool& Flag) : flag_(Flag), antes_(Flag) { flag_ = true; }
    ~TPreenchimento() { flag_ = antes_; }
    TPreenchimento(const TPreenchimento&) = delete;
    TPreenchimento& operator=(const TPreenchimento&) = delete;

private:
    bool& flag_;
    bool antes_;
};
