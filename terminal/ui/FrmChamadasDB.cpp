/*
 * A dialog that lists stored calls from the database through TModeloChamadas, filtered by the
 * settings in Vek->ConfChamadas. Each filter control writes its field there and calls filtroMudou,
 * which lists again. carregaFiltro copies the settings back onto the controls whenever the dialog
 * is shown. Users without the right to see every call are held to their own extension by
 * ramalProprio. The actions on the current row run inside guard, which gives each failure its own
 * message prefix. One dialog is kept in janelaChamadas: MostraTelaChamadas creates or raises it,
 * and AtualizaTelaChamadas refreshes it while visible.
 */
#include "terminal/ui/FrmChamadasDB.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/ValidaCampo.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/ui/FrmAtualizacao.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/util/ui/DialogosArquivo.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "pbx/Pabx.h"
#include "calls/Chamadas.h"
#include "calls/FiltroChamadas.h"
#include "calls/ListaChamadas.h"
#include "calls/TextosChamada.h"
#include "terminal/chamadasdb/ModeloChamadas.h"
#include "terminal/chamadasdb/RegrasChamadasDB.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/live/TextosTerminal.h"
#include "terminal/voz/GravacaoChamada.h"
#include "terminal/voz/Sons.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A QPointer clears itself when the dialog is destroyed, so MostraTelaChamadas then builds a new
// one.
QPointer<TfrmChamadasDB> janelaChamadas;

// Throws when the settings are not loaded, so a step inside guard that needs the filter stops
// here.
TRConfChamadas& filtroVek()
{
    if (!Vek)
        throw VekError(QStringLiteral("Configurações do VEK não carregadas."));
    return Vek->ConfChamadas;
}

// The extension a user without right 3 is held to.
quint16 ramalDoUsuario()
{
    if (UsuarioAtual)
        return UsuarioAtual->Ramal;
    // 0xFFFF when there is neither a current user nor Vek; ramalProprio shows that as an empty
    // field.
    return Vek ? quint16(Vek->Ramal) : quint16(0xFFFF);
}

// The "Voz" column: the mark when the call has a recording.
class DelegadoVoz : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QStyleOptionViewItem o = opcao;
        initStyleOption(&o, indice);
        // The text is cleared so that the style draws only the background and selection, and the
        // icon goes in its place.
        o.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &o, p);
        if (indice.data(Qt::DisplayRole).toBool()) {
            const QIcon marca = QApplication::style()->standardIcon(QStyle::SP_MediaVolume);
            // The icon's side is at most 16 px and 2 px less than the row height. A 22 px row gets
            // 16 px; a 14 px row gets 12 px.
            const int lado = qMin(o.rect.height() - 2, 16);
            marca.paint(p, QRect(o.rect.left() + 3, o.rect.top() + (o.rect.height() - lado) / 2, lado, lado));
        }
    }
    // Empty, so the column's true or false value never appears as text.
    QString displayText(const QVariant&, const QLocale&) const override { return {}; }
};

} // namespace

