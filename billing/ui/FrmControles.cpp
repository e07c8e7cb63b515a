/*
 * The "Cadastro de Controles" editor: a grid of the CONTROLES rows above a form for one rule. The
 * form covers its period, its cost, duration and quantity limits, whom it applies to, which calls
 * it matches and the special options. TEdicaoRegistro holds the browse, edit or insert state. The
 * user's edits put the rule into edit, but Mostra's filling does not, because it raises
 * Preenchendo. Every move away from a rule first calls VerificaAlteracoesControles: a grid click,
 * the navigator, Novo or closing. That call asks whether to save or discard, and a cancel throws
 * so that the surrounding guard stops the move. Atual holds the rule shown, so values with no
 * control of their own carry over into DosControles.
 */
#include "billing/ui/FrmControles.h"
#include "billing/CadastroControles.h"
#include "billing/Departamentos.h"
#include "billing/ListaControles.h"
#include "billing/RegistroPorCodigo.h"
#include "billing/ui/CamposEdicao.h"
#include "calls/TextosChamada.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/ValidaCampo.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/NumeracaoUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString PerguntaControles = QStringLiteral("Existem alterações não salvas!\r\nDeseja Salvá-las?");

// Extension names are shown when ExibirNomes is set or when there is no Vek. Otherwise
// RamalFlexivel gives the extension text.
QString nomeRamalControle(quint16 ramal)
{
    const bool nomes = !Vek || Vek->ConfChamadas.ExibirNomes;
    return nomes ? MostraNomeOuRamal(ramal) : RamalFlexivel(ramal);
}

} // namespace

