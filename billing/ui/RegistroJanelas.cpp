/*
 * Connects the billing windows to the program core: fills the billing service entries with
 * functions that open or refresh the billing window and that import a tariff file with a progress
 * window, and adds the Departamentos, Tarifação and Controle de Chamadas menu items.
 */
#include "billing/ui/RegistroJanelas.h"
#include "billing/ImportaTarifacao.h"
#include "billing/ui/FrmControles.h"
#include "billing/ui/FrmDepartamentos.h"
#include "billing/ui/FrmTarifacao.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/users/ui/ProgressoUsuarios.h"

void RegistraJanelasTarifacao()
{
    // Every entry is a lambda with no captures, so it holds no state of its own and calls the
    // functions when it is run.
    TServicosTarifacao& f = Servicos().Tarifacao;
    f.MostraTarifacao = [] { MostraTarifacao(); };
    f.AtualizaTelaTarifacao = [] { AtualizaTelaTarifacao(); };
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
}
