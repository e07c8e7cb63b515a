/*
 * Shows the stored calls chosen by a filter of categories, period, hours and fields, with their
 * cost, a call count and a total worked out from the same WHERE clause. It also runs removal,
 * manual cost entry and recalculation on those calls. The controls are the only source of the
 * filter: Filtro reads them, MostraFiltro writes them, and every list refresh, recalculation and
 * report rebuilds its SQL from Filtro through MontaSqlTarifacao. Control changes copy the filter
 * into Vek before reloading, and closing saves it. A single window is kept in frmTarifacao;
 * opening it looks for a recalculation whose mark was left behind and offers to repeat it.
 */
#include "billing/ui/FrmTarifacao.h"
#include "billing/FiltroTarifacao.h"
#include "billing/ListaTarifas.h"
#include "billing/RecalculoMarcado.h"
#include "billing/ConfiguracaoTarifacao.h"
#include "billing/SqlTarifacao.h"
#include "billing/Tarifacao.h"
#include "billing/ui/FrmConfTarifacao.h"
#include "billing/ui/FrmDigitar.h"
#include "billing/ui/FrmTarifas.h"
#include "billing/ui/ModeloTarifacao.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/NumeracaoUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/users/Usuario.h"
#include "core/users/ui/ProgressoUsuarios.h"
#include "platform/ErrorGuard.h"
#include "programming/NumeracaoPabx.h"
#include "contactlist/Contato.h"
#include "contactlist/ListaContatos.h"
#include "calls/Chamada.h"
#include "calls/Chamadas.h"
#include "billing/classify/ClassificaChamada.h"
#include "calls/TextosChamada.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// Guarded pointer: it turns null if the window is destroyed, so MostraTarifacao then creates a new
// one and AtualizaTelaTarifacao skips it.
QPointer<TfrmTarifacao> frmTarifacao;

namespace {

constexpr int ColDestino = TModeloTarifacao::ColDestino;

// Any std::exception from RamalFisico becomes -1, so callers (the SQL builder, the recalculation
// and textoNumero) read a negative value as "not an extension" instead of handling the throw.
int ramalFisicoOuMenos1(const QString& texto)
{
    try {
        return RamalFisico(texto);
    } catch (const std::exception&) {
        return -1;
    }
}

// The extension's name (or number) when names are shown; its number otherwise.
QString textoRamal(quint16 ramal, bool nomes)
{
    return nomes ? MostraNomeOuRamal(ramal) : RamalFlexivel(ramal);
}

// A number that is an extension shows it; else the contact's name, a private
// contact only to its owner.
QString textoNumero(const QString& numero, bool nomes)
{
    if (!nomes || numero.isEmpty())
        return numero;
    // Only results from 0 to 743 are shown as extensions; -1 from a failed conversion, and
    // anything above 743, fall through to the contact lookup.
    const int ramal = ramalFisicoOuMenos1(numero);
    if (ramal >= 0 && ramal <= 743)
        return MostraNomeOuRamal(quint16(ramal));
    // -2 owns nothing: with nobody logged on no private contact shows.
    const qint32 usuario = UsuarioAtual ? UsuarioAtual->Codigo : -2;
    // Without a matching contact the number itself is shown.
    const TContato* c = ListaContatos().LocalizaTelefone(numero, false, usuario);
    return c ? c->NOME : numero;
}

// Per-call step handed to RecalculaComMarca: it marks the call finished, sets its number again
// from its own Numero, refreshes its derived data and rates it against the global ListaTarifas, in
// that order for each call.
void classificaGravada(TChamada& c)
{
    c.Finalizada = true;
    DefineNumeroChamada(c, c.Numero);
    AtualizaDadosChamada(c);
    TarifaLigacao(c, *ListaTarifas);
}

// Calls that could not be rated keep their old prices: said, so that the
// list is not taken for priced again.
void AvisaFalhasCalculo(const TResultadoRecalculo& r)
{
    // Nothing is said when every call was rated; 3 failures give "3 chamada(s) não puderam ser
    // tarifadas...".
    if (r.Falhas > 0)
        Mensagens().warn(QStringLiteral("%1 chamada(s) não puderam ser tarifadas e ficaram como estavam.").arg(r.Falhas));
}

// Filter fields only get a length cap here: 10 for dates and hours, 8 for the extension, 12 for
// the number. showEvent may shorten eRamal again later.
QLineEdit* campo(QWidget* pai, int tamanho)
{
    auto* e = new QLineEdit(pai);
    e->setMaxLength(tamanho);
    return e;
}

} // namespace

