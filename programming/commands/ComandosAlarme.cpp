/*
 * Queues the alarm settings (code 25) and the door-phone settings (code 146) through Simples. Each
 * packet text starts with the digits that pick the setting. The alarm's on/off fields share Chave,
 * whose accessor lambda returns a reference to the field. The same accessor therefore reads the
 * working copy and assigns the live record. The three door-phone schedules share Horario, keyed by
 * their index in Horarios.
 */
#include "programming/commands/ComandosAlarme.h"

using namespace Comandos;

namespace {
// On/off settings of the alarm: Digitos + "1"/"0".
template <class Campo>
void Chave(TContextoComandos& C, quint8 Web, const char* Digitos, const char* Nome, const char* Falha, Campo campo)
{
    // Any non-zero field counts as on. For example, Digitos "51" with foSilencioso set gives
    // "511".
    const bool l = campo(C.Edicao.Alarme) != 0;
    Simples(
        C, Web, 25, Falha, [&] { return QString::fromLatin1(Digitos) + (l ? QStringLiteral("1") : QStringLiteral("0")); },
        [&] { return QString::fromUtf8(Nome) + QStringLiteral(" foi alterado para: ") + Ativado(l); },
        [&](TRProgramacoes& v, const TRProgramacoes& e) { campo(v.Alarme) = campo(e.Alarme); });
}
}

void EfeProgAlarmeAtivar(TContextoComandos& C, quint8 Web)
{
    // The accessors return auto&, so each binds to the same Alarme member in both the working copy
    // and the live record.
    Chave(C, Web, "1", "Alarme", "Erro ao efetuar programação alarme ativar.",
          [](auto& a) -> auto& { return a.foAtiva; });
}

void EfeProgAlarmeSilencioso(TContextoComandos& C, quint8 Web)
{
    Chave(C, Web, "51", "Alarme silencioso", "Erro ao efetuar programação alarme silencioso.",
          [](auto& a) -> auto& { return a.foSilencioso; });
}

void EfeProgAlarmeAlertaGeral(TContextoComandos& C, quint8 Web)
{
    Chave(C, Web, "52", "Alarme alerta geral", "Erro ao efetuar programação alarme alerta geral.",
          [](auto& a) -> auto& { return a.foGeral; });
}

void EfeProgAlarmeAtuadorExterno(TContextoComandos& C, quint8 Web)
{
    Chave(C, Web, "53", "Alarme atuador externo", "Erro ao efetuar programação alarme atuador externo.",
          [](auto& a) -> auto& { return a.foExterno; });
}

void EfeProgAlarmeAtendedor(TContextoComandos& C, quint8 Web)
{
    Chave(C, Web, "54", "Alarme ramal atendedor", "Erro ao efetuar programação alarme ramal atendedor.",
          [](auto& a) -> auto& { return a.foAtendedor; });
}

void EfeProgAlarmeAltaVoz(TContextoComandos& C, quint8 Web)
{
    Chave(C, Web, "55", "Alarme alta voz", "Erro ao efetuar programação alarme alta voz.",
          [](auto& a) -> auto& { return a.foAltaVoz; });
}

void EfeProgAlarmeSensorNivelAlto(TContextoComandos& C, quint8 Web)
{
    // The on/off prefixes are "1", "51"-"55" and "7". The valued settings below use "2", "3", "4",
    // "6" and "8".
    Chave(C, Web, "7", "Alarme sensor nivel alto", "Erro ao efetuar programação alarme sensor nivel alto.",
          [](auto& a) -> auto& { return a.foSensorNivelAlto; });
}

void EfeProgAlarmeSenha(TContextoComandos& C, quint8 Web)
{
    // The password is zero-padded to four decimal digits, so 42 sends "20042". The description
    // hides it with Oculto().
    Simples(
        C, Web, 25, "Erro ao efetuar programação alarme senha.",
        [&] { return QStringLiteral("2") + QStringLiteral("%1").arg(C.Edicao.Alarme.fwSenha, 4, 10, QLatin1Char('0')); },
        [&] { return QStringLiteral("Alarme senha programação foi alterado para: ") + Oculto(); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.Alarme.fwSenha = e.Alarme.fwSenha; });
}

void EfeProgAlarmeTempoRetardo(TContextoComandos& C, quint8 Web)
{
    const QString t = D2(C.Edicao.Alarme.fwTempoRetardo);
    Simples(
        C, Web, 25, "Erro ao efetuar programação alarme tempo de retardo.", [&] { return QStringLiteral("3") + t; },
        [&] { return QStringLiteral("Alarme tempo de retardo foi alterado para: ") + t; },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.Alarme.fwTempoRetardo = e.Alarme.fwTempoRetardo; });
}

void EfeProgAlarmeNumero(TContextoComandos& C, quint8 Web)
{
    // An empty number sends just "4" and is described as Desativado.
    const QString n = C.Edicao.Alarme.fsNumero;
    Simples(
        C, Web, 25, "Erro ao efetuar programação alarme número discado.", [&] { return QStringLiteral("4") + n; },
        [&] {
            return QStringLiteral("Alarme número discado foi alterado para: ") +
                   (n.isEmpty() ? QStringLiteral("Desativado") : n);
        },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.Alarme.fsNumero = e.Alarme.fsNumero; });
}

