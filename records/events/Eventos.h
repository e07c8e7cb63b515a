#pragma once
#include "core/users/JanelaProgresso.h"
#include "records/events/Evento.h"
#include <QString>
#include <functional>

class TBuffer;

// The event log: table EVENTOS and the photos of access events (table FOTOS
// or files in the database folder's FOTO folder).

// Creates EVENTOS and FOTOS when missing and brings older tables up to date
// (RFID, TEM_FOTO, RAMAL_LOG and RAMALA_LOG); the tag column is added under
// the progress window. Throws VekError when a step fails.
void AtualizaTabelaEventos(const JanelaProgresso& Progresso = {});
// Start-up step.
void IniciaEventos(const JanelaProgresso& Progresso = {});

// What the event log calls in other parts; empty entries are skipped.
struct TGanchosEventos {
    // Asks for a photo of a just-stored access event; the source later hands
    // the picture to SalvaFotoEvento.
    std::function<void(qint32 Codigo)> CapturaFoto;
    // Publishes a stored access event on the access pages.
    std::function<void(const TEvento&)> PublicaAcesso;
    // The events and access windows, when open, list again.
    std::function<void()> AtualizaJanelas;
    // The time clock takes the punches.
    std::function<void(const TEvento&)> SalvaPontoEvento;
    // The access pop-up of the main window, by the access text.
    std::function<void(const QString& Texto)> MostraContatoAcesso;
};
TGanchosEventos& GanchosEventos();

// Inserts the event; its code is taken inside the insert's transaction and
// goes to Evento.CODIGO. Throws VekError (database closed, insert failed).
void InsereEvento(TEvento& Evento);
// Inserts many events in one transaction (imports, benchmarks).
void InsereEventos(std::vector<TEvento>& Eventos);

// Stores the event, then publishes an access event, asks for its photo and
// refreshes the windows. A failure goes to the terminal's notices (no box:
// this runs inside frame handlers and timers) and answers false.
bool SalvaEvento(TEvento& Evento);

// What follows the storing of a live event: the access pages, the photo
// request and then the time clock's punch. A failure goes to the terminal's
// notices.
void PublicaEventoSalvo(const TEvento& Evento);

// Duplicate tests of stored tickets: same extension pair, kind, user and
// number within 7 seconds of the same moment (door events never); an access
// of kind 3 or 7 of the same pair within 3 seconds. The windows pass
// midnight. Throws VekError.
bool ExisteEvento(const TEvento& Evento);
bool ExisteAcesso(const TEvento& Evento);
// The same punch already stored: kind, user and extension pair at the same
// second (a punch of the IoT feed read again). Throws VekError.
bool ExistePontoIgual(const TEvento& Evento);

// 0x9A: a live event. Stored every time, through the application's queue
// (FilaEventos) when there is one.
void RecebeEventoTerminal(const TBuffer& Buffer);
// A stored ticket that is not a call: stored while the ticket reading goes
// on, unless it is already there.
void RecebeBilheteEvento(const TBuffer& Buffer);

// Deletes one event with its photo. A failure is shown and answers false.
bool ApagaEvento(qint32 Codigo);

// The photo of an event: the file FOTO/FT + 8 digits + .JPG of the database
// folder when the video settings keep files, else a FOTOS row.
QString ArquivoFotoEvento(qint32 Codigo);
// Stores Arquivo as the photo of event Codigo and removes Arquivo. Throws VekError.
void SalvaFotoEvento(qint32 Codigo, const QString& Arquivo);
// Writes the photo of event Codigo to Destino; false when it has none.
// Throws VekError when it cannot be written.
bool GravaFotoEvento(qint32 Codigo, const QString& Destino);
