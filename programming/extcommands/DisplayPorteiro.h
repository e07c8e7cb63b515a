#pragma once
#include "pbx/Programacoes.h"

#include <QString>
#include <QStringList>

struct TRPabx;
class TEnvioPorteiro;

// The display texts of a door phone (two lines and a directory of 20 names
// with their numbers) as the dial strings keyed into a call to it.
namespace DisplayPorteiro {
// Each character as its code in three decimal digits ("AB" gives 065066).
QString StrToProgDisplayPorteiro(const QString& Texto);
// The sending list: start, line 1, line 2, the entries with both a number and
// a name, end, and "*D".
QStringList EfeProgDisplayPorteiro(const TRDisplayLCD& Display);
// What the window shows for door phone Porteiro (0-39): "Porteiro:" as
// "%2.2d" of the index + 1, "Ramal:" the logical number of its extension,
// "Bloco:" as "%2.2d", the two lines and the 20 numbers and names.
struct TTelaDisplay {
    QString Porteiro, Ramal, Bloco, Linha1, Linha2;
    QStringList Numeros, Nomes;
};
TTelaDisplay MostraProgPorteiro(const TRPabx& Pabx, const TRProgramacoes& Edicao, quint8 Porteiro);
// "&OK" and "&Enviar": the lines and the directory rows (trimmed of blanks)
// into the door phone's display texts.
void SalvaProgsDisplay(TRDisplayLCD& Display, const QString& Linha1, const QString& Linha2,
                       const QStringList& Numeros, const QStringList& Nomes);
// "&Enviar" after saving: tells the user to lift the VEK extension, builds
// the list and calls the door phone (its logical number). True when the
// sending started.
bool EnviaProgsDisplay(TEnvioPorteiro& Envio, const TRDisplayLCD& Display, const QString& NumeroPorteiro);

// The firmware versions that lack the feature (up to 2.11 and 3.00-3.02):
// the window warns, and opens all the same.
bool VersaoSemDisplay(const QString& VersaoSoftware);
// Showing the window: the warning for those versions; answers whether the
// feature is there.
bool AvisaVersaoDisplay(const QString& VersaoSoftware);
}
