#include "reports/ui/FrmRelPontosParametros.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "reports/RelatoriosPonto.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
void exigeDireitoRelatorios()
{
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
}

// Any other kind produces nothing.
void rotinaPontos(const QString& tipo, const TRConfPontos& filtro)
{
    if (tipo == QStringLiteral("Pontos"))
        MostraRelPontos(filtro);
}
}

TfrmRelPontosParametros::TfrmRelPontosParametros(const QString& Tipo, QWidget* parent)
    : QDialog(parent), Rotina(rotinaPontos), tipo_(Tipo)
{
    setObjectName(QStringLiteral("frmRelPontosParametros"));
    setWindowTitle(QStringLiteral("Relatório das Marcaçãos de Ponto"));
    auto* filtros = new QGroupBox(QStringLiteral(" Filtros "), this);
    rbtnDia = new QRadioButton(QStringLiteral("Dia atual"), filtros);
    rbtnSemana = new QRadioButton(QStringLiteral("Semana atual"), filtros);
    rbtnMes = new QRadioButton(QStringLiteral("Mês atual"), filtros);
    rbtnDe = new QRadioButton(QStringLiteral("De"), filtros);
    rbtnMes->setChecked(true);
    eDe = new QLineEdit(filtros);
    eAte = new QLineEdit(filtros);
    for (QLineEdit* e : {eDe, eAte}) {
        e->setMaxLength(10);
        e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    }
    ckbAtrasado = new QCheckBox(QStringLiteral("Atrasado"), filtros);
    ckbAdiantado = new QCheckBox(QStringLiteral("Adiantado"), filtros);
    auto* lf = new QGridLayout(filtros);
    lf->addWidget(rbtnDia, 0, 0);
    lf->addWidget(rbtnSemana, 0, 1);
    lf->addWidget(rbtnMes, 0, 2, 1, 2);
    lf->addWidget(rbtnDe, 1, 0);
    lf->addWidget(eDe, 1, 1);
    lf->addWidget(new QLabel(QStringLiteral("até"), filtros), 1, 2);
    lf->addWidget(eAte, 1, 3);
    lf->addWidget(ckbAtrasado, 2, 0);
    lf->addWidget(ckbAdiantado, 2, 1);

    btnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    btnLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
    btnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    btnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    btnVisualizar->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {btnVisualizar, btnLimpar, btnAjuda, btnSair})
        botoes->addWidget(b);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(filtros);
    principal->addLayout(botoes);

    // "&Limpar" and "&Ajuda" have no action of their own.
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { Visualizar(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

TRConfPontos TfrmRelPontosParametros::CarregaParametrosPontos() const
{
    TRConfPontos f;
    f.Usuario = -1;
    f.DiaAtual = rbtnDia->isChecked();
    f.SemanaAtual = rbtnSemana->isChecked();
    f.MesAtual = rbtnMes->isChecked();
    f.Periodo = rbtnDe->isChecked();
    f.DataDe = eDe->text().left(20);
    f.DataAte = eAte->text().left(20);
    f.Atrasado = ckbAtrasado->isChecked();
    f.Adiantado = ckbAdiantado->isChecked();
    return f;
}

void TfrmRelPontosParametros::Visualizar()
{
    if (ocupado_)
        return;
    ocupado_ = true;
    const TRConfPontos f = CarregaParametrosPontos();
    if (Vek)
        Vek->ConfPontos = f;
    if (Rotina)
        guard(QStringLiteral("Erro ao Visualizar o Relatório.\r\nErro:"), [&] { Rotina(tipo_, f); });
    ocupado_ = false;
}

void MostraParametrosRelPontos(const QString& Tipo)
{
    exigeDireitoRelatorios();
    TfrmRelPontosParametros d(Tipo, QApplication::activeWindow());
    d.exec();
}

void MostraRelPontos(const TRConfPontos& Filtro)
{
    exigeDireitoRelatorios();
    MostraPreviewRelatorio(RelPontosUsuarios(Filtro, Clock::today()));
}

void ImprimePontosUsuario(const TRConfPontos& Filtro)
{
    exigeDireitoRelatorios();
    MostraPreviewRelatorio(RelPontosUsuario(Filtro, Clock::today()));
}
