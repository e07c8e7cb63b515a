/*
 * Queues accessory-board and SD-card voice-service changes through Simples. Each change passes a
 * packet text, a description and a copier that puts its field into the live record. The Altera
 * functions are the accessory page's entry points. When installing, they check the rack with
 * ValidaCapacidade before storing the board in the working copy, then queue the matching packet
 * with Web 0.
 */
#include "programming/commands/ComandosAcessorios.h"

#include "programming/commands/Capacidade.h"

using namespace Comandos;

namespace {
// Names for modes 0-2; any other value is shown as its number.
QString Modo(quint8 Valor)
{
    switch (Valor) {
    case 0: return QStringLiteral("Desativada");
    case 1: return QStringLiteral("Ativada");
    case 2: return QStringLiteral("Somente Noturna");
    default: return QString::number(Valor);
    }
}

QString UmZero(bool Ligado)
{
    return Ligado ? QStringLiteral("1") : QStringLiteral("0");
}
}

void EfeProgPlacaVoz(TContextoComandos& C, quint8 Web)
{
    // An SD card or voice chip is the PBX's own: nothing to send.
    if (C.Edicao.fbNumPlacaVoz == 1)
        return;
    // State 2 sends "1" and state 0 sends "0". State 1 never gets here.
    const bool instalada = C.Edicao.fbNumPlacaVoz == 2;
    Simples(
        C, Web, 128, "Erro ao efetuar programação acessorio placa de voz.", [&] { return UmZero(instalada); },
        [&] { return QStringLiteral("Placa de Voz foi: ") + Ativada(instalada); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbNumPlacaVoz = e.fbNumPlacaVoz; });
}

void EfeProgPlacaExtensoraEnlaces(TContextoComandos& C, quint8 Web)
{
    const bool instalada = C.Edicao.fbNumPlacaExtEnlaces != 0;
    Simples(
        C, Web, 131, "Erro ao efetuar programação acessorio placa extensora de enlaces.",
        [&] { return UmZero(instalada); },
        [&] { return QStringLiteral("Extensora de Enlaces foi: ") + Ativada(instalada); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbNumPlacaExtEnlaces = e.fbNumPlacaExtEnlaces; });
}

void EfeProgPlacaInversao(TContextoComandos& C, quint8 Web)
{
    const bool instalada = C.Edicao.fbNumPlacaInversao != 0;
    Simples(
        C, Web, 132, "Erro ao efetuar programação acessorio placa de inversão.", [&] { return UmZero(instalada); },
        [&] { return QStringLiteral("Placa de Inversão foi: ") + Ativada(instalada); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbNumPlacaInversao = e.fbNumPlacaInversao; });
}

void EfeProgSDCardSecretaria(TContextoComandos& C, quint8 Web)
{
    // Every SD-card setting shares code 147, and its leading digit 1-6 picks the setting. For
    // example, mode 2 for the secretary gives "12".
    const quint8 m = C.Edicao.fbSecretariaEletronica;
    Simples(
        C, Web, 147, "Erro ao efetuar programação sdcard secretaria eletronica.",
        [&] { return QStringLiteral("1") + QString::number(m); },
        [&] { return QStringLiteral("Secretária eletrônica foi alterado para: ") + Modo(m); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbSecretariaEletronica = e.fbSecretariaEletronica; });
}

void EfeProgSDCardToquesSecretaria(TContextoComandos& C, quint8 Web)
{
    // For example, 4 rings gives the packet "24".
    const QString n = QString::number(C.Edicao.fbNumToquesSecretaria);
    Simples(
        C, Web, 147, "Erro ao efetuar programação sdcard num toques secretaria.",
        [&] { return QStringLiteral("2") + n; },
        [&] { return QStringLiteral("Número de toques secretária eletr. foi alterado para: ") + n; },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbNumToquesSecretaria = e.fbNumToquesSecretaria; });
}

