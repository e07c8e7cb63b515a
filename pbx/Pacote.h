#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A programming packet: the code byte, the parameter digits followed by '#'
// packed two per byte, and the end mark 0xFF. Codes 160-169 (per-extension
// settings) take an extended form when the PBX reported this station
// installed: code, extension index high and low byte, then the digits of the
// code minus 160, the parameter and '#'.

namespace Pacote {
// Bytes a packet of packed digits may hold before its end mark.
constexpr int TamanhoMaximo = 58;
constexpr quint8 FimPacote = 0xFF;
constexpr quint8 FimProgramacoes = 0xFE;   // code of the end of a sending
inline bool ComandoRamal(int Codigo) { return Codigo >= 160 && Codigo < 170; }
}

// Nibble of a dial character given as its Windows-1252 byte: '0'-'9', '/' and
// the byte 0xFF 0xA, '*' 0xB, '#' 0xC, 'A' 0xD, 'D' 0xE; -1 for any other.
int NibbleDigito(quint8 Caractere);
// Packs a dial text two characters per byte, high nibble first; an odd count
// leaves 0xF in the last low nibble; the end mark 0xFF follows. Characters
// without a nibble contribute the low four bits of their code.
QByteArray CompactaDigitos(const QString& Texto);
// The packet of one code. Ramal is used by the extended form only. Raises
// VekError past TamanhoMaximo bytes before the end mark.
QByteArray MontaProgramacao(const QString& Parametro, quint8 Codigo, quint16 Ramal, bool Instalado);
