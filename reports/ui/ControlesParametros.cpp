/*
 * Builds the widgets the report-parameter dialogs share: the closing buttons, a period group
 * around the caller's two date fields, and an ascending/descending group. ValidaAoSair attaches a
 * focus-out filter to a field. When the validator refuses the text after a mouse click, the
 * clicked button gets back the release its message box swallowed.
 */
#include "reports/ui/ControlesParametros.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

void CriaBotoesParametros(QWidget* Pai, QBoxLayout* Layout, QPushButton*& Visualizar, QPushButton*& Limpar,
                          QPushButton*& Ajuda, QPushButton*& Sair)
{
    Visualizar = new QPushButton(QStringLiteral("&Visualizar"), Pai);
    Limpar = new QPushButton(QStringLiteral("&Limpar"), Pai);
    Ajuda = new QPushButton(QStringLiteral("&Ajuda"), Pai);
    Sair = new QPushButton(QStringLiteral("Sai&r"), Pai);
    for (QPushButton* botao : {Visualizar, Limpar, Ajuda, Sair})
        Layout->addWidget(botao);
}

TGrupoPeriodo CriaGrupoPeriodo(QWidget* Pai, const TLegendasPeriodo& Legendas, QLineEdit* DataDe, QLineEdit* DataAte)
{
    TGrupoPeriodo g;
    g.Grupo = new QGroupBox(Legendas.Titulo, Pai);
    g.Grade = new QGridLayout(g.Grupo);
    g.Dia = new QRadioButton(Legendas.Dia, Pai);
    g.Semana = new QRadioButton(Legendas.Semana, Pai);
    g.Mes = new QRadioButton(Legendas.Mes, Pai);
    g.De = new QRadioButton(Legendas.De, Pai);
    g.Grade->addWidget(g.Dia, 0, 0);
    g.Grade->addWidget(g.Semana, 0, 1);
    // Mes spans two columns so the first row is as wide as the second, which takes four columns
    // when Ate has a caption.
    g.Grade->addWidget(g.Mes, 0, 2, 1, 2);
    g.Grade->addWidget(g.De, 1, 0);
    g.Grade->addWidget(DataDe, 1, 1);
    if (Legendas.Ate.isEmpty()) {
        g.Grade->addWidget(DataAte, 1, 2);
    } else {
        g.Grade->addWidget(new QLabel(Legendas.Ate, Pai), 1, 2);
        g.Grade->addWidget(DataAte, 1, 3);
    }
    return g;
}

QGroupBox* CriaGrupoOrdenacao(QWidget* Pai, const QString& Titulo, QRadioButton*& Crescente,
                              QRadioButton*& Decrescente)
{
    auto* grupo = new QGroupBox(Titulo, Pai);
    auto* l = new QHBoxLayout(grupo);
    Crescente = new QRadioButton(QStringLiteral("Crescente"), Pai);
    Decrescente = new QRadioButton(QStringLiteral("Decrescente"), Pai);
    Decrescente->setChecked(true);
    l->addWidget(Crescente);
    l->addWidget(Decrescente);
    return grupo;
}

namespace {

// The button the click went to is still held down when the message box took
// its release: the release is given back.
void TerminaClique(QAbstractButton& Botao)
{
    if (!Botao.isDown())
        return;
    // The release lands at the button's centre, inside it, so the held-down button ends it as a
    // click.
    const QPointF centro = QRectF(Botao.rect()).center();
    QMouseEvent solta(QEvent::MouseButtonRelease, centro, Botao.mapToGlobal(centro), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&Botao, &solta);
}

class TSaidaDoCampo : public QObject {
public:
    // Parented to Campo, the filter is destroyed with the field; ValidaAoSair keeps no pointer to
    // it.
    TSaidaDoCampo(QLineEdit* Campo, std::function<bool()> Valida) : QObject(Campo), valida_(std::move(Valida))
    {
        Campo->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
        // Focus lost to another window or a popup, as when the validator's own message appears,
        // does not validate.
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
            return false;
        // The focus is already where the user went; a press on a button is
        // delivered to it after this.
        const QPointer<QAbstractButton> botao =
            motivo == Qt::MouseFocusReason ? qobject_cast<QAbstractButton*>(QApplication::focusWidget()) : nullptr;
        // The single shot waits until the pending press has reached the button; the QPointer and
        // the context object drop the call if the button is destroyed first.
        if (!valida_() && botao)
            QTimer::singleShot(0, botao, [botao] { TerminaClique(*botao); });
        // The filter never consumes the event, so the field still sees its focus loss.
        return false;
    }

private:
    std::function<bool()> valida_;
};

} // namespace

void ValidaAoSair(QLineEdit* Campo, std::function<bool()> Valida)
{
    new TSaidaDoCampo(Campo, std::move(Valida));
}
