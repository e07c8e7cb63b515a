#include "programming/commands/ContextoPrograma.h"

#include "programming/ProgramacoesEdicao.h"
#include "programming/commands/FilaListas.h"

TContextoComandos ContextoPrograma()
{
    // The queue keeps no state of its own: one for the program will do.
    static TFilaListas fila;
    return TContextoComandos{PabxVivo(), ProgramacoesEdicao, fila};
}
