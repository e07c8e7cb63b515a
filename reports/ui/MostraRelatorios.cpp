/*
 * Entry points for the call and billing lists, the logical-numbering report, the saved-report
 * viewer and the report plug-ins. Each checks the reports right before it works. The call lists
 * share lista, which takes the builder, gets the name mode from ModoNomesRelatorios and passes the
 * result to ExibeRelatorio(). Saved reports open through AbreArquivoRelatorio, which is also the
 * viewer's default action. Plug-ins are scanned once by CarregaRelatoriosPlugins, then listed or
 * run from the loaded list.
 */
#include "reports/ui/MostraRelatorios.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/extcommands/NumeracaoLogica.h"
#include "reports/NomesVek.h"
#include "reports/RelatorioNumeracao.h"
#include "reports/RelatoriosChamadas.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include "reports/ui/FrmRelChamParametros.h"
#include "reports/ui/FrmVisualizador.h"
#include "reports/ui/MostraGraficos.h"
#include "reports/PluginsRelatorio.h"
#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include "platform/VekError.h"

namespace {
// monta is any builder of the call family that takes the query and the name table, such as
// RelTarifacao.
void lista(TRelatorio (*monta)(const TSqlRelChamadas&, const TNomesRelatorio&), const TSqlRelChamadas& consulta)
{
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
    ExibeRelatorio()(monta(consulta, NomesDoVek(ModoNomesRelatorios())));
}
}

TModoNomes ModoNomesRelatorios()
{
    const TfrmRelChamParametros* d = TfrmRelChamParametros::Existente();
    if (!d)
        return TModoNomes::SemDialogo;
    // Three outcomes: SemDialogo when no call-report dialog exists, otherwise Marcado or
    // Desmarcado from its check box.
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
    // An empty table previews nothing and returns without a message.
    if (!linhas.isEmpty())
        MostraPreviewRelatorio(RelNumeracaoLogica(linhas));
}

void AbreArquivoRelatorio(const QString& Arquivo, bool Imprimir)
{
    // An empty path (no file chosen) and a missing file get the same error text.
    if (Arquivo.isEmpty() || !QFileInfo::exists(Arquivo))
        throw VekError(QStringLiteral("Arquivo não encontrado."));
    TfrmPreviewRelatorio preview(Arquivo);
    if (Imprimir) {
        QPrinter impressora(QPrinter::HighResolution);
        preview.PreparaImpressora(impressora);
        QPrintDialog dialogo(&impressora, QApplication::activeWindow());
        // A cancelled print dialog prints nothing. In either case the preview is never shown on
        // screen when printing.
        if (dialogo.exec() == QDialog::Accepted)
            preview.Imprime(impressora);
        return;
    }
    preview.ExecMaximizado();
}

void MostraVisualizadorRelatorios()
{
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
    TfrmVisualizador janela(QApplication::activeWindow());
    janela.exec();
}

void CarregaRelatoriosPlugins()
{
    // Without Vek, an empty database folder is passed to the scan.
    const TListaRelatorios& lista = CarregaRelatoriosDoPrograma(Vek ? Vek->BaseDados : QString());
    // Left out without a box, as any library that is no report; the trace
    // says why.
    for (const QString& recusa : lista.Recusas())
        qWarning("Relatório adicional não carregado: %s", qUtf8Printable(recusa));
}

std::vector<TItemRelatorio> RelatoriosPlugins()
{
    std::vector<TItemRelatorio> itens;
    // With no loaded list, the result is an empty vector.
    if (const TListaRelatorios* lista = ListaRelatoriosDLL())
        for (int i = 0; i < lista->Quantidade(); ++i) {
            const TRelatorioDLL* r = lista->PegaRelatorio(i);
            itens.push_back({r->Indice, r->Titulo, r->Categoria});
        }
    return itens;
}

void ExecutaRelatorioPlugin(int Indice, int Usuario)
{
    // A plug-in prints what it wants: it needs the right to the reports.
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
    const TListaRelatorios* lista = ListaRelatoriosDLL();
    TRelatorioDLL* r = lista ? lista->LocalizaRelatorio(Indice) : nullptr;
    // An unknown index returns silently after the rights check.
    if (!r)
        return;
    r->ExecutaRelatorio(Usuario);
}
