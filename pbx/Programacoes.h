#pragma once
#include "pbx/ShortString.h"

#include <QString>
#include <QtGlobal>
#include <array>

// The PBX's programming as the desktop keeps it: plain value records, so that
// copying one copies everything, texts included. Bytes, words and 32-bit
// values keep the PBX's widths; flags are bytes holding 0 or 1; date-times are
// day counts from 30/12/1899 (see DataHora.h).

// Table sizes of the record.
namespace Pabx {
constexpr int Troncos = 16;
constexpr int Ramais = 744;
constexpr int Grupos = 9;              // 0-7 used
constexpr int GruposUsados = 8;
constexpr int MembrosGrupo = 12;
constexpr int Transbordos = 8;
constexpr int Acionamentos = 20;
constexpr int ProgsEspeciais = 100;
constexpr int ProgsEspeciais98 = 30;
constexpr int NumeracaoEscravos = 1801;
constexpr int Tabela = 250;            // carriers, special numbers, prefixes, forwarding, call back
constexpr int Qor = 100;
constexpr int OperChamadas = 5;
constexpr int Cameras = 41;            // 0-39 used
constexpr int CamerasUsadas = 40;
constexpr int Usuarios = 101;          // 0-99 used
constexpr int UsuariosUsados = 100;
constexpr int Porteiros = 41;          // 0-39 used
constexpr int PorteirosUsados = 40;
constexpr int DisplayTextos = 21;      // 0-19 used
constexpr int DisplayTextosUsados = 20;
constexpr int Tags = 1001;
constexpr int Horarios = 3;
// Marks of the record.
constexpr quint16 Nenhum = 0xFFFF;     // no extension
constexpr quint16 FimFila = 0xF000;    // end of a queue
constexpr quint16 BaseGrupo = 4096;    // groups are 4096 + index
}

// One trunk.
struct TRTronco {
    ShortString<64> fsDescricao;       // local only
    ShortString<20> fsNumeroLinha;     // local only
    quint8 fbBloqueado = 0;
    quint8 fbSainte = 0;
    quint8 fbEntrante = 0;
    quint8 fbRotaExecutiva = 0;
    quint8 fbMultifrequencial = 0;
    quint8 fbBloqueioCobrar = 0;
    quint8 fbIdentificadorChamada = 0;
    quint8 fbAtendimentoAutomatico = 0;
    quint8 fbSensorInversao = 0;
    quint8 fbTipoToque = 0;            // 0-10
    quint8 foIdentificadorFSK = 0;
    quint8 foEmergia = 0;
    quint8 foLocal = 0;
    quint8 foVC1 = 0;
    quint8 foVC23 = 0;
    quint8 foDDD = 0;
    quint8 foDDI = 0;
    quint8 foSecretariaElet = 0;
    quint16 fwTempoTronco = 0;         // reported by the dump; not saved
    std::array<quint16, 8> fwReservado{};   // only the reset writes them
    std::array<quint16, Pabx::Transbordos> fwFila{};
    quint8 fbTempoTronco = 0;          // fwTempoTronco div 500; not saved

    bool operator==(const TRTronco&) const = default;
};

