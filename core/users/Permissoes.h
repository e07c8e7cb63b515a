#pragma once
#include "core/users/Usuario.h"

#include <QString>

inline const QString MsgAcaoNegada = QStringLiteral("Esse usuário não pode executar essa ação!");
inline const QString MsgSemAdministrador = QStringLiteral(
    "Não existem nenhum administrador do sistema!\r\nCrie um administrador para melhor funcionamento do sistema.");

// The default flags of right Direito (0-13), flag Acao (0-3) for a category;
// false outside those ranges.
bool PermissaoCategoria(quint8 Categoria, int Direito, int Acao);

// Fills the user's Permissoes from its category (nullptr: UsuarioAtual).
// VekError "Erro ao setar permissões usuario.\r\nErro: " + cause.
void DefinePermissoes(TUsuario* Usuario = nullptr);

// The user list holds a user of category 1.
// VekError "Erro ao verificar se existe administrador.\r\nErro: " + cause.
bool ExisteAdministrador();

// Whether nobody logged on at the desktop is let in: only while the users
// are known and none of them is of a logon type (a fresh installation that
// has yet to create its users). Users that could not be read are no users.
bool LivreSemLogon();

// Whether the user may do Acao (0 open, 1 change, 2 create, 3 delete) under
// right Direito (0-13). A given user is judged by its own flags. Without one,
// the desktop's UsuarioAtual is judged; while nobody is logged on the answer is
// LivreSemLogon.
// VekError "Erro ao verificar se usuario pode ação.\r\nErro: " + cause.
bool VerificaPermissao(quint8 Direito, quint8 Acao, const TUsuario* Usuario = nullptr);

// The users window's check (right 9, flag Acao) for the desktop's user. While
// no administrator who logs on exists, it also lets in whoever is logged on
// (not the default user), so that such a database is no dead end: someone can
// make an administrator.
bool VerificaPermissaoUsuarios(quint8 Acao);

// Raises the refusal (VekRecusa, shown alone): MsgAcaoNegada when an
// administrator exists, else MsgSemAdministrador; while the users could not
// be read, why (MotivoUsuariosIlegiveis). Always raises, so that a refused
// action never goes on.
[[noreturn]] void NegaAcao();