TfrmControles::TfrmControles(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmControles"));
    setWindowTitle(QStringLiteral("Cadastro de Controles"));
    auto* raiz = new QVBoxLayout(this);

    dbgControles = GradeRegistros(this, {QStringLiteral("Descrição"), QStringLiteral("Ramal/Usuário"),
                                         QStringLiteral("Linha"), QStringLiteral("Ligação"), QStringLiteral("Duração"),
                                         QStringLiteral("Custo")});
    // The description column takes the spare width. With stretch-last turned off, the cost column
    // keeps its content width, which Atualizar sets for columns 1 to 5.
    dbgControles->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    dbgControles->horizontalHeader()->setStretchLastSection(false);
    raiz->addWidget(dbgControles, 1);

    gbDados = new QGroupBox(QStringLiteral(" Dados do Controle "), this);
    auto* dados = new QGridLayout(gbDados);
    raiz->addWidget(gbDados);

    auto* topo = new QHBoxLayout;
    eCodigo = CampoTexto(gbDados, 10);
    // Shown only. DosControles starts from Atual, so the code never comes from this text.
    eCodigo->setReadOnly(true);
    eCodigo->setToolTip(QStringLiteral("Código do Controle"));
    eDescricao = CampoTexto(gbDados, 60);
    topo->addWidget(new QLabel(QStringLiteral("Código:"), gbDados));
    topo->addWidget(eCodigo);
    topo->addWidget(new QLabel(QStringLiteral("Descrição:"), gbDados));
    topo->addWidget(eDescricao, 1);
    topo->addWidget(BarraNavegacao(gbDados, [this](int p) { Move(p); }));
    dados->addLayout(topo, 0, 0, 1, 3);

    auto* gPer = new QGroupBox(QStringLiteral(" Período: "), gbDados);
    auto* lPer = new QGridLayout(gPer);
    eDataIni = CampoTexto(gPer, 10);
    eDataFim = CampoTexto(gPer, 10);
    eHoraIni = CampoTexto(gPer, 8);
    eHoraFim = CampoTexto(gPer, 8);
    ckbSegSexta = new QCheckBox(QStringLiteral("Segunda à Sexta"), gPer);
    ckbSabado = new QCheckBox(QStringLiteral("Sábados"), gPer);
    ckbDomingo = new QCheckBox(QStringLiteral("Domingos"), gPer);
    cbPeriodo = new QComboBox(gPer);
    // The item order gives each index its meaning. PeriodoDoControle picks the index to show,
    // PeriodoControle(currentIndex()) turns it back into a period, and PeriodoDe is compared with
    // the index.
    cbPeriodo->addItems({QStringLiteral("Diário"), QStringLiteral("Semanal"), QStringLiteral("Mensal"),
                         QStringLiteral("De")});
    lPer->addWidget(cbPeriodo, 0, 0);
    lPer->addWidget(eDataIni, 0, 1);
    lPer->addWidget(new QLabel(QStringLiteral("até"), gPer), 0, 2);
    lPer->addWidget(eDataFim, 0, 3);
    lPer->addWidget(new QLabel(QStringLiteral("Hora Início:"), gPer), 1, 0);
    lPer->addWidget(eHoraIni, 1, 1);
    lPer->addWidget(new QLabel(QStringLiteral("Hora Final:"), gPer), 1, 2);
    lPer->addWidget(eHoraFim, 1, 3);
    lPer->addWidget(ckbSegSexta, 2, 0, 1, 2);
    lPer->addWidget(ckbSabado, 2, 2);
    lPer->addWidget(ckbDomingo, 2, 3);
    dados->addWidget(gPer, 1, 0);

    auto* limites = new QVBoxLayout;
    auto* gCusto = new QGroupBox(QStringLiteral(" Limitar custo(R$) por: "), gbDados);
    auto* lCusto = new QGridLayout(gCusto);
    eCustoLigacao = CampoTexto(gCusto, 20);
    eCustoMensal = CampoTexto(gCusto, 20);
    LinhaRotulada(lCusto, 0, QStringLiteral("Chamada:"), eCustoLigacao);
    LinhaRotulada(lCusto, 1, QStringLiteral("Período:"), eCustoMensal);
    auto* gDur = new QGroupBox(QStringLiteral(" Limitar duração(hh:mm:ss)  por: "), gbDados);
    auto* lDur = new QGridLayout(gDur);
    eDurLigacao = CampoTexto(gDur, 8);
    eDurMensal = CampoTexto(gDur, 8);
    LinhaRotulada(lDur, 0, QStringLiteral("Chamada:"), eDurLigacao);
    LinhaRotulada(lDur, 1, QStringLiteral("Período:"), eDurMensal);
    auto* gQtd = new QGroupBox(QStringLiteral(" Limitar chamadas por: "), gbDados);
    auto* lQtd = new QGridLayout(gQtd);
    eQuantidade = CampoTexto(gQtd, 20);
    ckbBloquear = new QCheckBox(QStringLiteral("Bloquear todas"), gQtd);
    LinhaRotulada(lQtd, 0, QStringLiteral("Quantidade:"), eQuantidade);
    lQtd->addWidget(ckbBloquear, 1, 0, 1, 2);
    limites->addWidget(gCusto);
    limites->addWidget(gDur);
    limites->addWidget(gQtd);
    dados->addLayout(limites, 1, 1, 2, 1);

    auto* gPara = new QGroupBox(QStringLiteral(" Aplicar este controle para: "), gbDados);
    auto* lPara = new QGridLayout(gPara);
    eRamal = CampoTexto(gPara, 8);
    eLinha = CampoTexto(gPara, 2);
    cbDepartamento = new QComboBox(gPara);
    eSenha = CampoTexto(gPara, 3);
    ckbTodos = new QCheckBox(QStringLiteral("Todos"), gPara);
    LinhaRotulada(lPara, 0, QStringLiteral("Ramal:"), eRamal);
    LinhaRotulada(lPara, 1, QStringLiteral("Linha:"), eLinha);
    LinhaRotulada(lPara, 2, QStringLiteral("Departamento:"), cbDepartamento);
    LinhaRotulada(lPara, 3, QStringLiteral("Senha:"), eSenha);
    lPara->addWidget(ckbTodos, 4, 1);
    dados->addWidget(gPara, 1, 2);

    auto* gCom = new QGroupBox(QStringLiteral(" Aplicar para ligações efetuadas com: "), gbDados);
    auto* lCom = new QGridLayout(gCom);
    eNumero = CampoTexto(gCom, 10);
    cbCategoria = new QComboBox(gCom);
    eOperadora = CampoTexto(gCom, 2);
    eDDD = CampoTexto(gCom, 2);
    ckbTodas = new QCheckBox(QStringLiteral("Todas"), gCom);
    LinhaRotulada(lCom, 0, QStringLiteral("Prefixo/Número:"), eNumero);
    LinhaRotulada(lCom, 1, QStringLiteral("Categoria:"), cbCategoria);
    LinhaRotulada(lCom, 2, QStringLiteral("Operadora:"), eOperadora);
    LinhaRotulada(lCom, 3, QStringLiteral("DDD:"), eDDD);
    lCom->addWidget(ckbTodas, 4, 1);
    dados->addWidget(gCom, 2, 2);

    auto* gEsp = new QGroupBox(QStringLiteral(" Opções especiais: "), gbDados);
    auto* lEsp = new QGridLayout(gEsp);
    ckbRecebidas = new QCheckBox(QStringLiteral("Chamadas recebidas"), gEsp);
    ckbInternas = new QCheckBox(QStringLiteral("Chamadas internas"), gEsp);
    ckbDesativado = new QCheckBox(QStringLiteral("Desativar este controle"), gEsp);
    ckbLiberar = new QCheckBox(QStringLiteral("Liberar de controles"), gEsp);
    lEsp->addWidget(ckbRecebidas, 0, 0);
    lEsp->addWidget(ckbInternas, 0, 1);
    lEsp->addWidget(ckbDesativado, 1, 0);
    lEsp->addWidget(ckbLiberar, 1, 1);
    dados->addWidget(gEsp, 2, 0);

    auto* botoes = new QHBoxLayout;
    btnAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    btnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnApagar = new QPushButton(QStringLiteral("A&pagar"), this);
    btnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    for (QPushButton* b : {btnAtualizar, btnNovo, btnSalvar, btnCancelar, btnApagar, btnAjuda, btnSair})
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    resize(900, 680);

    // Lists of the choices.
    cbCategoria->addItem(QString(), -1);
    // Both lists start with a blank item carrying -1, so "no category" and "no department" are
    // index 0.
    cbDepartamento->addItem(QString(), -1);
    // With the database closed, only the blank items remain.
    guard(QStringLiteral("Erro ao abrir lista de Controles.Erro: "), [&] {
        if (!BancoAberto())
            return;
        TXQuery q(QStringLiteral("SELECT CODIGO, DESCRICAO FROM CATLIGACOES ORDER BY CODIGO"));
        for (q.open(); !q.eof(); q.next())
            cbCategoria->addItem(q.field(QStringLiteral("DESCRICAO")).asString().trimmed(),
                                 q.field(QStringLiteral("CODIGO")).asInteger());
        for (const TDepartamento& d : Departamentos())
            cbDepartamento->addItem(d.Nome, d.Codigo);
    });

    // Every change by the user puts the rule into edit.
    const auto edita = [this] { Edicao.Edita(); };
    // textEdited, clicked and activated fire only on user action, so Mostra's setText and
    // setChecked calls leave the state alone. eCodigo is read-only and never fires.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, edita);
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::clicked, this, edita);
    for (QComboBox* c : {cbCategoria, cbDepartamento})
        connect(c, &QComboBox::activated, this, edita);
    // Choosing any period other than De clears the dates, since only De uses a date range.
    connect(cbPeriodo, &QComboBox::activated, this, [this](int i) {
        Edicao.Edita();
        if (i != PeriodoDe) {
            eDataIni->clear();
            eDataFim->clear();
        }
    });
    connect(ckbTodos, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado)
            for (QLineEdit* e : {eRamal, eLinha, eSenha})
                e->clear();
    });
    connect(ckbTodas, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado)
            for (QLineEdit* e : {eDDD, eOperadora, eNumero})
                e->clear();
    });
    // Choosing a real category unticks "Todas". Choosing the blank item leaves the tick as it is.
    connect(cbCategoria, &QComboBox::activated, this, [this] {
        if (cbCategoria->currentData().toInt() >= 0)
            ckbTodas->setChecked(false);
    });
    connect(cbDepartamento, &QComboBox::activated, this, [this] {
        if (cbDepartamento->currentData().toInt() >= 0)
            ckbTodos->setChecked(false);
    });
    connect(eRamal, &QLineEdit::editingFinished, this, [this] { SaiDoEscopo(eRamal, QStringLiteral("Ramal"), 4); });
    connect(eLinha, &QLineEdit::editingFinished, this, [this] { SaiDoEscopo(eLinha, QStringLiteral("Linha"), 0); });
    connect(eSenha, &QLineEdit::editingFinished, this, [this] { SaiDoEscopo(eSenha, QStringLiteral("Senha"), 0); });
    connect(eOperadora, &QLineEdit::editingFinished, this, [this] { SaiDoFiltro(eOperadora, QStringLiteral("Operadora")); });
    connect(eDDD, &QLineEdit::editingFinished, this, [this] { SaiDoFiltro(eDDD, QStringLiteral("DDD")); });
    // An empty name means the prefix or number is taken as typed, with no check. It only unticks
    // "Todas".
    connect(eNumero, &QLineEdit::editingFinished, this, [this] { SaiDoFiltro(eNumero, QString()); });

    // When a cancel or a failed save throws, the guard stops here and the form keeps the rule
    // being edited.
    const auto vaiParaGrade = [this] {
        guard(QString(), [this] {
            VerificaAlteracoesControles();
            MostraControleDaGrade();
        });
    };
    connect(dbgControles, &QTableWidget::cellClicked, this, vaiParaGrade);
    connect(dbgControles, &QTableWidget::cellActivated, this, vaiParaGrade);
    // The buttons follow every state change, including one to the same state.
    connect(&Edicao, &TEdicaoRegistro::estadoMudou, this, [this] { AtualizaBotoes(); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { guard(QString(), [this] { Atualizar(); }); });
    connect(btnNovo, &QPushButton::clicked, this, [this] { NovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { SalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    connect(btnApagar, &QPushButton::clicked, this, [this] { ApagarClick(); });
    connect(btnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(21); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmControles::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once the digit count is known, it replaces the eight-character limit of the extension field.
    if (const int digitos = DigitosRamalUsuario(); digitos > 0)
        LimitaDigitacao(eRamal, digitos);
    guard(QString(), [this] { Atualizar(); });
    MostraControleDaGrade();
}

void TfrmControles::closeEvent(QCloseEvent* e)
{
    // guard returns false when the check threw, as after a cancel or a failed save. The close is
    // then ignored and the window stays open.
    if (!guard(QString(), [this] { VerificaAlteracoesControles(); }))
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void TfrmControles::AtualizaBotoes()
{
    // Right 1 action 1 enables the form and the New and Delete buttons. Save and Cancel also need
    // the rule to be in edit or insert.
    const bool pode = VerificaPermissao(1, 1);
    const bool edita = Edicao.emEdicao();
    gbDados->setEnabled(pode);
    btnNovo->setEnabled(pode);
    btnApagar->setEnabled(pode);
    btnSalvar->setEnabled(pode && edita);
    btnCancelar->setEnabled(pode && edita);
}

void TfrmControles::Atualizar()
{
    if (!BancoAberto())
        return;
    // The current code is remembered so that the same rule can be selected again after the refill.
    const qint32 atual = CodigoDaLinha(dbgControles);
    dbgControles->setRowCount(0);
    // Category names are taken from the combo, skipping the blank item 0, so the grid shows names
    // without a second query. An unknown code shows as empty.
    std::map<int, QString> categorias;
    for (int i = 1; i < cbCategoria->count(); ++i)
        categorias[cbCategoria->itemData(i).toInt()] = cbCategoria->itemText(i);
    TXQuery q(QStringLiteral("SELECT * FROM CONTROLES ORDER BY CATEGORIA"));
    int linha = 0;
    // linha advances with each row, so after the loop it equals the row count.
    for (q.open(); !q.eof(); q.next(), ++linha) {
        TControle c;
        c.LeRegistro(q);
        const QString textos[] = {
            c.DESCRICAO,
            CelulaControle::RamalUsuario(c, nomeRamalControle),
            CelulaControle::Linha(c),
            CelulaControle::Ligacao(c, [&categorias](int cat) {
                const auto it = categorias.find(cat);
                return it == categorias.end() ? QString() : it->second;
            }),
            CelulaControle::Duracao(c),
            CelulaControle::Custo(c),
        };
        dbgControles->insertRow(linha);
        for (int col = 0; col < 6; ++col) {
            auto* item = new QTableWidgetItem(textos[col]);
            // Column 0 carries the code that LinhaDoCodigo and CodigoDaLinha read.
            if (col == 0)
                item->setData(Qt::UserRole, c.CODIGO);
            if (col == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgControles->setItem(linha, col, item);
        }
    }
    for (int col = 1; col < 6; ++col)
        dbgControles->resizeColumnToContents(col);
    const int volta = LinhaDoCodigo(dbgControles, atual);
    // The same rule is selected again if it is still present. Otherwise the first row is selected,
    // or none when the grid is empty.
    dbgControles->setCurrentCell(volta >= 0 ? volta : (linha > 0 ? 0 : -1), 0);
}

void TfrmControles::MostraControleDaGrade()
{
    // The selected rule is read afresh from the table, not from the grid's texts.
    const TControle c = RegistroPorCodigo<TControle>(QStringLiteral("CONTROLES"), CodigoDaLinha(dbgControles));
    Atual = c;
    Mostra(c);
    // The state returns to browse last, after the filling, so that the buttons show the loaded
    // rule.
    Edicao.Navega();
}

void TfrmControles::Move(int passo)
{
    guard(QString(), [&] {
        VerificaAlteracoesControles();
        const int n = dbgControles->rowCount();
        if (n == 0)
            return;
        int linha = dbgControles->currentRow();
        // -2 and 2 jump to the ends, and -1 and 1 are clamped. From row 0, -1 stays on row 0. With
        // no current row (-1), 1 gives row 0.
        linha = passo == -2 ? 0 : passo == 2 ? n - 1 : qBound(0, linha + passo, n - 1);
        dbgControles->setCurrentCell(linha, 0);
        MostraControleDaGrade();
    });
}

void TfrmControles::Mostra(const TControle& c)
{
    Edicao.Preenchendo = true;
    eCodigo->setText(c.CODIGO >= 0 ? QString::number(c.CODIGO) : QString());
    eDescricao->setText(c.DESCRICAO);
    eDataIni->setText(TextoData(c.DATA_INI));
    eDataFim->setText(TextoData(c.DATA_FIM));
    eHoraIni->setText(TextoHoraDoDia(c.HORA_INI));
    eHoraFim->setText(TextoHoraDoDia(c.HORA_FIM));
    ckbSegSexta->setChecked(c.SEG_SEXTA);
    ckbSabado->setChecked(c.SABADO);
    ckbDomingo->setChecked(c.DOMINGO);
    cbPeriodo->setCurrentIndex(PeriodoDoControle(c));
    eCustoLigacao->setText(TextoValor(c.CUSTO_LIGACAO));
    eCustoMensal->setText(TextoValor(c.CUSTO_MENSAL));
    eDurLigacao->setText(TextoHora(c.DUR_LIGACAO));
    eDurMensal->setText(TextoHora(c.DUR_MENSAL));
    // A RAMAL or SENHA of 65535 shows as an empty field.
    eRamal->setText(c.RAMAL != 65535 ? RamalFlexivel(c.RAMAL) : QString());
    // Lines are stored from 0 and shown from 1, so 0 shows as "1". Values of 16 or more show as
    // empty.
    eLinha->setText(c.TRONCO < 16 ? QString::number(c.TRONCO + 1) : QString());
    // The password is padded to two digits, so 7 shows as "07".
    eSenha->setText(c.SENHA != 65535 ? QStringLiteral("%1").arg(c.SENHA, 2, 10, QLatin1Char('0')) : QString());
    cbDepartamento->setCurrentIndex(qMax(0, cbDepartamento->findData(c.DEPARTAMENTO)));
    ckbTodos->setChecked(c.TODOS);
    eNumero->setText(c.NUMERO);
    cbCategoria->setCurrentIndex(qMax(0, cbCategoria->findData(c.CATEGORIA)));
    eOperadora->setText(c.OPERADORA ? QString::number(c.OPERADORA) : QString());
    eDDD->setText(c.DDD ? QString::number(c.DDD) : QString());
    ckbTodas->setChecked(c.TODAS);
    ckbRecebidas->setChecked(c.RECEBIDAS);
    ckbInternas->setChecked(c.INTERNAS);
    ckbDesativado->setChecked(c.DESATIVADO);
    ckbLiberar->setChecked(c.LIBERAR);
    eQuantidade->setText(c.QUANTIDADE ? QString::number(c.QUANTIDADE) : QString());
    ckbBloquear->setChecked(c.BLOQUEAR);
    // Clearing the modified flags keeps SaiDoEscopo and SaiDoFiltro from checking values that were
    // loaded rather than typed.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setModified(false);
    Edicao.Preenchendo = false;
}

TControle TfrmControles::DosControles() const
{
    // Fields with no control here, CODIGO among them, keep the values of the rule shown.
    TControle c = Atual;
    c.DESCRICAO = eDescricao->text().trimmed();
    // Any reader that throws aborts the whole read, so Salva writes nothing.
    c.DATA_INI = LeData(QStringLiteral("Data Inicial"), eDataIni->text());
    c.DATA_FIM = LeData(QStringLiteral("Data Final"), eDataFim->text());
    c.HORA_INI = LeHora(QStringLiteral("Hora Início"), eHoraIni->text());
    c.HORA_FIM = LeHora(QStringLiteral("Hora Final"), eHoraFim->text());
    c.SEG_SEXTA = ckbSegSexta->isChecked();
    c.SABADO = ckbSabado->isChecked();
    c.DOMINGO = ckbDomingo->isChecked();
    c.CUSTO_LIGACAO = LeValor(QStringLiteral("Custo por Chamada"), eCustoLigacao->text());
    c.CUSTO_MENSAL = LeValor(QStringLiteral("Custo por Período"), eCustoMensal->text());
    c.DUR_LIGACAO = LeHora(QStringLiteral("Duração por Chamada"), eDurLigacao->text());
    c.DUR_MENSAL = LeHora(QStringLiteral("Duração por Período"), eDurMensal->text());
    c.DEPARTAMENTO = cbDepartamento->currentData().toInt();
    c.TODOS = ckbTodos->isChecked();
    c.NUMERO = eNumero->text().trimmed();
    c.CATEGORIA = cbCategoria->currentData().toInt();
    // Limited to 0–99, so the value fits quint8. Empty gives 0, which Mostra shows as an empty
    // field.
    c.OPERADORA = quint8(LeInteiro(QStringLiteral("Operadora"), eOperadora->text(), 99));
    c.DDD = quint8(LeInteiro(QStringLiteral("DDD"), eDDD->text(), 99));
    c.TODAS = ckbTodas->isChecked();
    c.RECEBIDAS = ckbRecebidas->isChecked();
    c.INTERNAS = ckbInternas->isChecked();
    c.DESATIVADO = ckbDesativado->isChecked();
    c.LIBERAR = ckbLiberar->isChecked();
    c.QUANTIDADE = LeInteiro(QStringLiteral("Quantidade"), eQuantidade->text(), 1000000);
    c.BLOQUEAR = ckbBloquear->isChecked();
    // AplicaEscopoDigitado applies the typed extension, line and password to the rule, using
    // RamalFisico and RamalValido for the extension.
    AplicaEscopoDigitado(c, {eRamal->text(), eLinha->text(), eSenha->text()},
                         {[](const QString& t) { return RamalFisico(t); }, [](quint16 i) { return RamalValido(i); }});
    DefinePeriodoControle(c, PeriodoControle(cbPeriodo->currentIndex()));
    return c;
}

void TfrmControles::Salva()
{
    // Saving needs right 7 action 1, separate from the right 1 action 1 that enables the buttons.
    if (!VerificaPermissao(7, 1))
        NegaAcao();
    TControle c = DosControles();
    GravaControle(c);
    // Atual and the control list take the rule as GravaControle left it.
    Atual = c;
    Edicao.Navega();
    if (ListaControles)
        ListaControles->AtualizaControle(c.CODIGO);
    Atualizar();
    // The saved rule is selected again. If it is not found, qMax(0) falls back to the first row.
    dbgControles->setCurrentCell(qMax(0, LinhaDoCodigo(dbgControles, c.CODIGO)), 0);
    // Re-reading from the table makes the form show what was actually stored.
    MostraControleDaGrade();
}

void TfrmControles::Descarta()
{
    // Re-reads the selected row, which drops the typing and returns to browse.
    MostraControleDaGrade();
}

void TfrmControles::VerificaAlteracoesControles()
{
    Edicao.VerificaAlteracoes(PerguntaControles, [this] { Salva(); }, [this] { Descarta(); });
}

void TfrmControles::NovoClick()
{
    guard(QString(), [this] {
        VerificaAlteracoesControles();
        TControle c;
        // A new rule starts with every day ticked.
        c.SEG_SEXTA = c.SABADO = c.DOMINGO = true;
        Atual = c;
        Mostra(c);
        // Set after Mostra, which chose the period from the blank rule.
        cbPeriodo->setCurrentIndex(PeriodoDe);
        Edicao.Insere();
        eDescricao->setFocus();
    });
}

void TfrmControles::SalvarClick()
{
    guard(QString(), [this] {
        // In browse there is nothing to save and the click does nothing.
        if (Edicao.emEdicao())
            Salva();
    });
}

void TfrmControles::CancelarClick()
{
    guard(QString(), [this] { Descarta(); });
}

void TfrmControles::ApagarClick()
{
    guard(QString(), [this] {
        if (!VerificaPermissao(7, 3))
            NegaAcao();
        // A new rule that was never saved, or one without a code, is not in the table, so Apagar
        // only discards the form.
        if (Edicao.estado() == TEdicaoRegistro::Inserindo || Atual.CODIGO < 0) {
            Descarta();
            return;
        }
        const qint32 codigo = Atual.CODIGO;
        ApagaControle(codigo);
        Atualizar();
        // The control list is told about the deleted code so it can update.
        if (ListaControles)
            ListaControles->AtualizaControle(codigo);
        MostraControleDaGrade();
    });
}

void TfrmControles::SaiDoEscopo(QLineEdit* e, const QString& nome, int tipo)
{
    // Only text the user changed is checked, and only once per edit.
    if (!e->isModified())
        return;
    e->setModified(false);
    QString v = e->text().trimmed();
    if (v.isEmpty())
        return;
    if (!ValidaCampoMsg(nome, v, tipo, 0, true))
        v.clear();
    e->setText(v);
    if (!v.isEmpty())
        ckbTodos->setChecked(false);
}

void TfrmControles::SaiDoFiltro(QLineEdit* e, const QString& nome)
{
    if (!e->isModified())
        return;
    e->setModified(false);
    QString v = e->text().trimmed();
    // Only the named filters are checked, and a refused value is cleared.
    if (!nome.isEmpty() && !v.isEmpty()) {
        if (!ValidaCampoMsg(nome, v, 0, 0, true))
            v.clear();
        e->setText(v);
    }
    if (!v.isEmpty())
        ckbTodas->setChecked(false);
    // The warning appears whenever a changed filter is left with no category chosen, even when the
    // filter was emptied.
    if (cbCategoria->currentData().toInt() < 0)
        Mensagens().inform(QStringLiteral("Preencha categoria para o filtro funcionar corretamente"));
}

void MostraControles()
{
    // Right 1 action 0, shown modally and one window at a time.
    MostraCadastro<TfrmControles>();
}
