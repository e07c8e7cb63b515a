/*
 * A calls-report parameter dialog kept as one instance per process and reused across openings, so
 * its fields keep their values. MostraParametrosRelChamadas checks the right, gets the instance,
 * calls Prepara with the report kind and runs the dialog modally. Prepara applies the user's
 * context and the limits of that kind. Opcoes reads every control into a TOpcoesRelChamadas,
 * Preenche writes one back, and Limpar passes through both. Visualizar builds the SQL from Opcoes
 * and the context and hands it to Rotina, which by default dispatches on the kind name to a list
 * or chart function.
 */
#include "reports/ui/FrmRelChamParametros.h"
#include "reports/ui/ControlesParametros.h"
#include "core/app/Ajuda.h"
#include "core/db/BancoDados.h"
#include "core/db/ValidaCampo.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "programming/NumeracaoPabx.h"
#include "reports/NomesVek.h"
#include "reports/ui/MostraGraficos.h"
#include "reports/ui/MostraRelatorios.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Watched: the program's end may free the dialog (its windows go with it),
// and a program started again in the same process must not reach the old one.
QPointer<TfrmRelChamParametros>& instancia()
{
    // A QPointer becomes null when its object is destroyed, so Instancia can tell when to build a
    // new dialog.
    static QPointer<TfrmRelChamParametros> d;
    return d;
}
}

// Kind names not listed do nothing. The three tariff lists get a copy of the query with its third
// member emptied, and every other kind gets the query as built.
void TfrmRelChamParametros::RotinaDoTipo(const QString& tipo, const TSqlRelChamadas& c)
{
    if (tipo == QStringLiteral("Chamadas"))
        MostraRelChamadas(c);
    else if (tipo == QStringLiteral("Tarifação"))
        MostraRelTarifacao(TSqlRelChamadas{c.Condicao, c.Ordem, {}, c.Valores});
    else if (tipo == QStringLiteral("TarifacaoRamal"))
        MostraRelTarifacaoRamal(TSqlRelChamadas{c.Condicao, c.Ordem, {}, c.Valores});
    else if (tipo == QStringLiteral("TarifacaoRamalResumo"))
        MostraRelTarifacaoResumo(TSqlRelChamadas{c.Condicao, c.Ordem, {}, c.Valores});
    else if (tipo == QStringLiteral("TipoChamadas"))
        MostraGraficoTiposChamadas(c);
    else if (tipo == QStringLiteral("Trafego"))
        MostraGraficoTrafego(c);
    else if (tipo == QStringLiteral("CustoDepto"))
        MostraGraficoCustoDepto(c);
    else if (tipo == QStringLiteral("CustoRamal"))
        MostraGraficoCustoRamal(c);
    else if (tipo == QStringLiteral("ChamadaRamal"))
        MostraGraficoChamadasRamal(c);
    else if (tipo == QStringLiteral("DuracaoPorRamal"))
        MostraGraficoDuracaoRamal(c);
}

TfrmRelChamParametros& TfrmRelChamParametros::Instancia()
{
    // Created without a parent on first use, or again after the previous dialog was destroyed.
    if (!instancia())
        instancia() = new TfrmRelChamParametros;
    return *instancia();
}

// Returns null when no dialog is alive, and never creates one.
TfrmRelChamParametros* TfrmRelChamParametros::Existente()
{
    return instancia();
}

