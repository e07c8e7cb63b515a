#pragma once
#include "programming/commands/ContextoComandos.h"

#include <array>

// The PBX's IoT key and its link to a Situator monitoring server (code 11).

// A key of Tamanho characters from a-z, A-Z and 0-9, drawn from the
// system's cryptographic random source.
QString GeraChaveIoT(int Tamanho);
// A typed IoT key is 16 characters or empty.
bool ChaveIoTValida(const QString& Chave);
// The key field's filter: digits and upper-case letters are typed, control
// keys pass, any other character is dropped (QChar()); generated keys may
// hold lower-case letters all the same.
QChar FiltraTeclaChaveIoT(QChar Tecla);

// The Situator address field ("192.168.000.010" or with blanks): four
// groups of three characters; a blank group or one outside 0-255 raises
// VekError.
std::array<quint8, 4> LeIPSituator(const QString& Mascara);

// Sizes the PBX takes for the texts. Its dump gives up to 80 characters of
// the token: the field shows them whole and types up to 58.
namespace Situator {
constexpr int TamanhoToken = 58, TamanhoConta = 16, TamanhoZona = 15;
}

// Each queues its packet and then copies its fields into the live record,
// whatever the web flag.
void EfeProgSituatorIP(TContextoComandos& C, quint8 Web);
void EfeProgSituatorPorta(TContextoComandos& C, quint8 Web);
// A token that does not fit its 58 bytes, or holds a character the PBX
// cannot take, is refused with a clear error; nothing is queued.
void EfeProgSituatorToken(TContextoComandos& C, quint8 Web);
void EfeProgSituatorContaZona(TContextoComandos& C, quint8 Web);

// The page's fields on leaving them. Each stores a changed value in the
// working copy and queues its packet; failures show the field's own text.
// The address answers the text to show ("192.168.0.10"), empty after a
// failure; the port keeps the stored one when out of 0-65535; a token the
// packet cannot carry is refused and the stored one kept.
QString AlteraIPSituator(TContextoComandos& C, const QString& Mascara);
bool AlteraPortaSituator(TContextoComandos& C, const QString& Texto);
bool AlteraTokenSituator(TContextoComandos& C, const QString& Texto);
bool AlteraContaSituator(TContextoComandos& C, const QString& Texto);
bool AlteraZonaSituator(TContextoComandos& C, const QString& Texto);