// Builds the four filter groups, the call table, the status line and the buttons. It then loads
// the saved filter into the controls and only after that connects the signals.
TfrmTarifacao::TfrmTarifacao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTarifacao"));
    setWindowTitle(QStringLiteral("Tarifação"));
    auto* raiz = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;

    auto* gCat = new QGroupBox(QStringLiteral(" Categorias "), this);
    auto* lCat = new QVBoxLayout(gCat);
    // The order of these seven names must match the order of the flags in Filtro and MostraFiltro:
    // index 0 is TarifacaoLocal and index 6 is TarifacaoNenhuma.
    const char* categorias[7] = {"Ligações Locais", "Ligações DDD", "Ligações DDI", "Ligações Celular",
                                 "Ligações à Cobrar", "Outras", "Nenhuma"};
    for (int i = 0; i < 7; ++i) {
        ckbCategorias[i] = new QCheckBox(QString::fromUtf8(categorias[i]), gCat);
        ckbCategorias[i]->setChecked(true);
        lCat->addWidget(ckbCategorias[i]);
    }
    filtros->addWidget(gCat);

    auto* gPer = new QGroupBox(QStringLiteral(" Período  "), this);
    auto* lPer = new QGridLayout(gPer);
    rbDiaAtual = new QRadioButton(QStringLiteral("Dia atual"), gPer);
    rbSemanaAtual = new QRadioButton(QStringLiteral("Semana atual"), gPer);
    rbMesAtual = new QRadioButton(QStringLiteral("Mês atual"), gPer);
    rbPeriodo = new QRadioButton(QStringLiteral("De"), gPer);
    // This is only the default until MostraFiltro applies the saved filter.
    rbSemanaAtual->setChecked(true);
    eDe = campo(gPer, 10);
    eAte = campo(gPer, 10);
    eInicial = campo(gPer, 10);
    eFinal = campo(gPer, 10);
    lPer->addWidget(rbDiaAtual, 0, 0, 1, 4);
    lPer->addWidget(rbSemanaAtual, 1, 0, 1, 4);
    lPer->addWidget(rbMesAtual, 2, 0, 1, 4);
    lPer->addWidget(rbPeriodo, 3, 0);
    lPer->addWidget(eDe, 3, 1);
    lPer->addWidget(new QLabel(QStringLiteral("até"), gPer), 3, 2);
    lPer->addWidget(eAte, 3, 3);
    lPer->addWidget(new QLabel(QStringLiteral("Hora"), gPer), 4, 0);
    lPer->addWidget(new QLabel(QStringLiteral("Inicial:"), gPer), 5, 0);
    lPer->addWidget(eInicial, 5, 1);
    lPer->addWidget(new QLabel(QStringLiteral("Final:"), gPer), 5, 2);
    lPer->addWidget(eFinal, 5, 3);
    filtros->addWidget(gPer);

    auto* gPor = new QGroupBox(QStringLiteral(" Filtrar por  "), this);
    auto* lPor = new QGridLayout(gPor);
    eRamal = campo(gPor, 8);
    eNumero = campo(gPor, 12);
    eDDD = campo(gPor, 3);
    // The DDD field is disabled and has no editingFinished connection, yet Filtro and MostraFiltro
    // still carry its text, so a stored value keeps reaching the filter.
    eDDD->setEnabled(false);
    eLinha = campo(gPor, 2);
    eOperadora = campo(gPor, 2);
    eSenha = campo(gPor, 2);
    // Each label/field pair takes the next grid row, 0 to 5, with labels in column 0.
    const std::pair<const char*, QLineEdit*> campos[] = {{"Ramal:", eRamal}, {"Número:", eNumero}, {"DDD:", eDDD},
                                                          {"Linha:", eLinha}, {"Operadora:", eOperadora},
                                                          {"Senha:", eSenha}};
    int linha = 0;
    for (const auto& [rotulo, e] : campos) {
        lPor->addWidget(new QLabel(QString::fromUtf8(rotulo), gPor), linha, 0);
        lPor->addWidget(e, linha++, 1);
    }
    filtros->addWidget(gPor);

    auto* lado = new QVBoxLayout;
    auto* gOrd = new QGroupBox(QStringLiteral(" Ordenação  "), this);
    auto* lOrd = new QVBoxLayout(gOrd);
    rbCrescente = new QRadioButton(QStringLiteral("Crescente"), gOrd);
    rbDecrescente = new QRadioButton(QStringLiteral("Decrescente"), gOrd);
    rbDecrescente->setChecked(true);
    lOrd->addWidget(rbCrescente);
    lOrd->addWidget(rbDecrescente);
    lado->addWidget(gOrd);
    ckbMostrarNomes = new QCheckBox(QStringLiteral("Mostrar Nomes"), this);
    ckbMostrarNomes->setChecked(true);
    lado->addWidget(ckbMostrarNomes);
    lado->addStretch();
    filtros->addLayout(lado);
    raiz->addLayout(filtros);

    dbgTarifacao = new QTableView(this);
    // The model is parented to the dialog and lives as long as the window; AtualizaListaTarifacao
    // refills it in place.
    modelo_ = new TModeloTarifacao(this);
    dbgTarifacao->setModel(modelo_);
    dbgTarifacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgTarifacao->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgTarifacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgTarifacao->verticalHeader()->hide();
    dbgTarifacao->horizontalHeader()->setSectionResizeMode(ColDestino, QHeaderView::Stretch);
    raiz->addWidget(dbgTarifacao, 1);

    auto* status = new QHBoxLayout;
    lbQuantidade = new QLabel(this);
    lbTotal = new QLabel(this);
    status->addWidget(lbQuantidade, 1);
    status->addWidget(lbTotal, 1);
    raiz->addLayout(status);

    auto* botoes = new QHBoxLayout;
    btnRemover = new QPushButton(QStringLiteral("Re&mover"), this);
    btnDigitar = new QPushButton(QStringLiteral("&Digitar"), this);
    btnCalcular = new QPushButton(QStringLiteral("&Calcular"), this);
    btnAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnTarifas = new QPushButton(QStringLiteral("&Tarifas"), this);
    btnConfigurar = new QPushButton(QStringLiteral("Confi&gurar"), this);
    btnAjuda = new QPushButton(QStringLiteral("Aj&uda"), this);
    btnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    // The billing list is there when the reports are part of the program.
    btnImprimir->setEnabled(bool(Servicos().Tarifacao.MostraRelTarifacao));
    for (QPushButton* b : {btnRemover, btnDigitar, btnCalcular, btnAtualizar, btnImprimir, btnTarifas, btnConfigurar,
                           btnAjuda, btnSair})
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    resize(1000, 640);

    // The filter is taken from the controls' defaults and handed to LeFiltroTarifacao by reference
    // before MostraFiltro writes it back into the controls.
    TRConfTarifacao f = Vek ? Vek->ConfTarifacao : TRConfTarifacao{};
    f = Filtro();
    LeFiltroTarifacao(f);
    MostraFiltro(f);

    // Each click on a category, period or order button, or on "Mostrar Nomes", copies the filter
    // into Vek and reloads with Manter false.
    const auto atualiza = [this] { AtualizaTarifacaoClick(); };
    for (QCheckBox* c : ckbCategorias)
        connect(c, &QCheckBox::clicked, this, atualiza);
    for (QRadioButton* r : {rbDiaAtual, rbSemanaAtual, rbMesAtual, rbPeriodo, rbCrescente, rbDecrescente})
        connect(r, &QRadioButton::clicked, this, atualiza);
    connect(ckbMostrarNomes, &QCheckBox::clicked, this, atualiza);
    // editingFinished also fires on Enter or on focus loss when nothing changed. The isModified
    // test limits the reload to real edits, and clearing the flag stops the next focus loss from
    // reloading again.
    for (QLineEdit* e : {eDe, eAte, eInicial, eFinal, eRamal, eNumero, eLinha, eOperadora, eSenha})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (e->isModified()) {
                e->setModified(false);
                AtualizaTarifacaoClick();
            }
        });
    // A double-click on a row opens the manual cost of the current call, as "&Digitar" does.
    connect(dbgTarifacao, &QTableView::doubleClicked, this, [this] { DigitarClick(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { RemoverClick(); });
    connect(btnDigitar, &QPushButton::clicked, this, [this] { DigitarClick(); });
    connect(btnCalcular, &QPushButton::clicked, this, [this] { CalcularClick(); });
    // "&Atualizar" reloads without holding on to a call found near the top (Manter false).
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { AtualizaListaTarifacao(false); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    connect(btnTarifas, &QPushButton::clicked, this, [] { MostraTarifas(); });
    connect(btnConfigurar, &QPushButton::clicked, this, [this] {
        // After the configuration window the list is read again, keeping the current call.
        MostraConfTarifacao();
        AtualizaListaTarifacao(true);
    });
    connect(btnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(18); });
    // "Sai&r" goes through close, so closeEvent saves the filter here too.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    // The focus the window opens with: the list, not the first button ("Re&mover").
    dbgTarifacao->setFocus();
}

// Builds the filter from the controls alone, starting from a default TRConfTarifacao. Descending
// order is stored as OrdemCrescente false, and each text is cut to its first 20 characters.
TRConfTarifacao TfrmTarifacao::Filtro() const
{
    TRConfTarifacao f;
    bool* cats[7] = {&f.TarifacaoLocal, &f.TarifacaoDDD, &f.TarifacaoDDI, &f.TarifacaoCelular,
                     &f.TarifacaoCobrar, &f.TarifacaoOutras, &f.TarifacaoNenhuma};
    for (int i = 0; i < 7; ++i)
        *cats[i] = ckbCategorias[i]->isChecked();
    f.DiaAtual = rbDiaAtual->isChecked();
    f.SemanaAtual = rbSemanaAtual->isChecked();
    f.MesAtual = rbMesAtual->isChecked();
    f.Periodo = rbPeriodo->isChecked();
    f.OrdemCrescente = rbCrescente->isChecked();
    f.TarifacaoNomes = ckbMostrarNomes->isChecked();
    f.TarifacaoDe = eDe->text().left(20);
    f.TarifacaoAte = eAte->text().left(20);
    f.TarifacaoInicial = eInicial->text().left(20);
    f.TarifacaoFinal = eFinal->text().left(20);
    f.TarifacaoLinha = eLinha->text().left(20);
    f.TarifacaoRamal = eRamal->text().left(20);
    f.TarifacaoNumero = eNumero->text().left(20);
    f.TarifacaoeDDD = eDDD->text().left(20);
    f.TarifacaoOperadora = eOperadora->text().left(20);
    f.TarifacaoSenha = eSenha->text().left(20);
    return f;
}

// SemanaAtual is also checked when none of the four period flags is set, so a filter with all of
// them false still leaves one period chosen.
void TfrmTarifacao::MostraFiltro(const TRConfTarifacao& f)
{
    const bool cats[7] = {f.TarifacaoLocal, f.TarifacaoDDD, f.TarifacaoDDI, f.TarifacaoCelular,
                          f.TarifacaoCobrar, f.TarifacaoOutras, f.TarifacaoNenhuma};
    for (int i = 0; i < 7; ++i)
        ckbCategorias[i]->setChecked(cats[i]);
    rbDiaAtual->setChecked(f.DiaAtual);
    rbSemanaAtual->setChecked(f.SemanaAtual || (!f.DiaAtual && !f.MesAtual && !f.Periodo));
    rbMesAtual->setChecked(f.MesAtual);
    rbPeriodo->setChecked(f.Periodo);
    ckbMostrarNomes->setChecked(f.TarifacaoNomes);
    eDe->setText(f.TarifacaoDe);
    eAte->setText(f.TarifacaoAte);
    eInicial->setText(f.TarifacaoInicial);
    eFinal->setText(f.TarifacaoFinal);
    eLinha->setText(f.TarifacaoLinha);
    eRamal->setText(f.TarifacaoRamal);
    eNumero->setText(f.TarifacaoNumero);
    eDDD->setText(f.TarifacaoeDDD);
    eOperadora->setText(f.TarifacaoOperadora);
    eSenha->setText(f.TarifacaoSenha);
}

// Runs on every show. Remover, Digitar and Calcular follow right 3 action 1 at that moment, eRamal
// is capped to the user's extension digits when that count is positive, and the list is reloaded
// with Manter false.
void TfrmTarifacao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const bool pode = VerificaPermissao(3, 1);
    for (QPushButton* b : {btnRemover, btnDigitar, btnCalcular})
        b->setEnabled(pode);
    if (const int digitos = DigitosRamalUsuario(); digitos > 0)
        eRamal->setMaxLength(digitos);
    AtualizaListaTarifacao(false);
    dbgTarifacao->setFocus();
    // Asked when the window is opened (not when it comes back from the task
    // bar), once it is up rather than over an empty frame.
    if (!e->spontaneous())
        QTimer::singleShot(0, this, [this] { VerificaRecalculoInterrompido(); });
}

