#include "reports/ui/RegistroRelatorios.h"
#include "core/app/Servicos.h"
#include "reports/ui/FrmRelChamParametros.h"
#include "reports/ui/MostraRelatorios.h"

void RegistraServicosRelatorios()
{
    TServicosTarifacao& f = Servicos().Tarifacao;
    f.MostraParametrosRelChamadas = [](const QString& Tipo) { MostraParametrosRelChamadas(Tipo); };
    f.MostraVisualizadorRelatorios = [] { MostraVisualizadorRelatorios(); };
}
