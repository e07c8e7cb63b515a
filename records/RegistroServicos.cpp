/*
 * Fills the core's contact service entries with lambdas that forward to the contact list, and
 * hooks the link's forwarding lookup. None of the lambdas captures anything, so each call fetches
 * ListaContatos() again at the moment it runs.
 */
#include "records/RegistroServicos.h"
#include "contactlist/ListaContatos.h"
#include "core/app/Servicos.h"
#include "core/link/FormComunicacao.h"
#include "core/users/ui/ProgressoUsuarios.h"

void RegistraServicosRegistros()
{
    TServicosRegistros& r = Servicos().Registros;
    r.IniciaContatos = [] { IniciaContatos(JanelaProgressoUsuarios()); };
    r.LiberaContatos = [] { LiberaContatos(); };
    // Reports its own failure.
    r.AtualizaContato = [](int Codigo) { ListaContatos().AtualizaContato(Codigo); };
    // Hands back only the found contact's code, or nullopt when nothing matches, so no TContato
    // pointer leaves this lambda.
    r.LocalizaContatoAcesso = [](const QString& Texto) -> std::optional<int> {
        if (const TContato* c = ListaContatos().LocalizaContatoAcesso(Texto))
            return c->CODIGO;
        return std::nullopt;
    };
}

void LigaRegistrosComunicacao(TfrmComunicacao& Comunicacao)
{
    // The PBX asks, for a caller (0x93), the extension its contact forwards to.
    Comunicacao.Ganchos.PegaEncaminhamento = [](const QString& Numero) {
        return ListaContatos().PegaEncaminhamento(Numero);
    };
}