// Copies the controls' filter into Vek, when there is one, and hands it to SalvaFiltroTarifacao
// each time the window closes.
void TfrmTarifacao::closeEvent(QCloseEvent* e)
{
    const TRConfTarifacao f = Filtro();
    if (Vek)
        Vek->ConfTarifacao = f;
    SalvaFiltroTarifacao(f);
    QDialog::closeEvent(e);
}

void TfrmTarifacao::AtualizaTarifacaoClick()
{
    if (Vek)
        Vek->ConfTarifacao = Filtro();
    AtualizaListaTarifacao(false);
}

// Reads the code of the view's current row through the model; callers treat a negative code as "no
// current call".
qint32 TfrmTarifacao::CodigoAtual() const
{
    return modelo_->Codigo(dbgTarifacao->currentIndex().row());
}

// selectedRows returns only fully selected rows, and the SelectRows behaviour makes every
// selection a whole row.
QList<qint32> TfrmTarifacao::CodigosSelecionados() const
{
    QList<qint32> l;
    for (const QModelIndex& i : dbgTarifacao->selectionModel()->selectedRows())
        l << modelo_->Codigo(i.row());
    return l;
}

// With no open database the list is left as it is. Otherwise the current call's code is taken
// before the model is refilled, the SQL is built from Filtro and its values are bound. The model
// then gets two formatters that capture the "Mostrar Nomes" state, one for extensions and one for
// numbers.
void TfrmTarifacao::AtualizaListaTarifacao(bool Manter)
{
    if (!BancoAberto())
        return;
    guard(QStringLiteral("Erro ao atualizar a lista de tarifação.\r\nErro: "), [&] {
        const qint32 atual = CodigoAtual();
        const TRConfTarifacao f = Filtro();
        const TSqlTarifacao s = MontaSqlTarifacao(f, [](const QString& t) { return ramalFisicoOuMenos1(t); });
        TXQuery q(s.Select);
        s.Vincula(q);
        q.open();
        const bool nomes = f.TarifacaoNomes;
        modelo_->Carrega(
            q, [nomes](quint16 ramal) { return textoRamal(ramal, nomes); },
            [nomes](const QString& numero) { return textoNumero(numero, nomes); });
        const int linha = modelo_->rowCount();
        int escolhida = atual >= 0 ? modelo_->LinhaDoCodigo(atual) : -1;
        // Sized to its contents, "Destino" would keep that width and stop
        // filling the rest of the list.
        for (int c = 0; c < modelo_->columnCount(); ++c)
            if (c != ColDestino)
                dbgTarifacao->resizeColumnToContents(c);
        dbgTarifacao->horizontalHeader()->setSectionResizeMode(ColDestino, QHeaderView::Stretch);
        // Picks the row to show: the previous call if it is still listed, except that with Manter
        // false a call now found in rows 0 to 3 gives way to row 0. If the previous call is now at
        // row 2, Manter true keeps row 2 and false moves to row 0. At row 7 it stays either way.
        // If it is gone from the list, row 0 is shown, or -1 on an empty list.
        if (escolhida < 0 || (!Manter && escolhida < 4))
            escolhida = linha > 0 ? 0 : -1;
        dbgTarifacao->setCurrentIndex(modelo_->index(escolhida, 0));
        // The count is padded to two digits: 5 calls read "Total: 05 Chamadas", 120 read "Total:
        // 120 Chamadas", and none reads "Nenhuma chamada".
        lbQuantidade->setText(linha == 0 ? QStringLiteral("Nenhuma chamada")
                                         : QStringLiteral("Total: %1 Chamadas").arg(linha, 2, 10, QLatin1Char('0')));
        // The total comes from CalculaCustoTotal over the same WHERE clause and values as the
        // list, not from adding up the model's rows.
        lbTotal->setText(QStringLiteral("Custo Total: ")
                         + CelulaTarifacao::Moeda(CalculaCustoTotal(s.Where, s.Valores)));
    });
}

