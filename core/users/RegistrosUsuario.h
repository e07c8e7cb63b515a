#pragma once
#include "core/users/JanelaProgresso.h"

#include <QString>

// The records of other modules that point at a user: private contacts
// (CONTATOS.USUARIO_DONO) with their attendances (ATENDIMENTOS), time-clock
// punches (PONTOS.COD_USUARIO) and messages sent (RECADOS.DE). Each table is
// created by its own module; one that does not exist yet holds nothing.
//
// The changes run inside the caller's transaction and raise on failure, so
// that the user's own change rolls back with them.
class TRegistrosUsuario {
public:
    // Appends one line per kind of record of user Codigo to Texto (" - 2
    // Contatos Particulares.\r\n"...) and answers whether there was any.
    static bool Conta(QString& Texto, int Codigo);
    // Deletes them. VekError with the failing step's text.
    static void Apaga(int Codigo);
    // Moves them from code Antigo to code Novo, showing the steps.
    static void Altera(int Antigo, int Novo, const JanelaProgresso& Progresso = {});
};

// The users window's count of a user's related records (TRegistrosUsuario::Conta).
inline bool ContaRegistrosUsuario(QString& Texto, int Codigo)
{
    return TRegistrosUsuario::Conta(Texto, Codigo);
}
