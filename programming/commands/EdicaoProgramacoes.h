#pragma once
#include "programming/commands/FilaProgramacoes.h"
#include "pbx/Pabx.h"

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
    // "OK": the working copy becomes the live programming; the PBX's clock
    // stays as the live record holds it (set or read since the copy was made).
    void Ok();
    // "Cancelar": with nothing pending, says so; otherwise asks and, on Yes,
    // reloads the working copy and empties the desktop list. Answers whether
    // the changes were undone.
    bool Cancelar();
    // Close query: answers whether the window may close. Pending changes
    // (or pending RFID updates) ask; Yes copies the working copy into the
    // live record and marks the programming changed; otherwise (No, or
    // nothing to ask) the working copy is reloaded from the live record, so
    // that discarded changes reach nobody.
    // Pergunta is the window's own question.
    bool PodeFechar(bool RfidPendente, bool& Alterado,
                    const QString& Pergunta = QStringLiteral("Existem programações não enviadas/salvas!\r\nDeseja salvá-las?"));
    // Closing: the desktop list is emptied.
    void Fecha();

    // "Enviar": with the PBX link down (EstadoLink 0) says so and answers
    // false; the right check is the caller's.
    bool PodeEnviar(quint8 EstadoLink) const;
    // One tick of the editor's timer: whether the pages are refilled (a dump
    // has just been received; the flag is consumed) and whether "Enviar" and
    // "Visualizar" are enabled (something waits on the desktop list).
    struct TPassoTimer {
        bool Atualiza = false;
        bool Pendentes = false;
    };
    TPassoTimer PassoTimer(bool& ProgramacaoRecebida) const;

    // The SD-card group and the trunk answering-machine box need firmware
    // 3.00 on.
    static bool FirmwareComSDCard(const QString& VersaoSoftware);
    // The model families the editor gates its controls by: the older models
    // 0x10-0x17, the 0x20-0x23 and 0x25 family, the trunkless 0x24 and 0x26,
    // any other.
    enum class FamiliaModelo { Antigos, Serie20, SemTroncos, Outros };
    static FamiliaModelo Familia(quint8 Modelo);
    // Within its family, the model lacks video and accessory boards (0x10,
    // and 0x20 and 0x25 where the capacity button is also disabled).
    static bool SemVideoEAcessorios(quint8 Modelo);

private:
    TRPabx& pabx_;
    TFilaProgramacoes& fila_;
};

// The sub-route text of an extension ("01,03,") read into its per-trunk
// flags: an empty text means "01,"; with no trunk the text is emptied and
// the answer is false; an unreadable number shows the failure and changes
// nothing.
bool SalvaSubRotas(TRProgramacoes& Edicao, quint8 NumMaxTroncos, QString& Texto, quint16 Ramal);
