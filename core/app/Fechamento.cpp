#include "Fechamento.h"

#include "core/app/ComandosArquivo.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

const QString TFechamento::PerguntaSair = QStringLiteral("Deseja realmente sair?");
const QString TFechamento::PerguntaSalvar = QStringLiteral("Existem alterações não salvas.\r\nDeseja salvá-las?");

TFechamento::Alteracoes TFechamento::DecideAlteracoes(bool Alterado, int AutoSalvar, bool ArquivoNovo,
                                                      const QString& UltimoArquivo)
{
    if (!Alterado)
        return Alteracoes::Nenhuma;
    if (AutoSalvar == 0 || (ArquivoNovo && !UltimoArquivo.isEmpty()))
        return Alteracoes::Perguntar;
    return Alteracoes::SalvarSemPerguntar;
}

bool TFechamento::PodeSair()
{
    if (VerificaPermissao(DireitoFecharPrograma, AcaoAlterar))
        return true;
    // Nobody holds the right while no administrator exists: the program would
    // never close.
    return UsuarioAtual && !ExisteAdministrador();
}

bool TFechamento::PodeFechar()
{
    if (Mensagens().ask(PerguntaSair, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return false;
    // Refused, the program stays open without a word; a check that failed
    // shows its error.
    bool permitido = false;
    try {
        permitido = Permitido ? Permitido() : PodeSair();
    } catch (const VekError& e) {
        Mensagens().warn(e.message());
    }
    if (!permitido)
        return false;
    // Without the programming subsystem nothing can be changed or saved.
    if (!TComandosArquivo::Disponivel())
        return true;
    switch (DecideAlteracoes(Vek->Alterado, Vek->AutoSalvar, Vek->ArquivoNovo, Vek->UltimoArquivo)) {
    case Alteracoes::Nenhuma:
        return true;
    case Alteracoes::SalvarSemPerguntar:
        return arquivo_.Salvar();
    case Alteracoes::Perguntar:
        break;
    }
    switch (Mensagens().ask(PerguntaSalvar, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel)) {
    case MsgButton::Yes:
        return arquivo_.Salvar();
    case MsgButton::No:
        return true;
    default:
        return false;
    }
}
