/*
 * A dialog that edits an event-report filter held by reference and runs the report kind it was
 * opened for. Every control writes back into that filter. Radio buttons and most check boxes go
 * through AtualizaConfEventosClick, and the date, extension and authoriser fields write when their
 * editing finishes. Visualizar builds a query from the filter and the caller's context and passes
 * it to Rotina. Rotina, Contexto and the three extension functions are public function objects set
 * to program defaults in the constructor, so they can be replaced before the dialog runs.
 */
#include "reports/ui/FrmRelChamEventos.h"
#include "reports/ui/ControlesParametros.h"
#include "core/app/Ajuda.h"
#include "core/db/ValidaCampo.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "programming/NumeracaoPabx.h"
#include "reports/ui/MostraGraficos.h"
#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Who is asking: today's date, whether the user may see every extension, and the user's own
// extension. With neither a current user nor Vek, 0xFFFF is used, which Prepara turns into an
// empty field.
TContextoRelEventos contextoEventosDoVek()
{
    TContextoRelEventos c;
    c.Hoje = Clock::today();
    c.TodosRamais = VerificaPermissao(DireitoAcessos, AcaoAbrir);
    c.RamalUsuario = UsuarioAtual ? UsuarioAtual->Ramal : quint16(Vek ? Vek->Ramal : 0xFFFF);
    return c;
}
}

