/*
 * Holds the program-wide working copy and reaches the live PBX record through Vek, throwing when
 * Vek is absent.
 */
#include "programming/ProgramacoesEdicao.h"

#include "core/state/Vek.h"
#include "platform/VekError.h"

TRProgramacoes ProgramacoesEdicao;


TRPabx& PabxVivo()
{
    if (!Vek)
        throw VekError(QStringLiteral("O estado do programa não foi iniciado."));
    return Vek->Pabx;
}

bool EstacaoInstalada()
{
    return Vek && PabxVivo().EstadoTerminal.Instalado == 1;
}