void EfeProgAlarmeTempoDisparo(TContextoComandos& C, quint8 Web)
{
    const QString t = D2(C.Edicao.Alarme.fwTempoDisparo);
    Simples(
        C, Web, 25, "Erro ao efetuar programação alarme tempo de disparo.", [&] { return QStringLiteral("6") + t; },
        [&] { return QStringLiteral("Alarme tempo de disparo foi alterado para: ") + t; },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.Alarme.fwTempoDisparo = e.Alarme.fwTempoDisparo; });
}

void EfeProgAlarmeSensibilidade(TContextoComandos& C, quint8 Web)
{
    const QString s = QString::number(C.Edicao.Alarme.fbSensibilidade);
    Simples(
        C, Web, 25, "Erro ao efetuar programação alarme sensibilidade.", [&] { return QStringLiteral("8") + s; },
        [&] { return QStringLiteral("Alarme sensibilidade foi alterado para: ") + s; },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.Alarme.fbSensibilidade = e.Alarme.fbSensibilidade; });
}

void EfeProgInterfoneVolume(TContextoComandos& C, quint8 Web)
{
    // Volumes 1-3 are named low, medium and high; any other value is shown as its number. For
    // example, 2 sends "12".
    const quint8 v = C.Edicao.fbVolumeToque;
    Simples(
        C, Web, 146, "Erro ao efetuar programação interfone volume do toque.",
        [&] { return QStringLiteral("1") + QString::number(v); },
        [&] {
            const QString nome = v == 1   ? QStringLiteral("baixo")
                                 : v == 2 ? QStringLiteral("médio")
                                 : v == 3 ? QStringLiteral("alto")
                                          : QString::number(v);
            return QStringLiteral("Interfones volume do toque foi alterado para: ") + nome;
        },
        [](TRProgramacoes& vivo, const TRProgramacoes& e) { vivo.fbVolumeToque = e.fbVolumeToque; });
}

void EfeProgInterfoneAcionamento(TContextoComandos& C, quint8 Web)
{
    // Values 1 and 2 name one output each, and 3 names both. For example, 3 sends "23".
    const quint8 a = C.Edicao.fbAcionamento;
    Simples(
        C, Web, 146, "Erro ao efetuar programação interfone acionamento.",
        [&] { return QStringLiteral("2") + QString::number(a); },
        [&] {
            const QString nome = a == 1   ? QStringLiteral("acionamento 1")
                                 : a == 2 ? QStringLiteral("acionamento 2")
                                 : a == 3 ? QStringLiteral("ambos (1 e 2)")
                                          : QString::number(a);
            return QStringLiteral("Interfones acionamento foi alterado para: ") + nome;
        },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbAcionamento = e.fbAcionamento; });
}

namespace {
// Only types 2 and 3 (day windows) append the start and end times; other types send just the digit
// and the type. For example, digit "3", type 2, 08:00-18:00 gives "32" followed by D2 of 8, 0, 18
// and 0.
void Horario(TContextoComandos& C, quint8 Web, int Indice, const char* Digito, const char* Nome, const char* Falha)
{
    const TRHorario& h = C.Edicao.Horarios.at(Indice);
    // Names for types 0-3; a higher type is described by its number, and the ≤ 3 test keeps it out
    // of this array.
    static const char* const Modos[] = {"bloquea todas", "libera todas", "libera todos os dias ",
                                        "libera p/ os dias uteis "};
    const bool janela = h.fbTipo == 2 || h.fbTipo == 3;
    Simples(
        C, Web, 146, Falha,
        [&] {
            QString p = QString::fromLatin1(Digito) + QString::number(h.fbTipo);
            if (janela)
                p += D2(h.fbInicialHora) + D2(h.fbInicialMin) + D2(h.fbFinalHora) + D2(h.fbFinalMin);
            return p;
        },
        [&] {
            QString d = QString::fromUtf8(Nome) + QStringLiteral(" foi alterado para: ") +
                        (h.fbTipo <= 3 ? QString::fromUtf8(Modos[h.fbTipo]) : QString::number(h.fbTipo));
            if (janela)
                d += D2(h.fbInicialHora) + QStringLiteral(":") + D2(h.fbInicialMin) + QStringLiteral("-") +
                     D2(h.fbFinalHora) + QStringLiteral(":") + D2(h.fbFinalMin);
            return d;
        },
        [&](TRProgramacoes& v, const TRProgramacoes& e) { v.Horarios.at(Indice) = e.Horarios.at(Indice); });
}
}

// The lock and the two passwords use entries 0, 1 and 2 with digits 3, 4 and 5. They follow volume
// (1) and activation (2) on the same code 146.
void EfeProgInterfoneFechadura(TContextoComandos& C, quint8 Web)
{
    Horario(C, Web, 0, "3", "Interfones fechadura", "Erro ao efetuar programação interfone fechadura.");
}

void EfeProgInterfoneSenha1(TContextoComandos& C, quint8 Web)
{
    Horario(C, Web, 1, "4", "Interfones senha1", "Erro ao efetuar programação interfone senha1.");
}

void EfeProgInterfoneSenha2(TContextoComandos& C, quint8 Web)
{
    Horario(C, Web, 2, "5", "Interfones senha2", "Erro ao efetuar programação interfone senha2.");
}
