#pragma once
#include "core/users/Usuario.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TXQuery;

// The program's users, as loaded from USUARIOS. Owns its users.
class TListaUsuarios {
public:
    TListaUsuarios() = default;
    TListaUsuarios(const TListaUsuarios&) = delete;
    TListaUsuarios& operator=(const TListaUsuarios&) = delete;

    // Takes the user; answers it.
    TUsuario* AdicionaUsuario(std::unique_ptr<TUsuario> Usuario);
    // The user at Indice; VekError when out of range.
    TUsuario* PegaUsuario(int Indice) const;
    int Count() const { return int(usuarios_.size()); }
    bool Vazia() const { return usuarios_.empty(); }

    // The first user with that code, login (ignoring case) or extension; nullptr when none.
    TUsuario* LocalizaCodigo(int Codigo) const;
    TUsuario* LocalizaLogin(const QString& Login) const;
    TUsuario* LocalizaRamal(int Ramal) const;
    // The user a remembered logon still names: that code with the same stamp.
    // nullptr once that user is gone, also when a later user took the code.
    TUsuario* LocalizaMesmo(int Codigo, const QString& Selo) const;
    // The user a remembered login still names, as it stands now. A list
    // loaded from the database reads that row again (one read by code):
    // another station may have deleted the user, given the code to another or
    // changed its category; a row without a stamp is nobody's. Answers a copy
    // with its rights; empty once that user is gone. When the row cannot be
    // read (the database closed or away, the row locked by another session
    // for longer than TLimiteEsperaBloqueio allows) nobody is taken on the
    // list as it was: VekError MsgUsuariosIlegiveis + "\r\nErro: " + cause.
    std::optional<TUsuario> Vigente(int Codigo, const QString& Selo) const;
    // The list mirrors USUARIOS: loaded by CarregaUsuarios, or the start's
    // list (DefineDoBanco), whose users are the table's even while it cannot
    // be read.
    bool DoBanco() const { return doBanco_; }
    void DefineDoBanco() { doBanco_ = true; }
    // The list mirrors the table but has never read it (the start went on
    // without the database): who the users are is not known, and nobody
    // logged on is let in on a guess.
    bool Desconhecida() const { return doBanco_ && !lida_; }

    // The code for a new user: the first code at or above the number of rows
    // of USUARIOS that no row of the table holds. 0 with the database-open
    // message when the database is closed.
    // VekError "Erro ao criar novo código usuário.\r\nErro: " + cause.
    int NovoCodigoUsuario() const;

    // The desktop logon. Senha is the password field's text, taken as typed
    // (SenhaComoDigitada: a pasted one holds symbols no key gives), and as it
    // came for a row stored with a symbol before; Token, for the automatic
    // logon, is the remembered station's token (never a stored password). On
    // success the user becomes UsuarioAtual with its rights. Only users of a
    // logon type (1 or 3) log on here. An old scrambled password is rewritten
    // as a hash. VekError "Erro ao efetuar logon usuario.\r\nErro: " + cause.
    bool EfetuaLogon(const QString& Login, const QString& Senha, const QString& Token);
    // The web login: the same password check; UsuarioAtual is not changed.
    // VekError "Erro ao efetuar login usuario.\r\nErro: " + cause.
    bool EfetuaLogin(const QString& Login, const QString& Senha);

    // Some user is of a logon type (1 or 3).
    bool ExisteUsuarioLogon() const;
    // Some user has category 1.
    bool ExisteCategoriaAdministrador() const;
    // Some user of category 1 logs on (type 1 or 3).
    bool ExisteAdministradorLogon() const;

private:
    friend void CarregaUsuarios();
    std::vector<std::unique_ptr<TUsuario>> usuarios_;
    bool doBanco_ = false;
    bool lida_ = false;
};

// The one user list (nullptr until CriaListaUsuarios) and the user logged on at
// the desktop, an item of it (nullptr when nobody is). A reload replaces the
// list: keep codes, never user objects, across CarregaUsuarios.
extern TListaUsuarios* ListaUsuarios;
extern TUsuario* UsuarioAtual;

// An empty list (the main window at its creation); frees the one before.
void CriaListaUsuarios();
// Frees the list (the main window's destruction); UsuarioAtual becomes nullptr.
void LiberaListaUsuarios();

// Loads USUARIOS into a new list that replaces ListaUsuarios; UsuarioAtual
// follows its code and stamp into the new list (nullptr when that user is
// gone). Rows without a stamp (written by another program) get one first;
// where it cannot be written, one of this load alone, so that no earlier
// session names them. With the database closed it shows the database-open
// message and changes nothing; on a read error the previous list stays and
// VekError "Erro ao carregar tabela usuarios.\r\nErro: " + cause is raised.
void CarregaUsuarios();
// Gives a stamp to every row of USUARIOS without one (older rows, or rows
// written by another program); a row another station stamped meanwhile keeps
// its own. Throws VekError.
void SelaUsuarios();

// Why a logon, a web login or a web request is refused while the users
// cannot be read: followed by "\r\nErro: " and the cause.
inline const QString MsgUsuariosIlegiveis = QStringLiteral("Não foi possível ler os usuários no banco de dados.");
// MsgUsuariosIlegiveis with its cause when it is the closed database
// (MsgBancoFechado, and the engine's words at the last attempt to open it).
QString MotivoUsuariosIlegiveis();

// Before a logon or a web login: a list that mirrors the database is loaded
// again (another station may have deleted, replaced or added users since); a
// list of no database does not change. When the users cannot be read (the
// database closed or away, the table locked by another session past
// TLimiteEsperaBloqueio's wait) the list loaded before stays and VekError
// MsgUsuariosIlegiveis + "\r\nErro: " + cause is raised: nobody logs on
// by the list as it was.
void RecarregaUsuarios();

// The user of the current row of a query over USUARIOS; columns the query
// lacks keep their defaults, an extension out of range is none. Turno is the
// stored number. VekError when a value cannot be read.
TUsuario LeUsuario(const TXQuery& Consulta);

// Test helper: a fresh empty list for the scope's life; the previous list and
// current user come back afterwards.
class UsuariosScope {
public:
    UsuariosScope();
    ~UsuariosScope();
    UsuariosScope(const UsuariosScope&) = delete;
    UsuariosScope& operator=(const UsuariosScope&) = delete;

private:
    TListaUsuarios* lista_;
    TUsuario* atual_;
};
