/*
 * Builds the command packets for the PBX-wide settings from the working copy C.Edicao. Most
 * builders call Simples with five things: a packet code, a failure text, a lambda that builds the
 * payload, a lambda that builds the change text, and a lambda that copies the sent fields from the
 * working copy into the live record. The billing builder does not use Simples. It calls Armazena
 * itself inside Efetua, once for each billing kind. When the payload and the change text both need
 * a value, it is read once into a local before the call, so both lambdas render the same text.
 */
#include "programming/commands/ComandosGerais.h"

using namespace Comandos;

namespace {
}

// Picks the label from the value. 0 is the hold tone. 1 to 8 are numbered melodies, so 5 gives "5
// - Melodia". 9 is the custom one. Any value of 10 or more reads as the sequential "*" item, which
// matches the "*" that the music builder sends for those values.
QString NomeMusica(quint8 Musica)
{
    if (Musica == 0)
        return QStringLiteral("0 - Tom retenção");
    if (Musica <= 8)
        return QStringLiteral("%1 - Melodia").arg(Musica);
    if (Musica == 9)
        return QStringLiteral("9 - Personalisada");
    return QStringLiteral("* - Todas sequencial");
}

// Only the hours are compared and the minutes are ignored. A period from 22:00 to 22:30 is
// therefore rejected, while 22:30 to 23:00 is accepted.
bool NoturnoValido(int HoraInicial, int HoraFinal)
{
    return HoraInicial != HoraFinal;
}

void EfeProgGeralSenha(TContextoComandos& C, quint8 Web)
{
    // The password is padded to at least four digits and then sent twice. For example, 42 becomes
    // "0042" and the payload is "00420042". The change text shows only Oculto(), so the digits
    // never reach the log.
    const QString s = QStringLiteral("%1").arg(C.Edicao.fwSenha, 4, 10, QLatin1Char('0'));
    Simples(
        C, Web, 3, "Erro ao efetuar programação geral senha programação.", [&] { return s + s; },
        [&] { return QStringLiteral("Senha foi alterado para: ") + Oculto(); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fwSenha = e.fwSenha; });
}

// The first payload digit is the attendant kind. It is followed by the fixed number of the
// attendant that this kind uses.
void EfeProgGeralAtendedor(TContextoComandos& C, quint8 Tipo, quint8 Web)
{
    Simples(
        C, Web, 4, "Erro ao efetuar programação geral atendedor.",
        [&] {
            // Only kind 2 reads the night attendant. Kinds 0, 1 and any unknown kind send the
            // day/general attendant field.
            const quint16 r = Tipo == 2 ? C.Edicao.fwAtendedorNoturno : C.Edicao.fwAtendedor;
            // Kinds above 2 are sent as 0. For example, kind 5 sends "0" plus the day attendant,
            // and the change text labels it "Geral - ".
            return QString::number(Tipo > 2 ? 0 : Tipo) + C.Numeracao().RamalFixo(r);
        },
        [&] {
            const quint16 r = Tipo == 2 ? C.Edicao.fwAtendedorNoturno : C.Edicao.fwAtendedor;
            const char* nome = Tipo == 1 ? "Diurno - " : Tipo == 2 ? "Noturno - " : "Geral - ";
            return QStringLiteral("Ramal Atendedor foi alterado para: ") + QString::fromUtf8(nome) +
                   C.Numeracao().RamalFlexivel(r);
        },
        [](TRProgramacoes& v, const TRProgramacoes& e) {
            // Both attendant fields are copied whatever the kind. A day-only call therefore also
            // carries any pending night edit into the live record.
            v.fwAtendedor = e.fwAtendedor;
            v.fwAtendedorNoturno = e.fwAtendedorNoturno;
        });
}

void EfeProgGeralRamalSindico(TContextoComandos& C, quint8 Web)
{
    // The payload is the digit "3" followed by the syndic's fixed extension number.
    Simples(
        C, Web, 4, "Erro ao efetuar programação geral ramal sindico.",
        [&] { return QStringLiteral("3") + C.Numeracao().RamalFixo(C.Edicao.fwRamalSindico); },
        [&] {
            return QStringLiteral("Ramal Sindico foi alterado para: ") +
                   C.Numeracao().RamalFlexivel(C.Edicao.fwRamalSindico);
        },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fwRamalSindico = e.fwRamalSindico; });
}

