/*
 * Wires the reports into the program. RegistraServicosRelatorios fills the billing services with
 * callables that forward to the report routines, then registraMenus builds the "&Relatórios" menu.
 * A menu item carries a dialog function and a kind string, and choosing it calls that dialog with
 * the kind, so one parameters dialog serves several reports. The order numbers place each item
 * within its menu or submenu. In the start step, the saved-report keys are updated before the
 * plug-ins are scanned.
 */
#include "reports/ui/RegistroRelatorios.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "reports/ui/FrmRelChamParametros.h"
#include "reports/ui/FrmRelPontosParametros.h"
#include "reports/ui/FrmRelChamEventos.h"
#include "reports/ui/FrmRelChamUsuario.h"
#include "reports/ui/FrmRelParamContato.h"
#include "reports/ui/MostraRelContatos.h"
#include "reports/ui/MostraRelatorios.h"
#include "reports/ChaveRelatorios.h"
#include "reports/PluginsRelatorio.h"
#include "core/db/BancoDados.h"
#include "platform/VekError.h"

namespace {

// The "&Relatórios" menu: each report's dialog opened for its kind.
void registraMenus()
{
    namespace M = MenuPrincipal;
    TRegistroPrincipal& r = RegistroPrincipal();
    using Dialogo = void (*)(const QString&);
    // relatorio copies the dialog pointer and the kind into each item's action, so the action does
    // not depend on this function's locals after registration.
    const auto relatorio = [&r](const QString& menu, int ordem, const QString& nome, const QString& texto,
                                Dialogo dialogo, const QString& tipo) {
        r.Item(menu, ordem, nome, texto, [dialogo, tipo] { dialogo(tipo); });
    };
    const QString agenda = M::Sub(M::Relatorios, QStringLiteral("&Agenda"));
    // Each submenu is declared, with its order inside Relatórios, before its items are added.
    r.Menu({agenda, 10, {}});
    relatorio(agenda, 10, QStringLiteral("menuRelAgenda"), QStringLiteral("&Lista Geral"), MostraParametrosRelContatos,
              QStringLiteral("Agenda"));
    relatorio(agenda, 20, QStringLiteral("menuRelFones"), QStringLiteral("&Telefones Principais"),
              MostraParametrosRelContatos, QStringLiteral("Fones"));
    relatorio(agenda, 30, QStringLiteral("menuRelEmail"), QStringLiteral("Lista de &Emails"),
              MostraParametrosRelContatos, QStringLiteral("Email"));
    const QString atendimentos = M::Sub(M::Relatorios, QStringLiteral("Atend&imentos"));
    r.Menu({atendimentos, 20, {}});
    relatorio(atendimentos, 10, QStringLiteral("menuRelAtendimentos"), QStringLiteral("&Sem descrição"),
              MostraParametrosRelContatos, QStringLiteral("Atendimentos"));
    relatorio(atendimentos, 20, QStringLiteral("menuRelAtendimentosDesc"), QStringLiteral("&Com descrição"),
              MostraParametrosRelContatos, QStringLiteral("AtendimentosDesc"));
    relatorio(M::Relatorios, 30, QStringLiteral("menuRelChamadas"), QStringLiteral("&Chamadas"),
              MostraParametrosRelChamadas, QStringLiteral("Chamadas"));
    relatorio(M::Relatorios, 40, QStringLiteral("menuRelUsuarios"), QStringLiteral("&Usuários"),
              MostraParametrosRelUsuarios, QStringLiteral("RelUsuario"));
    relatorio(M::Relatorios, 50, QStringLiteral("menuRelEventos"), QStringLiteral("&Eventos/Acessos"),
              MostraParametrosRelEventos, QStringLiteral("RelEventos"));
    // Tags and logical numbering have no parameters dialog, so their actions call the report
    // directly.
    r.Item(M::Relatorios, 60, QStringLiteral("menuRelTags"), QStringLiteral("Acessos por TAG"),
           [] { MostraEstatisticaTags(); });
    r.Item(M::Relatorios, 70, QStringLiteral("menuRelNumeracao"), QStringLiteral("Numeração Lógica"),
           [] { MostraRelNumeracaoLogica(); });
    relatorio(M::Relatorios, 80, QStringLiteral("menuRelPontos"), QStringLiteral("&Pontos"), MostraParametrosRelPontos,
              QStringLiteral("Pontos"));
    const QString graficos = M::Sub(M::Relatorios, QStringLiteral("&Gráficos"));
    r.Menu({graficos, 90, {}});
    // The charts in the menu's order; the call and billing ones open the
    // call-report dialog, the others their own.
    const struct {
        const char* nome;
        const char* texto;
        Dialogo dialogo;
        const char* tipo;
    } graficosMenu[] = {
        {"menuGrafTipoChamadas", "&Chamadas", MostraParametrosRelChamadas, "TipoChamadas"},
        {"menuGrafChamadaRamal", "Chamadas por &Ramal", MostraParametrosRelChamadas, "ChamadaRamal"},
        {"menuGrafUsuario", "&Usuários", MostraParametrosRelUsuarios, "GrafUsuario"},
        {"menuGrafEventos", "&Eventos", MostraParametrosRelEventos, "GrafEventos"},
        {"menuGrafTrafego", "&Tráfego", MostraParametrosRelChamadas, "Trafego"},
        {"menuGrafCustoRamal", "C&usto por Ramal", MostraParametrosRelChamadas, "CustoRamal"},
        {"menuGrafCustoDepto", "Custo  por &Departamento", MostraParametrosRelChamadas, "CustoDepto"},
        {"menuGrafAtendimentos", "Atend&imentos", MostraParametrosRelContatos, "GrafAtendimentos"},
        {"menuGrafDuracaoPorRamal", "Duraçã&o Chamadas por Ramal", MostraParametrosRelChamadas, "DuracaoPorRamal"},
    };
    // Orders run 10, 20, … 90 in the array's order, so reordering the array reorders the submenu.
    int ordem = 0;
    for (const auto& g : graficosMenu)
        relatorio(graficos, ordem += 10, QLatin1String(g.nome), QString::fromUtf8(g.texto), g.dialogo,
                  QLatin1String(g.tipo));
    const QString tarifacao = M::Sub(M::Relatorios, QStringLiteral("&Tarifação"));
    r.Menu({tarifacao, 100, {}});
    relatorio(tarifacao, 10, QStringLiteral("menuRelTarifacao"), QStringLiteral("Tarifação &Geral"),
              MostraParametrosRelChamadas, QStringLiteral("Tarifação"));
    relatorio(tarifacao, 20, QStringLiteral("menuRelTarifacaoRamal"), QStringLiteral("&Custo por Ramal"),
              MostraParametrosRelChamadas, QStringLiteral("TarifacaoRamal"));
    relatorio(tarifacao, 30, QStringLiteral("menuRelTarifacaoResumo"), QStringLiteral("Custo/Ramal &Resumo"),
              MostraParametrosRelChamadas, QStringLiteral("TarifacaoRamalResumo"));
    // Open to every user, always enabled.
    r.Item({.Menu = M::Relatorios, .Ordem = 120, .Nome = QStringLiteral("menuVisualizaRel"), .Texto = QStringLiteral("&Visualizador"),
            .Atalho = QStringLiteral("Ctrl+W"), .Direito = std::nullopt, .Habilitado = nullptr,
            .Acao = [] { MostraVisualizadorRelatorios(); }});
}

} // namespace

