#pragma once
#include "core/users/Usuario.h"

#include <QString>

// The desktop logon apart from its window: who must log on, the automatic
// logon of the remembered user, the default user and the password change.

inline const QString MsgUsuarioSenhaInvalida = QStringLiteral("Usuário/Senha Inválida!");
inline const QString MsgTentativasExpiradas = QStringLiteral("Número de tentativas expirou!");
// Wrong tries allowed per opening of the logon window.
constexpr int MaxTentativasLogon = 3;

// The user list holds a user who logs on (type 1 or 3): a logon is asked for.
bool LogonNecessario();

// The standing user after a logon that was required and did not succeed:
// code 65535, "Usuario padrão", category 0 (no right), type 3. Added to the
// list (until its next reload) as UsuarioAtual.
TUsuario* CriaUsuarioPadrao();

// The logon window's check of a login and its password as typed. The list is
// read again first: a user deleted at another station no longer logs on, and
// one created there does.
bool EfetuaLogonDigitado(const QString& Login, const QString& Senha);

// The automatic logon of the remembered user: Login and the station's token
// (TVek's Usuario and SenhaAutoLogin). False when either is empty or the
// token is not the one the users table holds for that login (read again, as
// for EfetuaLogonDigitado).
bool EfetuaLogonAutomatico(const QString& Login, const QString& Token);

// Changes UsuarioAtual's password to NovaSenha as typed keys give it (a
// pasted one loses the symbols, SenhaComoDigitada). Refusals and failures raise VekError with
// the message alone ("Não existe nenhum usuário logado no sistema", "É
// necessário especificar uma senha.", "Senha atual inválida"); nothing is
// written then. The new hash counts at once, and the user's auto-logon token
// is revoked (also in this station's settings).
void TrocaSenha(const QString& SenhaAtual, const QString& NovaSenha);

// Remembers UsuarioAtual on this station for the automatic logon: a new
// token, whose hash replaces the user's previous one in USUARIOS; the login
// and the token go to TVek's Usuario and SenhaAutoLogin (saved with the
// settings). Throws VekError.
void LembraUsuarioAtual();
// Forgets the remembered user: revokes its token in USUARIOS when it is this
// station's, and empties TVek's Usuario and SenhaAutoLogin. Throws VekError.
void EsqueceUsuario();
