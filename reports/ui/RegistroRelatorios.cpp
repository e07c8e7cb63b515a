#include "reports/ui/RegistroRelatorios.h"
#include "core/app/Servicos.h"
#include "reports/ui/FrmRelChamParametros.h"
#include "reports/ui/FrmRelPontosParametros.h"
#include "reports/ui/FrmRelChamEventos.h"
#include "reports/ui/FrmRelChamUsuario.h"
#include "reports/ui/FrmRelParamContato.h"
#include "reports/ui/MostraRelContatos.h"
#include "reports/ui/MostraRelatorios.h"
#include "reports/PluginsRelatorio.h"

void RegistraServicosRelatorios()
{
    TServicosTarifacao& f = Servicos().Tarifacao;
    f.MostraParametrosRelChamadas = [](const QString& Tipo) { MostraParametrosRelChamadas(Tipo); };
    f.MostraVisualizadorRelatorios = [] { MostraVisualizadorRelatorios(); };
    f.MostraRelTarifacao = [](const QString& Condicao, const QString& Ordem, const QString& SQL,
                              const QVariantMap& Valores) {
        MostraRelTarifacao(TSqlRelChamadas{Condicao, Ordem, SQL, Valores});
    };
    f.MostraParametrosRelPontos = [](const QString& Tipo) { MostraParametrosRelPontos(Tipo); };
    f.ImprimePontosUsuario = [](const TRConfPontos& Filtro) { ImprimePontosUsuario(Filtro); };
    Servicos().Programacao.MostraRelNumeracaoLogica = [] { MostraRelNumeracaoLogica(); };
    f.CarregaRelatoriosDLL = [] { CarregaRelatoriosPlugins(); };
    f.LiberaRelatorios = [] { LiberaRelatoriosDLL(); };
    f.Relatorios = [] { return RelatoriosPlugins(); };
    f.ExecutaRelatorio = [](int Indice, int Usuario) { ExecutaRelatorioPlugin(Indice, Usuario); };
    f.MostraParametrosRelUsuarios = [](const QString& Tipo) { MostraParametrosRelUsuarios(Tipo); };
    f.MostraParametrosRelEventos = [](const QString& Tipo) { MostraParametrosRelEventos(Tipo); };
    f.MostraEstatisticaTags = [] { MostraEstatisticaTags(); };
    f.MostraParametrosRelContatos = [](const QString& Tipo) { MostraParametrosRelContatos(Tipo); };
    f.MostraParametrosGrafAtendimentos = [](const QString& Tipo) { MostraParametrosRelContatos(Tipo); };
    f.MostraRelContDados = [] { MostraRelContDados(); };
    f.MostraRelContAtendimento = [](qint32 Contato) { MostraRelContAtendimento(Contato); };
}
