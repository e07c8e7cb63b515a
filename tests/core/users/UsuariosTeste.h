#pragma once
#include "BancoTeste.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "platform/Messages.h"

#include <QTemporaryDir>
#include <optional>

// A users table on a database of its own (once per engine), an empty user
// list, scripted message boxes and settings in a file of the test's own.
class UsuariosBanco : public BancoParam {
protected:
    void SetUp() override;
    void TearDown() override;

    // A row of USUARIOS as the users window would write it; SenhaCry as stored.
    static void insere(int codigo, const QString& nome, const QString& login, int categoria, int tipo,
                       const QString& senhaCry = {});
    // A user with a hashed password.
    static void insereComSenha(int codigo, const QString& nome, const QString& login, int categoria, int tipo,
                               const QString& senha);
    static QVariant valor(const QString& sql, const QVariant& parametro = {});
    static int conta(const QString& tabela, const QString& condicao = {});

    // The tables of other modules that point at users, as their modules make them.
    static void criaTabelasRelacionadas();

    // A statement that never ends by itself on the engine of the test, marked
    // with this process's number so that sessaoSemFim finds it among the
    // sessions of other tests on the server.
    QString comandoSemFim() const;
    // PostgreSQL: the server's session that runs comandoSemFim, 0 while none does.
    static int sessaoSemFim();

    std::optional<ScriptedMessages> mensagens;
    std::optional<UsuariosScope> usuarios;
    std::optional<QTemporaryDir> pastaIni;
    std::optional<VekScope> vek;
};
