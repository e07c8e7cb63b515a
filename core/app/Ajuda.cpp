/*
 * Maps help topic numbers to HTML page names and opens them in the browser through an opener the
 * caller supplies. A topic goes first to the tutorial when it is switched on and installed, then
 * to the help folder beside the program, falling back to the help index. Missing files and a
 * refused opener become VekError, which guard reports under a message naming the tutorial or the
 * help.
 */
#include "Ajuda.h"

#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"

#include <QDir>
#include <QFileInfo>
#include <map>

QString PaginaTopico(int Topico)
{
    static const std::map<int, QString> paginas = {
        {1, QStringLiteral("index.htm")},
        {3, QStringLiteral("conexao.htm")},
        {4, QStringLiteral("progs.htm")},
        {5, QStringLiteral("TerminalInteligente.htm")},
        {6, QStringLiteral("AgendaParticularColetiva.htm")},
        {7, QStringLiteral("opcoes.htm")},
        {10, QStringLiteral("chamadas.htm")},
        {18, QStringLiteral("TarifacaoAtivandoConfig.htm")},
        {20, QStringLiteral("PontoAtivandoConfig.htm")},
        {21, QStringLiteral("ControleChamadas.htm")},
        {22, QStringLiteral("UsuariosCadastro.htm")},
        {23, QStringLiteral("AcessosAtivandoConfig.htm")},
        {24, QStringLiteral("AcionamentoAutoAtivandoConfig.htm")},
        {28, QStringLiteral("ConectandoRamalVEK.htm")},
    };
    // Topics absent from the map, such as 2 or 9, give an empty name.
    const auto it = paginas.find(Topico);
    return it == paginas.end() ? QString() : it->second;
}

QString PaginaAjuda(int Topico)
{
    static const std::map<int, QString> somenteAjuda = {
        {8, QStringLiteral("Kiv.htm")},
        {11, QStringLiteral("Ligacoes.htm")},
        {12, QStringLiteral("Eventos.htm")},
        {13, QStringLiteral("RelatorioChamadas.htm")},
        {14, QStringLiteral("RelatorioUsuarios.htm")},
        {15, QStringLiteral("RelatorioEventos.htm")},
        {16, QStringLiteral("RelatorioContatos.htm")},
        {17, QStringLiteral("Recados.htm")},
        {19, QStringLiteral("Departamentos.htm")},
        {26, QStringLiteral("AtualizacaoFirmware.htm")},
        {27, QStringLiteral("Melodias.htm")},
    };
    const auto it = somenteAjuda.find(Topico);
    // The help-only pages are looked up first and other topics fall back to the shared list, so
    // topic 8 gives Kiv.htm and topic 3 gives conexao.htm.
    return it == somenteAjuda.end() ? PaginaTopico(Topico) : it->second;
}

QString PastaAjuda()
{
    return PastaPrograma() + QStringLiteral("Help/");
}

QString PastaTutorial()
{
    QString base = Vek ? Vek->CaminhoInstalacao : QString();
    if (base.isEmpty())
        base = PastaPrograma();
    // QDir::filePath joins with a single slash whether or not base ends in one.
    return QDir(base).filePath(QStringLiteral("Tutorial")) + QLatin1Char('/');
}

namespace {

void abre(const QString& arquivo, const AbridorUrl& Abre)
{
    // Checked before opening, so a missing page is reported with its path instead of being left to
    // the browser.
    if (!QFileInfo(arquivo).isFile())
        throw VekError(QStringLiteral("A página \"%1\" não foi encontrada.").arg(arquivo));
    if (!Abre || !Abre(QUrl::fromLocalFile(arquivo)))
        throw VekError(QStringLiteral("Não foi possível abrir \"%1\" no navegador.").arg(arquivo));
}

} // namespace

bool MostraTutorial(int Topico, const AbridorUrl& Abre)
{
    // These cases give false without any message, so MostraAjuda moves on to the help silently; a
    // page that fails to open is reported and also yields false, and the help is then opened too.
    if (!Vek || !Vek->UsarTutorialHelp || !QFileInfo(PastaTutorial() + QStringLiteral("index.htm")).isFile())
        return false;
    const QString pagina = PaginaTopico(Topico);
    if (pagina.isEmpty())
        return false;
    return guard(QStringLiteral("Erro no tutorial VEK.\r\nErro: "), [&] { abre(PastaTutorial() + pagina, Abre); });
}

void MostraAjuda(int Topico, const AbridorUrl& Abre)
{
    if (MostraTutorial(Topico, Abre))
        return;
    guard(QStringLiteral("Erro no help VEK.\r\nErro: "), [&] {
        QString pagina = PaginaAjuda(Topico);
        // Topic 2 has no page anywhere, and a named page missing from disk counts the same: both
        // open index.htm.
        if (pagina.isEmpty() || !QFileInfo(PastaAjuda() + pagina).isFile())
            pagina = QStringLiteral("index.htm");
        abre(PastaAjuda() + pagina, Abre);
    });
}

void MostraIndiceAjuda(const AbridorUrl& Abre)
{
    guard(QStringLiteral("Erro no help VEK.\r\nErro: "), [&] { abre(PastaAjuda() + QStringLiteral("index.htm"), Abre); });
}