// Checks right 3 action 3 first. Removes the selected calls, or the current one when nothing is
// selected, after a confirmation that is singular for one call and plural for more. Each code goes
// to ApagaChamada in turn, then the list is reloaded keeping its position.
void TfrmTarifacao::RemoverClick()
{
    guard(QStringLiteral("Erro ao remover a chamada.\r\nErro: "), [&] {
        if (!VerificaPermissao(3, 3))
            NegaAcao();
        QList<qint32> codigos = CodigosSelecionados();
        if (codigos.isEmpty() && CodigoAtual() >= 0)
            codigos << CodigoAtual();
        if (codigos.isEmpty())
            return;
        const QString pergunta = codigos.size() < 2 ? QStringLiteral("Deseja realmente excluir a chamada selecionada?")
                                                    : QStringLiteral("Deseja realmente excluir as Tarifações selecionadas?");
        // Enter (or a held Enter) must never delete: "Não" is the default.
        if (Mensagens().askDefault(pergunta, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No, MsgButton::No)
            != MsgButton::Yes)
            return;
        for (qint32 c : codigos)
            ApagaChamada(c);
        AtualizaListaTarifacao(true);
    });
}

// With no current call nothing opens. Once MostraDigitar returns, the list is reloaded keeping the
// current call, so its new cost shows in its row.
void TfrmTarifacao::DigitarClick()
{
    const qint32 codigo = CodigoAtual();
    if (codigo < 0)
        return;
    MostraDigitar(codigo);
    AtualizaListaTarifacao(true);
}

