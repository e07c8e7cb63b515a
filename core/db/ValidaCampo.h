#pragma once
#include <QString>
#include <functional>

// The shared check of a typed field value. Tipo: 0 integer (Limite: 0 no
// negatives, 1 no negatives and no zero, above 1 at most Limite, negative any),
// 1 date (dd/MM/yy or dd/MM/yyyy; "ddMMyy" and "ddMMyyyy" get their slashes),
// 2 time ("hhmm" and "hhmmss" get their colons), 3 anything, 4 extension or
// group number, 5 digits (Limite > 0: at least that many when the value may
// not be empty), 6 four digits, 7 and above anything. On acceptance dates and
// times are written back into Valor with their separators and Mensagem is left
// untouched; on refusal Mensagem holds "O valor do campo " + Nome + the reason.
bool ValidaCampo(const QString& Nome, QString& Mensagem, QString& Valor, int Tipo, int Limite, bool PermiteVazio);

// ValidaCampo, showing a refusal in an error box.
bool ValidaCampoMsg(const QString& Nome, QString& Valor, int Tipo, int Limite, bool PermiteVazio);

// The extension numbering of the connected PBX lives above this layer: the
// programming layer installs its RamalFisico here at start. The converter
// answers the physical index or -1 when the number is unknown, and throws
// VekError when the text is no number at all. Without one, type 4 refuses
// every value as not a number.
void DefineConversorRamal(std::function<int(const QString&)> RamalFisico);