void EfeProgGeralRamalProgramador(TContextoComandos& C, quint8 Web)
{
    // Unlike the attendant and syndic builders, the payload has no leading digit. It is the fixed
    // extension number alone.
    Simples(
        C, Web, 5, "Erro ao efetuar programação geral ramal programador.",
        [&] { return C.Numeracao().RamalFixo(C.Edicao.fwProgramador); },
        [&] {
            return QStringLiteral("Ramal Programador foi alterado para: ") +
                   C.Numeracao().RamalFlexivel(C.Edicao.fwProgramador);
        },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fwProgramador = e.fwProgramador; });
}

// Sends four one-digit packets under code 6, in the order made, received, internal, special. Each
// packet carries its item's on digit or its off digit. For example, received calls turned off send
// "6", and turned on send "2".
void EfeProgGeralBilhetagem(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação geral bilhetagem.") + SufixoErro, [&] {
        const TRProgramacoes& e = C.Edicao;
        struct Item {
            bool ligado;
            const char* ativo;
            const char* inativo;
            const char* nome;
        };
        const Item itens[] = {
            {e.foEfetuadas != 0, "3", "7", "Bilhetagem Efetuadas foi "},
            {e.foRecebidas != 0, "2", "6", "Bilhatagem Recebidas foi "},
            {e.foInternas != 0, "1", "5", "Bilhetagem Internas foi "},
            {e.foEspeciais != 0, "4", "8", "Bilhetagem Especiais foi "},
        };
        for (const Item& i : itens)
            C.Armazena(6, QString::fromLatin1(i.ligado ? i.ativo : i.inativo),
                       QString::fromUtf8(i.nome) + Ativada(i.ligado), Web);
        // The live record is updated only after all four packets have been queued.
        if (Web) {
            C.Vivo().foEfetuadas = e.foEfetuadas;
            C.Vivo().foRecebidas = e.foRecebidas;
            C.Vivo().foInternas = e.foInternas;
            C.Vivo().foEspeciais = e.foEspeciais;
        }
    });
}

void EfeProgGeralMusica(TContextoComandos& C, quint8 Web)
{
    Simples(
        C, Web, 8, "Erro ao efetuar programação geral musica.",
        [&] { return C.Edicao.fbMusica >= 10 ? QStringLiteral("*") : QString::number(C.Edicao.fbMusica); },
        [&] { return QStringLiteral("Musica foi alterada para: ") + NomeMusica(C.Edicao.fbMusica); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbMusica = e.fbMusica; });
}

void EfeProgGeralTempoLoop(TContextoComandos& C, quint8 Web)
{
    Simples(
        C, Web, 9, "Erro ao efetuar programação geral tempo de loop.",
        [&] { return QString::number(C.Edicao.fwTempoLoop); },
        [&] { return QStringLiteral("Tempo Loop foi alterado para:") + QString::number(C.Edicao.fwTempoLoop); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fwTempoLoop = e.fwTempoLoop; });
}

void EfeProgGeralSenhaExterna(TContextoComandos& C, quint8 Web)
{
    // A password is four digits; any other value (0, or the reset's 0xFFFF)
    // leaves external access off.
    const quint16 s = C.Edicao.fwSenhaTco;
    // Values from 1 to 9999 count as a password. For example, 123 gives "0123" and the payload is
    // "01230123". Any other value sends the single digit "0", and the change text then says
    // "Desativada".
    const bool ativa = s >= 1 && s <= 9999;
    const QString quatro = QStringLiteral("%1").arg(s, 4, 10, QLatin1Char('0'));
    Simples(
        C, Web, 16, "Erro ao efetuar programação senha externa.",
        [&] { return ativa ? quatro + quatro : QStringLiteral("0"); },
        [&] { return QStringLiteral("Senha Externa foi alterada para: ") + (ativa ? Oculto() : QStringLiteral("Desativada")); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fwSenhaTco = e.fwSenhaTco; });
}

void EfeProgGeralSigameExterno(TContextoComandos& C, quint8 Web)
{
    // An empty number sends "0", which is logged as cancelled. Otherwise the payload is "1"
    // followed by the number, so "0800" sends "10800".
    const QString n = C.Edicao.fsSigameExterno;
    Simples(
        C, Web, 17, "Erro ao efetuar programação geral sigame externo.",
        [&] { return n.isEmpty() ? QStringLiteral("0") : QStringLiteral("1") + n; },
        [&] {
            return QStringLiteral("Sigame Externo foi alterado para: ") +
                   (n.isEmpty() ? QStringLiteral("Calcelado") : n);
        },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fsSigameExterno = e.fsSigameExterno; });
}

