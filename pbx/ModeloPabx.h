#pragma once
#include "pbx/Pabx.h"

#include <QString>
#include <QtGlobal>

// The PBX family: model codes, names and capacities, the firmware gate for
// eight-digit extension numbers, and the reset of a whole record to the
// factory defaults of a model.

// Model codes of the two families in use.
namespace CodigoModelo {
constexpr quint8 Brota = 0x10;
constexpr quint8 Monte = 0x16;
constexpr quint8 TavoroUno = 0x20;
constexpr quint8 Serra = 0x21;
constexpr quint8 Vale = 0x22;
constexpr quint8 Cume = 0x23;
constexpr quint8 Ponte = 0x24;
constexpr quint8 TavoroDuo = 0x25;
constexpr quint8 Lago = 0x26;
}

// Name of the model; empty for a code outside the table.
QString NomeModelo(quint8 Modelo);
// Raises VekError naming the code when it is no model code at all (a
// programming file's model that does not fit a byte).
void VerificaCodigoModelo(int Modelo);
// The capacity fields of the model's row, then the eight-digit gate; nothing else.
void ConfiguraModelo(quint8 Modelo, TRPabx& Pabx);
// The whole record reset to the factory defaults of the model.
void IniciaProgramacao(TRPabx& Pabx, quint8 Modelo);
// The decimal digits of a version text read as one number ("V3.90" gives 390);
// 0 without digits; only the first ten digits count.
int VersaoParaInteiro(const QString& Versao);
// Display text of a programmed number: empty for the "none" markers (240,
// 254, 255, 0xFFFF) and for 0 unless MostrarZero; "%2.2d" from -99 to 99.
QString FormataNenhum(int Valor, bool MostrarZero);
// Check digit 0-9 of a dial text.
int DigitoVerificador(const QString& Texto);
// Plug & Play models: no rack to lay out.
bool ModeloPlugAndPlay(quint8 Modelo);
// The extension and trunk counts that follow from the boards (rack models,
// judged by the live record's model); a rack without extensions gets one
// 8-extension board.
void ContagensPorPlacas(quint8 ModeloVivo, TRProgramacoes& Edicao);