TfrmRelChamEventos::TfrmRelChamEventos(const QString& Tipo, TRConfEventos& Filtro, QWidget* parent)
    : QDialog(parent), tipo_(Tipo), filtro_(Filtro)
{
    setObjectName(QStringLiteral("frmRelChamEventos"));
    setWindowTitle(QStringLiteral("Parâmetros -  Relatórios de Eventos"));
    Rotina = RotinaDoTipo;
    Contexto = contextoEventosDoVek;
    // The :: reaches the free functions, because an unqualified name inside a member would find
    // the std::function members of the same names.
    RamalFisico = [](const QString& t) { return ::RamalFisico(t); };
    RamalValido = [](quint16 i) { return ::RamalValido(i); };
    RamalFlexivel = [](quint16 i) { return ::RamalFlexivel(i); };

    eDe = new QLineEdit(this);
    eAte = new QLineEdit(this);
    for (QLineEdit* e : {eDe, eAte})
        e->setMaxLength(10);
    const TGrupoPeriodo gp =
        CriaGrupoPeriodo(this, {" Período ", "Dia Atual", "Semana Atual", "Mes Atual", "De:", "até:"}, eDe, eAte);
    auto* periodo = gp.Grupo;
    rbtnDia = gp.Dia, rbtnSemana = gp.Semana, rbtnMes = gp.Mes, rbtnDe = gp.De;
    // Month is the default period, which AtualizaConfEventosClick stores as 2.
    rbtnMes->setChecked(true);

    auto* ordem = CriaGrupoOrdenacao(this, QStringLiteral(" Ordenação "), rbCrescente, rbDecrescente);

    auto* exibir = new QGroupBox(QStringLiteral(" Exibir Eventos "), this);
    auto* le = new QGridLayout(exibir);
    auto caixa = [this](const char* nome, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QLatin1String(nome));
        c->setChecked(true);
        return c;
    };
    int i = 0;
    // The seven event boxes sit four per row: indexes 0 to 3 on row 0 and 4 to 6 on row 1. Rows 2
    // and 3 hold the extension and authoriser fields.
    for (QCheckBox* c : {ckbPonto = caixa("ckbPonto", "Pontos"), ckbRonda = caixa("ckbRonda", "Rondas"),
                         ckbAcesso = caixa("ckbAcesso", "Acessos"), ckbConsumo = caixa("ckbConsumo", "Consumos"),
                         ckbAlerta = caixa("ckbAlerta", "Alerta"), ckbAlarme = caixa("ckbAlarme", "Alarme"),
                         ckbPortas = caixa("ckbPortas", "Portas")}) {
        le->addWidget(c, i / 4, i % 4);
        ++i;
    }
    leRamal = new QLineEdit(this);
    leRamal->setObjectName(QStringLiteral("leRamal"));
    // Digits and '*' only.
    leRamal->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*]*")), leRamal));
    ckbNomes = caixa("ckbNomes", "Mostrar Nomes");
    // Its caption is a separate QLabel beside it. It is the only box from caixa that starts
    // unchecked.
    ckbAutorizado = caixa("ckbAutorizado", "");
    ckbAutorizado->setChecked(false);
    leAutorizado = new QLineEdit(this);
    leAutorizado->setObjectName(QStringLiteral("leAutorizado"));
    le->addWidget(new QLabel(QStringLiteral("Ramal/Tag:"), this), 2, 0);
    le->addWidget(leRamal, 2, 1);
    le->addWidget(ckbNomes, 2, 2, 1, 2);
    auto* autorizado = new QHBoxLayout;
    autorizado->addWidget(ckbAutorizado);
    autorizado->addWidget(new QLabel(QStringLiteral("Autorizado por:"), this));
    le->addLayout(autorizado, 3, 0);
    le->addWidget(leAutorizado, 3, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    CriaBotoesParametros(this, botoes, btnVisualizar, btnLimpar, btnAjuda, btnSair);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(periodo);
    principal->addWidget(ordem);
    principal->addWidget(exibir);
    principal->addLayout(botoes);

    // Any of these clicks copies the whole set of choices into the filter, not just the one
    // clicked.
    for (QRadioButton* b : {rbtnDia, rbtnSemana, rbtnMes, rbtnDe, rbCrescente, rbDecrescente})
        connect(b, &QRadioButton::clicked, this, [this] { AtualizaConfEventosClick(); });
    for (QCheckBox* c : {ckbPonto, ckbRonda, ckbAcesso, ckbConsumo, ckbAlerta, ckbAlarme, ckbPortas, ckbNomes})
        connect(c, &QCheckBox::clicked, this, [this] { AtualizaConfEventosClick(); });
    // The authoriser box writes its state into the filter directly.
    connect(ckbAutorizado, &QCheckBox::clicked, this, [this](bool m) { filtro_.ExibirAutorizado = m; });
    connect(eDe, &QLineEdit::editingFinished, this, [this] { validaData(eDe, QStringLiteral("De"), filtro_.PeriodoDe); });
    connect(eAte, &QLineEdit::editingFinished, this, [this] { validaData(eAte, QStringLiteral("Até"), filtro_.PeriodoAte); });
    connect(leRamal, &QLineEdit::editingFinished, this, [this] { AplicaRamal(); });
    connect(leAutorizado, &QLineEdit::editingFinished, this, [this] { AplicaAutorizado(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { Visualizar(); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { Limpar(); });
    connect(btnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(15, [](const QUrl& u) { return QDesktopServices::openUrl(u); }); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

// Default Rotina: only these two kind names do anything, and any other Tipo is ignored.
void TfrmRelChamEventos::RotinaDoTipo(const QString& Tipo, const TSqlRelEventos& Consulta)
{
    if (Tipo == QStringLiteral("RelEventos"))
        MostraRelEventos(Consulta);
    else if (Tipo == QStringLiteral("GrafEventos"))
        MostraGraficoEventos(Consulta);
}

void TfrmRelChamEventos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs on every showing, so the context is read again each time the dialog appears.
    Prepara();
}

void TfrmRelChamEventos::Prepara()
{
    // Clears the busy flag so that a flag left set cannot block Visualizar.
    ocupado_ = false;
    const TContextoRelEventos c = Contexto();
    leRamal->setEnabled(c.TodosRamais);
    // Without the right to every extension, the field is disabled and filled with the user's own
    // extension in the form RamalFlexivel gives. 0xFFFF leaves it empty.
    if (!c.TodosRamais)
        leRamal->setText(c.RamalUsuario == 0xFFFF ? QString() : RamalFlexivel(c.RamalUsuario));
    AtualizaConfEventosClick();
}

void TfrmRelChamEventos::AtualizaConfEventosClick()
{
    filtro_.OrdemCrescente = rbCrescente->isChecked();
    // Period codes: day 0, week 1, From/To 3, and 2 otherwise. Month and no selection both give 2.
    filtro_.ExibirPeriodo = rbtnDia->isChecked() ? 0 : rbtnSemana->isChecked() ? 1 : rbtnDe->isChecked() ? 3 : 2;
    filtro_.ExibirPontos = ckbPonto->isChecked();
    filtro_.ExibirRondas = ckbRonda->isChecked();
    filtro_.ExibirAcessos = ckbAcesso->isChecked();
    filtro_.ExibirConsumos = ckbConsumo->isChecked();
    filtro_.ExibirAlerta = ckbAlerta->isChecked();
    filtro_.ExibirAlarme = ckbAlarme->isChecked();
    filtro_.ExibirPortas = ckbPortas->isChecked();
    filtro_.ExibirNomesAg = ckbNomes->isChecked();
    filtro_.ExibirAutorizado = ckbAutorizado->isChecked();
}

void TfrmRelChamEventos::validaData(QLineEdit* e, const QString& nome, QString& destino)
{
    QString v = e->text().trimmed();
    // The trimmed text goes to ValidaCampoMsg, which may rewrite it. An accepted value replaces
    // the field and a refused one empties it. The filter then gets whatever the field holds,
    // possibly empty.
    if (ValidaCampoMsg(nome, v, 1, 0, true))
        e->setText(v);
    else
        e->clear();
    destino = e->text();
}

void TfrmRelChamEventos::AplicaRamal()
{
    // AplicaRamalTagRelatorio writes the filter from the text using the two numbering functions.
    // On a false result the field is emptied.
    if (!AplicaRamalTagRelatorio(filtro_, leRamal->text(), RamalFisico, RamalValido))
        leRamal->clear();
}

void TfrmRelChamEventos::AplicaAutorizado()
{
    // Cleared first, so a refused value leaves no authoriser text in the filter.
    filtro_.TextoAutorizado.clear();
    QString v = leAutorizado->text().trimmed();
    if (ValidaCampoMsg(QStringLiteral("Autorizado"), v, 0, 0, true))
        filtro_.TextoAutorizado = v;
    else
        leAutorizado->clear();
}

void TfrmRelChamEventos::Visualizar()
{
    // Re-entry guard. A click arriving while a report is still being built is ignored, for example
    // from the preview's own event loop.
    if (ocupado_)
        return;
    ocupado_ = true;
    GuardaComRecusa(QStringLiteral("Erro ao Visualizar o Relatório.\r\nErro: "), [&] {
        // The context is read again here at click time, not reused from Prepara.
        const TSqlRelEventos consulta = MontaSQLRelEventos(filtro_, Contexto());
        if (Rotina)
            Rotina(tipo_, consulta);
    });
    // Reset once GuardaComRecusa returns, whether or not the report was made.
    ocupado_ = false;
}

void TfrmRelChamEventos::Limpar()
{
    eDe->clear();
    eAte->clear();
    filtro_.PeriodoDe.clear();
    filtro_.PeriodoAte.clear();
    // A disabled extension field keeps the user's own extension untouched.
    if (leRamal->isEnabled()) {
        // An empty field filters nothing, as it shows.
        leRamal->clear();
        AplicaRamal();
    }
    // Clearing resets to descending order, month and the six event kinds in the loop. The screen
    // state is then copied into the filter in one go.
    rbDecrescente->setChecked(true);
    for (QCheckBox* c : {ckbPonto, ckbRonda, ckbAcesso, ckbConsumo, ckbAlerta, ckbAlarme})
        c->setChecked(true);
    rbtnMes->setChecked(true);
    AtualizaConfEventosClick();
}

void MostraParametrosRelEventos(const QString& Tipo)
{
    // The right is checked before any dialog is built.
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
    // Without Vek the dialog edits this static filter, so its values carry over between openings
    // in the same process.
    static TRConfEventos semVek;
    TfrmRelChamEventos d(Tipo, Vek ? Vek->ConfEventos : semVek);
    d.exec();
}

void MostraRelEventos(const TSqlRelEventos& Consulta)
{
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
    // The right is checked here as well, so a caller that skips the parameter dialog is still
    // refused.
    ExibeRelatorio()(RelEventos(Consulta));
}

void MostraGraficoEventos(const TSqlRelEventos& Consulta)
{
    TRelatorio r;
    // The chart is shown only when guard returns true for the build. Errors in building it go to
    // guard's message instead of propagating.
    if (guard(QStringLiteral("Erro na função mostra gráfico do relatório de eventos .\r\nErro: "),
              [&] { r = RelGraficoEventos(GraficoEventos(Consulta)); }))
        ExibeRelatorio()(r);
}

void MostraEstatisticaTags()
{
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
    // The tag statistics need no query and need only the reports right.
    ExibeRelatorio()(RelEstatisticaTags());
}
