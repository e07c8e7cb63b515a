/*
 * Edits carriers (OPERADORAS) and, on a second page, the tariffs (TARIFASOPE) of the carrier last
 * shown. Each page pairs a grid, filled by AtualizaOperadoras or AtualizaTarifas, with a form fed
 * by MostraOperadora or MostraTarifa. Each form has its own TEdicaoRegistro that tracks whether it
 * is browsing, editing or inserting. Clicks, moves, page changes, "&Novo" and closing all go
 * through VerificaAlteracoes first, which offers to save or discard pending edits on both forms.
 * The member Operadora decides which tariffs the second page lists, and closing the window reloads
 * the tariffs used for rating through CarregaTarifas.
 */
#include "billing/ui/FrmTarifas.h"
#include "billing/ListaDegrais.h"
#include "billing/RegistroPorCodigo.h"
#include "billing/Tarifacao.h"
#include "billing/ui/CamposEdicao.h"
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// One question serves both forms when unsaved changes are found.
const QString PerguntaTarifas = QStringLiteral("Existem Alterações não Salvas!\r\nDeseja Salvá-las?");

// The empty first entry stands for no state: MostraOperadora falls back to index 0 when a stored
// ESTADO is not in this list.
const char* const EstadosBrasil[] = {"",   "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MS", "MT", "MG",
                                     "PA", "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SP", "SE", "TO"};

// An index out of range gives empty text, so a DEGRAU or SISTEMA beyond NomesDegrau or
// NomesSistema shows a blank cell.
QString nomeDaLista(const QStringList& nomes, int i)
{
    return i >= 0 && i < nomes.size() ? nomes[i] : QString();
}

} // namespace

