/*
 * Dials a contact's main phone and tells whether dialling may start. Both functions test the same
 * states, Instalado 1 and Qor's Estado 3. DiscaContato stays silent when the station is not
 * installed, tells the operator when the extension is not ready, and reports a database error when
 * the code has no contact.
 */
#include "records/contacts/ui/AcoesContatos.h"

#include "contactlist/ListaContatos.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/Qor.h"

void DiscaContato(qint32 codigo)
{
    if (!Vek || Vek->Pabx.EstadoTerminal.Instalado != 1)
        return;
    if (!Qor || Qor->Estado != 3) {
        Mensagens().inform(QStringLiteral("O Ramal deve estar fora do gancho para efetuar essa operação!"));
        return;
    }
    const TContato* c = ListaContatos().LocalizaContato(codigo);
    if (!c) {
        Mensagens().error(QStringLiteral("Erro no Banco de Dados!"));
        return;
    }
    // Nothing is dialled when the main phone fails VerificaTelefone.
    if (TListaContatos::VerificaTelefone(c, TelefonePrincipal))
        DiscaNumero(TextoDiscagem(c->Telefones[TelefonePrincipal]));
}

bool PodeDiscarContato()
{
    return Vek && Vek->Pabx.EstadoTerminal.Instalado == 1 && Qor && Qor->Estado == 3;
}
