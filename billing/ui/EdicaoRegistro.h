#pragma once
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QTableWidget;
class QWidget;

// The browse, edit and insert state of the one record an editing window shows.
class TEdicaoRegistro : public QObject {
    Q_OBJECT
public:
    enum Estado { Navegando, Editando, Inserindo };

    Estado estado() const { return estado_; }
    bool emEdicao() const { return estado_ != Navegando; }
    // While the window fills its controls, their changes are not the user's.
    bool Preenchendo = false;

    // A user's change: a browsed record goes into edit.
    void Edita();
    void Insere() { define(Inserindo); }
    void Navega() { define(Navegando); }

    // With the record in edit, asks `pergunta` (Yes, No, Cancel): Yes runs
    // `salva`, No `cancela`, Cancel throws VekCancelamento so that the action
    // in progress stops quietly.
    void VerificaAlteracoes(const QString& pergunta, const std::function<void()>& salva,
                            const std::function<void()>& cancela);

signals:
    void estadoMudou();

private:
    void define(Estado e);
    Estado estado_ = Navegando;
};

// A read-only grid that selects whole rows, one at a time; the last column
// takes the free width.
QTableWidget* GradeRegistros(QWidget* pai, const QStringList& colunas);
// The row of `grade` whose first cell holds `codigo` (Qt::UserRole); -1 none.
int LinhaDoCodigo(const QTableWidget* grade, qint32 codigo);
// The code of the grid's current row; -1 none.
qint32 CodigoDaLinha(const QTableWidget* grade);
// A record navigator: first, previous, next and last, each calling `move`
// with -2, -1, 1 and 2.
QWidget* BarraNavegacao(QWidget* pai, const std::function<void(int)>& move);

// An editor window of class `Janela` behind right 1 action 0: shown modally
// and freed after, or brought to the front when it is open already.
template <class Janela>
void MostraCadastro()
{
    guard(QString(), [] {
        if (!VerificaPermissao(1, 0))
            NegaAcao();
        static QPointer<Janela> aberta;
        if (aberta) {
            aberta->raise();
            aberta->activateWindow();
            return;
        }
        Janela janela;
        aberta = &janela;
        janela.exec();
    });
}