void EfeProgGeralTempoLigacaoRemota(TContextoComandos& C, quint8 Web)
{
    // The number is rendered once so that the payload and the change text are the same digits.
    const QString t = QString::number(C.Edicao.fwTempoLigacaoRemota);
    Simples(
        C, Web, 18, "Erro ao efetuar programação tempo de ligação remota.", [&] { return t; },
        [&] { return QStringLiteral("Tempo de Ligação Remota foi alterado para: ") + t; },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fwTempoLigacaoRemota = e.fwTempoLigacaoRemota; });
}

void EfeProgGeralTempoInterface(TContextoComandos& C, quint8 Web)
{
    const QString t = QString::number(C.Edicao.fwTempoInterface);
    Simples(
        C, Web, 19, "Erro ao efetuar programação geral tempo da interface.", [&] { return t; },
        [&] { return QStringLiteral("Tempo de Interface foi alterado para: ") + t; },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fwTempoInterface = e.fwTempoInterface; });
}

void EfeProgGeralNoturnoAutomatico(TContextoComandos& C, quint8 Web)
{
    // The payload joins four fields in a fixed order: start hour, start minute, end hour, end
    // minute. Both the times are also written into the change text.
    const TRProgramacoes& e = C.Edicao;
    Simples(
        C, Web, 21, "Erro ao efetuar programação geral noturno automatico.",
        [&] { return D2(e.fbHoraInicial) + D2(e.fbMinInicial) + D2(e.fbHoraFinal) + D2(e.fbMinFinal); },
        [&] {
            return QStringLiteral("Noturno automatico foi alterado para: Hora incial ") + D2(e.fbHoraInicial) +
                   QStringLiteral(":") + D2(e.fbMinInicial) + QStringLiteral(" Horal final ") + D2(e.fbHoraFinal) +
                   QStringLiteral(":") + D2(e.fbMinFinal);
        },
        [](TRProgramacoes& v, const TRProgramacoes& e) {
            // All four time fields are copied together, so the live record never mixes an old
            // start with a new end.
            v.fbHoraInicial = e.fbHoraInicial;
            v.fbMinInicial = e.fbMinInicial;
            v.fbHoraFinal = e.fbHoraFinal;
            v.fbMinFinal = e.fbMinFinal;
        });
}

void EfeProgGeralEnlaces(TContextoComandos& C, quint8 Web)
{
    // The count is sent as plain decimal, with the same text reused in the change log.
    const QString t = QString::number(C.Edicao.fbEnlacesExterno);
    Simples(
        C, Web, 22, "Erro ao efetuar programação geral número de enlaces.", [&] { return t; },
        [&] { return QStringLiteral("Número de enlaces externos foi alterado para: ") + t; },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbEnlacesExterno = e.fbEnlacesExterno; });
}

void EfeProgGeralFlashExterno(TContextoComandos& C, quint8 Web)
{
    // The flash time is sent as plain decimal. Its FaixaGeral range of 100 to 2000 is checked by
    // the page, not here.
    const QString t = QString::number(C.Edicao.fwFlashExterno);
    Simples(
        C, Web, 23, "Erro ao efetuar programação geral flash externo.", [&] { return t; },
        [&] { return QStringLiteral("Tempo de flash externo foi alterado para: ") + t; },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fwFlashExterno = e.fwFlashExterno; });
}

void EfeProgGeralAlertaSilencioso(TContextoComandos& C, quint8 Web)
{
    // Follows the same empty/"0" versus "1"+number rule as the external follow-me builder, but is
    // sent under packet code 25.
    const QString n = C.Edicao.fsAlertaSilencioso;
    // The settings' own failure text names the setting.
    Simples(
        C, Web, 25, "Erro ao efetuar programação geral alerta silencioso.",
        [&] { return n.isEmpty() ? QStringLiteral("0") : QStringLiteral("1") + n; },
        [&] {
            return QStringLiteral("Alerta Silencioso foi alterado para: ") +
                   (n.isEmpty() ? QStringLiteral("Calcelado") : n);
        },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fsAlertaSilencioso = e.fsAlertaSilencioso; });
}