// Builds the two pages and the shared buttons and fills the category combo from CATLIGACOES. It
// then connects the edits, grids, page changes and buttons.
TfrmTarifas::TfrmTarifas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTarifas"));
    setWindowTitle(QStringLiteral("Cadastro de Tarifas"));
    auto* raiz = new QVBoxLayout(this);
    pcTarifas = new QTabWidget(this);
    raiz->addWidget(pcTarifas, 1);

    auto* tsOperadoras = new QWidget;
    auto* lOpe = new QVBoxLayout(tsOperadoras);
    dbgOperadoras = GradeRegistros(tsOperadoras, {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Estado")});
    // The name column takes the spare width instead of the last column.
    dbgOperadoras->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgOperadoras->horizontalHeader()->setStretchLastSection(false);
    lOpe->addWidget(dbgOperadoras, 1);
    gbOperadora = new QGroupBox(QStringLiteral(" Dados da Operadora "), tsOperadoras);
    auto* fOpe = new QFormLayout(gbOperadora);
    eNome = CampoTexto(gbOperadora, 40);
    cbEstado = new QComboBox(gbOperadora);
    for (const char* uf : EstadosBrasil)
        cbEstado->addItem(QString::fromLatin1(uf));
    eCodOpe = CampoTexto(gbOperadora, 2);
    eHomePage = CampoTexto(gbOperadora, 64);
    btnIr = new QPushButton(QStringLiteral("Ir"), gbOperadora);
    auto* lHome = new QHBoxLayout;
    lHome->addWidget(eHomePage, 1);
    lHome->addWidget(btnIr);
    mObs = new QPlainTextEdit(gbOperadora);
    mObs->setMaximumHeight(60);
    fOpe->addRow(QStringLiteral("Nome:"), eNome);
    fOpe->addRow(QStringLiteral("Estado:"), cbEstado);
    fOpe->addRow(QStringLiteral("Código:"), eCodOpe);
    fOpe->addRow(QStringLiteral("Home Page:"), lHome);
    fOpe->addRow(QStringLiteral("Obs:"), mObs);
    // The bar's step goes to Move unchanged; Move reads -2 as the first row, 2 as the last row,
    // and any other value as a step from the current row.
    fOpe->addRow(BarraNavegacao(gbOperadora, [this](int p) { Move(dbgOperadoras, p); }));
    lOpe->addWidget(gbOperadora);
    pcTarifas->addTab(tsOperadoras, QStringLiteral("Operadoras"));

    auto* tsTarifas = new QWidget;
    auto* lTar = new QVBoxLayout(tsTarifas);
    auto* cab = new QHBoxLayout;
    lbOperadora = new QLabel(tsTarifas);
    lbCodigo = new QLabel(tsTarifas);
    lbEstado = new QLabel(tsTarifas);
    cab->addWidget(new QLabel(QStringLiteral("Operadora:"), tsTarifas));
    cab->addWidget(lbOperadora, 1);
    cab->addWidget(new QLabel(QStringLiteral("Código:"), tsTarifas));
    cab->addWidget(lbCodigo);
    cab->addWidget(new QLabel(QStringLiteral("Estado:"), tsTarifas));
    cab->addWidget(lbEstado);
    lTar->addLayout(cab);
    dbgTarifas = GradeRegistros(tsTarifas, {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Categoria"),
                                            QStringLiteral("Degrau"), QStringLiteral("Sistema"), QStringLiteral("Valor")});
    dbgTarifas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgTarifas->horizontalHeader()->setStretchLastSection(false);
    lTar->addWidget(dbgTarifas, 1);
    gbTarifa = new QGroupBox(QStringLiteral(" Dados da Tarifa "), tsTarifas);
    auto* gT = new QGridLayout(gbTarifa);
    eDescricao = CampoTexto(gbTarifa, 60);
    cbCategoria = new QComboBox(gbTarifa);
    cbDegrau = new QComboBox(gbTarifa);
    // The item index is the stored number: MostraTarifa selects DEGRAU and SISTEMA by index and
    // SalvaTarifa stores currentIndex. So the order of NomesDegrau and NomesSistema must match the
    // stored values.
    cbDegrau->addItems(NomesDegrau);
    cbSistema = new QComboBox(gbTarifa);
    cbSistema->addItems(NomesSistema);
    eValor = CampoTexto(gbTarifa, 20);
    ePrefixo = CampoTexto(gbTarifa, 5);
    ckbDesativada = new QCheckBox(QStringLiteral("Desativar Tarifa"), gbTarifa);
    LinhaRotulada(gT, 0, QStringLiteral("Descrição:"), eDescricao);
    LinhaRotulada(gT, 1, QStringLiteral("Categoria:"), cbCategoria);
    LinhaRotulada(gT, 2, QStringLiteral("Degrau:"), cbDegrau);
    LinhaRotulada(gT, 3, QStringLiteral("Sistema:"), cbSistema);
    LinhaRotulada(gT, 4, QStringLiteral("Valor(R$):"), eValor);
    LinhaRotulada(gT, 5, QStringLiteral("Prefixo/DDI:"), ePrefixo);
    gT->addWidget(ckbDesativada, 6, 1);
    auto* gPer = new QGroupBox(QStringLiteral("Período"), gbTarifa);
    auto* lPer = new QGridLayout(gPer);
    eDataIni = CampoTexto(gPer, 10);
    eDataFim = CampoTexto(gPer, 10);
    eHoraIni = CampoTexto(gPer, 8);
    eHoraFim = CampoTexto(gPer, 8);
    ckbSegSexta = new QCheckBox(QStringLiteral("Segunda à Sexta"), gPer);
    ckbSabado = new QCheckBox(QStringLiteral("Sábados"), gPer);
    ckbDomingo = new QCheckBox(QStringLiteral("Domingos"), gPer);
    LinhaRotulada(lPer, 0, QStringLiteral("Data Início:"), eDataIni);
    LinhaRotulada(lPer, 1, QStringLiteral("Data Final:"), eDataFim);
    LinhaRotulada(lPer, 2, QStringLiteral("Hora Início:"), eHoraIni);
    LinhaRotulada(lPer, 3, QStringLiteral("Hora Final:"), eHoraFim);
    lPer->addWidget(ckbSegSexta, 4, 0, 1, 2);
    lPer->addWidget(ckbSabado, 5, 0);
    lPer->addWidget(ckbDomingo, 5, 1);
    gT->addWidget(gPer, 0, 2, 7, 1);
    gT->addWidget(BarraNavegacao(gbTarifa, [this](int p) { Move(dbgTarifas, p); }), 7, 0, 1, 3);
    lTar->addWidget(gbTarifa);
    pcTarifas->addTab(tsTarifas, QStringLiteral("Tarifas"));

    auto* botoes = new QHBoxLayout;
    btnAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    btnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btnApagar = new QPushButton(QStringLiteral("A&pagar"), this);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    for (QPushButton* b : {btnAtualizar, btnNovo, btnApagar, btnSalvar, btnCancelar, btnSair})
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    resize(820, 640);

    // Categories are read once, with CODIGO as each item's data. With the database closed the
    // combo stays empty, category cells are blank and SalvaTarifa stores category 0.
    guard(QStringLiteral("Erro ao abrir lista de tarifas.Erro: "), [this] {
        if (!BancoAberto())
            return;
        TXQuery q(QStringLiteral("SELECT CODIGO, DESCRICAO FROM CATLIGACOES ORDER BY CODIGO"));
        for (q.open(); !q.eof(); q.next())
            cbCategoria->addItem(q.field(QStringLiteral("DESCRICAO")).asString().trimmed(),
                                 q.field(QStringLiteral("CODIGO")).asInteger());
    });

    // Only user actions mark a form as edited: textEdited and activated are not emitted by setText
    // or setCurrentIndex, so filling the forms from the grid leaves the editors browsing.
    const auto editaOperadora = [this] { EdicaoOperadora.Edita(); };
    const auto editaTarifa = [this] { EdicaoTarifa.Edita(); };
    for (QLineEdit* e : gbOperadora->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, editaOperadora);
    connect(cbEstado, &QComboBox::activated, this, editaOperadora);
    // QPlainTextEdit has no user-only change signal; the focus test keeps setPlainText in
    // MostraOperadora from counting as an edit.
    connect(mObs, &QPlainTextEdit::textChanged, this, [this] {
        if (mObs->hasFocus())
            EdicaoOperadora.Edita();
    });
    for (QLineEdit* e : gbTarifa->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, editaTarifa);
    for (QCheckBox* c : gbTarifa->findChildren<QCheckBox*>())
        connect(c, &QCheckBox::clicked, this, editaTarifa);
    for (QComboBox* c : {cbCategoria, cbDegrau, cbSistema})
        connect(c, &QComboBox::activated, this, editaTarifa);
    // Any state change of either editor re-evaluates the buttons for the visible page.
    connect(&EdicaoOperadora, &TEdicaoRegistro::estadoMudou, this, [this] { AtualizaBotoes(); });
    connect(&EdicaoTarifa, &TEdicaoRegistro::estadoMudou, this, [this] { AtualizaBotoes(); });

    // Pending edits are settled before the clicked row is loaded; if VerificaAlteracoes throws,
    // the guard stops the step and the clicked row is not loaded.
    const auto vaiOperadora = [this] {
        guard(QString(), [this] {
            VerificaAlteracoes();
            MostraOperadoraDaGrade();
        });
    };
    const auto vaiTarifa = [this] {
        guard(QString(), [this] {
            VerificaAlteracoes();
            MostraTarifaDaGrade();
        });
    };
    connect(dbgOperadoras, &QTableWidget::cellClicked, this, vaiOperadora);
    connect(dbgOperadoras, &QTableWidget::cellActivated, this, vaiOperadora);
    connect(dbgTarifas, &QTableWidget::cellClicked, this, vaiTarifa);
    connect(dbgTarifas, &QTableWidget::cellActivated, this, vaiTarifa);
    // Page changes go through MudouPagina, which can switch the tab back.
    connect(pcTarifas, &QTabWidget::currentChanged, this, [this](int p) { MudouPagina(p); });
    connect(btnIr, &QPushButton::clicked, this, [this] { AbreHomePage(); });
    // A double-click on the home page field is caught in eventFilter.
    eHomePage->installEventFilter(this);
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { guard(QString(), [this] { Atualizar(); }); });
    connect(btnNovo, &QPushButton::clicked, this, [this] { NovoClick(); });
    connect(btnApagar, &QPushButton::clicked, this, [this] { ApagarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { SalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

// Page 1 is "Tarifas" and page 0 is "Operadoras", in the order the constructor adds them.
bool TfrmTarifas::PaginaTarifas() const
{
    return pcTarifas->currentIndex() == 1;
}

void TfrmTarifas::AbreHomePage()
{
    // EnderecoHomePage turns the text into a URL; an invalid result opens nothing.
    const QUrl u = EnderecoHomePage(eHomePage->text());
    if (u.isValid())
        QDesktopServices::openUrl(u);
}

bool TfrmTarifas::eventFilter(QObject* o, QEvent* e)
{
    // Returning true consumes the double-click, so the line edit does not also act on it.
    if (o == eHomePage && e->type() == QEvent::MouseButtonDblClick) {
        AbreHomePage();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Every show rereads the carriers and shows the current one; the buttons are updated even when
// that failed.
void TfrmTarifas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    guard(QStringLiteral("Erro ao abrir lista de tarifas.Erro: "), [this] {
        AtualizaOperadoras();
        MostraOperadoraDaGrade();
    });
    AtualizaBotoes();
}

void TfrmTarifas::closeEvent(QCloseEvent* e)
{
    // If VerificaAlteracoes throws, guard returns false and the close is ignored, so the window
    // stays open with its edits.
    if (!guard(QString(), [this] { VerificaAlteracoes(); })) {
        e->ignore();
        return;
    }
    // The rating takes the list as the table now holds it.
    guard(QString(), [] { CarregaTarifas(); });
    QDialog::closeEvent(e);
}

// Right 1 action 1 enables both forms and "&Novo". "A&pagar" also needs an existing record being
// edited or a non-empty grid, and "&Salvar"/"&Cancelar" need the visible page's editor to be
// editing. Saving and deleting check right 7 again on their own.
void TfrmTarifas::AtualizaBotoes()
{
    const bool pode = VerificaPermissao(1, 1);
    const TEdicaoRegistro& ed = PaginaTarifas() ? EdicaoTarifa : EdicaoOperadora;
    const QTableWidget* grade = PaginaTarifas() ? dbgTarifas : dbgOperadoras;
    gbOperadora->setEnabled(pode);
    gbTarifa->setEnabled(pode);
    btnNovo->setEnabled(pode);
    btnApagar->setEnabled(pode && (ed.estado() == TEdicaoRegistro::Editando || grade->rowCount() > 0));
    btnSalvar->setEnabled(pode && ed.emEdicao());
    btnCancelar->setEnabled(pode && ed.emEdicao());
}

void TfrmTarifas::Atualizar()
{
    if (PaginaTarifas())
        AtualizaTarifas();
    else
        AtualizaOperadoras();
}

void TfrmTarifas::AtualizaOperadoras()
{
    if (!BancoAberto())
        return;
    // The current CODIGO is taken before the grid is emptied and looked up again afterwards. If it
    // is not found, the first row becomes current; on an empty grid, no cell is current.
    const qint32 atual = CodigoDaLinha(dbgOperadoras);
    dbgOperadoras->setRowCount(0);
    TXQuery q(QStringLiteral("SELECT CODIGO, COD_OPE, NOME, ESTADO FROM OPERADORAS ORDER BY CODIGO"));
    int linha = 0;
    for (q.open(); !q.eof(); q.next(), ++linha) {
        dbgOperadoras->insertRow(linha);
        // The row's CODIGO is kept in the first cell's UserRole data, apart from the COD_OPE the
        // cell shows.
        auto* codigo = new QTableWidgetItem(QString::number(q.field(QStringLiteral("COD_OPE")).asInteger()));
        codigo->setData(Qt::UserRole, q.field(QStringLiteral("CODIGO")).asInteger());
        dbgOperadoras->setItem(linha, 0, codigo);
        dbgOperadoras->setItem(linha, 1, new QTableWidgetItem(q.field(QStringLiteral("NOME")).asString().trimmed()));
        dbgOperadoras->setItem(linha, 2, new QTableWidgetItem(q.field(QStringLiteral("ESTADO")).asString().trimmed()));
    }
    const int volta = LinhaDoCodigo(dbgOperadoras, atual);
    dbgOperadoras->setCurrentCell(volta >= 0 ? volta : (linha > 0 ? 0 : -1), 0);
}

void TfrmTarifas::AtualizaTarifas()
{
    if (!BancoAberto())
        return;
    const qint32 atual = CodigoDaLinha(dbgTarifas);
    dbgTarifas->setRowCount(0);
    lbOperadora->setText(Operadora.NOME);
    // A CODIGO below zero means no carrier: the code label is blank and no tariff is read.
    lbCodigo->setText(Operadora.CODIGO >= 0 ? QString::number(Operadora.COD_OPE) : QString());
    lbEstado->setText(Operadora.ESTADO);
    if (Operadora.CODIGO >= 0) {
        // Tariffs are listed by DEGRAU and then by DESCRICAO.
        TXQuery q(QStringLiteral("SELECT * FROM TARIFASOPE WHERE OPERADORA = :operadora ORDER BY DEGRAU ASC,DESCRICAO ASC"));
        q.bind(QStringLiteral("operadora"), Operadora.CODIGO);
        int linha = 0;
        for (q.open(); !q.eof(); q.next(), ++linha) {
            TTarifa t;
            t.LeRegistro(q);
            // The category text is found by matching the tariff's CATEGORIA against the combo's
            // data; an unknown category shows blank.
            const int cat = cbCategoria->findData(int(t.CATEGORIA));
            const QString textos[] = {QString::number(t.CODIGO), t.DESCRICAO,
                                      cat >= 0 ? cbCategoria->itemText(cat) : QString(),
                                      nomeDaLista(NomesDegrau, t.DEGRAU), nomeDaLista(NomesSistema, t.SISTEMA),
                                      TextoPreco(t.VALOR)};
            dbgTarifas->insertRow(linha);
            // All six cells are text; only the first one carries the CODIGO.
            for (int c = 0; c < 6; ++c) {
                auto* item = new QTableWidgetItem(textos[c]);
                if (c == 0)
                    item->setData(Qt::UserRole, t.CODIGO);
                dbgTarifas->setItem(linha, c, item);
            }
        }
    }
    const int volta = LinhaDoCodigo(dbgTarifas, atual);
    // rowCount is used here because linha exists only inside the query branch.
    dbgTarifas->setCurrentCell(volta >= 0 ? volta : (dbgTarifas->rowCount() > 0 ? 0 : -1), 0);
}

void TfrmTarifas::MostraOperadoraDaGrade()
{
    const qint32 codigo = CodigoDaLinha(dbgOperadoras);
    // With no row current or the database closed, an empty TDadosOperadora is shown; Navega then
    // puts the editor back to browsing after the fill.
    MostraOperadora(codigo >= 0 && BancoAberto() ? LeOperadora(codigo) : TDadosOperadora{});
    EdicaoOperadora.Navega();
}

void TfrmTarifas::MostraTarifaDaGrade()
{
    // The full record is read again from TARIFASOPE by the current row's code; the grid holds only
    // display text.
    MostraTarifa(RegistroPorCodigo<TTarifa>(QStringLiteral("TARIFASOPE"), CodigoDaLinha(dbgTarifas)));
    EdicaoTarifa.Navega();
}

void TfrmTarifas::MostraOperadora(const TDadosOperadora& o)
{
    // Preenchendo is true only while the fields are being filled.
    EdicaoOperadora.Preenchendo = true;
    // Operadora is replaced first: the tariff page, SalvaOperadora and ApagarClick all read it as
    // the carrier being shown.
    Operadora = o;
    eNome->setText(o.NOME);
    // findText returns -1 for an unknown ESTADO, and qMax turns that into the empty entry.
    cbEstado->setCurrentIndex(qMax(0, cbEstado->findText(o.ESTADO)));
    eCodOpe->setText(o.CODIGO >= 0 ? QString::number(o.COD_OPE) : QString());
    eHomePage->setText(o.HOME_PAGE);
    mObs->setPlainText(o.OBS);
    EdicaoOperadora.Preenchendo = false;
}

void TfrmTarifas::MostraTarifa(const TTarifa& t)
{
    EdicaoTarifa.Preenchendo = true;
    Tarifa = t;
    eDescricao->setText(t.DESCRICAO);
    // An unknown category selects nothing (-1), unlike the state combo.
    cbCategoria->setCurrentIndex(cbCategoria->findData(int(t.CATEGORIA)));
    // DEGRAU and SISTEMA are unsigned, so only a value past the end of the list leaves the combo
    // without a selection.
    cbDegrau->setCurrentIndex(t.DEGRAU < cbDegrau->count() ? t.DEGRAU : -1);
    cbSistema->setCurrentIndex(t.SISTEMA < cbSistema->count() ? t.SISTEMA : -1);
    // A tariff without a code, such as the one "&Novo" builds, shows an empty value instead of a
    // formatted VALOR.
    eValor->setText(t.CODIGO >= 0 ? TextoPreco(t.VALOR) : QString());
    ePrefixo->setText(t.PREFIXO);
    ckbDesativada->setChecked(t.DESATIVADA);
    eDataIni->setText(TextoData(t.DATA_INI));
    eDataFim->setText(TextoData(t.DATA_FIM));
    eHoraIni->setText(TextoHoraDoDia(t.HORA_INI));
    eHoraFim->setText(TextoHoraDoDia(t.HORA_FIM));
    ckbSegSexta->setChecked(t.SEG_SEXTA);
    ckbSabado->setChecked(t.SABADO);
    ckbDomingo->setChecked(t.DOMINGO);
    EdicaoTarifa.Preenchendo = false;
}

// Without right 7 action 1, the stored carrier is shown again, discarding the form, before
// NegaAcao. The record starts from Operadora, so CODIGO and any field not on the form carry over.
// After GravaOperadora the grid is reread and set on the saved code, or on row 0 when it is not
// found, and that row is shown.
void TfrmTarifas::SalvaOperadora()
{
    if (!VerificaPermissao(7, 1)) {
        MostraOperadoraDaGrade();
        NegaAcao();
    }
    TDadosOperadora o = Operadora;
    o.NOME = eNome->text().trimmed();
    o.ESTADO = cbEstado->currentText();
    // The code text goes through LeInteiro with 99 as its bound and is then narrowed to quint8.
    o.COD_OPE = quint8(LeInteiro(QStringLiteral("Código"), eCodOpe->text(), 99));
    o.HOME_PAGE = eHomePage->text().trimmed();
    o.OBS = mObs->toPlainText();
    GravaOperadora(o);
    EdicaoOperadora.Navega();
    AtualizaOperadoras();
    dbgOperadoras->setCurrentCell(qMax(0, LinhaDoCodigo(dbgOperadoras, o.CODIGO)), 0);
    MostraOperadoraDaGrade();
}

// Follows the same path as SalvaOperadora, except that a missing right leaves the form as typed.
// The tariff is tied to Operadora.CODIGO, empty combos (-1) are stored as 0, and each text field
// is read through LeValor, LeData or LeHora with its label.
void TfrmTarifas::SalvaTarifa()
{
    if (!VerificaPermissao(7, 1))
        NegaAcao();
    TTarifa t = Tarifa;
    t.OPERADORA = Operadora.CODIGO;
    t.DESCRICAO = eDescricao->text().trimmed();
    t.CATEGORIA = quint8(qMax(0, cbCategoria->currentData().toInt()));
    t.DEGRAU = quint8(qMax(0, cbDegrau->currentIndex()));
    t.SISTEMA = quint8(qMax(0, cbSistema->currentIndex()));
    t.VALOR = LeValor(QStringLiteral("Valor(R$)"), eValor->text());
    t.PREFIXO = ePrefixo->text().trimmed();
    t.DESATIVADA = ckbDesativada->isChecked();
    t.DATA_INI = LeData(QStringLiteral("Data Início"), eDataIni->text());
    t.DATA_FIM = LeData(QStringLiteral("Data Final"), eDataFim->text());
    t.HORA_INI = LeHora(QStringLiteral("Hora Início"), eHoraIni->text());
    t.HORA_FIM = LeHora(QStringLiteral("Hora Final"), eHoraFim->text());
    t.SEG_SEXTA = ckbSegSexta->isChecked();
    t.SABADO = ckbSabado->isChecked();
    t.DOMINGO = ckbDomingo->isChecked();
    GravaTarifa(t);
    EdicaoTarifa.Navega();
    AtualizaTarifas();
    dbgTarifas->setCurrentCell(qMax(0, LinhaDoCodigo(dbgTarifas, t.CODIGO)), 0);
    MostraTarifaDaGrade();
}

// The carrier comes first, then the tariff; each editor gets the save action and a discard action
// that reloads its record from the grid.
void TfrmTarifas::VerificaAlteracoes()
{
    EdicaoOperadora.VerificaAlteracoes(PerguntaTarifas, [this] { SalvaOperadora(); },
                                       [this] { MostraOperadoraDaGrade(); });
    EdicaoTarifa.VerificaAlteracoes(PerguntaTarifas, [this] { SalvaTarifa(); }, [this] { MostraTarifaDaGrade(); });
}

// voltando_ blocks the re-entry that the switch back emits. A failure while settling edits, or
// asking for "Tarifas" with no carrier (CODIGO below zero), puts the tab back on pagina_. For
// example, from "Operadoras" with an empty grid, clicking "Tarifas" throws VekCancelamento.
// setCurrentIndex(0) then re-enters with voltando_ true and returns at once, and pagina_ stays 0.
void TfrmTarifas::MudouPagina(int pagina)
{
    if (voltando_)
        return;
    const bool ok = guard(QString(), [&] {
        VerificaAlteracoes();
        // Tariffs belong to a carrier: with none the page stays shut.
        if (pagina == 1 && Operadora.CODIGO < 0)
            throw VekCancelamento(QStringLiteral("Operação Cancelada!"));
    });
    if (!ok) {
        voltando_ = true;
        pcTarifas->setCurrentIndex(pagina_);
        voltando_ = false;
        return;
    }
    pagina_ = pagina;
    // Entering the tariff page rereads the tariffs of the carrier now in Operadora.
    if (pagina == 1)
        guard(QString(), [this] {
            AtualizaTarifas();
            MostraTarifaDaGrade();
        });
    AtualizaBotoes();
}

// Pending edits are settled before moving. Step -2 goes to the first row and 2 to the last; other
// steps are added to the current row and clamped. With 5 rows, step 1 from row 3 gives row 4, and
// from row 4 it stays at 4. With no current row (-1), step 1 gives row 0.
void TfrmTarifas::Move(QTableWidget* grade, int passo)
{
    guard(QString(), [&] {
        VerificaAlteracoes();
        const int n = grade->rowCount();
        if (n == 0)
            return;
        const int linha = passo == -2 ? 0 : passo == 2 ? n - 1 : qBound(0, grade->currentRow() + passo, n - 1);
        grade->setCurrentCell(linha, 0);
        if (grade == dbgTarifas)
            MostraTarifaDaGrade();
        else
            MostraOperadoraDaGrade();
    });
}

// A new tariff starts as TIPO 1, valid every day of the week and tied to the current carrier; a
// new carrier starts from an empty TDadosOperadora. In both cases the form is filled first and the
// editor is then set to inserting.
void TfrmTarifas::NovoClick()
{
    guard(QString(), [this] {
        VerificaAlteracoes();
        if (PaginaTarifas()) {
            TTarifa t;
            t.TIPO = 1;
            t.SEG_SEXTA = t.SABADO = t.DOMINGO = true;
            t.OPERADORA = Operadora.CODIGO;
            MostraTarifa(t);
            EdicaoTarifa.Insere();
            eDescricao->setFocus();
        } else {
            MostraOperadora({});
            EdicaoOperadora.Insere();
            eNome->setFocus();
        }
    });
}

// Only the visible page's editor is saved, and only while it is editing.
void TfrmTarifas::SalvarClick()
{
    guard(QString(), [this] {
        if (PaginaTarifas() && EdicaoTarifa.emEdicao())
            SalvaTarifa();
        else if (!PaginaTarifas() && EdicaoOperadora.emEdicao())
            SalvaOperadora();
    });
}

// Cancel rereads the grid's current record, dropping what was typed.
void TfrmTarifas::CancelarClick()
{
    guard(QString(), [this] {
        if (PaginaTarifas())
            MostraTarifaDaGrade();
        else
            MostraOperadoraDaGrade();
    });
}

// Checks right 7 action 3 first. A record being inserted, or one without a code, is only discarded
// by showing the grid's record again. A tariff is deleted without asking. A carrier asks first,
// with "Não" as the default and Cancel counting as No, and the question says its tariffs go too.
void TfrmTarifas::ApagarClick()
{
    guard(QString(), [this] {
        if (!VerificaPermissao(7, 3))
            NegaAcao();
        if (PaginaTarifas()) {
            if (EdicaoTarifa.estado() == TEdicaoRegistro::Inserindo || Tarifa.CODIGO < 0) {
                MostraTarifaDaGrade();
                return;
            }
            ApagaTarifa(Tarifa.CODIGO);
            AtualizaTarifas();
            MostraTarifaDaGrade();
            return;
        }
        if (EdicaoOperadora.estado() == TEdicaoRegistro::Inserindo || Operadora.CODIGO < 0) {
            MostraOperadoraDaGrade();
            return;
        }
        if (Mensagens().askDefault(QStringLiteral("Deseja realmente excluir esta operadora?\r\nTodas as tarifas da "
                                                  "mesma também serão excluídas!"),
                                   MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                   MsgButton::No)
            != MsgButton::Yes)
            return;
        ApagaOperadora(Operadora.CODIGO);
        AtualizaOperadoras();
        MostraOperadoraDaGrade();
    });
}

void MostraTarifas()
{
    // Opens the window through MostraCadastro with TfrmTarifas as its type.
    MostraCadastro<TfrmTarifas>();
}
