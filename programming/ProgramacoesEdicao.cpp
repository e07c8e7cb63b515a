#include "programming/ProgramacoesEdicao.h"

#include "core/state/Vek.h"
#include "platform/VekError.h"

TRProgramacoes ProgramacoesEdicao;

namespace {
// The central state holds the live record as its field Pabx. Until that field
// is there the record is kept here, so that the programming works the same.
template <class V>
TRPabx& pabxDe(V& vek)
{
    if constexpr (requires { vek.Pabx; }) {
        return vek.Pabx;
    } else {
        static TRPabx pabx;
        return pabx;
    }
}
}

TRPabx& PabxVivo()
{
    if (!Vek)
        throw VekError(QStringLiteral("O estado do programa não foi iniciado."));
    return pabxDe(*Vek);
}

bool EstacaoInstalada()
{
    return Vek && PabxVivo().EstadoTerminal.Instalado == 1;
}
