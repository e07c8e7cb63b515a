#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

struct TRPabx;
struct TRProgramacoes;

// The records the extension numbers come from: the connected PBX's live
// record and the editor's working copy; null while the program has none.
struct TRegistrosNumeracao {
    const TRPabx* Pabx = nullptr;
    const TRProgramacoes* Edicao = nullptr;
};

// Where the users' windows find those records. Asked at every use, so the
// windows follow the live record as connecting, receiving the programming
// and opening a file change it. The program sets it when the programming is
// part of it; until then (or with an empty function) no extension is known.
void DefineNumeracaoUsuarios(std::function<TRegistrosNumeracao()> Fonte);

// The number the user sees for an extension index; empty for none.
QString RamalUsuarioParaTexto(quint16 Ramal);
// The index of a typed number when it is an extension of the connected PBX;
// RamalNenhum otherwise.
quint16 TextoParaRamalUsuario(const QString& Texto);
// Digits of the connected model's extension numbers (0 when none is known).
int DigitosRamalUsuario();
