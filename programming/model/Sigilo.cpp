#include "programming/model/Sigilo.h"

bool PacoteSigiloso(const QByteArray& Pacote)
{
    if (Pacote.isEmpty())
        return false;
    const auto codigo = static_cast<quint8>(Pacote[0]);
    const auto primeiro = Pacote.size() > 1 ? static_cast<quint8>(Pacote[1]) : quint8(0xFF);
    switch (codigo) {
    case 3:    // programming password
    case 10:   // IoT key
    case 16:   // external-access password ("0" alone: access off)
        return !(codigo == 16 && primeiro == 0x0C);
    case 11:   // Situator: the token sub-item, raw bytes
        return primeiro == 0x03;
    case 25:   // alarm: the password setting starts with the digit 2
        return (primeiro >> 4) == 2;
    case 115:  // private codes: an entry ("1", code, password); "2" clears
        return (primeiro >> 4) == 1;
    case 161:  // extension padlock password
    case 168:  // door-lock passwords
    case 169:
        return true;
    default:
        return false;
    }
}
