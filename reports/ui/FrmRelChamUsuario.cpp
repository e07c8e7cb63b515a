/*
 * Builds the modal dialog that picks which user categories the user list or user chart covers,
 * plus the functions that open it and produce those two reports. The constructor sets five
 * category boxes beside the standard parameter buttons and points Rotina at RotinaDoTipo.
 * Visualizar reads the boxes through Filtro, stores them in Vek when it exists, builds the query
 * with MontaSQLRelUsuarios and hands kind, query and filter to Rotina inside GuardaComRecusa.
 * RotinaDoTipo then picks MostraRelUsuarios or MostraGraficoUsuarios by the kind's name.
 */
#include "reports/ui/FrmRelChamUsuario.h"
#include "reports/ui/ControlesParametros.h"
#include "core/app/Ajuda.h"
#include "core/db/BancoDados.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include "reports/ui/MostraGraficos.h"
#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRelChamUsuario::TfrmRelChamUsuario(const QString& Tipo, QWidget* parent) : QDialog(parent), tipo_(Tipo)
{
    setObjectName(QStringLiteral("frmRelChamUsuario"));
    setWindowTitle(QStringLiteral("Parâmetro - Relatórios de Usuários"));
    // Rotina starts as the program's dispatcher; assigning another function after construction
    // replaces what Visualizar runs.
    Rotina = RotinaDoTipo;
    auto* grupo = new QGroupBox(QStringLiteral(" Exibir Usuários "), this);
    auto* lg = new QVBoxLayout(grupo);
    auto caixa = [this, lg](const char* nome, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QLatin1String(nome));
        lg->addWidget(c);
        return c;
    };
    ckbAdministrador = caixa("ckbAdministrador", "Administrador");
    ckbSupervisor = caixa("ckbSupervisor", "Supervisor");
    ckbOperador = caixa("ckbOperador", "Operador");
    ckbConsulta = caixa("ckbConsulta", "Consulta");
    ckbNenhum = caixa("ckbNenhum", "Nenhum");
    auto* botoes = new QVBoxLayout;
    CriaBotoesParametros(this, botoes, btnVisualizar, btnLimpar, btnAjuda, btnSair);
    botoes->addStretch();
    auto* principal = new QHBoxLayout(this);
    principal->addWidget(grupo);
    principal->addLayout(botoes);

    connect(btnVisualizar, &QPushButton::clicked, this, [this] { Visualizar(); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { Limpar(); });
    // Help topic 14; the inner lambda opens the help URL with the desktop's default handler.
    connect(btnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(14, [](const QUrl& u) { return QDesktopServices::openUrl(u); }); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRelChamUsuario::RotinaDoTipo(const QString& Tipo, const TSqlRelUsuarios& Consulta, const TRConfUsuarios& Filtro)
{
    // Any kind other than these two does nothing, so a mistyped kind shows neither a report nor an
    // error.
    if (Tipo == QStringLiteral("RelUsuario"))
        MostraRelUsuarios(Consulta.Condicao, Consulta.Ordem);
    else if (Tipo == QStringLiteral("GrafUsuario"))
        MostraGraficoUsuarios(Consulta.Condicao, Filtro);
}

TRConfUsuarios TfrmRelChamUsuario::Filtro() const
{
    // Starts from the stored settings so every field besides the five categories keeps its saved
    // value; without Vek those fields take TRConfUsuarios defaults.
    TRConfUsuarios f = Vek ? Vek->ConfUsuarios : TRConfUsuarios();
    f.Admin = ckbAdministrador->isChecked();
    f.Supervisor = ckbSupervisor->isChecked();
    f.Operador = ckbOperador->isChecked();
    f.Consulta = ckbConsulta->isChecked();
    f.Nenhum = ckbNenhum->isChecked();
    return f;
}

void TfrmRelChamUsuario::Visualizar()
{
    const TRConfUsuarios f = Filtro();
    // The choices are stored and saved before the busy check, so even a click ignored while a
    // report runs still saves them.
    if (Vek) {
        Vek->ConfUsuarios = f;
        Vek->SalvaConfiguracoes();
    }
    // ocupado_ stops a nested call from starting a second report while Rotina is still running.
    if (ocupado_)
        return;
    ocupado_ = true;
    const TSqlRelUsuarios consulta = MontaSQLRelUsuarios(f);
    if (Rotina)
        GuardaComRecusa(QStringLiteral("Erro ao Visualizar o Relatório.\r\nErro: "), [&] { Rotina(tipo_, consulta, f); });
    ocupado_ = false;
}

void TfrmRelChamUsuario::Limpar()
{
    // "Nenhum" stays as it is.
    for (QCheckBox* c : {ckbSupervisor, ckbOperador, ckbAdministrador, ckbConsulta})
        c->setChecked(false);
}

void MostraParametrosRelUsuarios(const QString& Tipo)
{
    // Both rights are required: missing either one calls NegaAcao before the dialog is built.
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir) || !VerificaPermissao(DireitoUsuarios, AcaoAbrir))
        NegaAcao();
    // The dialog lives on the stack, so each opening starts with every box unchecked and is
    // destroyed when exec returns.
    TfrmRelChamUsuario d(Tipo);
    d.exec();
}

void MostraRelUsuarios(const QString& Condicao, const QString& Ordem)
{
    // The right check runs inside the guard, so a refusal is shown with the same "Erro no
    // Relatório:" message as any error while the report is built.
    GuardaComRecusa(QStringLiteral("Erro no Relatório:"), [&] {
        if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
            NegaAcao();
        ExibeRelatorio()(RelUsuarios(Condicao, Ordem));
    });
}

void MostraGraficoUsuarios(const QString& Condicao, const TRConfUsuarios& Filtro)
{
    // Without an open database this returns without showing anything.
    if (!VerificaBancoAberto())
        return;
    TRelatorio r;
    // The chart is displayed only when guard returns true, so a failure in GraficoUsuarios or
    // RelGraficoUsuarios shows the message instead of a report.
    if (guard(QStringLiteral("Erro na função mostra gráfico do relatório de usuários .\r\nErro: "),
              [&] { r = RelGraficoUsuarios(GraficoUsuarios(Condicao, Filtro)); }))
        ExibeRelatorio()(r);
}
