/*
 * Applies the rules for editing one extension in the page. Each Altera* call checks the index and
 * the typed text or choice, writes C.Edicao.Ramais[Ramal] or a related editor array, then calls
 * the matching EfeProgRamal* builder with web flag 0, so the builder sees the new value. Refused
 * input usually returns false and leaves the record as it was, sometimes after a message through
 * Mensagens(). The remaining functions derive what the page shows from a record (category item,
 * phone type, flash, divert, hotline and camera texts), and CopiaRecursosVivos pulls selected
 * fields from the live record back into the editor.
 */
#include "programming/extcommands/RegrasRamal.h"

#include "core/db/ValidaCampo.h"
#include "platform/Messages.h"
#include "programming/commands/EdicaoProgramacoes.h"
#include "programming/extcommands/ProgsRamal.h"
#include "pbx/ModeloPabx.h"

#include <algorithm>
#include <array>

namespace RegrasRamal {

namespace {

using CampoRamal = quint8 TRRamal::*;
// Parallel tables of the nine day and nine night category flags. Position k in either table is
// category item k, so both tables must keep the same order.
constexpr std::array<CampoRamal, 9> Dia = {&TRRamal::fbBloqueado, &TRRamal::fbInterna,   &TRRamal::fbRecebeExterna,
                                           &TRRamal::fbEmergencia, &TRRamal::fbLocal,    &TRRamal::fbDdd,
                                           &TRRamal::fbDdi,        &TRRamal::fbPorteiro, &TRRamal::fbPorteiroII};
constexpr std::array<CampoRamal, 9> Noite = {&TRRamal::fbBloqueadoN, &TRRamal::fbInternaN,   &TRRamal::fbRecebeExternaN,
                                             &TRRamal::fbEmergenciaN, &TRRamal::fbLocalN,    &TRRamal::fbDddN,
                                             &TRRamal::fbDdiN,        &TRRamal::fbPorteiroN, &TRRamal::fbPorteiroIIN};

// Returns the highest position whose flag is set, or 0 when none is set. Flags at 1 and 4 give 4,
// and an all-clear record reads the same as item 0.
int Maior(const TRRamal& r, const std::array<CampoRamal, 9>& f)
{
    int m = 0;
    for (int k = 0; k < 9; ++k)
        if (r.*f[k])
            m = k;
    return m;
}

// Bounds the index only by Pabx::Ramais, not by the configured count fwNumRamais.
bool Valido(const TContextoComandos& C, quint16 Ramal) { return Ramal < Pabx::Ramais; }

bool LeNumero(const QString& Texto, qint64& Valor)
{
    bool ok = false;
    // Text is trimmed first; when conversion fails the caller refuses the input.
    Valor = Texto.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

quint16 ProximoRamal(const TContextoComandos& C, quint16 Atual, bool Avancar)
{
    // Clamping to at least 1 keeps n - 1 a valid index even when fwNumRamais is 0.
    const int n = std::clamp<int>(C.Edicao.fwNumRamais, 1, Pabx::Ramais);
    const quint8 m = C.Edicao.fbTipo;
    // For these three fbTipo values the walk skips indices the numbering plan rejects; for other
    // values it simply wraps.
    const bool compacto = m == 0x10 || m == 0x20 || m == 0x25;
    const TNumeracao num = C.Numeracao();
    int i = Atual;
    if (!compacto)
        return quint16(Avancar ? (i + 1 >= n ? 0 : i + 1) : (i == 0 || i >= n ? n - 1 : i - 1));
    if (Avancar) {
        ++i;
        // Walking forward past n - 1 returns 0 without testing index 0 against the numbering plan.
        while (!num.RamalValido(quint16(i))) {
            if (++i > n - 1)
                return 0;
        }
        return quint16(i);
    }
    // Walking backward tests at most n indices, wrapping below 0 to n - 1, and keeps Atual when
    // none of them is valid.
    for (int passo = 0; passo < n; ++passo) {
        i = i <= 0 ? n - 1 : i - 1;
        if (num.RamalValido(quint16(i)))
            return quint16(i);
    }
    return Atual;
}

int CategoriaExibida(const TRRamal& Ramal, quint8 Periodo)
{
    if (Periodo == 1)
        return Maior(Ramal, Dia);
    if (Periodo == 2)
        return Maior(Ramal, Noite);
    // When Periodo is neither 1 nor 2, both tables are read. The result is 9 when day and night
    // disagree, a value that no single flag position yields.
    const int d = Maior(Ramal, Dia);
    return d == Maior(Ramal, Noite) ? d : 9;
}

bool AlteraCategoria(TContextoComandos& C, quint16 Ramal, quint8 Periodo, int Item)
{
    if (!Valido(C, Ramal) || Item < 0 || Item > 9)
        return false;
    // Category item 7 is refused for the programmer extension with a warning, before anything is
    // written.
    if (Item == 7 && Ramal == C.Edicao.fwProgramador) {
        Mensagens().warn(QStringLiteral("Este Ramal não pode ser configurado como Porteiro Zet5"));
        return false;
    }
    TRRamal& r = C.Edicao.Ramais[Ramal];
    // Sets the flag at position Item and clears the other eight. Item 9 matches no position, so it
    // clears all nine.
    const auto marca = [&](const std::array<CampoRamal, 9>& f) {
        for (int k = 0; k < 9; ++k)
            r.*f[k] = k == Item ? 1 : 0;
    };
    // Periodo 1 writes only the day flags, 2 only the night flags, and any other value writes
    // both.
    if (Periodo != 2)
        marca(Dia);
    if (Periodo != 1)
        marca(Noite);
    // Choosing item 7 forces hotline type 1, unless the type is already 1 or is type 2 with a
    // destination set. The builder then gets period 0 for any Periodo other than 1 or 2.
    if (Item == 7 && r.fbTipoHotLine != 1 && !(r.fbTipoHotLine == 2 && r.fwDestinoHotLine != Pabx::Nenhum))
        r.fbTipoHotLine = 1;
    EfeProgRamalCategoria(C, Ramal, Periodo == 1 || Periodo == 2 ? Periodo : 0, 0);
    return true;
}

bool AlteraTempoFlash(TContextoComandos& C, quint16 Ramal, const QString& Texto)
{
    qint64 v = 0;
    // Accepts 100 to 2000; an unchanged value returns true without queuing.
    if (!Valido(C, Ramal) || !LeNumero(Texto, v) || v < 100 || v > 2000)
        return false;
    TRRamal& r = C.Edicao.Ramais[Ramal];
    if (r.fwTempoFlash != v) {
        r.fwTempoFlash = quint16(v);
        EfeProgRamalTempoFlash(C, Ramal, 0);
    }
    return true;
}

bool AlteraRetardoSensor(TContextoComandos& C, quint16 Ramal, const QString& Texto)
{
    qint64 v = 0;
    if (!Valido(C, Ramal) || !LeNumero(Texto, v) || v < 0 || v > 255)
        return false;
    // The delay shares fwTempoFlash with the flash time. It is queued through the phone-type
    // builder every time, even when unchanged, and ExibicaoFlash reads it back for sensor types.
    C.Edicao.Ramais[Ramal].fwTempoFlash = quint16(v);
    EfeProgRamalTipoTelefone(C, Ramal, 0);
    return true;
}

bool AlteraNumeroFlexivel(TContextoComandos& C, quint16 Ramal, const QString& Texto)
{
    if (!Valido(C, Ramal))
        return false;
    // Text that is empty or longer than fbNumMaxDigitos characters still calls the builder, with
    // fsNumeracao untouched, and returns false. With fbNumMaxDigitos 4, "12345" is refused here.
    if (Texto.isEmpty() || Texto.size() > C.Pabx.fbNumMaxDigitos) {
        EfeProgRamalNumeroFlexivel(C, Ramal, 0);
        return false;
    }
    qint64 v = 0;
    if (!LeNumero(Texto, v) || v > C.Pabx.fiNumeracaoMax) {
        Mensagens().error(QStringLiteral("Valor máximo ") + QString::number(C.Pabx.fiNumeracaoMax));
        EfeProgRamalNumeroFlexivel(C, Ramal, 0);
        return false;
    }
    // The same text as stored returns true and queues nothing.
    if (C.Edicao.fsNumeracao[Ramal] == Texto)
        return true;
    C.Edicao.fsNumeracao[Ramal] = Texto;
    EfeProgRamalNumeroFlexivel(C, Ramal, 0);
    return true;
}

bool AlteraChefeSecretaria(TContextoComandos& C, quint16 Ramal, const QString& Texto)
{
    if (!Valido(C, Ramal))
        return false;
    TRRamal& r = C.Edicao.Ramais[Ramal];
    // Empty text unlinks both sides. The partner's own link is cleared when it is a real index,
    // then this record's link, and one packet is queued for this extension only.
    if (Texto.isEmpty()) {
        if (r.fwChefeSecretaria != Pabx::Nenhum) {
            if (r.fwChefeSecretaria < Pabx::Ramais)
                C.Edicao.Ramais[r.fwChefeSecretaria].fwChefeSecretaria = Pabx::Nenhum;
            r.fwChefeSecretaria = Pabx::Nenhum;
            EfeProgRamalChefeSecretaria(C, Ramal, 0);
        }
        return true;
    }
    const TNumeracao num = C.Numeracao();
    const quint16 parceiro = num.RamalFisico(Texto);
    // The partner is resolved from the typed number; an invalid index or the extension itself is
    // refused.
    if (!num.RamalValido(parceiro) || parceiro == Ramal)
        return false;
    if (parceiro == r.fwChefeSecretaria)
        return true;
    const int n = std::min<int>(C.Edicao.fwNumRamais, Pabx::Ramais);
    // A partner already named by any configured extension is refused, which keeps each pairing
    // one-to-one.
    for (int i = 0; i < n; ++i)
        if (C.Edicao.Ramais[i].fwChefeSecretaria == parceiro)
            return false;
    // The partner left behind no longer names this extension.
    if (r.fwChefeSecretaria < Pabx::Ramais && C.Edicao.Ramais[r.fwChefeSecretaria].fwChefeSecretaria == Ramal)
        C.Edicao.Ramais[r.fwChefeSecretaria].fwChefeSecretaria = Pabx::Nenhum;
    // Links both records to each other, but the packet is queued for this extension only.
    r.fwChefeSecretaria = parceiro;
    C.Edicao.Ramais[parceiro].fwChefeSecretaria = Ramal;
    EfeProgRamalChefeSecretaria(C, Ramal, 0);
    return true;
}

bool AlteraTipoHotLine(TContextoComandos& C, quint16 Ramal, int Tipo)
{
    if (!Valido(C, Ramal) || Tipo < 0 || Tipo > 9)
        return false;
    // The programmer extension may take no hotline of any type.
    if (Ramal == C.Edicao.fwProgramador) {
        Mensagens().warn(QStringLiteral("Este Ramal não pode ser configurado com HotLine!"));
        return false;
    }
    TRRamal& r = C.Edicao.Ramais[Ramal];
    if (Tipo == r.fbTipoHotLine)
        return true;
    // Types 8 and 9 are refused here with a message.
    if (Tipo == 8 || Tipo == 9) {
        Mensagens().warn(QStringLiteral("Esta configuração de HotLine não pode ser realizada!\r\nSomente por "
                                        "telefone(8) ou automatica para interfone(9)."));
        return false;
    }
    // Types 0, 1 and 4 are stored with the destination cleared. Types 2, 3, 5, 6 and 7 return true
    // without writing anything; these are the types AlteraDestinoHotLine stores together with a
    // destination.
    if (Tipo == 0 || Tipo == 1 || Tipo == 4) {
        r.fbTipoHotLine = quint8(Tipo);
        r.fwDestinoHotLine = Pabx::Nenhum;
        EfeProgRamalHotLine(C, Ramal, 0);
    }
    return true;
}

bool AlteraDestinoHotLine(TContextoComandos& C, quint16 Ramal, int Tipo, const QString& Texto)
{
    if (!Valido(C, Ramal) || Texto.isEmpty())
        return false;
    const TNumeracao num = C.Numeracao();
    quint16 destino = Pabx::Nenhum;
    qint64 v = 0;
    // Each type checks its own destination. Types 2 and 7 take an extension other than this one, 3
    // a group resolved to its index, 5 a trunk number from 1 to fbNumTroncos, and 6 a number from
    // 1 to 6. Any other type only calls the builder and returns true.
    switch (Tipo) {
    case 2:
    case 7:
        destino = num.RamalFisico(Texto);
        if (!num.RamalValido(destino))
            return false;
        if (destino == Ramal) {
            Mensagens().warn(QStringLiteral("Esta configuração de HotLine não pode ser realizada!"));
            return false;
        }
        break;
    case 3:
        if (!num.GrupoValido(Texto))
            return false;
        destino = num.RamalFisico(Texto);
        break;
    case 5:
        if (!LeNumero(Texto, v) || v < 1 || v > C.Edicao.fbNumTroncos)
            return false;
        destino = quint16(v);
        break;
    case 6:
        if (!LeNumero(Texto, v) || v < 1 || v > 6)
            return false;
        destino = quint16(v);
        break;
    default:
        EfeProgRamalHotLine(C, Ramal, 0);
        return true;
    }
    TRRamal& r = C.Edicao.Ramais[Ramal];
    if (destino != r.fwDestinoHotLine || Tipo != r.fbTipoHotLine) {
        r.fwDestinoHotLine = destino;
        r.fbTipoHotLine = quint8(Tipo);
    }
    // The packet is queued even when the type and destination were already stored.
    EfeProgRamalHotLine(C, Ramal, 0);
    return true;
}

bool AlteraRecebeDifusao(TContextoComandos& C, quint16 Ramal, bool Marcado)
{
    if (!Valido(C, Ramal))
        return false;
    TRRamal& r = C.Edicao.Ramais[Ramal];
    // Records with fbPorteiro set are refused; the message appears only when the box is being
    // checked.
    if (r.fbPorteiro) {
        if (Marcado)
            Mensagens().inform(QStringLiteral("Porteiros Eletrônicos nao podem receber difusão de mensagens."));
        return false;
    }
    r.foRecebeDifusao = Marcado ? 1 : 0;
    EfeProgRamalPermissaoRecebeDifusao(C, Ramal, 0);
    return true;
}

bool AlteraSenhaCadeado(TContextoComandos& C, quint16 Ramal, const QString& Texto)
{
    qint64 v = 0;
    // Requires exactly four characters forming a number, so "0042" stores 42. The same value as
    // stored returns false, unlike most setters here.
    if (!Valido(C, Ramal) || Texto.size() != 4 || !LeNumero(Texto, v) || v < 0)
        return false;
    TRRamal& r = C.Edicao.Ramais[Ramal];
    if (r.fwSenha == v)
        return false;
    r.fwSenha = quint16(v);
    EfeProgRamalSenha(C, Ramal, 0);
    return true;
}

bool AlteraSenhaFechadura(TContextoComandos& C, quint16 Ramal, int Fechadura, const QString& Texto)
{
    if (!Valido(C, Ramal) || (Fechadura != 1 && Fechadura != 2))
        return false;
    quint16& senha = Fechadura == 1 ? C.Edicao.Ramais[Ramal].fwSenhaFech1 : C.Edicao.Ramais[Ramal].fwSenhaFech2;
    qint64 v = 0;
    // Empty text leaves v at 0 and clears the password. Otherwise the text must be four numeric
    // characters that differ from the stored value. Fechadura selects fwSenhaFech1 or
    // fwSenhaFech2, and the matching builder.
    if (!Texto.isEmpty() && (Texto.size() != 4 || !LeNumero(Texto, v) || v < 0 || senha == v))
        return false;
    senha = quint16(v);
    if (Fechadura == 1)
        EfeProgRamalSenhaFech1(C, Ramal, 0);
    else
        EfeProgRamalSenhaFech2(C, Ramal, 0);
    return true;
}

void AlteraModoDesvio(TContextoComandos& C, quint16 Ramal, int Item)
{
    if (!Valido(C, Ramal) || Item < 0 || Item > 3)
        return;
    TRRamal& r = C.Edicao.Ramais[Ramal];
    // Maps items 0 to 3 onto fbTipoDesvio codes, and ItemDesvio is the inverse. Item 0 also clears
    // both destinations.
    static constexpr quint8 modos[] = {0xF0, 0x00, 0x10, 0x30};
    r.fbTipoDesvio = modos[Item];
    if (Item == 0) {
        r.fsDesvioExterno.clear();
        r.fwRamal = Pabx::Nenhum;
    }
    EfeProgRamalDesvio(C, Ramal, 0);
}

bool AlteraDestinoDesvio(TContextoComandos& C, quint16 Ramal, const QString& Texto)
{
    if (!Valido(C, Ramal) || Texto.isEmpty())
        return false;
    TRRamal& r = C.Edicao.Ramais[Ramal];
    bool aceito = true;
    // Code 0x30 takes an external number checked by ValidaCampoMsg; 0x00 and 0x10 take an
    // extension from the numbering plan; any other mode returns false without queuing. A refused
    // text still calls the builder with the record unchanged and returns false. An unchanged text
    // returns true without queuing.
    if (r.fbTipoDesvio == 0x30) {
        if (Texto == r.fsDesvioExterno.texto())
            return true;
        QString valor = Texto;
        aceito = ValidaCampoMsg(QStringLiteral("Desvio"), valor, 5, 3, false);
        if (aceito)
            r.fsDesvioExterno = valor;
    } else if (r.fbTipoDesvio == 0x00 || r.fbTipoDesvio == 0x10) {
        const TNumeracao num = C.Numeracao();
        const quint16 destino = num.RamalFisico(Texto);
        if (destino == r.fwRamal)
            return true;
        aceito = num.RamalValido(destino);
        if (aceito)
            r.fwRamal = destino;
    } else {
        return false;
    }
    EfeProgRamalDesvio(C, Ramal, 0);
    return aceito;
}

namespace {
// The alarm clock's typed hour and minute, two digits each as typed; false
// when a part is blank.
bool LeHoraDespertador(const QString& Hora, const QString& Minuto, quint8& H, quint8& M)
{
    qint64 h = 0, m = 0;
    if (Hora.trimmed().isEmpty() || Minuto.trimmed().isEmpty() || !LeNumero(Hora, h) || !LeNumero(Minuto, m) ||
        h < 0 || h > 99 || m < 0 || m > 99)
        return false;
    H = quint8(h);
    M = quint8(m);
    return true;
}

void GuardaDespertador(TContextoComandos& C, quint16 Ramal, quint8 Tipo, quint8 Hora, quint8 Minuto)
{
    TRRamal& r = C.Edicao.Ramais[Ramal];
    r.fbTipoDespertador = Tipo;
    r.fbHora = Hora;
    r.fbMin = Minuto;
    EfeProgRamalDespertador(C, Ramal, 0);
}
}

bool AlteraModoDespertador(TContextoComandos& C, quint16 Ramal, int Item, const QString& Hora, const QString& Minuto)
{
    if (!Valido(C, Ramal) || Item < 0 || Item > 4)
        return false;
    if (Item == 0) {
        // Item 0 writes 255 into type, hour and minute, ignoring the typed time.
        GuardaDespertador(C, Ramal, 255, 255, 255);
        return true;
    }
    quint8 h = 0, m = 0;
    if (!LeHoraDespertador(Hora, Minuto, h, m))
        return false;
    GuardaDespertador(C, Ramal, IndiceParaTipoDespertador(quint8(Item)), h, m);
    return true;
}

bool AlteraHoraDespertador(TContextoComandos& C, quint16 Ramal, int Item, const QString& Hora, const QString& Minuto)
{
    if (!Valido(C, Ramal) || Item < 0 || Item > 4)
        return false;
    quint8 h = 0, m = 0;
    if (!LeHoraDespertador(Hora, Minuto, h, m))
        return false;
    const TRRamal& r = C.Edicao.Ramais[Ramal];
    // An unchanged time returns false and queues nothing. Otherwise the type is rewritten from
    // Item along with the time.
    if (r.fbHora == h && r.fbMin == m)
        return false;
    GuardaDespertador(C, Ramal, IndiceParaTipoDespertador(quint8(Item)), h, m);
    return true;
}

int RamalNavegacao(const TContextoComandos& C, const QString& Texto)
{
    const quint16 indice = C.Numeracao().RamalFisico(Texto);
    // Returns -1 unless the index is below both Pabx::Ramais and fwNumRamais.
    return indice < Pabx::Ramais && indice < C.Edicao.fwNumRamais ? indice : -1;
}

QString TextoSubRotas(const TRProgramacoes& Edicao, quint16 Ramal)
{
    QString texto;
    if (Ramal >= Pabx::Ramais)
        return texto;
    // The trunk count is capped at Pabx::Troncos. Each flagged trunk is written 1-based through
    // Comandos::D2 and followed by a comma, so a non-empty list always ends in a comma.
    const int troncos = std::min<int>(Edicao.fbNumTroncos, Pabx::Troncos);
    for (int t = 0; t < troncos; ++t)
        if (Edicao.Ramais[Ramal].fbTroncos[t])
            texto += Comandos::D2(t + 1) + QLatin1Char(',');
    return texto;
}

bool AlteraSubRotas(TContextoComandos& C, quint16 Ramal, QString& Texto)
{
    if (!Valido(C, Ramal))
        return false;
    // On refusal Texto is cleared, so the caller's field empties, and nothing is queued.
    if (!SalvaSubRotas(C.Edicao, C.Pabx.fbNumMaxTroncos, Texto, Ramal)) {
        Texto.clear();
        Mensagens().error(QStringLiteral("Erro dados sub-rotas incorrestos.\r\nEx: 01,02,08,09,12,13..."));
        return false;
    }
    EfeProgRamalSubRotas(C, Ramal, 0);
    return true;
}

int AlteraTipoCategoria(TContextoComandos& C, quint16 Ramal, quint8 Tipo)
{
    // Stores fbTipoCatRamal and returns the item to show, or -1. Tipo 0 gives the combined day and
    // night view, 1 the day view and 2 the night view.
    if (!Valido(C, Ramal) || Tipo > 2)
        return -1;
    TRRamal& r = C.Edicao.Ramais[Ramal];
    r.fbTipoCatRamal = Tipo;
    if (Tipo == 0)
        return CategoriaExibida(r, 0);
    const auto& f = Tipo == 1 ? Dia : Noite;
    // Tests for any set flag because Maior returns 0 both for item 0 and when no flag is set; the
    // no-flag case yields -1.
    const bool algum = std::any_of(f.begin(), f.end(), [&](CampoRamal c) { return r.*c != 0; });
    return algum ? Maior(r, f) : -1;
}

TipoTelefone TipoTelefoneExibido(const TRRamal& r)
{
    // The order of the tests sets the priority when several flags are set; fbBina together with
    // fbBinaZumo reads as IdEspecial.
    if (r.fbInternet) return TipoTelefone::Internet;
    if (r.fbModem) return TipoTelefone::Modem;
    if (r.fbFax) return TipoTelefone::Fax;
    if (r.fbBina && !r.fbBinaZumo) return TipoTelefone::Identificador;
    if (r.fbBinaZumo) return TipoTelefone::IdEspecial;
    if (r.foAlarme) return TipoTelefone::Alarme;
    if (r.fbSensorNF) return TipoTelefone::SensorNF;
    if (r.fbSensorNA) return TipoTelefone::SensorNA;
    return TipoTelefone::Normal;
}

bool SensorPorta(TipoTelefone Tipo)
{
    return Tipo == TipoTelefone::SensorNF || Tipo == TipoTelefone::SensorNA;
}

namespace {
bool FirmwareSensor(const TContextoComandos& C)
{
    if (FirmwareAceitaSensorPorta(C.Pabx.fsVersaoSoftware))
        return true;
    Mensagens().inform(QStringLiteral("Recurso disponível apenas apartir das versões 3.14 e 5.15 das Centrais"));
    return false;
}
}

bool AlteraTipoTelefone(TContextoComandos& C, quint16 Ramal, TipoTelefone Tipo)
{
    // Sensor types need firmware support, which FirmwareSensor checks and reports.
    if (!Valido(C, Ramal) || (SensorPorta(Tipo) && !FirmwareSensor(C)))
        return false;
    TRRamal& r = C.Edicao.Ramais[Ramal];
    // All eight type flags are cleared so that at most one stays set; Normal leaves all of them
    // clear.
    r.fbFax = r.fbBina = r.fbInternet = r.fbModem = r.fbBinaZumo = r.foAlarme = r.fbSensorNF = r.fbSensorNA = 0;
    switch (Tipo) {
    case TipoTelefone::Identificador: r.fbBina = 1; break;
    case TipoTelefone::IdEspecial: r.fbBinaZumo = 1; break;
    case TipoTelefone::Fax: r.fbFax = 1; break;
    case TipoTelefone::Modem: r.fbModem = 1; break;
    case TipoTelefone::Internet: r.fbInternet = 1; break;
    case TipoTelefone::Alarme: r.foAlarme = 1; break;
    case TipoTelefone::SensorNF: r.fbSensorNF = 1; break;
    case TipoTelefone::SensorNA: r.fbSensorNA = 1; break;
    case TipoTelefone::Normal: break;
    }
    EfeProgRamalTipoTelefone(C, Ramal, 0);
    return true;
}

TExibicaoFlash ExibicaoFlash(const TRRamal& Ramal)
{
    // Sensor types get "330", false, the delay from RetardoSensor and true. Other types get the
    // flash value, true, "0" and false, with the two flags swapped.
    if (SensorPorta(TipoTelefoneExibido(Ramal)))
        return {QStringLiteral("330"), false, RetardoSensor(Ramal.fwTempoFlash), true};
    return {QString::number(Ramal.fwTempoFlash), true, QStringLiteral("0"), false};
}

namespace {
quint8& CampoBloqueio(TRRamal& r, Bloqueio Qual)
{
    switch (Qual) {
    case Bloqueio::Celular: return r.fbCelular;
    case Bloqueio::Cobrar: return r.fbCobrar;
    case Bloqueio::PrefixosPadrao: return r.fbBloqueioPrefixoPadrao;
    case Bloqueio::PrefixosProg: break;
    }
    // PrefixosProg, and any value outside the enum, both select fbBloqueioPrefixoProg.
    return r.fbBloqueioPrefixoProg;
}
}

bool BloqueioMarcado(const TRRamal& Ramal, Bloqueio Qual)
{
    // A copy is made because CampoBloqueio needs a non-const record. A field of 0 reads as
    // checked.
    TRRamal r = Ramal;
    return CampoBloqueio(r, Qual) == 0;
}

void AlteraBloqueio(TContextoComandos& C, quint16 Ramal, Bloqueio Qual, bool Marcado)
{
    if (!Valido(C, Ramal))
        return;
    // The flag is stored inverted, to match BloqueioMarcado: checked writes 0 and unchecked writes
    // 1.
    CampoBloqueio(C.Edicao.Ramais[Ramal], Qual) = Marcado ? 0 : 1;
    switch (Qual) {
    case Bloqueio::Celular: EfeProgRamalBloqueioCelular(C, Ramal, 0); break;
    case Bloqueio::Cobrar: EfeProgRamalBloqueioCobrar(C, Ramal, 0); break;
    case Bloqueio::PrefixosPadrao: EfeProgRamalBloqueioPrefixosPadrao(C, Ramal, 0); break;
    case Bloqueio::PrefixosProg: EfeProgRamalBloqueioPrefixosProg(C, Ramal, 0); break;
    }
}

bool AlteraBloqueioFechadura(TContextoComandos& C, quint16 Ramal, bool Marcado)
{
    if (!Valido(C, Ramal) || !FirmwareSensor(C))
        return false;
    C.Edicao.Ramais[Ramal].fbBloqueioFechaduras = Marcado ? 1 : 0;
    EfeProgRamalBloqueioFechadura(C, Ramal, 0);
    return true;
}

void AlteraRotaExecutiva(TContextoComandos& C, quint16 Ramal, bool Marcado)
{
    if (!Valido(C, Ramal))
        return;
    C.Edicao.Ramais[Ramal].fbRotaExecutiva = Marcado ? 1 : 0;
    EfeProgRamalRotaExecutiva(C, Ramal, 0);
}

void AlteraOpcao(TContextoComandos& C, quint16 Ramal, Opcao Qual, bool Marcado)
{
    if (!Valido(C, Ramal))
        return;
    TRRamal& r = C.Edicao.Ramais[Ramal];
    const quint8 v = Marcado ? 1 : 0;
    switch (Qual) {
    case Opcao::NaoPerturbe: r.fbNaoPerturbe = v; EfeProgRamalNaoPerturbe(C, Ramal, 0); break;
    case Opcao::Noturno: r.fbNoturno = v; EfeProgRamalNoturno(C, Ramal, 0); break;
    case Opcao::Cadeado: r.fbCadeado = v; EfeProgRamalCadeado(C, Ramal, 0); break;
    }
}

bool AlteraTipoToque(TContextoComandos& C, quint16 Ramal, int Tipo)
{
    if (!Valido(C, Ramal) || Tipo < 0 || Tipo > 10)
        return false;
    TRRamal& r = C.Edicao.Ramais[Ramal];
    if (r.fbTipoToque == Tipo)
        return true;
    r.fbTipoToque = quint8(Tipo);
    EfeProgRamalTipoToque(C, Ramal, 0);
    return true;
}

bool Permissoes(TContextoComandos& C, quint16 Ramal, int Codigo, bool Marcado)
{
    // Accepts codes 32 to 38. Code 37 goes through AlteraRecebeDifusao so its doorphone rule
    // applies, and 38 falls into the default branch, the mailbox permission.
    if (!Valido(C, Ramal) || Codigo < 32 || Codigo > 38)
        return false;
    if (Codigo == 37)
        return AlteraRecebeDifusao(C, Ramal, Marcado);
    TRRamal& r = C.Edicao.Ramais[Ramal];
    const quint8 v = Marcado ? 1 : 0;
    switch (Codigo) {
    case 32: r.foCaptura = v; EfeProgRamalPermissaoCaptura(C, Ramal, 0); break;
    case 33: r.foVideo = v; EfeProgRamalPermissaoVideo(C, Ramal, 0); break;
    case 34: r.foDifusao = v; EfeProgRamalPermissaoDifusao(C, Ramal, 0); break;
    case 35: r.foVoiceMail = v; EfeProgRamalPermissaoVoiceMail(C, Ramal, 0); break;
    case 36: r.foIntercalacao = v; EfeProgRamalPermissaoIntercalacao(C, Ramal, 0); break;
    default: r.foCaixaPostal = v; EfeProgRamalPermissaoCaixaPostal(C, Ramal, 0); break;
    }
    return true;
}

QString TextoSenha(quint16 Senha)
{
    // A password of 0 shows as empty text.
    return Senha == 0 ? QString() : QString::number(Senha);
}

QString SenhaDeVolta(quint16 Senha)
{
    // Pads to four digits, so 42 gives "0042", the form AlteraSenhaCadeado accepts back.
    return QStringLiteral("%1").arg(Senha, 4, 10, QLatin1Char('0'));
}

int ItemDesvio(quint8 TipoDesvio)
{
    switch (TipoDesvio) {
    case 0xF0: return 0;
    case 0x00: return 1;
    case 0x10: return 2;
    case 0x30: return 3;
    default: return -1;
    }
}

QString TextoDestinoDesvio(const TContextoComandos& C, quint16 Ramal, bool& Habilitado)
{
    // Habilitado starts false and becomes true only for modes that have a destination. The
    // internal modes map the stored index back to its number.
    Habilitado = false;
    if (Ramal >= Pabx::Ramais)
        return {};
    const TRRamal& r = C.Edicao.Ramais[Ramal];
    switch (r.fbTipoDesvio) {
    case 0x30: Habilitado = true; return r.fsDesvioExterno;
    case 0x00:
    case 0x10: Habilitado = true; return C.Numeracao().RamalFlexivel(r.fwRamal);
    default: return {};
    }
}

QString TextoCamera(const TRProgramacoes& Edicao, quint16 Ramal, bool& Habilitado)
{
    // Disabled when fbNumPlacas is 0. A stored camera of 255 shows as empty, and any other value
    // is shown 1-based through FormataNenhum.
    Habilitado = Edicao.fbNumPlacas != 0 && Ramal < Pabx::Ramais;
    if (!Habilitado)
        return {};
    const quint8 camera = Edicao.Ramais[Ramal].fbCamera;
    return camera == 255 ? QString() : FormataNenhum(camera + 1, false);
}

QString TextoDestinoHotLine(const TContextoComandos& C, quint16 Ramal, bool& Habilitado)
{
    Habilitado = false;
    if (Ramal >= Pabx::Ramais)
        return {};
    const TRRamal& r = C.Edicao.Ramais[Ramal];
    // Types 2, 3 and 7 map the stored index back to its number, and types 5 and 6 show the stored
    // number through Comandos::D2. Any other type is disabled with empty text.
    switch (r.fbTipoHotLine) {
    case 2:
    case 7:
    case 3: Habilitado = true; return C.Numeracao().RamalFlexivel(r.fwDestinoHotLine);
    case 5:
    case 6: Habilitado = true; return Comandos::D2(r.fwDestinoHotLine);
    default: return {};
    }
}

void CopiaRecursosVivos(const TRPabx& Vivo, TRProgramacoes& Edicao)
{
    // Pulls only the fields listed here from the live record, for the live record's first
    // fwNumRamais extensions capped at Pabx::Ramais. All other editor fields stay as they were.
    const int n = std::min<int>(Vivo.Programacoes.fwNumRamais, Pabx::Ramais);
    for (int i = 0; i < n; ++i) {
        const TRRamal& v = Vivo.Programacoes.Ramais[size_t(i)];
        TRRamal& e = Edicao.Ramais[size_t(i)];
        e.fbCobrar = v.fbCobrar;
        e.fbCelular = v.fbCelular;
        e.fbRotaExecutiva = v.fbRotaExecutiva;
        e.fbBloqueioPrefixoPadrao = v.fbBloqueioPrefixoPadrao;
        e.fbBloqueioPrefixoProg = v.fbBloqueioPrefixoProg;
        e.fbBloqueioFechaduras = v.fbBloqueioFechaduras;
        e.fbFax = v.fbFax;
        e.fbModem = v.fbModem;
        e.fbProtecaoDados = v.fbProtecaoDados;
        e.fbNoturno = v.fbNoturno;
        e.fbNaoPerturbe = v.fbNaoPerturbe;
        e.fbCadeado = v.fbCadeado;
        e.fbQor = v.fbQor;
        e.fbInternet = v.fbInternet;
        e.fbBina = v.fbBina;
        e.fbBinaZumo = v.fbBinaZumo;
        e.fbSensorNF = v.fbSensorNF;
        e.fbSensorNA = v.fbSensorNA;
        e.foAlarme = v.foAlarme;
        e.fbTipoToque = v.fbTipoToque;
        e.fbTipoDespertador = v.fbTipoDespertador;
        e.fbHora = v.fbHora;
        e.fbMin = v.fbMin;
        e.fbTipoDesvio = v.fbTipoDesvio;
        e.fwRamal = v.fwRamal;
        e.fwSenha = v.fwSenha;
        e.fwSenhaFech1 = v.fwSenhaFech1;
        e.fwSenhaFech2 = v.fwSenhaFech2;
        e.fsDesvioExterno = v.fsDesvioExterno;
    }
}

}
