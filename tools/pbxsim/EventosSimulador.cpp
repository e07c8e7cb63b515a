/*
 * Builds the data bytes of access and time-clock events, either as a live frame pushed to every
 * channel or as a stored ticket handed out at a later poll. caractereEvento turns an event name
 * and value into an event character and a short digit string, and both builders pack that string
 * with CompactaDigitos. ExecutaEventoSimulado parses the "ev" and "evbilhete" command lines and
 * feeds the live push (0x9A) or the simulator's ticket queue. An unknown name, a bad extension or
 * a bad date throws std::invalid_argument before anything is pushed or stored.
 */
#include "EventosSimulador.h"
#include "SimuladorPabx.h"
#include "pbx/Pacote.h"

#include <stdexcept>

namespace {
// The event character and the short digits that say what happened.
std::pair<char, QString> caractereEvento(const QString& tipo, const QString& valor)
{
    if (tipo == QLatin1String("tag"))
        return {'W', QStringLiteral("0#") + valor};
    if (tipo == QLatin1String("codigo"))
        return {'@', QStringLiteral("9") + valor};
    if (tipo == QLatin1String("senha"))
        return {'@', QStringLiteral("**")};
    if (tipo == QLatin1String("senhaerro"))
        return {'E', QStringLiteral("0")};
    if (tipo == QLatin1String("porteiro"))
        return {'F', QStringLiteral("9") + valor};
    if (tipo == QLatin1String("ronda"))
        return {'?', QStringLiteral("9") + valor};
    // Any value other than "1" reports the alarm as off ("0").
    if (tipo == QLatin1String("alarme"))
        return {'D', valor == QLatin1String("1") ? QStringLiteral("3") : QStringLiteral("0")};
    if (tipo == QLatin1String("entrada"))
        return {'=', QStringLiteral("*") + valor + u'#'};
    if (tipo == QLatin1String("saida"))
        return {'>', QStringLiteral("*") + valor + u'#'};
    // Value "1" gives the digits "01"; anything else gives "00".
    if (tipo == QLatin1String("porta"))
        return {'X', QStringLiteral("0") + (valor == QLatin1String("1") ? u'1' : u'0')};
    // Every name not matched above ends here, so a mistyped TIPO fails the whole command.
    throw std::invalid_argument("tipo de evento desconhecido");
}

// Writes v high byte first, so 0x01F4 becomes 0x01 at pos and 0xF4 at pos + 1; the caller must
// size d to hold both bytes.
void poeWord(QByteArray& d, int pos, quint16 v)
{
    d[pos] = char(v >> 8);
    d[pos + 1] = char(v & 0xFF);
}

quint16 ramalSimulado(const QString& t)
{
    // "-" becomes 0xFFFF, which BilheteEventoSimulado reads as no authorising extension.
    if (t == QLatin1String("-"))
        return 0xFFFF;
    bool ok = false;
    const uint v = t.toUInt(&ok);
    // Values above 65535 are rejected, not truncated.
    if (!ok || v > 0xFFFF)
        throw std::invalid_argument("ramal inválido");
    return quint16(v);
}
} // namespace

QByteArray EventoSimulado(const QString& Tipo, quint16 Ramal, quint16 RamalA, const QString& Valor)
{
    const auto [c, curtos] = caractereEvento(Tipo, Valor);
    // Extension word at 0, second word at 2, event character at 4; byte 5 stays zero.
    QByteArray d(6, char(0));   // bytes 3-8
    poeWord(d, 0, Ramal);
    // For porta the second word carries the open or closed flag (1 or 0) instead of the
    // authorising extension.
    poeWord(d, 2, Tipo == QLatin1String("porta") ? quint16(Valor == QLatin1String("1") ? 1 : 0) : RamalA);
    d[4] = c;
    // Byte 9 holds the long digits' first two; the short digits follow.
    d.append(char(0x00));
    // For "tag 123" the short digits "0#123" are packed after the zero byte.
    d.append(CompactaDigitos(curtos));
    return d;
}

QByteArray BilheteEventoSimulado(const QString& Tipo, quint16 Ramal, quint16 RamalA, const QString& Valor,
                                 const QDateTime& Quando)
{
    const auto [c, curtos] = caractereEvento(Tipo, Valor);
    QByteArray d(33, char(0));   // bytes 4-36
    // poe takes frame byte numbers, so frame byte 4 lands at index 0 and the layout reads in frame
    // positions.
    const auto poe = [&d](int pos, quint8 v) { d[pos - 4] = char(v); };
    poe(5, quint8(c));
    poe(6, quint8(Ramal >> 8));
    poe(7, quint8(Ramal));
    // With an authorising extension, byte 9 is 254 and the extension goes in bytes 10-11 and, plus
    // 200, in 35-36; otherwise bytes 9-13 hold a zero and then the packed short digits, cut at
    // byte 13.
    if (RamalA != 0xFFFF) {
        poe(9, 254);
        poe(10, quint8(RamalA >> 8));
        poe(11, quint8(RamalA));
        poe(35, quint8((RamalA + 200) >> 8));
        poe(36, quint8(RamalA + 200));
    } else {
        const QByteArray p = QByteArray(1, char(0)) + CompactaDigitos(curtos);
        for (int i = 0; i < p.size() && 9 + i < 14; ++i)
            poe(9 + i, quint8(p[i]));
    }
    if (Tipo == QLatin1String("tag")) {
        // A value that is not a number gives tag 0; the number is stored high byte first in bytes
        // 14-17.
        const quint32 tag = Valor.toUInt();
        for (int i = 0; i < 4; ++i)
            poe(14 + i, quint8(tag >> (24 - 8 * i)));
    }
    const QDate dia = Quando.date();
    const QTime hora = Quando.time();
    poe(20, quint8(dia.day()));
    poe(21, quint8(dia.month()));
    // The year is stored as its offset from 2000.
    poe(22, quint8(dia.year() - 2000));
    poe(24, quint8(hora.hour()));
    poe(25, quint8(hora.minute()));
    poe(26, quint8(hora.second()));
    // Extension index plus 200, so index 5 gives 205 (0x00, 0xCD).
    poe(33, quint8((Ramal + 200) >> 8));
    poe(34, quint8(Ramal + 200));
    return d;
}

bool ExecutaEventoSimulado(TSimuladorPabx& sim, const QStringList& p)
{
    const QString c = p.value(0).toLower();
    if (c == QLatin1String("ev")) {
        if (p.size() < 3)
            throw std::invalid_argument("faltam argumentos");
        // A defaults to "-" (no authorising extension) and VALOR to empty.
        sim.Empurra(0x9A, EventoSimulado(p[1].toLower(), ramalSimulado(p[2]), ramalSimulado(p.value(3, QStringLiteral("-"))),
                                         p.value(4)));
        return true;
    }
    if (c == QLatin1String("evbilhete")) {
        if (p.size() < 7)
            throw std::invalid_argument("faltam argumentos");
        // Date and time arrive as two words and are joined with a space before parsing.
        const QDateTime quando = QDateTime::fromString(p[5] + u' ' + p[6], QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (!quando.isValid())
            throw std::invalid_argument("data ou hora inválida");
        // Tickets go to the back of the queue; the 0xAD handler takes them from the front.
        sim.BilhetesGuardados.push_back(
            BilheteEventoSimulado(p[1].toLower(), ramalSimulado(p[2]), ramalSimulado(p[3]), p[4], quando));
        return true;
    }
    // False lets the caller try its other commands.
    return false;
}
