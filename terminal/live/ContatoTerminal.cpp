/*
 * Finds the contact of the terminal's current call and opens it in the contact editor through a
 * callback the caller supplies. LocalizaContatoTerminal does the lookup inside ProtegeTerminal,
 * and the three show functions reuse it. They count success when a contact was found or the call
 * is internal. MostraContatoOuCadastra falls back to asking the user. The callback gets -1 for a
 * new contact of the caller's number and -2 for an empty editor.
 */
#include "terminal/live/ContatoTerminal.h"
#include "contactlist/ListaContatos.h"
#include "core/users/ListaUsuarios.h"
#include "platform/Messages.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/live/TextosTerminal.h"

namespace {

// With no current call (Qor null) the call counts as internal, so the show functions report
// success with nothing to show; otherwise a line number above 15 counts as internal.
bool chamadaInterna()
{
    return !Qor || Qor->Linha > 15;
}

} // namespace

std::optional<int> LocalizaContatoTerminal()
{
    std::optional<int> codigo;
    ProtegeTerminal(QStringLiteral("Erro ao localizar contato no terminal.\r\nErro: "), [&] {
        if (!Qor)
            return;
        if (chamadaInterna()) {
            // The contact linked to the user of extension RamalA, taken only if that code still
            // exists in the contact list; without ListaUsuarios there is none.
            const TUsuario* u = ListaUsuarios ? ListaUsuarios->LocalizaRamal(Qor->RamalA) : nullptr;
            if (u && u->Contato && ListaContatos().LocalizaContato(u->CodigoContato))
                codigo = u->CodigoContato;
            return;
        }
        // Another user's private contact is not shown to this one.
        const TContato* c =
            ListaContatos().LocalizaTelefone(PegaNumeroExterno(), false, UsuarioAtual ? UsuarioAtual->Codigo : -1);
        if (c)
            codigo = c->CODIGO;
    });
    return codigo;
}

bool MostraContatoTerminal(const TMostraContato& Mostra)
{
    bool ok = false;
    ProtegeTerminal(QStringLiteral("Erro ao mostrar contato no terminal.\r\nErro: "), [&] {
        const std::optional<int> c = LocalizaContatoTerminal();
        if (c && Mostra)
            Mostra(*c, false);
        // True for an internal call even without a contact, so MostraContatoOuCadastra does not
        // offer to register a number; ok stays false if the body does not reach here.
        ok = c.has_value() || chamadaInterna();
    });
    return ok;
}

bool MostraAtendimentoTerminal(const TMostraContato& Mostra)
{
    bool ok = false;
    ProtegeTerminal(QStringLiteral("Erro ao mostrar atendimento no terminal.\r\nErro: "), [&] {
        const std::optional<int> c = LocalizaContatoTerminal();
        if (c) {
            if (Mostra)
                Mostra(*c, true);
            ok = true;
        } else if (chamadaInterna()) {
            ok = true;
        } else {
            // Only an external call without a contact reaches this, and the result stays false.
            Mensagens().inform(
                QStringLiteral("Não existe nenhum contato cadastrado relacionado com o número da chamada!"));
        }
    });
    return ok;
}

void CadastraNumeroTerminal(const TMostraContato& Mostra, const TEditorOcupado& Ocupado)
{
    // Checked before the editor is opened, so an unsaved edit is never replaced by the new
    // contact.
    if (Ocupado && Ocupado()) {
        Mensagens().error(QStringLiteral("O número dessa ligação não pode ser cadastrado no momento. \r\n"
                                         "O número dessa ligação estará disponível na lista de chamadas."));
        return;
    }
    if (Mostra)
        Mostra(-1, false);
}

bool MostraContatoOuCadastra(const TMostraContato& Mostra, const TEditorOcupado& Ocupado)
{
    if (MostraContatoTerminal(Mostra))
        return true;
    // Yes registers the number, No opens the editor empty with -2, and Cancel or any other answer
    // gives false.
    switch (Mensagens().ask(QStringLiteral("Não existe nenhum contato cadastrado relacionado com o número da "
                                           "chamada.\r\nVocê deseja criar um novo contato?"),
                            MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel)) {
    case MsgButton::Yes: CadastraNumeroTerminal(Mostra, Ocupado); return true;
    case MsgButton::No:
        if (Mostra)
            Mostra(-2, false);
        return true;
    default: return false;
    }
}
