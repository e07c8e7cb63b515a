#pragma once
#include "pbx/Programacoes.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>

class TEnvioPorteiro;

// The building's access tags (records 0-999) and the dial strings that
// program them into a Zet7 door phone.
namespace TagsRFID {
constexpr int Linhas = 1000;

// The door phone's programming password: a setting (parameter
// "SenhaProgramacaoPorteiro"), "9587" when none is stored.
QString SenhaProgramacaoPorteiro();

// Read-back of one grid row into a record: an empty tag empties the row; a
// tag or apartment that is not a whole number of 32 bits is refused
// (VekError) and leaves the record as it was.
void LeLinha(TRProgsTagRFID& Tag, const QString& TextoTag, const QString& TextoApto, const QString& Nome);
// The "Apto" cell of a record: empty for 0 and -1.
QString TextoApto(const TRProgsTagRFID& Tag);

// The grid (MostraProgsAcessoRFID): the titles, and the five cells of the
// row of record Indice: "Pos" as "%2.2d", and for an active record its tag,
// apartment (empty for 0 and -1) and name; "Status" stays empty.
QStringList TitulosGrade();
QStringList CelulasGrade(const TRProgsTagRFID& Tag, int Indice);
// The grid read back after an edit: Celulas(i) gives the "Tag", "Apto" and
// name cells of record i. A row whose number does not read keeps its record
// (its error is shown once). Then the statuses; true when any row differs
// ("&Atualizar" enabled).
bool LeGrade(std::array<TRProgsTagRFID, Pabx::Tags>& Edicao, const std::array<TRProgsTagRFID, Pabx::Tags>& Viva,
             const std::function<QStringList(int Indice)>& Celulas);

// Marks each row "Nova", "Alterada", "Apagada" or empty by comparing the
// working copy with the live record; true when any row differs.
bool AnalisaTagsModificadas(std::array<TRProgsTagRFID, Pabx::Tags>& Edicao,
                            const std::array<TRProgsTagRFID, Pabx::Tags>& Viva);

// The check character of a dial text ('0' + DigitoVerificador).
QChar CaractereVerificador(const QString& Texto);

// The sending list. Modo 0 erases every tag and writes all (after the
// question; answered No, only the password string); modo 1 erases the
// changed and removed tags and writes the changed ones.
QStringList EfeProgsRFID(int Modo, const std::array<TRProgsTagRFID, Pabx::Tags>& Edicao,
                         const std::array<TRProgsTagRFID, Pabx::Tags>& Viva, const QString& Senha);

// "&Reprogramar" (mode 0) and "&Atualizar" (mode 1): with no door phone
// extension (NumeroPorteiro empty) says so; builds the list and, when it
// holds more than the password string, tells the user to lift the VEK
// extension and calls the door phone. True when the sending started.
bool IniciaEnvio(TEnvioPorteiro& Envio, int Modo, const std::array<TRProgsTagRFID, Pabx::Tags>& Edicao,
                 const std::array<TRProgsTagRFID, Pabx::Tags>& Viva, const QString& Senha,
                 const QString& NumeroPorteiro);
}
