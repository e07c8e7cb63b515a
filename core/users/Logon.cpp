/*
 * Handles the desktop logon over the global user list and the TVek settings: logons that reload
 * the list before checking, the default user, the password change, and remembering or forgetting a
 * user for the automatic logon. Writers change USUARIOS first and only then the user in memory and
 * Vek, so a failed write leaves both unchanged. The table holds only a hash of the automatic-logon
 * token; the plain token goes to Vek.
 */
#include "core/users/Logon.h"

#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Login.h"
#include "core/users/Permissoes.h"
#include "core/users/Senha.h"
#include "platform/VekError.h"

#include <QLocale>

namespace {

void gravaToken(int codigo, const QString& hash)
{
    TXQuery q(QStringLiteral("UPDATE USUARIOS SET TOKENAUTOLOGIN = :token WHERE CODIGO = :codigo"));
    // An empty hash is bound as a null QString variant, so the column becomes NULL rather than
    // empty text.
    q.bind("token", hash.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(hash)).bind("codigo", codigo);
    q.exec();
    // Exactly one row must change; none means that code is gone from USUARIOS.
    if (q.rowsAffected() != 1) {
        throw VekError(QStringLiteral("O usuário %1 não existe mais no banco de dados.").arg(codigo));
    }
}

} // namespace

bool LogonNecessario()
{
    return ListaUsuarios && ListaUsuarios->ExisteUsuarioLogon();
}

TUsuario* CriaUsuarioPadrao()
{
    if (!ListaUsuarios) {
        // Without a list, an empty one is made so the default user has a list to belong to.
        CriaListaUsuarios();
    }
    auto u = std::make_unique<TUsuario>();
    u->Codigo = CodigoUsuarioPadrao;
    u->Nome = QStringLiteral("Usuario padrão");
    u->Categoria = 0;
    u->Tipo = 3;
    u->Ramal = 0;
    // Its Selo stays empty, which is how CarregaUsuarios recognises it and adds it to the reloaded
    // list.
    UsuarioAtual = ListaUsuarios->AdicionaUsuario(std::move(u));
    DefinePermissoes(UsuarioAtual);
    return UsuarioAtual;
}

bool EfetuaLogonDigitado(const QString& Login, const QString& Senha)
{
    // RecarregaUsuarios raises VekError when the users cannot be read, so no logon is judged on
    // the list as it was.
    RecarregaUsuarios();
    return ListaUsuarios && ListaUsuarios->EfetuaLogon(Login, Senha, QString());
}

bool EfetuaLogonAutomatico(const QString& Login, const QString& Token)
{
    // Checked before the reload, so an empty remembered login or token costs no database read.
    if (Login.isEmpty() || Token.isEmpty()) {
        return false;
    }
    RecarregaUsuarios();
    return ListaUsuarios && ListaUsuarios->EfetuaLogon(Login, QString(), Token);
}

void TrocaSenha(const QString& SenhaAtual, const QString& NovaSenha)
{
    if (!UsuarioAtual || !ListaUsuarios) {
        throw VekError(QStringLiteral("Não existe nenhum usuário logado no sistema"));
    }
    // Kept as the keys give it, so that a pasted one can be typed at the logon.
    const QString nova = SenhaComoDigitada(NovaSenha);
    if (nova.isEmpty()) {
        throw VekError(QStringLiteral("É necessário especificar uma senha."));
    }
    VerificaTamanhoSenha(nova);
    // Reuses the logon to check the current password; on success it sets UsuarioAtual again and
    // may rewrite an old hash.
    if (!ListaUsuarios->EfetuaLogon(UsuarioAtual->Login, SenhaAtual, QString())) {
        throw VekError(QStringLiteral("Senha atual inválida"));
    }
    TUsuario* u = UsuarioAtual;
    const QString hash = CriptografaSenha(nova);
    {
        Transaction t;
        // Clearing TOKENAUTOLOGIN makes every station's remembered logon for this user stop
        // matching.
        TXQuery q(QStringLiteral("UPDATE USUARIOS SET SENHACRY = :senha, TOKENAUTOLOGIN = NULL WHERE CODIGO = :codigo"));
        q.bind("senha", hash).bind("codigo", u->Codigo);
        q.exec();
        if (q.rowsAffected() != 1) {
            // Thrown before commit, so the update is not committed.
            throw VekError(QStringLiteral("O usuário %1 não existe mais no banco de dados.").arg(u->Codigo));
        }
        t.commit();
    }
    // The old password stops working now, not at the next reload.
    u->SenhaCry = hash;
    u->HashAutoLogin.clear();
    // Only this station's settings are cleared, and only when they remember this same login.
    if (Vek && MesmoLogin(Vek->Usuario, u->Login)) {
        Vek->SenhaAutoLogin.clear();
    }
}

void LembraUsuarioAtual()
{
    // The default user and a user without a login are refused, since the automatic logon finds
    // users by login.
    if (!UsuarioAtual || UsuarioAtual->Codigo == CodigoUsuarioPadrao || UsuarioAtual->Login.isEmpty()) {
        throw VekError(QStringLiteral("Não existe nenhum usuário logado no sistema"));
    }
    if (!Vek) {
        throw VekError(QStringLiteral("Configurações não carregadas."));
    }
    const QString token = NovoTokenAutoLogin();
    const QString hash = HashTokenAutoLogin(token);
    // Overwrites the user's previous hash, so a token another station remembered stops matching.
    gravaToken(UsuarioAtual->Codigo, hash);
    UsuarioAtual->HashAutoLogin = hash;
    Vek->Usuario = UsuarioAtual->Login;
    Vek->SenhaAutoLogin = token;
}

void EsqueceUsuario()
{
    if (!Vek) {
        return;
    }
    // The remembered login is looked up in the list as loaded; nothing is read again here.
    TUsuario* u = ListaUsuarios && !Vek->Usuario.isEmpty() ? ListaUsuarios->LocalizaLogin(Vek->Usuario) : nullptr;
    // Only this station's token is revoked; another station may have
    // remembered the user since.
    if (u && ConfereTokenAutoLogin(Vek->SenhaAutoLogin, u->HashAutoLogin)) {
        gravaToken(u->Codigo, QString());
        u->HashAutoLogin.clear();
    }
    // Cleared even when no user was found or the token did not match.
    Vek->Usuario.clear();
    Vek->SenhaAutoLogin.clear();
}
