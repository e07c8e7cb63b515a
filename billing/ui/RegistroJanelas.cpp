#include "billing/ui/RegistroJanelas.h"
#include "billing/ControlaChamada.h"
#include "billing/ImportaTarifacao.h"
#include "billing/ListaControles.h"
#include "billing/RastroTarifacao.h"
#include "billing/ui/FrmControles.h"
#include "billing/ui/FrmDepartamentos.h"
#include "billing/ui/FrmTarifacao.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/users/ui/ProgressoUsuarios.h"
#include "terminal/Chamada.h"
#include "terminal/live/Ligacoes.h"

void RegistraJanelasTarifacao()
{
    TServicosTarifacao& f = Servicos().Tarifacao;
    f.MostraTarifacao = [] { MostraTarifacao(); };
    namespace M = MenuPrincipal;
    TRegistroPrincipal& m = RegistroPrincipal();
    m.Item(M::Usuarios, 30, QStringLiteral("menuDepartamentos"), QStringLiteral("&Departamentos"),
           [] { MostraDepartamentos(); });
    m.Item(M::Ferramentas, 50, QStringLiteral("menuTarifacao"), QStringLiteral("&Tarifação"), [] { MostraTarifacao(); });
    m.Item(M::Ferramentas, 60, QStringLiteral("menuCtrlChamadas"), QStringLiteral("C&ontrole de Chamadas"),
           [] { MostraControles(); });
    f.ImportaTarifacao = [](const QString& Arquivo) {
        return ImportaTarifacaoComAviso(Arquivo, JanelaProgressoUsuarios());
    };
    // The live-call tracking checks a call as its progress arrives, too.
    GanchosLigacoes().ControlaChamada = [](TChamada& c) {
        if (!ListaControles || ListaControles->Count() == 0)
            return;
        try {
            ControlaChamada(c, *ListaControles);
        } catch (const std::exception& e) {
            qCWarning(lcControles, "Falha ao atualizar a chamada do ramal %d: %s", int(c.Ramal), e.what());
        }
    };
}