// One extension.
struct TRRamal {
    ShortString<32> fsDescricao;       // local only
    // Day categories 0-8.
    quint8 fbBloqueado = 0;
    quint8 fbInterna = 0;
    quint8 fbRecebeExterna = 0;
    quint8 fbEmergencia = 0;
    quint8 fbLocal = 0;
    quint8 fbDdd = 0;
    quint8 fbDdi = 0;
    quint8 fbPorteiro = 0;
    quint8 fbPorteiroII = 0;
    // Night categories 0-8.
    quint8 fbBloqueadoN = 0;
    quint8 fbInternaN = 0;
    quint8 fbRecebeExternaN = 0;
    quint8 fbEmergenciaN = 0;
    quint8 fbLocalN = 0;
    quint8 fbDddN = 0;
    quint8 fbDdiN = 0;
    quint8 fbPorteiroN = 0;
    quint8 fbPorteiroIIN = 0;
    quint8 fbTipoCatRamal = 0;         // 0 general, 1 day, 2 night
    quint8 fbCobrar = 0;
    quint8 fbCelular = 0;
    quint8 fbRotaExecutiva = 0;
    quint8 fbBloqueioPrefixoPadrao = 0;
    quint8 fbBloqueioPrefixoProg = 0;
    quint8 fbBloqueioFechaduras = 0;
    quint8 fbFax = 0;
    quint8 fbModem = 0;
    quint8 fbProtecaoDados = 0;
    quint8 fbNoturno = 0;
    quint8 fbNaoPerturbe = 0;
    quint8 fbCadeado = 0;
    quint8 fbQor = 0;
    quint8 fbInternet = 0;
    quint8 fbBina = 0;
    quint8 fbBinaZumo = 0;
    quint8 fbSensorNF = 0;
    quint8 fbSensorNA = 0;
    quint8 foAlarme = 0;
    quint8 fbTipoToque = 0;            // 0-10
    quint8 fbTipoDespertador = 0;      // 0-3, 255 off
    quint8 fbHora = 0;
    quint8 fbMin = 0;
    quint8 fbTipoDesvio = 0;           // high nibble: 0x00, 0x10, 0x30, 0xF0 off
    quint16 fwRamal = 0;               // forwarding target
    quint16 fwSenha = 0;
    quint16 fwSenhaFech1 = 0;
    quint16 fwSenhaFech2 = 0;
    ShortString<22> fsDesvioExterno;
    std::array<quint8, Pabx::Troncos> fbTroncos{};
    std::array<quint8, Pabx::GruposUsados> fbGrupos{};
    quint16 fwChefeSecretaria = 0;
    quint16 fwHotLine = 0;
    std::array<quint8, Pabx::Troncos> fbSubRotas{};
    quint16 fwDestinoHotLine = 0;
    quint8 fbTipoHotLine = 0;          // 0-9
    quint16 fwTempoFlash = 0;
    quint8 fbCodUsuario = 0;           // 254 several, 255 none
    ShortString<20> fsNomeUsuario;     // local only
    quint8 fbCamera = 0;               // 255 none
    quint8 foCaptura = 0;
    quint8 foVideo = 0;
    quint8 foDifusao = 0;
    quint8 foVoiceMail = 0;
    quint8 foIntercalacao = 0;
    quint8 foRecebeDifusao = 0;
    quint8 foCaixaPostal = 0;

    bool operator==(const TRRamal&) const = default;
};

struct TRGrupo {
    ShortString<64> fsDescricao;       // local only
    std::array<quint16, Pabx::MembrosGrupo> fwRamal{};
    quint8 fbTipo = 0;                 // 0 none, else the PBX's type + 1
    quint8 fbTamanho = 0;
    quint8 fbContador = 0;

    bool operator==(const TRGrupo&) const = default;
};

struct TRAcionamento {
    quint8 fbTipo = 0;                 // 255 ends the schedule
    quint8 fbHora = 0;
    quint8 fbMinuto = 0;
    quint8 fbTempo = 0;
    quint8 fbReservado = 0;

    bool operator==(const TRAcionamento&) const = default;
};

struct TRAlarme {
    quint8 foAtiva = 0;
    quint16 fwSenha = 0;
    quint8 foSilencioso = 0;
    quint8 foGeral = 0;
    quint8 foExterno = 0;
    quint8 foAtendedor = 0;
    quint8 foAltaVoz = 0;
    QString fsNumero;
    quint16 fwTempoRetardo = 0;
    quint16 fwTempoDisparo = 0;
    quint8 fbSensibilidade = 0;        // 0-9
    quint8 foSensorNivelAlto = 0;

    bool operator==(const TRAlarme&) const = default;
};

struct TRHorario {
    quint8 fbTipo = 0;                 // 0-3; 2 and 3 use the times
    quint8 fbInicialHora = 0;
    quint8 fbInicialMin = 0;
    quint8 fbFinalHora = 0;
    quint8 fbFinalMin = 0;

    bool operator==(const TRHorario&) const = default;
};

// A private access code.
struct TRUsuarioPabx {
    quint16 fwSenha = 0;               // 0xFFFF free
    quint8 fbCodigo = 0;               // the entry's index
    ShortString<50> fsNome;            // local only

    bool operator==(const TRUsuarioPabx&) const = default;
};

struct TRDisplayLCD {
    QString fsDisplayLinha1;
    QString fsDisplayLinha2;
    std::array<QString, Pabx::DisplayTextos> fsDisplayNumeros{};
    std::array<QString, Pabx::DisplayTextos> fsDisplayNomes{};

    bool operator==(const TRDisplayLCD&) const = default;
};