// Builds the controls, loads the saved filter onto them, then connects the handlers. The list
// itself is first filled in showEvent.
TfrmChamadasDB::TfrmChamadasDB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChamadasDB"));
    setWindowTitle(QStringLiteral("Chamadas"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(940, 560);

    auto* exibir = new QGroupBox(QStringLiteral(" Exibir Ligações "), this);
    auto* ge = new QGridLayout(exibir);
    const auto caixa = [&](QCheckBox*& c, const char* nome, const QString& texto, int linha, int coluna) {
        c = new QCheckBox(texto, exibir);
        c->setObjectName(QString::fromLatin1(nome));
        ge->addWidget(c, linha, coluna);
    };
    caixa(ckbEfetuadas, "ckbEfetuadas", QStringLiteral("Efetuadas"), 0, 0);
    caixa(ckbRecebidas, "ckbRecebidas", QStringLiteral("Recebidas"), 1, 0);
    caixa(ckbInternas, "ckbInternas", QStringLiteral("Internas"), 2, 0);
    caixa(ckbConsultas, "ckbConsultas", QStringLiteral("Consultas"), 0, 1);
    caixa(ckbNaoAtendidas, "ckbNaoAtendidas", QStringLiteral("Não Atendidas"), 1, 1);
    caixa(ckbVoiceMail, "ckbVoiceMail", QStringLiteral("Voice Mail"), 2, 1);
    caixa(ckbRamal, "ckbRamal", QStringLiteral("Do Ramal:"), 0, 2);
    eRamal = new QLineEdit(exibir);
    eRamal->setObjectName(QStringLiteral("eRamal"));
    // Accepts only digits and "*". The length limit is set in showEvent from the PBX's digit
    // count.
    eRamal->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*]*")), eRamal));
    eRamal->setMaximumWidth(90);
    ge->addWidget(eRamal, 1, 2);
    caixa(ckbNomes, "ckbNomes", QStringLiteral("Mostrar Nomes"), 2, 2);

    auto* periodo = new QGroupBox(QStringLiteral(" Período "), this);
    auto* gp = new QGridLayout(periodo);
    const auto radio = [&](QRadioButton*& r, const char* nome, const QString& texto, QWidget* pai) {
        r = new QRadioButton(texto, pai);
        r->setObjectName(QString::fromLatin1(nome));
    };
    radio(rbtnDia, "rbtnDia", QStringLiteral("Dia atual"), periodo);
    radio(rbtnSemana, "rbtnSemana", QStringLiteral("Semana atual"), periodo);
    radio(rbtnMes, "rbtnMes", QStringLiteral("Mês atual"), periodo);
    radio(rbtnDe, "rbtnDe", QStringLiteral("De"), periodo);
    eDe = new QLineEdit(periodo);
    eDe->setObjectName(QStringLiteral("eDe"));
    eAte = new QLineEdit(periodo);
    eAte->setObjectName(QStringLiteral("eAte"));
    for (QLineEdit* e : {eDe, eAte})
        e->setMaximumWidth(100);
    gp->addWidget(rbtnDia, 0, 0);
    gp->addWidget(rbtnSemana, 1, 0);
    gp->addWidget(rbtnMes, 2, 0);
    gp->addWidget(rbtnDe, 0, 1);
    gp->addWidget(eDe, 0, 2);
    gp->addWidget(new QLabel(QStringLiteral("até"), periodo), 1, 1, Qt::AlignRight);
    gp->addWidget(eAte, 1, 2);

    auto* ordem = new QGroupBox(this);
    auto* go = new QVBoxLayout(ordem);
    radio(rbtnDecrescente, "rbtnDecrescente", QStringLiteral("Decrescente"), ordem);
    radio(rbtnCrescente, "rbtnCrescente", QStringLiteral("Crescente"), ordem);
    go->addWidget(rbtnDecrescente);
    go->addWidget(rbtnCrescente);
    go->addStretch();

    auto* topo = new QHBoxLayout;
    topo->addWidget(exibir);
    topo->addWidget(periodo);
    topo->addWidget(ordem);
    topo->addStretch();

    qListaChamadas = new TModeloChamadas(this);
    qListaChamadas->TextoCelula = [this](const LinhaChamadaDB& l, int coluna) { return textoCelula(l, coluna); };
    connect(qListaChamadas, &TModeloChamadas::Contado, this, [this](int total) {
        ContadorChamadas = total;
        AtualizaStatus();
    });
    connect(qListaChamadas, &TModeloChamadas::FalhaLeitura, this, [](const QString& texto) { Mensagens().error(texto); });
    dbgChamadas = new QTableView(this);
    dbgChamadas->setObjectName(QStringLiteral("dbgChamadas"));
    dbgChamadas->setModel(qListaChamadas);
    dbgChamadas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgChamadas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgChamadas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgChamadas->setColumnHidden(TModeloChamadas::ColCodigo, true);
    dbgChamadas->setItemDelegateForColumn(TModeloChamadas::ColVoz, new DelegadoVoz(dbgChamadas));
    // Rows have a fixed height of the font height plus 6 px.
    dbgChamadas->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    dbgChamadas->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbgChamadas->verticalHeader()->hide();
    dbgChamadas->horizontalHeader()->setStretchLastSection(false);
    // Entry 0 belongs to the hidden code column and is never applied, since the loop starts at 1.
    // The array needs one entry per model column.
    const int larguras[TModeloChamadas::TotalColunas] = {0, 115, 45, 125, 150, 140, 50, 85, 65, 70, 36};
    for (int c = 1; c < TModeloChamadas::TotalColunas; ++c)
        dbgChamadas->setColumnWidth(c, larguras[c]);

    const auto botao = [this](QPushButton*& b, const char* nome, const QString& texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
    };
    botao(bbtnDiscar, "bbtnDiscar", QStringLiteral("&Discar"));
    botao(bbtnOuvir, "bbtnOuvir", QStringLiteral("&Ouvir"));
    botao(bbtnSalvarSom, "bbtnSalvarSom", QStringLiteral("Sal&var"));
    botao(bbtnRemover, "bbtnRemover", QStringLiteral("Re&mover"));
    botao(btnRemoveTudo, "btnRemoveTudo", QStringLiteral("Rem. Tudo"));
    botao(bbtnSalvar, "bbtnSalvar", QStringLiteral("&Salvar"));
    botao(bbtnAtualizar, "bbtnAtualizar", QStringLiteral("&Atualizar"));
    botao(bbtnAjuda, "bbtnAjuda", QStringLiteral("&Ajuda"));
    botao(bbtnSair, "bbtnSair", QStringLiteral("Sai&r"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {bbtnDiscar, bbtnOuvir, bbtnSalvarSom, bbtnRemover, btnRemoveTudo, bbtnSalvar})
        botoes->addWidget(b);
    botoes->addStretch();
    for (QPushButton* b : {bbtnAtualizar, bbtnAjuda, bbtnSair})
        botoes->addWidget(b);

    stbTotal = new QStatusBar(this);
    stbTotal->setObjectName(QStringLiteral("stbTotal"));
    stbTotal->setSizeGripEnabled(false);

    auto* l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(dbgChamadas, 1);
    l->addLayout(botoes);
    l->addWidget(stbTotal);

    // The first check comes 1.5 s after playback starts, then every second. Once Sons stops
    // playing, the button reads Ouvir again and the timer stops.
    tmToca.setInterval(1500);
    connect(&tmToca, &QTimer::timeout, this, [this] {
        tmToca.setInterval(1000);
        if (!Sons().Tocando()) {
            bbtnOuvir->setText(QStringLiteral("&Ouvir"));
            InterrompeSom();
            tmToca.stop();
        }
    });

    carregaFiltro();

    // Each check box writes its state into the TRConfChamadas field it is given by member pointer.
    // For example, ckbNomes sets ExibirNomes. The list is then built again.
    const auto filtro = [this](QAbstractButton* b, bool TRConfChamadas::*campo) {
        connect(b, &QAbstractButton::clicked, this, [this, b, campo] {
            guard(QStringLiteral("Erro ao listar chamadas.\r\nErro: "), [&] {
                filtroVek().*campo = b->isChecked();
                filtroMudou();
            });
        });
    };
    filtro(ckbEfetuadas, &TRConfChamadas::ExibirSaintes);
    filtro(ckbRecebidas, &TRConfChamadas::ExibirEntrantes);
    filtro(ckbInternas, &TRConfChamadas::ExibirInternas);
    filtro(ckbConsultas, &TRConfChamadas::ExibirConsultas);
    filtro(ckbNaoAtendidas, &TRConfChamadas::ExibirNaoAtendidas);
    filtro(ckbVoiceMail, &TRConfChamadas::ExibirVoiceMail);
    filtro(ckbNomes, &TRConfChamadas::ExibirNomes);
    const QList<QRadioButton*> periodos{rbtnDia, rbtnSemana, rbtnMes, rbtnDe};
    // The button's index is the period stored: 0 day, 1 week, 2 month, 3 the De/até range.
    // carregaFiltro uses the same order.
    for (int i = 0; i < periodos.size(); ++i)
        connect(periodos[i], &QRadioButton::clicked, this, [this, i] {
            guard(QStringLiteral("Erro ao listar chamadas.\r\nErro: "), [&] {
                filtroVek().ExibirPeriodo = i;
                filtroMudou();
            });
        });
    for (QRadioButton* r : {rbtnCrescente, rbtnDecrescente})
        connect(r, &QRadioButton::clicked, this, [this] {
            guard(QStringLiteral("Erro ao listar chamadas.\r\nErro: "), [&] {
                // Both order buttons store the state of rbtnCrescente, so either click gives the
                // right value.
                filtroVek().OrdemCrescente = rbtnCrescente->isChecked();
                filtroMudou();
            });
        });
    connect(eDe, &QLineEdit::editingFinished, this, [this] {
        if (Vek)
            sairData(eDe, QStringLiteral("Dia"), Vek->ConfChamadas.PeriodoDe);
    });
    connect(eAte, &QLineEdit::editingFinished, this, [this] {
        if (Vek)
            sairData(eAte, QStringLiteral("Até"), Vek->ConfChamadas.PeriodoAte);
    });
    connect(ckbRamal, &QCheckBox::clicked, this, [this](bool marcado) {
        guard(QStringLiteral("Erro ao listar chamadas.\r\nErro: "), [&] {
            // Clearing "Do Ramal" needs the right to see all calls. Without it the box is ticked
            // again and NegaAcao is called.
            if (!marcado && !VerificaPermissao(DireitoChamadasTodas, AcaoAbrir)) {
                ckbRamal->setChecked(true);
                NegaAcao();
            }
            filtroVek().ExibirSomenteRamal = marcado;
            filtroMudou();
        });
    });
    connect(eRamal, &QLineEdit::editingFinished, this, &TfrmChamadasDB::SaiRamal);

    connect(bbtnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(bbtnRemover, &QPushButton::clicked, this, [this] { Remove(false); });
    connect(btnRemoveTudo, &QPushButton::clicked, this, [this] { Remove(true); });
    connect(bbtnSalvar, &QPushButton::clicked, this, [this] {
        // A name that does not contain ".txt" anywhere gets it appended.
        QString nome = EscolheArquivoSalvar(this, QStringLiteral("Salvar"), QString(), QStringLiteral("Somente Texto(.*txt) (*.txt)"));
        if (nome.isEmpty())
            return;
        if (!nome.contains(QStringLiteral(".txt")))
            nome += QStringLiteral(".txt");
        SalvaLista(nome);
    });
    connect(bbtnDiscar, &QPushButton::clicked, this, &TfrmChamadasDB::Disca);
    connect(bbtnOuvir, &QPushButton::clicked, this, [this] { OuveOuSalva(false); });
    connect(bbtnSalvarSom, &QPushButton::clicked, this, [this] { OuveOuSalva(true); });
    connect(bbtnAtualizar, &QPushButton::clicked, this, [this] {
        // Holding Shift while clicking also recomputes destinations before listing.
        Atualiza(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    connect(bbtnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(10); });
}

TfrmChamadasDB::~TfrmChamadasDB() = default;

void TfrmChamadasDB::carregaFiltro()
{
    if (!Vek)
        return;
    const TRConfChamadas& f = Vek->ConfChamadas;
    ckbEfetuadas->setChecked(f.ExibirSaintes);
    ckbRecebidas->setChecked(f.ExibirEntrantes);
    ckbInternas->setChecked(f.ExibirInternas);
    ckbConsultas->setChecked(f.ExibirConsultas);
    ckbNaoAtendidas->setChecked(f.ExibirNaoAtendidas);
    ckbVoiceMail->setChecked(f.ExibirVoiceMail);
    ckbRamal->setChecked(f.ExibirSomenteRamal);
    ckbNomes->setChecked(f.ExibirNomes);
    const QList<QRadioButton*> periodos{rbtnDia, rbtnSemana, rbtnMes, rbtnDe};
    // The stored period is bounded to 0..3, so an out-of-range value still checks one button.
    periodos.value(qBound(0, f.ExibirPeriodo, 3))->setChecked(true);
    (f.OrdemCrescente ? rbtnCrescente : rbtnDecrescente)->setChecked(true);
    // The physical extension is shown when set (not 0xFFFF); otherwise the logical extension text
    // is shown.
    eRamal->setText(f.ExibirRamal != 0xFFFF ? RamalFlexivel(f.ExibirRamal) : f.ExibirRamalLogico);
    eDe->setText(f.PeriodoDe);
    eAte->setText(f.PeriodoAte);
}

void TfrmChamadasDB::filtroMudou()
{
    AtualizaChamadas(false);
}

void TfrmChamadasDB::sairData(QLineEdit* campo, const QString& nome, QString& destino)
{
    QString valor = campo->text().trimmed();
    // A text that is no date is cleared: the period has no such bound.
    if (!valor.isEmpty() && !ValidaCampoMsg(nome, valor, 1, 0, true))
        valor.clear();
    // An unchanged value that needed no trimming causes no new listing. A value with spaces is
    // rewritten trimmed even when it equals the stored bound.
    if (valor == destino && valor == campo->text())
        return;
    campo->setText(valor);
    destino = valor;
    guard(QStringLiteral("Erro ao listar chamadas.\r\nErro: "), [&] { filtroMudou(); });
}

void TfrmChamadasDB::ramalProprio()
{
    const quint16 ramal = ramalDoUsuario();
    TRConfChamadas& f = filtroVek();
    // The extension is written both to the field and to the filter, and the logical extension is
    // cleared, so only the user's own extension is matched.
    eRamal->setText(ramal != 0xFFFF ? RamalFlexivel(ramal) : QString());
    f.ExibirRamal = ramal;
    f.ExibirRamalLogico.clear();
    f.ExibirSomenteRamal = true;
    f.SomenteRamalProprio = true;
    ckbRamal->setChecked(true);
}

void TfrmChamadasDB::SaiRamal()
{
    guard(QStringLiteral("Erro ao listar chamadas.\r\nErro: "), [&] {
        // Without the right, any typed extension is replaced by the user's own. The list is
        // rebuilt, and the action denied, only if the field actually changed.
        if (!VerificaPermissao(DireitoChamadasTodas, AcaoAbrir)) {
            const QString antes = eRamal->text();
            ramalProprio();
            if (antes != eRamal->text()) {
                filtroMudou();
                NegaAcao();
            }
            return;
        }
        TRConfChamadas& f = filtroVek();
        const quint16 antes = f.ExibirRamal;
        const QString antesLogico = f.ExibirRamalLogico;
        // DefineRamalFiltro turns the text into a physical or a logical extension. The list is
        // rebuilt only if either of them changed.
        DefineRamalFiltro(eRamal->text(), f);
        if (f.ExibirRamal != antes || f.ExibirRamalLogico != antesLogico)
            filtroMudou();
    });
}

void TfrmChamadasDB::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when restoring from
    // minimized. They do not reload the filter or the list.
    if (e->spontaneous())
        return;
    guard(QStringLiteral("Erro ao abrir lista de chamadas.\r\nErro: "), [&] {
        carregaFiltro();
        const bool todas = VerificaPermissao(DireitoChamadasTodas, AcaoAbrir);
        eRamal->setEnabled(todas);
        // Users with the right have the restriction lifted, so a restriction set for an earlier
        // user does not carry over.
        if (!todas)
            ramalProprio();
        else
            filtroVek().SomenteRamalProprio = false;
        // As long as the PBX's extension numbers; a model not known yet takes
        // the longest an extension number has.
        const int digitos = Vek ? Vek->Pabx.fbNumMaxDigitos : 0;
        // For example, fbNumMaxDigitos 4 allows four characters; 0 or less allows 8.
        eRamal->setMaxLength(digitos > 0 ? digitos : 8);
        // Dialing is possible only when the terminal is installed (Instalado is 1).
        bbtnDiscar->setEnabled(Vek && Vek->Pabx.EstadoTerminal.Instalado == 1);
        AtualizaChamadas(false);
    });
}

void TfrmChamadasDB::AtualizaChamadas(bool manter)
{
    // The current call's code is kept before listing again, so the same call can be selected after
    // the rows change.
    const LinhaChamadaDB* atual = LinhaAtual();
    const qint32 codigo = atual ? atual->Codigo : 0;
    guard(QStringLiteral("Erro ao listar chamadas.\r\nErro: "), [&] {
        // With the database closed, the model is emptied and the status shows no calls.
        if (!BancoAberto()) {
            qListaChamadas->Limpa();
            return;
        }
        qListaChamadas->Lista(filtroVek(), Clock::today());
        const int total = qListaChamadas->rowCount();
        if (total > 0) {
            int pos = codigo > 0 ? qListaChamadas->Posicao(codigo) : -1;
            // The call is found again by its code. With manter false, a call among the first four
            // rows makes the top row current: a call at row 2 goes to row 0, one at row 10 stays
            // selected. A call no longer listed also goes to row 0.
            if (pos < 0 || (pos < 4 && !manter))
                pos = 0;
            dbgChamadas->setCurrentIndex(qListaChamadas->index(pos, TModeloChamadas::ColTipo));
            dbgChamadas->scrollTo(dbgChamadas->currentIndex());
        }
        // The count is taken only when the model knows its total; otherwise the Contado signal
        // sets it later.
        if (qListaChamadas->TotalConhecido())
            ContadorChamadas = total;
    });
    AtualizaStatus();
}

void TfrmChamadasDB::AtualizaStatus()
{
    // A large list is still being counted: the total comes with Contado.
    if (qListaChamadas->rowCount() > 0 && !qListaChamadas->TotalConhecido()) {
        stbTotal->clearMessage();
        return;
    }
    stbTotal->showMessage(ContadorChamadas <= 0 ? QStringLiteral("Nenhuma chamada")
                                                : QStringLiteral("Total: %1 chamadas").arg(ContadorChamadas, 2, 10, QLatin1Char('0')));
}

const LinhaChamadaDB* TfrmChamadasDB::LinhaAtual() const
{
    const QModelIndex i = dbgChamadas->currentIndex();
    return i.isValid() ? qListaChamadas->Linha(i.row()) : nullptr;
}

QString TfrmChamadasDB::textoCelula(const LinhaChamadaDB& l, int coluna) const
{
    const bool nomes = Vek && Vek->ConfChamadas.ExibirNomes;
    switch (coluna) {
    case TModeloChamadas::ColRamal: {
        // A logical extension takes precedence; its physical index comes from RamalFisico.
        const quint16 x = l.RamalLog.isEmpty() ? quint16(l.Ramal) : RamalFisico(l.RamalLog);
        if (nomes && x < Pabx::Ramais) {
            const QString nome = MostraNomeOuRamal(x);
            // MostraNomeOuRamal gives the number back when there is no name, so a different text
            // means a name was found.
            if (nome != RamalFlexivel(x))
                return nome;
        }
        if (!l.RamalLog.isEmpty())
            return l.RamalLog;
        // An extension of 0xFFFF is shown blank.
        return x == 0xFFFF ? QString() : RamalFlexivel(x);
    }
    case TModeloChamadas::ColNumero: {
        const QString texto = TextoColunaChamada(l, coluna).trimmed();
        if (!nomes || texto.isEmpty())
            return texto;
        // For these call types the number column holds an extension, so it is named as one. Other
        // numbers go through the contact list.
        if (l.Tipo == TipoInterna || l.Tipo == TipoNaoAtendida || l.Tipo == TipoConsulta || l.Tipo == TipoVoiceMail) {
            const quint16 ramal = RamalFisico(texto);
            if (ramal != 0xFFFF && ramal < Pabx::Ramais)
                return MostraNomeOuRamal(ramal);
        }
        return MostraNomeOuNumero(texto);
    }
    default:
        return TextoColunaChamada(l, coluna);
    }
}

void TfrmChamadasDB::Remove(bool tudo)
{
    guard(QStringLiteral("Erro ao Apagar a Chamada.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoChamadasTodas, AcaoApagar))
            NegaAcao();
        if (qListaChamadas->rowCount() == 0)
            return;
        // Zero or one selected row gives the singular question. With zero, the current row is then
        // used.
        const auto confirma = [](int selecionadas) {
            return Mensagens().confirmDestructive(selecionadas < 2
                                                      ? QStringLiteral("Deseja realmente excluir a chamada selecionada?")
                                                      : QStringLiteral("Deseja realmente excluir as chamadas selecionadas?"));
        };
        QList<qint32> codigos;
        if (tudo) {
            dbgChamadas->selectAll();
            if (!confirma(qListaChamadas->rowCount()))
                return;
            // The codes come from the database using the model's own filter and bound values, so
            // every call matching the filter is removed, not only the rows in view.
            TXQuery q(QStringLiteral("SELECT CODIGO FROM CHAMADAS") + qListaChamadas->Filtro());
            LigaValoresFiltro(q, qListaChamadas->Valores());
            for (q.open(); !q.eof(); q.next())
                codigos << q.field(0).asInteger();
        } else {
            const QModelIndexList linhas = dbgChamadas->selectionModel()->selectedRows();
            if (!confirma(int(linhas.size())))
                return;
            if (linhas.isEmpty()) {
                if (const LinhaChamadaDB* l = LinhaAtual())
                    codigos << l->Codigo;
            }
            for (const QModelIndex& i : linhas)
                if (const LinhaChamadaDB* l = qListaChamadas->Linha(i.row()))
                    codigos << l->Codigo;
        }
        // The row after the last one deleted stays current.
        for (qint32 c : codigos)
            if (!ApagaChamada(c))
                break;
        // AtualizaChamadas(true) keeps the current call selected even when it is among the first
        // four rows.
        dbgChamadas->clearSelection();
        AtualizaChamadas(true);
    });
}

void TfrmChamadasDB::SalvaLista(const QString& arquivo)
{
    guard(QStringLiteral("Erro ao salvar lista de chamadas.\r\nErro: "), [&] {
        // The two name functions let the saved text show names the same way the on-screen columns
        // do.
        SalvaListaChamadas(arquivo, filtroVek(), Clock::today(), MostraNomeOuRamal, MostraNomeOuNumero);
    });
}

void TfrmChamadasDB::Disca()
{
    guard(QStringLiteral("Erro ao discar um número das chamadas.\r\nErro: "), [&] {
        if (!Vek || Vek->Pabx.EstadoTerminal.Instalado != 1)
            return;
        // The terminal's line state must be 3, which the message describes as off hook.
        if (!Qor || Qor->Estado != 3) {
            Mensagens().inform(QStringLiteral("O Ramal deve estar fora do gancho para efetuar essa operação!"));
            return;
        }
        const LinhaChamadaDB* l = LinhaAtual();
        if (!l) {
            Mensagens().error(QStringLiteral("Erro no Banco de Dados!"));
            return;
        }
        // When NumeroParaDiscar gives an empty number, nothing is dialed.
        const QString numero = NumeroParaDiscar(l->Numero);
        if (!numero.isEmpty())
            DiscaNumero(numero);
    });
}

// A non-empty arquivo skips the save dialog. When the call is not saved, the same button both
// plays and stops.
void TfrmChamadasDB::OuveOuSalva(bool salvar, const QString& arquivo)
{
    guard(QStringLiteral("Erro ao reproduzir a gravação.\r\nErro: "), [&] {
        // The button reads "&Parar" while playing, so a second click stops the sound instead of
        // playing again.
        if (!salvar && bbtnOuvir->text() != QStringLiteral("&Ouvir")) {
            bbtnOuvir->setText(QStringLiteral("&Ouvir"));
            tmToca.stop();
            InterrompeSom();
            return;
        }
        const LinhaChamadaDB* l = LinhaAtual();
        if (!l)
            return;
        if (!l->TemVoz) {
            Mensagens().inform(QStringLiteral("Não há gravação disponível para esta chamada."));
            return;
        }
        if (!PodeAcessarGravacao(UsuarioAtual, *l)) {
            Mensagens().inform(QStringLiteral("Usuario sem permissão para realizar esta operação."));
            return;
        }
        const qint32 codigo = l->Codigo;
        if (!salvar) {
            // An empty file name plays the recording; a name writes it to that file.
            TocaVozChamada(codigo, {});
            bbtnOuvir->setText(QStringLiteral("&Parar"));
            tmToca.setInterval(1500);
            tmToca.start();
            return;
        }
        QString nome = arquivo.isEmpty()
            ? EscolheArquivoSalvar(this, QStringLiteral("Salvar"), QString(), QStringLiteral("Arquivo wav(.*wav) (*.wav)"))
            : arquivo;
        if (nome.isEmpty())
            return;
        // A name that does not contain ".wav" anywhere gets it appended.
        if (!nome.contains(QStringLiteral(".wav")))
            nome += QStringLiteral(".wav");
        TocaVozChamada(codigo, nome);
        // Each export is logged with the call's code, the file name and the user.
        qInfo().noquote() << "Gravação da chamada" << codigo << "exportada para" << nome << "por"
                          << (UsuarioAtual ? UsuarioAtual->Nome : QString());
    });
}

void TfrmChamadasDB::Atualiza(bool destinos)
{
    if (destinos) {
        guard(QStringLiteral("Erro na atualização.\r\nErro: "), [&] {
            RecalculaDestinos(filtroVek(), Clock::today(),
                              [](int p) { MostraAtualizacao(QStringLiteral("Aguarde. Atualizando ..."), p); });
        });
        // Called after guard returns, so the progress window is closed once the recompute has
        // ended.
        FechaAtualizacao();
    }
    AtualizaChamadas(false);
}

TfrmChamadasDB* JanelaChamadas()
{
    return janelaChamadas;
}

void MostraTelaChamadas()
{
    guard(QStringLiteral("Erro ao abrir lista de chamadas.\r\nErro: "), [] {
        // Opening needs either the right to see the own extension's calls or the right to see all
        // calls.
        if (!VerificaPermissao(DireitoChamadasRamal, AcaoAbrir) && !VerificaPermissao(DireitoChamadasTodas, AcaoAbrir))
            NegaAcao();
        if (!janelaChamadas)
            janelaChamadas = new TfrmChamadasDB(frmVEK);
        if (janelaChamadas->isVisible()) {
            janelaChamadas->raise();
            janelaChamadas->activateWindow();
        } else {
            janelaChamadas->show();
        }
    });
}

void AtualizaTelaChamadas()
{
    // Only a visible dialog is refreshed, and with manter true it keeps its current call.
    if (janelaChamadas && janelaChamadas->isVisible())
        janelaChamadas->AtualizaChamadas(true);
}
