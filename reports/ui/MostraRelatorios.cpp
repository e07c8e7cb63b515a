#include "reports/ui/MostraRelatorios.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "reports/NomesVek.h"
#include "reports/RelatoriosChamadas.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include "reports/ui/FrmRelChamParametros.h"
#include <QApplication>
#include <QFileDialog>

namespace {
void lista(TRelatorio (*monta)(const TSqlRelChamadas&, const TNomesRelatorio&), const TSqlRelChamadas& consulta)
{
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
    MostraPreviewRelatorio(monta(consulta, NomesDoVek(ModoNomesRelatorios())));
}
}

TModoNomes ModoNomesRelatorios()
{
    const TfrmRelChamParametros* d = TfrmRelChamParametros::Existente();
    if (!d)
        return TModoNomes::SemDialogo;
    return d->MostrarNomes() ? TModoNomes::Marcado : TModoNomes::Desmarcado;
}

void MostraRelChamadas(const TSqlRelChamadas& Consulta)
{
    lista(RelChamadas, Consulta);
}

void MostraRelTarifacao(const TSqlRelChamadas& Consulta)
{
    lista(RelTarifacao, Consulta);
}

void MostraRelTarifacaoRamal(const TSqlRelChamadas& Consulta)
{
    lista(RelTarifacaoRamal, Consulta);
}

void MostraRelTarifacaoResumo(const TSqlRelChamadas& Consulta)
{
    lista(RelTarifacaoResumo, Consulta);
}

void MostraVisualizadorRelatorios()
{
    const QString arquivo = QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Abrir Relatório"),
                                                         QString(), QStringLiteral("Relatório VEK (*.qrp)"));
    if (arquivo.isEmpty())
        return;
    guard(QStringLiteral("Erro ao abrir o relatório.\r\nErro: "), [&] {
        TfrmPreviewRelatorio preview(arquivo);
        preview.setWindowState(Qt::WindowMaximized);
        preview.exec();
    });
}
