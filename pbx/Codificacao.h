#pragma once
#include <QByteArray>
#include <QString>

// The PBX, the ".pax" files and the old binary files speak single-byte
// Windows-1252 text.
QByteArray ParaWindows1252(const QString& texto);
// The same, added at the end of Saida.
void AcrescentaWindows1252(QByteArray& Saida, QStringView Texto);
QString DeWindows1252(const QByteArray& bytes);
QString DeWindows1252(const char* dados, qsizetype tamanho);

// A programmed number as the PBX packs it, two digits a byte (at most 41
// bytes, up to an F nibble): what LimpaNumero keeps of the BCD text, a
// leading 0 included. One pass, one string: a dump holds thousands.
QString NumeroBcd(const quint8* dados, qsizetype tamanho);

// 0-99 to two BCD digits; VekError outside 0-99.
quint8 IntParaBcd(int Valor);
// Two BCD digits to their value.
quint8 BcdParaInt(quint8 Valor);
