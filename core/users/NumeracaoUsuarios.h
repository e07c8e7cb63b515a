#pragma once
#include <QString>
#include <QtGlobal>

struct TRPabx;
struct TRProgramacoes;

// The extension numbers the users' windows show and read: those of the
// connected PBX (its live record and the editor's working copy, both kept by
// the caller for as long as they are set). The program sets them at start;
// until then no extension is known.
void DefineNumeracaoUsuarios(const TRPabx* Pabx, const TRProgramacoes* Edicao);

// The number the user sees for an extension index; empty for none.
QString RamalUsuarioParaTexto(quint16 Ramal);
// The index of a typed number when it is an extension of the connected PBX;
// RamalNenhum otherwise.
quint16 TextoParaRamalUsuario(const QString& Texto);
// Digits of the connected model's extension numbers (0 when none is known).
int DigitosRamalUsuario();
