/*
 * Installs a throwaway TUsuario as the global UsuarioAtual for the lifetime of one object and puts
 * the previous pointer back when it is destroyed. The user gets the given code, a login built from
 * it, and the same value for every action of the two rights.
 */
#pragma once
#include "core/users/ListaUsuarios.h"
#include "core/users/Usuario.h"

// Logs a user on for one test, with the contact and message rights asked for.
class UsuarioLogado {
public:
    UsuarioLogado(qint32 codigo, bool comuns, bool particulares)
    {
        u_.Codigo = codigo;
        u_.Login = QStringLiteral("u%1").arg(codigo);
        u_.Tipo = 1;
        u_.Categoria = 2;
        u_.Permissoes = {};
        for (int a = 0; a < NumAcoes; ++a) {
            u_.Permissoes[DireitoRegistrosComuns][a] = comuns;
            u_.Permissoes[DireitoContatosParticulares][a] = particulares;
        }
        // The previous user is saved first, so nested instances unwind in reverse order.
        anterior_ = UsuarioAtual;
        UsuarioAtual = &u_;
    }
    ~UsuarioLogado() { UsuarioAtual = anterior_; }
    UsuarioLogado(const UsuarioLogado&) = delete;
    UsuarioLogado& operator=(const UsuarioLogado&) = delete;

private:
    TUsuario u_;
    TUsuario* anterior_ = nullptr;
};