// A door phone.
struct TRPorteiro {
    quint8 fbBloco = 0;
    quint16 fwRamal = 0;
    quint8 fbFech1 = 0;
    quint8 fbFech2 = 0;
    quint8 fbBotoeira = 0;
    quint16 fwTempoFech1 = 0;
    quint16 fwTempoFech2 = 0;
    TRDisplayLCD Display;

    bool operator==(const TRPorteiro&) const = default;
};

// Network, IoT and video-monitoring integration. Addresses most significant
// octet first.
struct TRRede {
    quint8 fbRedeAtiva = 0;
    quint8 fbRedeDHCP = 0;
    std::array<quint8, 4> fbIPRede{};
    std::array<quint8, 4> fbGateWay{};
    std::array<quint8, 4> fbNetMask{};
    std::array<quint8, 4> fbIPDHCP{};  // not saved
    std::array<quint8, 4> fbLogServer{};
    std::array<quint8, 6> fbMACAddress{};   // not saved
    quint16 fwPortaUDP = 0;
    quint16 fwPortaTCP = 0;
    quint16 fwPortaHTTP = 0;
    QString ChaveIoTAPI;               // 16 characters
    quint8 ContaIoTPaga = 0;
    qint32 fiErrosIoT = 0;             // not saved
    std::array<quint8, 4> fbIPSituator{};
    quint16 fwPortaSituator = 0;
    QString TokenSituator;
    QString ContaSituator;
    QString ZonaSituator;

    bool operator==(const TRRede&) const = default;
};

struct TRProgsTagRFID {
    ShortString<32> Nome;
    qint32 Apto = 0;
    qint32 Senha = 0;
    qint32 Tag = 0;
    qint32 Permissao = 0;
    quint8 Ativa = 0;
    QString Status;                    // last sending; not saved

    bool operator==(const TRProgsTagRFID&) const = default;
};

