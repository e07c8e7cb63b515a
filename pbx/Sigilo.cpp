#include "pbx/Sigilo.h"

namespace {

// Index of the packet's first secret byte; -1 when it carries none.
int inicioSegredo(const QByteArray& Pacote)
{
    if (Pacote.isEmpty())
        return -1;
    const auto codigo = static_cast<quint8>(Pacote[0]);
    const auto primeiro = Pacote.size() > 1 ? static_cast<quint8>(Pacote[1]) : quint8(0xFF);
    switch (codigo) {
    case 3:    // programming password
    case 10:   // IoT key
        return 1;
    case 16:   // external-access password ("0" alone: access off)
        return primeiro == 0x0C ? -1 : 1;
    case 11:   // Situator: the token sub-item, raw bytes
        return primeiro == 0x03 ? 2 : -1;
    case 25:   // alarm: the password setting starts with the digit 2
        return (primeiro >> 4) == 2 ? 1 : -1;
    case 115:  // private codes: an entry ("1", code, password); "2" clears
        return (primeiro >> 4) == 1 ? 1 : -1;
    case 161:  // extension padlock password
    case 168:  // door-lock passwords
    case 169:
        return 1;
    default:
        return -1;
    }
}

} // namespace

bool PacoteSigiloso(const QByteArray& Pacote)
{
    return inicioSegredo(Pacote) >= 0;
}

QString TextoPacoteMascarado(const QByteArray& Pacote)
{
    const int inicio = inicioSegredo(Pacote);
    // A packet ending in its end mark keeps the mark readable.
    const bool comFim = !Pacote.isEmpty() && static_cast<quint8>(Pacote.back()) == 0xFF;
    const int fimSegredo = comFim ? int(Pacote.size()) - 1 : int(Pacote.size());
    QString texto;
    for (int i = 0; i < Pacote.size(); ++i) {
        const bool segredo = inicio >= 0 && i >= inicio && i < fimSegredo;
        texto += segredo ? QStringLiteral("** ")
                         : QStringLiteral("%1 ").arg(static_cast<quint8>(Pacote[i]), 2, 16, QLatin1Char('0'));
    }
    return texto;
}