void RegistraServicosRelatorios()
{
    TServicosTarifacao& f = Servicos().Tarifacao;
    // Packs the four raw arguments into a TSqlRelChamadas in field order: condition, order, SQL,
    // bound values.
    f.MostraRelTarifacao = [](const QString& Condicao, const QString& Ordem, const QString& SQL,
                              const QVariantMap& Valores) {
        MostraRelTarifacao(TSqlRelChamadas{Condicao, Ordem, SQL, Valores});
    };
    f.ImprimePontosUsuario = [](const TRConfPontos& Filtro) { ImprimePontosUsuario(Filtro); };
    // The reports' step of the start: the keys of the saved reports brought
    // into the database (a key kept in these settings by an earlier version
    // among them), then the plug-ins.
    f.AtualizaChavesRelatorios = [] {
        // With no database open, the step is skipped silently.
        if (!BancoAberto())
            return;
        try {
            AtualizaChavesRelatorios();
        } catch (const VekError& e) {
            qWarning("Chaves dos relatórios salvos não atualizadas: %s", qUtf8Printable(e.message()));
        }
    };
    f.CarregaRelatoriosDLL = [] {
        // Calling through Servicos() runs whatever callable is installed there, so a replacement
        // for the key update also runs before the plug-in scan.
        Servicos().Tarifacao.AtualizaChavesRelatorios();
        CarregaRelatoriosPlugins();
    };
    f.LiberaRelatorios = [] { LiberaRelatoriosDLL(); };
    f.Relatorios = [] { return RelatoriosPlugins(); };
    f.ExecutaRelatorio = [](int Indice, int Usuario) { ExecutaRelatorioPlugin(Indice, Usuario); };
    f.MostraRelContDados = [] { MostraRelContDados(); };
    f.MostraRelContAtendimento = [](qint32 Contato) { MostraRelContAtendimento(Contato); };
    // The menu is built after all the services above are set.
    registraMenus();
}