TfrmRelChamParametros::TfrmRelChamParametros(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRelChamParametros"));
    setWindowTitle(QStringLiteral("Parâmetros - Relatórios de Chamadas"));
    Rotina = RotinaDoTipo;
    Contexto = [] { return ContextoDoVek(); };
    // Check box factory. Every box starts checked unless marcada says otherwise, as "Somente deste
    // Usuário" does.
    auto caixa = [this](const char* nome, const char* texto, bool marcada = true) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QLatin1String(nome));
        c->setChecked(marcada);
        return c;
    };
    // Line edit factory with a length cap, for example 2 characters for line, carrier and
    // password.
    auto edicao = [this](const char* nome, int maximo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(maximo);
        return e;
    };

    auto* exibir = new QGroupBox(QStringLiteral(" Exibir Ligações "), this);
    auto* le = new QVBoxLayout(exibir);
    for (QCheckBox* c : {ckbEfetuadas = caixa("ckbEfetuadas", "Efetuadas"), ckbRecebidas = caixa("ckbRecebidas", "Recebidas"),
                         ckbInternas = caixa("ckbInternas", "Internas"), ckbConsultas = caixa("ckbConsultas", "Consultas"),
                         ckbNaoAtendidas = caixa("ckbNaoAtendidas", "Não Atendidas"),
                         ckbTerminal = caixa("ckbTerminal", "Somente deste Usuário", false)})
        le->addWidget(c);

    auto* tipos = new QGroupBox(QStringLiteral("Tipos de Efetuadas  "), this);
    auto* lt = new QVBoxLayout(tipos);
    for (QCheckBox* c : {ckbLocal = caixa("ckbLocal", "Ligações Locais"), ckbDDD = caixa("ckbDDD", "Ligações DDD"),
                         ckbDDI = caixa("ckbDDI", "Ligações DDI"), ckbCelular = caixa("ckbCelular", "Ligações Celular"),
                         ckbACobrar = caixa("ckbACobrar", "À Cobrar"), ckbOutras = caixa("ckbOutras", "Outras")})
        lt->addWidget(c);

    eDe = edicao("eDe", 10);
    eAte = edicao("eAte", 10);
    eInicial = edicao("eInicial", 10);
    eFinal = edicao("eFinal", 10);
    // The shared period group with an empty last caption. The hour fields are added to rows 2 and
    // 3 of its grid just below.
    const TGrupoPeriodo gp = CriaGrupoPeriodo(
        this, {" Período  ", "Dia atual", "Semana atual", "Mês atual", "De", ""}, eDe, eAte);
    auto* periodo = gp.Grupo;
    auto* lp = gp.Grade;
    rbtnDia = gp.Dia, rbtnSemana = gp.Semana, rbtnMes = gp.Mes, rbtnDe = gp.De;
    rbtnMes->setChecked(true);
    lp->addWidget(new QLabel(QStringLiteral("Hora"), this), 2, 0);
    lp->addWidget(new QLabel(QStringLiteral("Inicial:"), this), 2, 1);
    lp->addWidget(eInicial, 2, 2);
    lp->addWidget(new QLabel(QStringLiteral("Final:"), this), 3, 1);
    lp->addWidget(eFinal, 3, 2);

    auto* ordem = CriaGrupoOrdenacao(this, QStringLiteral(" Ordenação  "), rbCrescente, rbDecrescente);

    auto* filtro = new QGroupBox(QStringLiteral(" Filtrar por  "), this);
    auto* lf = new QGridLayout(filtro);
    lbRamal = new QLabel(QStringLiteral("Ramal:"), this);
    eRamal = edicao("eRamal", 5);
    eNumero = edicao("eNumero", 12);
    eDDD = edicao("eDDD", 3);
    eLinha = edicao("eLinha", 2);
    eOperadora = edicao("eOperadora", 2);
    eSenha = edicao("eSenha", 2);
    // Label and field pairs are laid two per row: pair k goes to row k/2, with the label in column
    // (k%2)*2 and the field in the next column. Número (k=1) lands in row 0, columns 2 and 3.
    // Senha (k=5) lands in row 2, columns 2 and 3.
    const std::pair<QLabel*, QLineEdit*> campos[] = {
        {lbRamal, eRamal}, {new QLabel(QStringLiteral("Número:"), this), eNumero},
        {new QLabel(QStringLiteral("DDD:"), this), eDDD}, {new QLabel(QStringLiteral("Linha:"), this), eLinha},
        {new QLabel(QStringLiteral("Operadora:"), this), eOperadora}, {new QLabel(QStringLiteral("Senha:"), this), eSenha},
    };
    int linha = 0;
    for (const auto& [rotulo, e] : campos) {
        lf->addWidget(rotulo, linha / 2, (linha % 2) * 2);
        lf->addWidget(e, linha / 2, (linha % 2) * 2 + 1);
        ++linha;
    }

    auto* departamentos = new QGroupBox(QStringLiteral(" Departamentos "), this);
    auto* ld = new QHBoxLayout(departamentos);
    cmbDepartamentos = new QComboBox(this);
    cmbDepartamentos->setObjectName(QStringLiteral("cmbDepartamentos"));
    // Editable, so a department name can be typed even when the list was never loaded.
    cmbDepartamentos->setEditable(true);
    ld->addWidget(cmbDepartamentos);

    ckbNomes = caixa("ckbNomes", "Mostrar Nomes");

    auto* grade = new QGridLayout;
    grade->addWidget(exibir, 0, 0);
    grade->addWidget(tipos, 0, 1);
    grade->addWidget(periodo, 1, 0, 1, 2);
    grade->addWidget(ordem, 2, 0);
    grade->addWidget(departamentos, 2, 1);
    grade->addWidget(filtro, 3, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ckbNomes);
    botoes->addStretch();
    CriaBotoesParametros(this, botoes, btnVisualizar, btnLimpar, btnAjuda, btnSair);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(grade);
    principal->addLayout(botoes);

    // clicked is emitted only by the user, not by the setChecked calls in Preenche or
    // somenteUsuarioClicado, so neither handler re-enters itself.
    connect(ckbTerminal, &QCheckBox::clicked, this, [this](bool m) { somenteUsuarioClicado(m); });
    connect(ckbEfetuadas, &QCheckBox::clicked, this, [this](bool m) { efetuadasClicado(m); });
    // ValidaAoSair runs the check when the field is left. The number selects the kind of check
    // ValidaCampoMsg applies.
    ValidaAoSair(eDe, [this] { return valida(eDe, QStringLiteral("Dia"), 1); });
    ValidaAoSair(eAte, [this] { return valida(eAte, QStringLiteral("Até"), 1); });
    ValidaAoSair(eInicial, [this] { return valida(eInicial, QStringLiteral("Hora Inicial"), 2); });
    ValidaAoSair(eFinal, [this] { return valida(eFinal, QStringLiteral("Hora Final"), 2); });
    ValidaAoSair(eRamal, [this] { return valida(eRamal, QStringLiteral("Ramal"), 5); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { Visualizar(); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { Limpar(); });
    connect(btnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(13, [](const QUrl& u) { return QDesktopServices::openUrl(u); }); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmRelChamParametros::valida(QLineEdit* e, const QString& nome, int tipo)
{
    QString v = e->text().trimmed();
    // The trimmed text is checked, with the fourth argument set to 1 only for kind 5, used for the
    // extension, and 0 otherwise. Accepted text, possibly rewritten, replaces the field, and
    // refused text empties it. The result is returned to the caller.
    const bool aceito = ValidaCampoMsg(nome, v, tipo, tipo == 5 ? 1 : 0, true);
    if (aceito)
        e->setText(v);
    else
        e->clear();
    return aceito;
}

void TfrmRelChamParametros::somenteUsuarioClicado(bool marcado)
{
    // Unticking "this user only" is undone unless the context grants every extension. NegaAcao's
    // refusal is shown through guard instead of being thrown out of the slot.
    if (!marcado && !Contexto().TodosRamais) {
        ckbTerminal->setChecked(true);
        guard(QString(), [] { NegaAcao(); });
    }
}

void TfrmRelChamParametros::efetuadasClicado(bool marcado)
{
    // Call types apply only to outgoing calls, so they are enabled and disabled along with
    // Efetuadas.
    for (QCheckBox* c : {ckbLocal, ckbDDD, ckbDDI, ckbCelular, ckbACobrar, ckbOutras})
        c->setEnabled(marcado);
}

void TfrmRelChamParametros::Prepara(const QString& Tipo)
{
    // Must run before each exec: it stores the kind that Visualizar passes to Rotina and clears
    // the busy flag.
    tipo_ = Tipo;
    ocupado_ = false;
    const TContextoRelChamadas c = Contexto();
    lbRamal->setEnabled(c.TodosRamais);
    eRamal->setEnabled(c.TodosRamais);
    if (!c.TodosRamais) {
        eRamal->setText(c.RamalUsuario == 0xFFFF ? QString() : RamalFlexivel(c.RamalUsuario));
        // The calls window follows: this user's extension only.
        if (Vek) {
            Vek->ConfChamadas.ExibirRamal = c.RamalUsuario;
            Vek->ConfChamadas.ExibirRamalLogico.clear();
            Vek->ConfChamadas.ExibirSomenteRamal = true;
            Vek->ConfChamadas.SomenteRamalProprio = true;
        }
    }
    // Tariff kinds cover outgoing calls only, so the other four call kinds are unticked and
    // disabled. Any other kind ticks and enables them again.
    const bool tarifacao = TipoTarifacao(Tipo);
    for (QCheckBox* b : {ckbInternas, ckbRecebidas, ckbNaoAtendidas, ckbConsultas}) {
        b->setChecked(!tarifacao);
        b->setEnabled(!tarifacao);
    }
    cmbDepartamentos->setEnabled(!TipoSemDepartamento(Tipo));
    AtualizaDepartamentos();
}

void TfrmRelChamParametros::AtualizaDepartamentos()
{
    // With the database closed, the list keeps whatever it already had.
    if (!BancoAberto())
        return;
    // The current text is kept and restored after the reload, because clear() wipes it. If the
    // query throws before clear(), the old list stays and the text is still restored.
    const QString texto = cmbDepartamentos->currentText();
    guard(QStringLiteral("Erro ao atualizar departamentos.\r\nErro: "), [&] {
        TXQuery q(QStringLiteral("SELECT NOME FROM DEPARTAMENTOS ORDER BY NOME"));
        q.open();
        QStringList nomes;
        for (; !q.eof(); q.next())
            nomes << q.field(0).asString();
        cmbDepartamentos->clear();
        cmbDepartamentos->addItems(nomes);
    });
    cmbDepartamentos->setCurrentText(texto);
}

bool TfrmRelChamParametros::MostrarNomes() const
{
    return ckbNomes->isChecked();
}

TOpcoesRelChamadas TfrmRelChamParametros::Opcoes() const
{
    TOpcoesRelChamadas o;
    o.Efetuadas = ckbEfetuadas->isChecked();
    o.Recebidas = ckbRecebidas->isChecked();
    o.Internas = ckbInternas->isChecked();
    o.Consultas = ckbConsultas->isChecked();
    o.NaoAtendidas = ckbNaoAtendidas->isChecked();
    o.SomenteUsuario = ckbTerminal->isChecked();
    o.Local = ckbLocal->isChecked();
    o.DDD = ckbDDD->isChecked();
    o.DDI = ckbDDI->isChecked();
    o.Celular = ckbCelular->isChecked();
    o.ACobrar = ckbACobrar->isChecked();
    o.Outras = ckbOutras->isChecked();
    // A radio set with none selected falls back to Mes.
    o.Periodo = rbtnDia->isChecked()      ? TOpcoesRelChamadas::Dia
                : rbtnSemana->isChecked() ? TOpcoesRelChamadas::Semana
                : rbtnDe->isChecked()     ? TOpcoesRelChamadas::De
                                          : TOpcoesRelChamadas::Mes;
    o.DataDe = eDe->text();
    o.DataAte = eAte->text();
    o.HoraInicial = eInicial->text();
    o.HoraFinal = eFinal->text();
    o.Crescente = rbCrescente->isChecked();
    o.Ramal = eRamal->text();
    o.Numero = eNumero->text();
    o.DDDTexto = eDDD->text();
    o.Linha = eLinha->text();
    o.Operadora = eOperadora->text();
    o.Senha = eSenha->text();
    o.Departamento = cmbDepartamentos->currentText();
    o.MostrarNomes = ckbNomes->isChecked();
    return o;
}

void TfrmRelChamParametros::Preenche(const TOpcoesRelChamadas& o)
{
    ckbEfetuadas->setChecked(o.Efetuadas);
    ckbRecebidas->setChecked(o.Recebidas);
    ckbInternas->setChecked(o.Internas);
    ckbConsultas->setChecked(o.Consultas);
    ckbNaoAtendidas->setChecked(o.NaoAtendidas);
    ckbTerminal->setChecked(o.SomenteUsuario);
    ckbLocal->setChecked(o.Local);
    ckbDDD->setChecked(o.DDD);
    ckbDDI->setChecked(o.DDI);
    ckbCelular->setChecked(o.Celular);
    ckbACobrar->setChecked(o.ACobrar);
    ckbOutras->setChecked(o.Outras);
    (o.Periodo == TOpcoesRelChamadas::Dia      ? rbtnDia
     : o.Periodo == TOpcoesRelChamadas::Semana ? rbtnSemana
     : o.Periodo == TOpcoesRelChamadas::De     ? rbtnDe
                                               : rbtnMes)
        ->setChecked(true);
    eDe->setText(o.DataDe);
    eAte->setText(o.DataAte);
    eInicial->setText(o.HoraInicial);
    eFinal->setText(o.HoraFinal);
    (o.Crescente ? rbCrescente : rbDecrescente)->setChecked(true);
    eRamal->setText(o.Ramal);
    eNumero->setText(o.Numero);
    eDDD->setText(o.DDDTexto);
    eLinha->setText(o.Linha);
    eOperadora->setText(o.Operadora);
    eSenha->setText(o.Senha);
    cmbDepartamentos->setCurrentText(o.Departamento);
    ckbNomes->setChecked(o.MostrarNomes);
    // Called directly because setChecked does not emit clicked, so the call-type boxes would
    // otherwise keep their old enabled state.
    efetuadasClicado(o.Efetuadas);
}

void TfrmRelChamParametros::Limpar()
{
    // Starts from the current screen values so that Limpa decides which fields it resets. The
    // result is written back to the controls.
    TOpcoesRelChamadas o = Opcoes();
    o.Limpa();
    Preenche(o);
}

void TfrmRelChamParametros::Visualizar()
{
    if (ocupado_)
        return;
    ocupado_ = true;
    // Each field that does not convert shows its box and is left out; the
    // report is made with the rest.
    GuardaComRecusa(QStringLiteral("Erro ao Visualizar o Relatório.\r\nErro: "), [&] {
        // The context is read at click time, so a change of rights since Prepara is applied.
        const TSqlRelChamadas consulta = MontaSQLRelatorio(Opcoes(), Contexto());
        if (Rotina)
            Rotina(tipo_, consulta);
    });
    // Reset once GuardaComRecusa returns, whatever became of the report.
    ocupado_ = false;
}

void MostraParametrosRelChamadas(const QString& Tipo)
{
    // The refusal comes before the instance is created or prepared.
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
    TfrmRelChamParametros& d = TfrmRelChamParametros::Instancia();
    // Prepara runs before exec on every opening, because the reused instance otherwise keeps the
    // previous kind and busy state.
    d.Prepara(Tipo);
    d.exec();
}