// Checks right 3 action 1, then asks RecusaCalculo with the database name (empty when Vek is
// absent); a non-empty answer is shown and stops the run. The confirmation defaults to "Não", and
// Cancel counts as No. RecalculaComMarca rates the calls of the controls' current filter through
// classificaGravada, with a progress window. Afterwards the list is reloaded and any failures are
// reported.
void TfrmTarifacao::CalcularClick()
{
    guard(QStringLiteral("Erro no cálculo da tarifação.\r\nErro: "), [&] {
        if (!VerificaPermissao(3, 1))
            NegaAcao();
        // Rating with billing off or without the register would wipe every listed price.
        const QString recusa = RecusaCalculo(Vek ? Vek->BaseDados : QString());
        if (!recusa.isEmpty()) {
            Mensagens().warn(recusa);
            return;
        }
        if (Mensagens().askDefault(QStringLiteral("Deseja realmente calcular todas as chamadas listadas?\r\n\r\nAviso: "
                                                  "Esta operação pode demorar alguns instantes!"),
                                   MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                   MsgButton::No)
            != MsgButton::Yes)
            return;
        const TResultadoRecalculo r =
            RecalculaComMarca(Filtro(), ramalFisicoOuMenos1, classificaGravada, JanelaProgressoUsuarios());
        AtualizaListaTarifacao(true);
        AvisaFalhasCalculo(r);
    });
}

