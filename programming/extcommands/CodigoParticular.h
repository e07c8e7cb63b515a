#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QString>
#include <QtGlobal>
#include <array>

// Private access codes (code 115): users 00-99 with a 4-digit password.

// Erases every code, then one packet per code in use, in entry order; with
// the web flag the whole table is copied into the live record.
void EfeProgCodigoParticular(TContextoComandos& C, quint8 Web);

// The editing table of the private-code dialog: filled from the working copy,
// edited, written back on "OK".
class TEdicaoCodigoParticular {
public:
    static constexpr int Entradas = Pabx::UsuariosUsados;
    struct Entrada {
        int Senha = -1;         // -1 free
        QString Nome;           // 14 characters at most
        quint8 Codigo = 0;
    };

    // IniciaProgCodigoParticular.
    void Inicia(const TRProgramacoes& Edicao);
    // A name for entry Linha: refused (with "Esse nome já existe!") when any
    // entry has it already.
    bool AlteraNome(int Linha, const QString& Nome);
    // A password for entry Linha: exactly four characters ("São necessários 4
    // digitos!"); an entry without a name is named "Nome" + "%2.2d".
    bool AlteraSenha(int Linha, const QString& Senha);
    // "Apaga Linha".
    void ApagaLinha(int Linha);
    // RealizaProgCodigoParticular: writes all 100 entries and queues the
    // table; false (with its message) on failure.
    bool Realiza(TContextoComandos& C);

    const Entrada& operator[](int Linha) const { return entradas_.at(Linha); }

private:
    std::array<Entrada, Entradas> entradas_{};
};

// The page's rule for an extension's user code: an empty text sets 255 (none);
// a code another extension already uses is refused with "Esse código já está
// relacionaco com um ramal!"; the same code does nothing. Queues code 64 on
// a change. False when refused.
bool AlteraCodigoUsuarioRamal(TContextoComandos& C, quint16 Ramal, const QString& Texto);
// "Multiusuário ou": 254 when ticked, 255 when cleared, and code 64 queued.
void AlteraMultiUsuarioRamal(TContextoComandos& C, quint16 Ramal, bool Multi);
