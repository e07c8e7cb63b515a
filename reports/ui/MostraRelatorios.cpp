#include "reports/ui/MostraRelatorios.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/extcommands/NumeracaoLogica.h"
#include "reports/NomesVek.h"
#include "reports/RelatorioNumeracao.h"
#include "reports/RelatoriosChamadas.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include "reports/ui/FrmRelChamParametros.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include "platform/VekError.h"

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

void MostraRelNumeracaoLogica()
{
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
    const QList<QStringList> linhas = RelatorioNumeracaoLogica(PabxVivo(), ProgramacoesEdicao);
    if (!linhas.isEmpty())
        MostraPreviewRelatorio(RelNumeracaoLogica(linhas));
}

void AbreArquivoRelatorio(const QString& Arquivo, bool Imprimir)
{
    if (Arquivo.isEmpty() || !QFileInfo::exists(Arquivo))
        throw VekError(QStringLiteral("Arquivo não encontrado."));
    TfrmPreviewRelatorio preview(Arquivo);
    if (Imprimir) {
        QPrinter impressora(QPrinter::HighResolution);
        QPrintDialog dialogo(&impressora, QApplication::activeWindow());
        if (dialogo.exec() == QDialog::Accepted)
            preview.Imprime(impressora);
        return;
    }
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

void MostraVisualizadorRelatorios()
{
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
    QFileDialog janela(QApplication::activeWindow(), QStringLiteral("Visualizador de Relatórios"), QDir::currentPath(),
                       QStringLiteral("Arquivos de Relatório (*.qrp)"));
    janela.setLabelText(QFileDialog::Accept, QStringLiteral("&Visualizar"));
    janela.setFileMode(QFileDialog::ExistingFile);
    if (janela.exec() != QDialog::Accepted)
        return;
    const QStringList escolhidos = janela.selectedFiles();
    guard(QStringLiteral("Erro ao abrir arquivo do relatório.\r\nErro:"),
          [&] { AbreArquivoRelatorio(escolhidos.value(0), false); });
}
