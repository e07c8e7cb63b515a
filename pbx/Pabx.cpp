/*
 * Clamps capacities and counts read from outside to the record's table sizes, and reduces owner
 * and seller type values to 1-4, or 0 when unknown.
 */
#include "pbx/Pabx.h"

#include <algorithm>

namespace {
template <class T>
void limita(T& valor, int maximo)
{
    if (valor > maximo)
        valor = static_cast<T>(maximo);
}
}

void TRProgramacoes::LimitaContagens()
{
    limita(fbNumTroncos, Pabx::Troncos);
    limita(fwNumRamais, Pabx::Ramais);
    limita(fwNumRamaisEscravos, Pabx::NumeracaoEscravos);
    limita(fbNumCameras, Pabx::CamerasUsadas);
    for (TRGrupo& g : Grupos)
        limita(g.fbTamanho, Pabx::MembrosGrupo);
}

void TRPabx::LimitaContagens()
{
    limita(fbNumMaxTroncos, Pabx::Troncos);
    limita(fwNumMaxRamais, Pabx::Ramais);
    limita(fbNumMaxGrupos, Pabx::GruposUsados);
    limita(fbNumMaxRamaisGrupos, Pabx::MembrosGrupo);
    limita(fbNumMaxTransbordos, Pabx::Transbordos);
    limita(fbNumMaxRetencoes, 8);
    limita(fbNumMaxDigitos, 8);
    limita(fbNumMaxNumEsp, Pabx::Tabela);
    Programacoes.LimitaContagens();
}

quint8 InteiroParaTipoCliente(int Valor)
{
    // E.g. 0x83 keeps 3, while 0x85 gives 5 and therefore 0.
    const int tipo = Valor & 0x7F;
    return tipo >= 1 && tipo <= 4 ? static_cast<quint8>(tipo) : 0;
}

quint8 InteiroParaTipoVendedor(int Valor)
{
    return InteiroParaTipoCliente(Valor);
}
