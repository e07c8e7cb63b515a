#include "core/users/NumeracaoUsuarios.h"

#include "core/users/Usuario.h"
#include "programming/model/Numeracao.h"
#include "programming/model/Pabx.h"

namespace {
const TRPabx* pabx = nullptr;
const TRProgramacoes* edicao = nullptr;
}

void DefineNumeracaoUsuarios(const TRPabx* Pabx, const TRProgramacoes* Edicao)
{
    pabx = Pabx && Edicao ? Pabx : nullptr;
    edicao = Pabx && Edicao ? Edicao : nullptr;
}

QString RamalUsuarioParaTexto(quint16 Ramal)
{
    if (!pabx || Ramal == RamalNenhum) {
        return {};
    }
    return TNumeracao(*pabx, *edicao).RamalFlexivel(Ramal);
}

quint16 TextoParaRamalUsuario(const QString& Texto)
{
    if (!pabx) {
        return RamalNenhum;
    }
    const TNumeracao numeracao(*pabx, *edicao);
    const quint16 indice = numeracao.RamalFisico(Texto);
    return numeracao.RamalValido(indice) ? indice : RamalNenhum;
}

int DigitosRamalUsuario()
{
    return pabx ? pabx->fbNumMaxDigitos : 0;
}