struct TRProgramacoes {
    quint8 fbPerfil = 0;               // 0 condominium, 1 hotel, 2 commercial, 3 residential
    quint16 fwVersao = 0;
    quint8 fbTipo = 0;                 // model code
    quint8 fbNumTroncos = 0;
    quint16 fwNumRamais = 0;
    quint8 fbNumCentral = 0;
    quint8 fbNumPlacaTcoNormal = 0;
    quint8 fbNumPlacaTcoIdent = 0;
    quint8 fbNumPlacaServicos = 0;
    quint16 fwNumPlacaRal08 = 0;
    quint16 fwNumPlacaRal16 = 0;
    quint16 fwNumPlacaInterfone = 0;
    quint8 fbNumPlacaInversao = 0;
    quint8 fbNumPlacaVoz = 0;
    quint8 fbNumPlacaExtEnlaces = 0;
    quint16 fbNRamaisIntalados = 0;
    quint16 fwNumRamaisEscravos = 0;   // not saved
    std::array<TRTronco, Pabx::Troncos> Troncos{};
    std::array<TRRamal, Pabx::Ramais> Ramais{};
    quint16 fwAtendedor = 0;
    quint16 fwAtendedorNoturno = 0;
    quint16 fwProgramador = 0;
    quint8 fbBilhetagem = 0;
    quint8 foEfetuadas = 0;
    quint8 foRecebidas = 0;
    quint8 foInternas = 0;
    quint8 foEspeciais = 0;
    quint8 fbMusica = 0;
    quint16 fwTempoLoop = 0;
    quint8 fbTipoTransbordo = 0;
    // General overflow.
    quint16 fwTempo = 0;
    std::array<quint16, Pabx::Transbordos> fwRamal{};
    std::array<quint16, Pabx::Transbordos> fwFila{};
    std::array<quint8, Pabx::Troncos> fbTroncos{};
    quint8 fbToques = 0;
    quint8 foGeral = 0;
    std::array<TRGrupo, Pabx::Grupos> Grupos{};
    std::array<quint8, Pabx::ProgsEspeciais> foProgsEspeciais{};
    std::array<quint16, Pabx::ProgsEspeciais98> fwProgsEspeciais98{};
    std::array<TRAcionamento, Pabx::Acionamentos> Acionamentos{};
    std::array<ShortString<8>, Pabx::Ramais> fsNumeracao{};
    std::array<ShortString<10>, Pabx::NumeracaoEscravos> fsNumeracaoEscravos{};   // not saved
    quint16 fwSenha = 0;
    quint16 fwSenhaTco = 0;
    std::array<quint8, Pabx::Tabela> fbOperadoraBloqueada{};
    std::array<ShortString<22>, Pabx::Tabela> fsNumerosEspeciais{};
    std::array<ShortString<22>, Pabx::Tabela> fsPrefixos{};
    std::array<quint16, Pabx::Qor> fwQor{};
    // Smart routes.
    quint8 foAtiva = 0;
    quint8 fbOpPadrao = 0;
    quint8 fbOpDDD = 0;
    quint8 fbOpDDDReduzido = 0;
    quint8 fbOpVC23 = 0;
    quint8 fbOpDDI = 0;
    quint8 fbCdDDD = 0;
    TRAlarme Alarme;
    // Interphone.
    quint8 fbVolumeToque = 0;
    quint8 fbAcionamento = 0;
    std::array<TRHorario, Pabx::Horarios> Horarios{};
    ShortString<26> fsSigameExterno;
    quint16 fwTempoLigacaoRemota = 0;
    quint16 fwTempoInterface = 0;
    std::array<ShortString<26>, Pabx::Tabela> fsEncANumero{};
    std::array<quint16, Pabx::Tabela> fwEncARamal{};
    std::array<quint8, Pabx::Tabela> fbCallTipo{};
    std::array<quint8, Pabx::Tabela> fbCallOperadora{};
    std::array<ShortString<26>, Pabx::Tabela> fsCallNumero{};
    quint8 fbInicioFaixaTco = 0;
    quint8 fbFimFaixaTco = 0;
    quint16 fwInicioFaixaRal = 0;
    quint16 fwFimFaixaRal = 0;
    quint8 foProgramandoFaixa = 0;
    quint8 foMostrandoFaixa = 0;
    std::array<quint8, Pabx::OperChamadas> fbOperChamadas{};
    // Video.
    quint8 fbNumPlacas = 0;
    quint8 fbNumSaidas = 0;
    quint8 fbNumCameras = 0;
    quint16 fbTempoChaveamento = 0;
    quint16 fbTempoAmostragem = 0;
    quint16 fbTempoMinimo = 0;
    std::array<ShortString<40>, Pabx::Cameras> fsDescricaoCamera{};
    std::array<quint8, Pabx::Cameras> foCameraAtiva{};
    // Night service.
    quint8 foNoturno = 0;
    quint8 fbTipoNoturno = 0;
    quint8 fbHoraInicial = 0;
    quint8 fbMinInicial = 0;
    quint8 fbHoraFinal = 0;
    quint8 fbMinFinal = 0;
    quint16 fwRamalSindico = 0;
    std::array<TRUsuarioPabx, Pabx::Usuarios> Usuarios{};
    ShortString<25> fsAlertaSilencioso;
    quint8 fbEnlacesExterno = 0;
    quint16 fwFlashExterno = 0;
    std::array<TRPorteiro, Pabx::Porteiros> Porteiros{};
    // SD card voice services.
    quint8 fbSecretariaEletronica = 0;
    quint8 fbNumToquesSecretaria = 0;
    quint8 fbCaixaPostal = 0;
    quint8 fbNumToquesCaixaPostal = 0;
    quint8 foUnificarSecretariaCaixa = 0;
    quint8 foAltaVozSecretaria = 0;
    TRRede Rede;
    std::array<TRProgsTagRFID, Pabx::Tags> Tags{};
    double fdDataPabx = 0;             // not saved
    double fdDiferencaRelogio = 0;     // not saved
    // Not saved: the program's date and time when it read or set the PBX's
    // clock (a ticket timed before it was timed by the clock before).
    double fdMomentoRelogio = 0;
    quint16 fwChecksum = 0;

    bool operator==(const TRProgramacoes&) const = default;

    // Counts read from a file or the PBX drive loops over the tables: keeps
    // every one of them inside its table.
    void LimitaContagens();
};

// The general overflow (time, extensions, queue, trunks, rings, on/off) of
// Origem into Destino.
inline void CopiaTransbordoGeral(TRProgramacoes& Destino, const TRProgramacoes& Origem)
{
    Destino.fwTempo = Origem.fwTempo;
    Destino.fwRamal = Origem.fwRamal;
    Destino.fwFila = Origem.fwFila;
    Destino.fbTroncos = Origem.fbTroncos;
    Destino.fbToques = Origem.fbToques;
    Destino.foGeral = Origem.foGeral;
}