void EfeProgSDCardCaixaPostal(TContextoComandos& C, quint8 Web)
{
    // Same mode names as the secretary, under digit 3. For example, mode 1 gives "31".
    const quint8 m = C.Edicao.fbCaixaPostal;
    Simples(
        C, Web, 147, "Erro ao efetuar programação sdcard caixa postal.",
        [&] { return QStringLiteral("3") + QString::number(m); },
        [&] { return QStringLiteral("Caixa Postal foi alterado para: ") + Modo(m); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbCaixaPostal = e.fbCaixaPostal; });
}

void EfeProgSDCardToquesCaixaPostal(TContextoComandos& C, quint8 Web)
{
    const QString n = QString::number(C.Edicao.fbNumToquesCaixaPostal);
    Simples(
        C, Web, 147, "Erro ao efetuar programação sdcard num toques caixa postal.",
        [&] { return QStringLiteral("4") + n; },
        [&] { return QStringLiteral("Número de toques caixa postal foi alterado para: ") + n; },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbNumToquesCaixaPostal = e.fbNumToquesCaixaPostal; });
}

void EfeProgSDCardUnificar(TContextoComandos& C, quint8 Web)
{
    // Any non-zero value counts as on and is sent as "51". Zero is sent as "50".
    const bool l = C.Edicao.foUnificarSecretariaCaixa != 0;
    Simples(
        C, Web, 147, "Erro ao efetuar programação sdcard unificar caixa postal e secretaria eletronica.",
        [&] { return QStringLiteral("5") + UmZero(l); },
        [&] { return QStringLiteral("Unificar caixa postal e scretária elet.foi alterado para: ") + Ativado(l); },
        [](TRProgramacoes& v, const TRProgramacoes& e) {
            v.foUnificarSecretariaCaixa = e.foUnificarSecretariaCaixa;
        });
}

void EfeProgSDCardSecretariaAltaVoz(TContextoComandos& C, quint8 Web)
{
    // Digit 6, sent as "61" or "60".
    const bool l = C.Edicao.foAltaVozSecretaria != 0;
    Simples(
        C, Web, 147, "Erro ao efetuar programação sdcard alta voz secretaria eletronica.",
        [&] { return QStringLiteral("6") + UmZero(l); },
        [&] {
            return QStringLiteral("Alta voz da secretária elet. foi alterado para: ") +
                   (l ? QStringLiteral("Ativado") : QStringLiteral("Destivado"));
        },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.foAltaVozSecretaria = e.foAltaVozSecretaria; });
}

QString LegendaChipVoz(quint8 Modelo)
{
    return ModeloPlugAndPlay(Modelo) ? QStringLiteral("Placa Atendedora") : QStringLiteral("Chip de Voz");
}

// Installing sets state 2, but only after the rack accepts it. Removing resets to 0 unless the
// state is 1, which is kept. The packet is queued in both cases, and for state 1 it sends nothing.
bool AlteraPlacaVoz(TContextoComandos& C, bool Instalada)
{
    TRProgramacoes& e = C.Edicao;
    if (Instalada) {
        if (!ValidaCapacidade(e, TipoPlaca::Voz))
            return false;
        e.fbNumPlacaVoz = 2;
    } else if (e.fbNumPlacaVoz != 1) {
        e.fbNumPlacaVoz = 0;
    }
    EfeProgPlacaVoz(C, 0);
    return true;
}

// A removal skips the capacity check and always answers true.
bool AlteraPlacaExtensoraEnlaces(TContextoComandos& C, bool Instalada)
{
    if (Instalada && !ValidaCapacidade(C.Edicao, TipoPlaca::ExtEnlaces))
        return false;
    // Stored as 0 or 1 whatever the earlier count was.
    C.Edicao.fbNumPlacaExtEnlaces = Instalada ? 1 : 0;
    EfeProgPlacaExtensoraEnlaces(C, 0);
    return true;
}

bool AlteraPlacaInversao(TContextoComandos& C, bool Instalada)
{
    if (Instalada && !ValidaCapacidade(C.Edicao, TipoPlaca::Inversao))
        return false;
    C.Edicao.fbNumPlacaInversao = Instalada ? 1 : 0;
    EfeProgPlacaInversao(C, 0);
    return true;
}
