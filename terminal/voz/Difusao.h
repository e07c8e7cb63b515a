#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// Broadcast of a recorded voice message to extensions: the log of the
// extensions the PBX reports as reached (table DIFUSAO), the programming of
// which extensions receive it and the start and stop commands.

// Creates table DIFUSAO when it is missing. VekError on failure.
void AtualizaTabelaDifusao();

// The log. Each raises VekError with its own text followed by the cause.
bool ExisteRamalDifusao(quint16 Ramal);
// Logs the extension reached now, once per broadcast.
void SalvaRamalDifusao(quint16 Ramal);
// Removes the rows of finished broadcasts.
void ApagaRamaisDifusao();
// Marks the running broadcast's rows finished.
void FinalizaRamaisDifusao();
// The PBX's broadcast report: a running broadcast (1) first drops the
// previous finished one and logs the extensions reached; an ended one (0)
// closes its rows; a paused one (2) keeps them open.
void RegistraDifusaoPabx(quint8 Estado, const QList<quint16>& Alcancados);

// A row of the log.
struct TRamalDifusao {
    qint32 Codigo = 0;
    quint16 Ramal = 0;
    QString Data;   // dd/MM/yyyy
    QString Hora;   // HH:mm:ss
};
QList<TRamalDifusao> LeRamaisDifusao();

// The window's status line: its text and colour for the state; nothing for
// an unknown state (the line stays as it was).
struct TStatusDifusao {
    enum Cor { Azul, Verde, Vermelho };
    QString Texto;
    Cor Cor = Azul;
};
std::optional<TStatusDifusao> StatusDifusao(quint8 Estado, quint16 Total, quint16 Concluidas);

// Why a change or a start cannot go to the PBX now: the link that carries the
// PBX commands is down, or the firmware is older than 3.00. Empty: it can.
QStringList RecusasDifusao(bool LinkAtivo, const QString& VersaoFirmware);
// The same for the link and the firmware in use.
QStringList RecusasDifusao();

// Extensions of the working copy, below its extension count, that receive
// (or do not receive) the broadcast, in index order.
QList<quint16> RamaisDifusao(bool Recebem);
// The extension is one of the working copy's door phones.
bool RamalPorteiro(quint16 Ramal);
// Sets the extension's receive flag in the working copy and sends it to the
// PBX at once (code 66, then code 254 "FF"), outside the queue of pending
// changes. VekError when a packet cannot be built or the link refuses it.
void ProgramaRecebeDifusao(quint16 Ramal, bool Recebe);
// Copies only the receive flags of the working copy into the live record:
// other unconfirmed edits of the programming editor stay out of it.
void AplicaRecebeDifusao();
// Terminal command 0x97: own extension, action 47, 1 start or 0 stop; no
// answer. VekError when the link refuses it.
void IniciaPararDifusao(bool Iniciar);