// Outcomes in order: with no open database or no mark, nothing happens. A mark without a stored
// filter gets a warning and DescartaRecalculoInterrompido, the only path here that removes the
// mark without running. With no right 3 action 1, a refusal from RecusaCalculo or a "Não", the
// mark stays and the question comes back at the next opening. "Sim" runs the stored filter again.
void TfrmTarifacao::VerificaRecalculoInterrompido()
{
    if (!BancoAberto())
        return;
    guard(QStringLiteral("Erro no cálculo da tarifação.\r\nErro: "), [&] {
        const std::optional<TRecalculoInterrompido> p = RecalculoInterrompido();
        if (!p)
            return;
        const QString aviso =
            QStringLiteral("O último cálculo da tarifação, iniciado em %1 às %2, não terminou: parte das chamadas "
                           "que ele calculava ficou com os valores antigos.")
                .arg(p->Inicio.date().toString(QStringLiteral("dd/MM/yyyy")),
                     p->Inicio.time().toString(QStringLiteral("HH:mm:ss")));
        if (!p->Filtro) {
            // Nothing says which calls they were: only the user can choose them again.
            Mensagens().warn(aviso + QStringLiteral("\r\nNão foi possível saber quais chamadas eram: calcule "
                                                    "novamente o período desejado."));
            DescartaRecalculoInterrompido(p->Codigo);
            return;
        }
        if (!VerificaPermissao(3, 1)) {
            Mensagens().inform(aviso + QStringLiteral("\r\nUm usuário com permissão para calcular a tarifação "
                                                      "deve calculá-las novamente."));
            return;
        }
        const QString recusa = RecusaCalculo(Vek ? Vek->BaseDados : QString());
        if (!recusa.isEmpty()) {
            Mensagens().warn(aviso + QStringLiteral("\r\n") + recusa);
            return;
        }
        // The prices of manual costs are rewritten too: Enter must not do it.
        if (Mensagens().askDefault(aviso + QStringLiteral("\r\nDeseja calcular essas chamadas novamente?"),
                                   MsgKind::Confirmation, MsgButton::Yes | MsgButton::No, MsgButton::No)
            != MsgButton::Yes)
            return;
        const TResultadoRecalculo r =
            RecalculaComMarca(*p->Filtro, ramalFisicoOuMenos1, classificaGravada, JanelaProgressoUsuarios(), p->Codigo);
        AtualizaListaTarifacao(true);
        AvisaFalhasCalculo(r);
    });
}

