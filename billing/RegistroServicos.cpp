#include "billing/RegistroServicos.h"
#include "billing/ListaOperadoras.h"
#include "billing/ListaTarifas.h"
#include "billing/Tarifacao.h"
#include "core/app/Servicos.h"
#include "terminal/classify/ClassificaChamada.h"

void RegistraServicosTarifacao()
{
    TServicosTarifacao& f = Servicos().Tarifacao;
    f.IniciaTarifacao = [] { IniciaTarifacao(); };
    f.AtualizaTarifa = [](int Codigo) {
        ListaTarifas->AtualizaTarifa(Codigo);
        ListaTarifas->OrdenaTarifas();
    };
    f.AtualizaOperadora = [](int Codigo) { ListaOperadoras->AtualizaOperadora(Codigo); };
    // Every call the log stores from now on is classified and rated.
    InstalaServicosClassificacao();
}
