/*
 * Answers the calls screen: on ATUALIZAR it clears the grid and writes one row of fields for each
 * call in ListaChamadas, numbered by the call's position in the list. Calls of the three trunk
 * types are brought up to date and rated in place through ServicosChamada before their cost is
 * printed. Finished calls show their stored duration; running ones show the time from their start
 * to Agora.
 */
#include "web/TelaLigacoesWeb.h"
#include "billing/FiltroTarifacao.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include "calls/TextosChamada.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/live/TextosTerminal.h"
#include "web/ListagemWeb.h"

namespace {

void atualizaLigacoesWeb(const QDateTime& agora, QStringList& linhas)
{
    try {
        linhas << QStringLiteral("top.fraMain.fraDados.limpa_grid();")
               << QStringLiteral("lkForm = top.fraMain.fraDados.document.frmLigacoes;");
        // With no list the answer still clears the grid, so the screen shows no rows.
        if (!ListaChamadas)
            return;
        const TServicosChamada& s = ServicosChamada();
        for (int i = 0; i < ListaChamadas->Count(); ++i) {
            TChamada& c = *ListaChamadas->PegaChamada(i);
            const QString n = QString::number(i);
            const bool interna = TipoInternoWeb(c.Tipo);
            QString valor;
            if (c.Tipo == TipoEfetuada || c.Tipo == TipoRecebida || c.Tipo == TipoEspecial) {
                // Each service hook is optional; when one is missing its step is skipped, and the
                // cost shown is whatever Custo already holds.
                if (s.AtualizaDadosChamada)
                    s.AtualizaDadosChamada(c);
                if (s.TarifaLigacao)
                    s.TarifaLigacao(c);
                valor = CelulaTarifacao::Moeda(c.Custo);
            }
            // An internal call whose trimmed destination RamalFisico maps to anything but 0xFFFF
            // gets an empty local; every other call shows Destino.
            const QString local = interna && RamalFisico(c.Destino.trimmed()) != 0xFFFF ? QString() : c.Destino;
            // Tronco 255 prints empty; any other trunk is shown counting from one, so trunk 0
            // prints "1".
            linhas << LinhaValorWeb(QStringLiteral("eTipo") + n, NomeTipoChamada(c))
                   << LinhaValorWeb(QStringLiteral("eLinha") + n, c.Tronco == 255 ? QString() : QString::number(c.Tronco + 1))
                   << LinhaValorWeb(QStringLiteral("eRamal") + n, MostraNomeOuRamal(c.Ramal))
                   << LinhaValorWeb(QStringLiteral("eNumero") + n, TextoNumeroWeb(c.Tipo, c.Numero, true))
                   << LinhaValorWeb(QStringLiteral("eLocal") + n, local)
                   << LinhaValorWeb(QStringLiteral("eHora") + n, c.Hora.toString(QStringLiteral("HH:mm:ss")))
                   << LinhaValorWeb(QStringLiteral("eDuracao") + n,
                                    TextoTempo(c.Finalizada ? c.Duracao : TempoDecorrido(c.Inicio(), agora)))
                   << LinhaValorWeb(QStringLiteral("eValor") + n, valor);
        }
    } catch (...) {
        rethrowWith(QStringLiteral("Erro na atualização das ligações.\r\nErro: "));
    }
}

} // namespace

// Only ATUALIZAR produces lines; any other ACAO gives an empty answer.
void ProcessaLigacoesWeb(TRequisicaoWeb& r, const QDateTime& agora)
{
    RespondeTelaWeb(r, QStringLiteral("Erro nos ligações.\r\n\r\nErro: "), false, [&](QStringList& linhas) {
        if (r.Itens.Valor(QStringLiteral("ACAO")) == QLatin1String("ATUALIZAR"))
            atualizaLigacoesWeb(agora, linhas);
    });
}