// imprimindo_ stays true while MostraRelTarifacao runs, so a click arriving meanwhile returns at
// once; the click is also refused when the report service is absent. The report gets the WHERE,
// ORDER BY, SELECT and values built from the current filter, the same SQL as the list.
void TfrmTarifacao::ImprimirClick()
{
    // The report's preview is modal: a second click while it is open does nothing.
    if (imprimindo_ || !Servicos().Tarifacao.MostraRelTarifacao)
        return;
    imprimindo_ = true;
    GuardaComRecusa(QStringLiteral("Erro ao Visualizar o Relatório.\r\nErro: "), [&] {
        const TSqlTarifacao s = MontaSqlTarifacao(Filtro(), [](const QString& t) { return ramalFisicoOuMenos1(t); });
        Servicos().Tarifacao.MostraRelTarifacao(s.Where, s.OrderBy, s.Select, s.Valores);
    });
    imprimindo_ = false;
}

// Checks right 3 action 0, creates the window only when none exists, and brings it forward.
// Calling show on a window that is already visible sends no new show event, so reopening it does
// not reload the list.
void MostraTarifacao()
{
    guard(QStringLiteral("Erro ao abrir lista de tarifação.\r\nErro: "), [] {
        if (!VerificaPermissao(3, 0))
            NegaAcao();
        if (!frmTarifacao)
            frmTarifacao = new TfrmTarifacao;
        frmTarifacao->show();
        frmTarifacao->raise();
        frmTarifacao->activateWindow();
    });
}

// A hidden or destroyed window is not reloaded; a visible one keeps its current call.
void AtualizaTelaTarifacao()
{
    if (frmTarifacao && frmTarifacao->isVisible())
        frmTarifacao->AtualizaListaTarifacao(true);
}
