#pragma once
#include "programming/commands/FilaProgramacoes.h"
#include "programming/model/Pabx.h"

#include <QString>

// The working copy of the programming and its relation to the live record:
// the editor fills it from the live record when shown, "OK" and the "save"
// answer on closing copy it back, "Cancelar" throws the changes away. The
// web screens write it too and, through the builders' web flag, copy what
// they sent into the live record themselves.
class TEdicaoProgramacoes {
public:
    // Edicao is the program's one working copy.
    TEdicaoProgramacoes(TRPabx& Pabx, TRProgramacoes& Edicao, TFilaProgramacoes& Fila)
        : Programacoes(Edicao), pabx_(Pabx), fila_(Fila)
    {
    }

    // The working copy.
    TRProgramacoes& Programacoes;

    // Copies the live programming into the working copy.
    void Carrega();
    // Showing the editor: the range flags cleared, the working copy loaded,
    // the desktop list emptied (changes of an earlier opening are dropped).
    void Mostra();
    // "OK": the working copy becomes the live programming.
    void Ok();
    // "Cancelar": with nothing pending, says so; otherwise asks and, on Yes,
    // reloads the working copy and empties the desktop list. Answers whether
    // the changes were undone.
    bool Cancelar();
    // Close query: answers whether the window may close. Pending changes
    // (or pending RFID updates) ask; Yes copies the working copy into the
    // live record and marks the programming changed.
    bool PodeFechar(bool RfidPendente, bool& Alterado);
    // Closing: the desktop list is emptied.
    void Fecha();

private:
    TRPabx& pabx_;
    TFilaProgramacoes& fila_;
};

// The sub-route text of an extension ("01,03,") read into its per-trunk
// flags: an empty text means "01,"; with no trunk the text is emptied and
// the answer is false; an unreadable number shows the failure and changes
// nothing.
bool SalvaSubRotas(TRProgramacoes& Edicao, quint8 NumMaxTroncos, QString& Texto, quint16 Ramal);
