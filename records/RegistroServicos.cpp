#include "records/RegistroServicos.h"
#include "core/app/Servicos.h"
#include "records/ListaContatos.h"

void RegistraServicosRegistros()
{
    TServicosRegistros& r = Servicos().Registros;
    r.IniciaContatos = [] { IniciaContatos(); };
    r.LiberaContatos = [] { LiberaContatos(); };
    // Reports its own failure.
    r.AtualizaContato = [](int Codigo) { ListaContatos().AtualizaContato(Codigo); };
    r.LocalizaContatoAcesso = [](const QString& Texto) -> std::optional<int> {
        if (const TContato* c = ListaContatos().LocalizaContatoAcesso(Texto))
            return c->CODIGO;
        return std::nullopt;
    };
}
