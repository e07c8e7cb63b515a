/*
 * Checks a value typed into an alarm or interphone field. When the value is accepted and differs
 * from the stored one, it is written to the working copy and the matching builder is called with
 * web flag 0. The numeric alarm fields share one helper that takes the field, its maximum, its
 * builder and its failure text. Each entry returns true only after its builder has been called.
 */
#include "programming/commands/RegrasAlarme.h"

#include "platform/ErrorGuard.h"
#include "programming/commands/ComandosAlarme.h"

using namespace Comandos;

bool AlteraSenhaAlarme(TContextoComandos& C, const QString& Texto)
{
    bool alterado = false;
    guard(QStringLiteral("Erro ao programar alarme senha\r\nErro: "), [&] {
        bool ok = false;
        // The length is checked on the text and the equality on the number. So "0042" is taken as
        // 42, while "42" is refused for being two characters long.
        const int senha = Texto.toInt(&ok);
        if (Texto.size() != 4 || !ok || senha < 0 || senha == C.Edicao.Alarme.fwSenha)
            return;
        C.Edicao.Alarme.fwSenha = static_cast<quint16>(senha);
        EfeProgAlarmeSenha(C, 0);
        alterado = true;
    });
    return alterado;
}

bool AlteraNumeroAlarme(TContextoComandos& C, const QString& Texto)
{
    bool alterado = false;
    guard(QStringLiteral("Erro ao programar alarme número\r\nErro: "), [&] {
        // An empty text always passes and clears the number, even when it is already empty. Any
        // other text needs three characters and must differ from the stored one; it is then stored
        // as typed.
        if (!Texto.isEmpty() && (Texto.size() < 3 || Texto == C.Edicao.Alarme.fsNumero))
            return;
        C.Edicao.Alarme.fsNumero = Texto;
        EfeProgAlarmeNumero(C, 0);
        alterado = true;
    });
    return alterado;
}

namespace {
bool Numero(TContextoComandos& C, quint16& Campo, const QString& Texto, int Maximo,
            void (*Construtor)(TContextoComandos&, quint8), const char* Falha)
{
    bool alterado = false;
    guard(QString::fromUtf8(Falha), [&] {
        bool ok = false;
        // Blanks around the text are trimmed. A value that is negative, above Maximo or equal to
        // the stored one returns before the builder is called.
        const int valor = Texto.trimmed().toInt(&ok);
        if (!ok || valor < 0 || valor > Maximo || valor == Campo)
            return;
        Campo = static_cast<quint16>(valor);
        Construtor(C, 0);
        alterado = true;
    });
    return alterado;
}
}

bool AlteraTempoRetardoAlarme(TContextoComandos& C, const QString& Texto)
{
    return Numero(C, C.Edicao.Alarme.fwTempoRetardo, Texto, 99, EfeProgAlarmeTempoRetardo,
                  "Erro ao programar alarme tempo retardo\r\nErro: ");
}

bool AlteraTempoDisparoAlarme(TContextoComandos& C, const QString& Texto)
{
    return Numero(C, C.Edicao.Alarme.fwTempoDisparo, Texto, TempoDisparoMaximo, EfeProgAlarmeTempoDisparo,
                  "Erro ao programar alarme tempo disparo\r\nErro: ");
}

bool AlteraHorarioInterfone(TContextoComandos& C, int Horario, bool Inicial, const QString& Texto)
{
    // A schedule index outside the table is refused before the text is parsed.
    if (Horario < 0 || Horario >= Pabx::Horarios)
        return false;
    bool h = false, m = false;
    // The hour comes from characters 0-1 and the minute from 3-4; the separator is never read. For
    // example, "07:30" gives 7 and 30.
    const int hora = Texto.mid(0, 2).trimmed().toInt(&h);
    const int minuto = Texto.mid(3, 2).trimmed().toInt(&m);
    if (!h || !m || hora < 0 || minuto < 0)
        return false;
    TRHorario& t = C.Edicao.Horarios[Horario];
    // These references pick the start pair or the end pair, so the same code below writes either
    // one.
    quint8& horaCampo = Inicial ? t.fbInicialHora : t.fbFinalHora;
    quint8& minutoCampo = Inicial ? t.fbInicialMin : t.fbFinalMin;
    if (hora == horaCampo && minuto == minutoCampo)
        return false;
    horaCampo = static_cast<quint8>(hora);
    minutoCampo = static_cast<quint8>(minuto);
    // Schedule 0 queues the lock builder and 1 queues password 1. Index 2 falls to the default
    // branch.
    switch (Horario) {
    case 0: EfeProgInterfoneFechadura(C, 0); break;
    case 1: EfeProgInterfoneSenha1(C, 0); break;
    default: EfeProgInterfoneSenha2(C, 0); break;
    }
    return true;
}

QString TextoHorarioInterfone(const TRHorario& Horario, bool Inicial)
{
    // Only modes 2 and 3 produce a time. D2 pads each part, so hour 7 and minute 5 give "07:05".
    if (Horario.fbTipo != 2 && Horario.fbTipo != 3)
        return {};
    return Inicial ? D2(Horario.fbInicialHora) + QStringLiteral(":") + D2(Horario.fbInicialMin)
                   : D2(Horario.fbFinalHora) + QStringLiteral(":") + D2(Horario.fbFinalMin);
}
