/*
 * Builds the options page that sets which calls the call log keeps and for how long. The page has
 * five checkboxes for the kinds of call, three spin boxes for age in days, maximum count and
 * minimum duration, and three more checkboxes. Carrega copies a TRConfChamadas into these widgets
 * and Salva copies them back, one field per widget. RegistraPaginaChamadas hands the page to the
 * main registry at order 40 and binds loading and saving to Vek->ConfChamadas. Applying the page
 * calls ApagaChamadasExcedentes.
 */
#include "terminal/ui/PaginaChamadas.h"

#include "calls/Chamadas.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/ui/LinhaFormulario.h"
#include "core/state/Vek.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

TPaginaChamadas::TPaginaChamadas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsChamadas"));
    auto* f = new QFormLayout(this);
    ckbNaoAtendidas = CaixaOpcao(this, QStringLiteral("ckbNaoAtendidas"), QStringLiteral("Não Atendidas"));
    ckbEfetuadas = CaixaOpcao(this, QStringLiteral("ckbEfetuadas"), QStringLiteral("Efetuadas"));
    ckbRecebidas = CaixaOpcao(this, QStringLiteral("ckbRecebidas"), QStringLiteral("Recebidas"));
    ckbInternas = CaixaOpcao(this, QStringLiteral("ckbInternas"), QStringLiteral("Internas"));
    ckbConsultas = CaixaOpcao(this, QStringLiteral("ckbConsultas"), QStringLiteral("Consultas"));
    // QSpinBox::setValue clamps to the box's range. So if SpinOpcao gives these bounds, a stored
    // ApagarApos of 45 shows as 31, and Salva then writes back 31.
    speDias = SpinOpcao(this, QStringLiteral("speDias"), 0, 31);
    speNumChamadas = SpinOpcao(this, QStringLiteral("speNumChamadas"), 0, 10000);
    speDuracaoMin = SpinOpcao(this, QStringLiteral("speDuracaoMin"), 0, 59);
    ckbManter = CaixaOpcao(this, QStringLiteral("ckbManter"), QStringLiteral("Manter todas as ligações efetuadas(Tarifação)."));
    ckbTarifar = CaixaOpcao(this, QStringLiteral("ckbTarifar"),
                            QStringLiteral("Buscar ligações/eventos na bilhetagem da Central/PABX."));
    ckbSemNumero =
        CaixaOpcao(this, QStringLiteral("ckbSemNumero"), QStringLiteral("Salvar chamadas efetuadas sem número."));
    // The five call kinds share one row. The three options at the end get a row each (the loop
    // below).
    f->addRow(LinhaFormulario(this, {ckbNaoAtendidas, ckbEfetuadas, ckbRecebidas, ckbInternas, ckbConsultas}));
    f->addRow(LinhaFormulario(
        this, {RotuloOpcao(QStringLiteral("Manter chamadas dos últimos")), speDias, RotuloOpcao(QStringLiteral("dias."))}));
    f->addRow(LinhaFormulario(this, {RotuloOpcao(QStringLiteral("Registrar no máximo")), speNumChamadas,
                                     RotuloOpcao(QStringLiteral("chamadas."))}));
    f->addRow(LinhaFormulario(this, {RotuloOpcao(QStringLiteral("Não salvar chamadas com duração menor que")),
                                     speDuracaoMin, RotuloOpcao(QStringLiteral("segundos"))}));
    for (QCheckBox* c : {ckbManter, ckbTarifar, ckbSemNumero})
        f->addRow(c);
}

// Sets every widget from its own field. No widget depends on another, so the order of the lines
// does not matter.
void TPaginaChamadas::Carrega(const TRConfChamadas& c)
{
    ckbNaoAtendidas->setChecked(c.SalvarNaoAtendidas);
    ckbEfetuadas->setChecked(c.SalvarSaintes);
    ckbRecebidas->setChecked(c.SalvarEntrantes);
    ckbInternas->setChecked(c.SalvarInternas);
    ckbConsultas->setChecked(c.SalvarConsultas);
    speDias->setValue(c.ApagarApos);
    speNumChamadas->setValue(c.SalvarNoMaximo);
    speDuracaoMin->setValue(c.SalvarDuracaoMin);
    ckbManter->setChecked(c.ManterLigacoes);
    ckbTarifar->setChecked(c.Tarifar);
    ckbSemNumero->setChecked(c.SalvarSemNumero);
}

// Writes only these eleven fields. Any other member of the TRConfChamadas keeps the value it had.
void TPaginaChamadas::Salva(TRConfChamadas& c) const
{
    c.SalvarNaoAtendidas = ckbNaoAtendidas->isChecked();
    c.SalvarSaintes = ckbEfetuadas->isChecked();
    c.SalvarEntrantes = ckbRecebidas->isChecked();
    c.SalvarInternas = ckbInternas->isChecked();
    c.SalvarConsultas = ckbConsultas->isChecked();
    c.ApagarApos = speDias->value();
    c.SalvarNoMaximo = speNumChamadas->value();
    c.SalvarDuracaoMin = speDuracaoMin->value();
    c.ManterLigacoes = ckbManter->isChecked();
    c.Tarifar = ckbTarifar->isChecked();
    c.SalvarSemNumero = ckbSemNumero->isChecked();
}

void RegistraPaginaChamadas()
{
    TPaginaOpcoes p;
    p.Titulo = QStringLiteral("Chamadas");
    p.Ordem = 40;
    p.Cria = [] { return new TPaginaChamadas; };
    // The widget is cast without a check, so these callbacks must only receive a page built by
    // Cria.
    p.Carrega = [](QWidget* w) { static_cast<TPaginaChamadas*>(w)->Carrega(Vek->ConfChamadas); };
    p.Salva = [](QWidget* w) { static_cast<TPaginaChamadas*>(w)->Salva(Vek->ConfChamadas); };
    // The widget is ignored. Per the header, calls beyond the newly stored limits are deleted
    // here.
    p.Aplica = [](QWidget*) { ApagaChamadasExcedentes(); };
    RegistroPrincipal().Pagina(std::move(p));
}
