#pragma once
#include <functional>
#include <optional>

// The contact of the station's current call: for an internal call the one
// linked to the program user of the calling extension, for an external call
// the one whose phone is the trunk's caller number.

// Opens the contact editor on a contact (Atendimentos: on its attendances).
using TMostraContato = std::function<void(int Codigo, bool Atendimentos)>;

// Code of the current call's contact; none when there is none (a failure is
// reported and gives none).
std::optional<int> LocalizaContatoTerminal();
// The contact in the editor: true. Without one, true for an internal call
// (nothing to register) and false for an external one.
bool MostraContatoTerminal(const TMostraContato& Mostra);
// The same on the contact's attendances; an external call without contact
// says so and gives false.
bool MostraAtendimentoTerminal(const TMostraContato& Mostra);
// Whether the contact editor is busy with a contact: changes not saved, or
// a new contact not saved yet.
using TEditorOcupado = std::function<bool()>;

// A new contact for the caller's number (code -1 of the editor); refused
// with an error, and nothing opened, while the editor is busy.
void CadastraNumeroTerminal(const TMostraContato& Mostra, const TEditorOcupado& Ocupado);
// The contact in the editor; without one, asks whether to register the
// caller's number (yes) or open the editor empty (no). False on cancel.
bool MostraContatoOuCadastra(const TMostraContato& Mostra, const TEditorOcupado& Ocupado);
