#include "Fechamento.h"

#include "core/app/ComandosArquivo.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

const QString TFechamento::PerguntaSair = QStringLiteral("Deseja realmente sair?");
const QString TFechamento::PerguntaSalvar = QStringLiteral("Existem alterações não salvas.\r\nDeseja salvá-las?");
const QString TFechamento::MsgNinguemConectado = QStringLiteral(
    "Nenhum usuário está conectado.\r\nPara fechar o programa, entre com um usuário que tenha essa permissão "
    "(menu Usuários › Login/Logout).");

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

QString TFechamento::MotivoRecusa()
{
    // The default user stands in after a logon that did not succeed: nobody's.
    if ((UsuarioAtual && UsuarioAtual->Codigo != CodigoUsuarioPadrao) || !ListaUsuarios)
        return {};
    if (ListaUsuarios->Desconhecida())
        return MotivoUsuariosIlegiveis();
    return ListaUsuarios->ExisteUsuarioLogon() ? MsgNinguemConectado : QString();
}

bool TFechamento::PodeFechar()
{
    if (Mensagens().ask(PerguntaSair, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return false;
    // Refused, the program stays open without a word to a logged-on user; a
    // check that failed shows its error.
    bool permitido = false;
    try {
        permitido = Permitido ? Permitido() : PodeSair();
        if (!permitido) {
            // Nobody could tell otherwise why the program stays open.
            if (const QString motivo = MotivoRecusa(); !motivo.isEmpty())
                Mensagens().error(motivo);
        }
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
