/*
 * Shows the contact and attendance reports in the preview. The lists go through exigeRelatorios,
 * which refuses before any query when the reports right is missing. The attendance lists read the
 * custom-field captions first and rethrow a failure under their own prefix. The contact editor's
 * reports use rotulosDoEditor, which falls back to the default captions. Contact names for the
 * attendance list come from the in-memory contact list.
 */
#include "reports/ui/MostraRelContatos.h"
#include "contactlist/ListaContatos.h"
#include "core/db/BancoDados.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "records/contacts/FichaContato.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include "reports/ui/MostraGraficos.h"

namespace {
void exigeRelatorios()
{
    // Without the right to open reports, NegaAcao runs before anything is built.
    if (!VerificaPermissao(DireitoRelatorios, AcaoAbrir))
        NegaAcao();
}

void listaAtendimentos(const TSqlRelContatos& consulta, bool descricao)
{
    exigeRelatorios();
    TRotulosCampos rotulos;
    try {
        rotulos = CarregaRotulosCampos(RotulosPadraoAtendimentos());
    } catch (const VekError& e) {
        throw VekError(QStringLiteral("Relatorio atendimentos\r\nErro: ") + e.message());
    }
    MostraPreviewRelatorio(RelAtendimentos(consulta, rotulos, descricao, [](qint32 codigo) {
        // A code with no contact in the list gives an empty name instead of a failure.
        const TContato* c = ListaContatos().LocalizaContato(codigo);
        return c ? c->NOME : QString();
    }));
}

TRotulosCampos rotulosDoEditor()
{
    // Starting from the defaults means a failed read leaves them in place while guard reports the
    // error.
    TRotulosCampos rotulos = RotulosPadraoCampos();
    guard(QStringLiteral("Erro ao inicializar relatório de atendimento do contato.\r\nErro: "),
          [&] { rotulos = CarregaRotulosCampos(); });
    return rotulos;
}
}

void MostraRelAgenda(const TSqlRelContatos& Consulta)
{
    exigeRelatorios();
    MostraPreviewRelatorio(RelAgenda(Consulta));
}

void MostraRelContatoFones(const TSqlRelContatos& Consulta)
{
    exigeRelatorios();
    MostraPreviewRelatorio(RelContatoFones(Consulta));
}

void MostraRelAgendaEmail(const TSqlRelContatos& Consulta)
{
    exigeRelatorios();
    MostraPreviewRelatorio(RelAgendaEmail(Consulta));
}

void MostraRelAtendimentos(const TSqlRelContatos& Consulta)
{
    listaAtendimentos(Consulta, false);
}

void MostraRelAtendimentosDesc(const TSqlRelContatos& Consulta)
{
    listaAtendimentos(Consulta, true);
}

void MostraGraficoAtendimentos(const QString& Coluna, const TSqlRelContatos& Consulta)
{
    // No rights or database check of its own: whoever opens the dialog draws
    // it; a closed database fails inside the chart's error text.
    guard(QStringLiteral("Erro ao exibir gráfico do relatório.\r\nErro: "),
          [&] { ExibeRelatorio()(RelGraficoAtendimentos(Coluna, Consulta)); });
}

void MostraRelContDados()
{
    // The lambda adapts RamalFlexivel to the quint16 index that the report passes.
    MostraPreviewRelatorio(
        RelContDados(LeitorAgendaAtual(), rotulosDoEditor(), [](quint16 i) { return RamalFlexivel(i); }));
}

void MostraRelContAtendimento(qint32 Contato)
{
    MostraPreviewRelatorio(RelContAtendimento(Contato, LeitorAgendaAtual(), rotulosDoEditor()));
}

TContextoRelContatos ContextoRelContatosDoVek()
{
    // Today's date from Clock, plus the current phone-book reader.
    return {Clock::today(), LeitorAgendaAtual()};
}
