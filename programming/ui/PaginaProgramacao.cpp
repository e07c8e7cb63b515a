/*
 * Gives every editor page shared control builders and input wrappers around a fill flag that the
 * editor owns and lends by reference. Preenche raises that flag for a scope through TPreenchimento
 * and restores its earlier value. The wrappers ignore changes made while it is up, check Alteravel
 * and only then run the page's action. A refused change refills the page through Mostra under the
 * flag.
 */
#include "programming/ui/PaginaProgramacao.h"

#include "core/util/ui/LimiteDigitacao.h"
#include "programming/ui/CampoAlterado.h"
#include "programming/ui/NavegacaoTeclado.h"
#include "programming/ui/SomenteConsulta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QToolButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

TPaginaProgramacao::TPaginaProgramacao(TContextoComandos& Contexto, bool& Preenchimento, QWidget* parent)
    : QWidget(parent), C(Contexto), preenchendo_(Preenchimento)
{
}

void TPaginaProgramacao::Preenche(const std::function<void()>& Corpo)
{
    // Restores the previous value rather than false, so a Preenche nested inside another fill
    // keeps the flag up until the outer one ends.
    TPreenchimento p(preenchendo_);
    Corpo();
}

QLineEdit* TPaginaProgramacao::Numerico(const char* Nome, int Digitos, QWidget* Pai)
{
    auto* e = new QLineEdit(Pai ? Pai : this);
    e->setObjectName(QString::fromLatin1(Nome));
    // Digits only; the pattern also accepts an empty field.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    LimitaDigitacao(e, Digitos);
    // The width grows with the digit count but never goes below 48: 2 digits gives 48, 4 gives 76
    // and 8 gives 132.
    e->setMaximumWidth(std::max(48, 14 * Digitos + 20));
    return e;
}

QLineEdit* TPaginaProgramacao::Texto(const char* Nome, int Maximo, QWidget* Pai)
{
    auto* e = new QLineEdit(Pai ? Pai : this);
    e->setObjectName(QString::fromLatin1(Nome));
    LimitaDigitacao(e, Maximo);
    return e;
}

