#pragma once
#include "pbx/EstadoTerminal.h"
#include "pbx/Programacoes.h"
#include "pbx/ShortString.h"

#include <QtGlobal>
#include <array>

// The PBX's owner or seller.
struct TRCliente {
    qint32 fiCodigo = 0;
    quint8 fbTipo = 0;
    ShortString<44> fsNome;
    ShortString<62> fsEndereco;
    ShortString<29> fsCidade;
    ShortString<8> fsCep;
    ShortString<12> fsCPF_CGC;
    ShortString<10> fsRg;
    std::array<ShortString<11>, 4> fsFone{};
    ShortString<51> fsEmail;
    ShortString<175> fsObservacoes;

    bool operator==(const TRCliente&) const = default;
};

// One PBX as the desktop knows it: description, capacities, versions, owner,
// seller, the whole programming and, behind it, the live terminal state.
struct TRPabx {
    ShortString<39> fsDescricao;
    quint8 fbTroncos = 0;
    qint32 fiRamais = 0;
    // Capacities of the model (ConfiguraModelo).
    quint8 fbNumMaxTroncos = 0;
    quint16 fwNumMaxRamais = 0;
    quint8 fbNumMaxGrupos = 0;
    quint8 fbNumMaxRamaisGrupos = 0;
    quint8 fbNumMaxTransbordos = 0;
    quint16 fwNumeracaoIni = 0;
    quint8 fbNumMaxRetencoes = 0;
    quint8 fbNumMaxDigitos = 0;
    qint32 fiNumeracaoMax = 0;         // not saved
    quint8 fbVidaUtilE2prom = 0;
    quint8 fbUtilProgEspeciais = 0;
    quint8 fbUtilMemCompartilhada = 0;
    std::array<quint8, 4> fbVersao_software{};
    ShortString<12> fsVersaoSoftware;
    qint32 fiVersaoProgramacoes = 0;
    qint32 fiBuildSoftware = 0;
    std::array<ShortString<12>, 4> fsVersaoHardware{};
    std::array<quint8, 8> fbAcessorios{};
    ShortString<114> fsComentario;
    std::array<double, 4> fdDatas{};
    TRCliente Cliente;                 // "[PABX-Cliente]"
    TRCliente Vendedor;                // "[PABX-Vendedor]"
    TRProgramacoes Programacoes;
    TREstadoTerminal EstadoTerminal;   // not saved
    quint8 foCom8Digitos = 0;
    quint8 fbNumMaxNumEsp = 0;

    bool operator==(const TRPabx&) const = default;

    // Capacities and counts read from outside kept inside the record's tables.
    void LimitaContagens();
};

// The low seven bits of Valor when they are 1-4 (a known owner or seller
// type), else 0.
quint8 InteiroParaTipoCliente(int Valor);
quint8 InteiroParaTipoVendedor(int Valor);
