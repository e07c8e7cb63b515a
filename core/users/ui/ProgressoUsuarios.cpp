/*
 * Adapts the shared update window to a JanelaProgresso, passing text and position straight
 * through.
 */
#include "core/users/ui/ProgressoUsuarios.h"

#include "core/ui/FrmAtualizacao.h"

JanelaProgresso JanelaProgressoUsuarios()
{
    return JanelaProgresso{[](const QString& Texto, int Posicao) { MostraAtualizacao(Texto, Posicao); },
                           [] { FechaAtualizacao(); }};
}