QLineEdit* TPaginaProgramacao::Senha(const char* Nome, QWidget* Pai)
{
    // A four-digit numeric field with its text hidden.
    QLineEdit* e = Numerico(Nome, 4, Pai);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QLineEdit* TPaginaProgramacao::Hora(const char* Nome, QWidget* Pai)
{
    auto* e = new QLineEdit(Pai ? Pai : this);
    e->setObjectName(QString::fromLatin1(Nome));
    // Two digits, a fixed colon and two digits; unfilled places show as '_'.
    e->setInputMask(QStringLiteral("99:99;_"));
    e->setMaximumWidth(64);
    return e;
}

QCheckBox* TPaginaProgramacao::Caixa(const char* Nome, const QString& Legenda, QWidget* Pai)
{
    auto* c = new QCheckBox(Legenda, Pai ? Pai : this);
    c->setObjectName(QString::fromLatin1(Nome));
    return c;
}

QComboBox* TPaginaProgramacao::Lista(const char* Nome, const QStringList& Itens, QWidget* Pai)
{
    auto* c = new QComboBox(Pai ? Pai : this);
    c->setObjectName(QString::fromLatin1(Nome));
    c->addItems(Itens);
    return c;
}

QGroupBox* TPaginaProgramacao::Grupo(const char* Nome, const QString& Titulo, QWidget* Pai)
{
    // Titles are trimmed, so " Interfones " is shown as "Interfones".
    auto* g = new QGroupBox(Titulo.trimmed(), Pai ? Pai : this);
    g->setObjectName(QString::fromLatin1(Nome));
    return g;
}

QLabel* TPaginaProgramacao::Rotulo(const QString& Texto, QWidget* Pai, const char* Nome)
{
    auto* l = new QLabel(Texto, Pai ? Pai : this);
    if (Nome)
        l->setObjectName(QString::fromLatin1(Nome));
    return l;
}

QToolButton* TPaginaProgramacao::Seta(const char* Nome, bool Proximo, QWidget* Pai)
{
    auto* b = new QToolButton(Pai ? Pai : this);
    b->setObjectName(QString::fromLatin1(Nome));
    b->setArrowType(Proximo ? Qt::RightArrow : Qt::LeftArrow);
    // Marked as only changing what is shown, so a user who may only look can still step between
    // objects.
    TSomenteConsulta::MarcaConsulta(b);
    connect(b, &QToolButton::clicked, this, [this, Proximo] { Navega(Proximo); });
    return b;
}

void TPaginaProgramacao::NavegaComTeclado()
{
    // The predicate accepts the page and any widget inside it; the step itself goes to the page's
    // Navega.
    new TNavegacaoTeclado(
        this, [this](const QWidget* Controle) { return Controle == this || isAncestorOf(Controle); },
        [this](bool Proximo) { Navega(Proximo); });
}

QPushButton* TPaginaProgramacao::BotaoDialogo(const char* Nome, const QString& Legenda, QWidget* Pai)
{
    auto* b = new QPushButton(Legenda, Pai ? Pai : this);
    b->setObjectName(QString::fromLatin1(Nome));
    // Disabled and flagged with semDialogo until LigaDialogo wires a dialog to it.
    b->setEnabled(false);
    b->setProperty("semDialogo", true);
    return b;
}

void TPaginaProgramacao::LigaDialogo(QPushButton* Botao, QAbstractItemView* Grade, const std::function<void()>& Abre)
{
    Botao->setProperty("semDialogo", false);
    Botao->setEnabled(true);
    auto abre = [this, Abre] {
        Abre();
        // Refills the page because the dialog may have changed the working copy.
        Mostra();
    };
    connect(Botao, &QPushButton::clicked, this, abre);
    if (Grade)
        connect(Grade, &QAbstractItemView::doubleClicked, this, abre);
}

bool TPaginaProgramacao::Alteravel(const QWidget* Controle)
{
    if (AlteracaoPermitida(Controle))
        return true;
    // Refills under the flag, so the control returns to the stored value without firing its own
    // handler again.
    Preenche([&] { Mostra(); });
    return false;
}

void TPaginaProgramacao::AoSair(QLineEdit* Campo, const std::function<void()>& Acao)
{
    // AoSairAlterado is given the fill flag, and the permission check runs before the page's
    // action.
    AoSairAlterado(Campo, this, preenchendo_, [this, Campo, Acao] {
        if (Alteravel(Campo))
            Acao();
    });
}

void TPaginaProgramacao::AoClicar(QCheckBox* Caixa, const std::function<void(bool)>& Acao)
{
    // clicked and activated come from user actions only; the flag check also covers clicks
    // delivered while a fill runs.
    connect(Caixa, &QCheckBox::clicked, this, [this, Caixa, Acao](bool Marcado) {
        if (!Preenchendo() && Alteravel(Caixa))
            Acao(Marcado);
    });
}

void TPaginaProgramacao::AoEscolher(QComboBox* Lista, const std::function<void(int)>& Acao)
{
    connect(Lista, &QComboBox::activated, this, [this, Lista, Acao](int Item) {
        if (!Preenchendo() && Alteravel(Lista))
            Acao(Item);
    });
}

void TPaginaProgramacao::Recusa(QLineEdit* Campo, const QString& Armazenado, const QString& Motivo)
{
    // The restore runs under the flag, so writing the stored text does not count as a user change.
    Preenche([&] { Campo->setText(Armazenado); });
    if (!Motivo.isEmpty())
        emit Recusado(Motivo);
}

QLabel* TPaginaProgramacao::Linha(QGridLayout* Grade, int L, const QString& Legenda, QWidget* Controle, int Coluna)
{
    // Created without a parent; addWidget reparents it into the grid's widget. The buddy makes a
    // mnemonic in the caption focus the control.
    auto* l = new QLabel(Legenda);
    l->setBuddy(Controle);
    Grade->addWidget(l, L, Coluna);
    Grade->addWidget(Controle, L, Coluna + 1);
    return l;
}

QTableWidget* TPaginaProgramacao::Grade(const char* Nome, const QStringList& Titulos, QWidget* Pai)
{
    auto* t = new QTableWidget(0, int(Titulos.size()), Pai ? Pai : this);
    t->setObjectName(QString::fromLatin1(Nome));
    t->setHorizontalHeaderLabels(Titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(20);
    t->horizontalHeader()->setStretchLastSection(true);
    // A single empty title means the grid has no header row.
    if (Titulos.size() == 1 && Titulos.front().isEmpty())
        t->horizontalHeader()->hide();
    return t;
}

void TPaginaProgramacao::PreencheGrade(QTableWidget* Grade, const QList<QStringList>& Linhas)
{
    // Shrinking the row count drops the rows beyond the new list. Existing items are reused and
    // cells beyond a short row are blanked; for example, a one-entry row in a three-column grid
    // leaves columns 1 and 2 empty.
    Grade->setRowCount(int(Linhas.size()));
    for (int i = 0; i < Linhas.size(); ++i)
        for (int j = 0; j < Grade->columnCount(); ++j) {
            const QString texto = j < Linhas[i].size() ? Linhas[i][j] : QString();
            if (QTableWidgetItem* item = Grade->item(i, j))
                item->setText(texto);
            else
                Grade->setItem(i, j, new QTableWidgetItem(texto));
        }
}
