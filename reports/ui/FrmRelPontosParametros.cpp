/*
 * Provides the dialog that collects time-clock marking filters and the functions that open it and
 * show the marking reports. The dialog wraps a TFiltrosPonto panel set to the current month.
 * Visualizar takes the panel's filter, keeps it in Vek when one exists and passes kind and filter
 * to Rotina under GuardaComRecusa. Each of the three free functions checks the reports right
 * before doing anything else.
 */
#include "reports/ui/FrmRelPontosParametros.h"
#include "reports/ui/ControlesParametros.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "records/timeclock/ui/FiltrosPonto.h"
#include "reports/RelatoriosPonto.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include <QApplication>
#include <QHBoxLayout>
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
    // Only the kind "Pontos" runs a report.
    if (tipo == QStringLiteral("Pontos"))
        MostraRelPontos(filtro);
}
}

TfrmRelPontosParametros::TfrmRelPontosParametros(const QString& Tipo, QWidget* parent)
    : QDialog(parent), Rotina(rotinaPontos), tipo_(Tipo)
{
    setObjectName(QStringLiteral("frmRelPontosParametros"));
    setWindowTitle(QStringLiteral("Relatório das Marcações de Ponto"));
    Filtros = new TFiltrosPonto(this);
    Filtros->rbtnMes->setChecked(true);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    CriaBotoesParametros(this, botoes, btnVisualizar, btnLimpar, btnAjuda, btnSair);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(Filtros);
    principal->addLayout(botoes);

    // "&Limpar" and "&Ajuda" have no action of their own.
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { Visualizar(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

TRConfPontos TfrmRelPontosParametros::CarregaParametrosPontos() const
{
    return Filtros->Filtro(-1);
}

void TfrmRelPontosParametros::Visualizar()
{
    // ocupado_ ignores a second run until the first one returns.
    if (ocupado_)
        return;
    ocupado_ = true;
    const TRConfPontos f = CarregaParametrosPontos();
    if (Vek)
        Vek->ConfPontos = f;
    if (Rotina)
        GuardaComRecusa(QStringLiteral("Erro ao Visualizar o Relatório.\r\nErro: "), [&] { Rotina(tipo_, f); });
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
    // Both report functions pass today's date from Clock together with the filter.
    MostraPreviewRelatorio(RelPontosUsuarios(Filtro, Clock::today()));
}

void ImprimePontosUsuario(const TRConfPontos& Filtro)
{
    exigeDireitoRelatorios();
    MostraPreviewRelatorio(RelPontosUsuario(Filtro, Clock::today()));
}
