/*
 * Connects the core's messaging service entries to the messaging settings: each entry is a lambda
 * that calls the matching settings function.
 */
#include "messaging/RegistroServicos.h"

#include "core/app/Servicos.h"
#include "messaging/ConfiguracoesKiv.h"

void RegistraServicosMensagens()
{
    TServicosMensagens& m = Servicos().Mensagens;
    m.CarregaConfiguracoes = [] { CarregaConfiguracoesKiv(); };
    m.GravaConfiguracoes = [] { GravaConfiguracoesKiv(); };
    m.SalvaConfiguracoes = [] { SalvaConfiguracoesKiv(); };
    m.ConfigEstacao = []() -> TConfigEstacao& { return Kiv(); };
}
