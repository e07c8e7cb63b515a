#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QString>
#include <QtGlobal>

// The rules of the extension page and its features, apart from the window:
// each takes what the user typed or chose, checks it, writes the working copy
// and queues the extension's builder (web flag 0). "false" means refused:
// the page then shows the stored value again.
namespace RegrasRamal {

// Previous or next extension in view. On the compact models (0x10, 0x20,
// 0x25) extensions that are not valid are skipped; a search never goes below
// index 0 (it wraps to the last extension).
quint16 ProximoRamal(const TContextoComandos& C, quint16 Atual, bool Avancar);

// The category combo item: for a day or night period the highest flag set in
// it (0 when none); for the general one the day category when it equals the
// night one, else 9 ("Nenhuma").
int CategoriaExibida(const TRRamal& Ramal, quint8 Periodo);
// Choosing category item 0-9 ("Nenhuma" = 9) for the period. Item 7 is
// refused for the programmer extension ("Este Ramal não pode ser configurado
// como Porteiro Zet5") and fixes the hot line to the attendant unless it
// goes to an extension.
bool AlteraCategoria(TContextoComandos& C, quint16 Ramal, quint8 Periodo, int Item);

// Flash time 100-2000 ms (code 57); the same value does nothing.
bool AlteraTempoFlash(TContextoComandos& C, quint16 Ramal, const QString& Texto);
// Door-sensor delay 0-255 s (code 56).
bool AlteraRetardoSensor(TContextoComandos& C, quint16 Ramal, const QString& Texto);
// Flexible number (code 55): an empty or too long text puts back and queues
// the stored number again; above the model's limit: "Valor máximo " + limit.
bool AlteraNumeroFlexivel(TContextoComandos& C, quint16 Ramal, const QString& Texto);

// Boss/secretary: empty clears the pair both ways; the extension itself, an
// invalid one or a partner already paired are refused.
bool AlteraChefeSecretaria(TContextoComandos& C, quint16 Ramal, const QString& Texto);

// Hot-line kind 0-9: the programmer extension is refused ("Este Ramal não
// pode ser configurado com HotLine!"); 0, 1 and 4 are stored at once; 8 and 9
// only show their message; the others wait for the destination.
bool AlteraTipoHotLine(TContextoComandos& C, quint16 Ramal, int Tipo);
// The destination of kind 2, 3, 5, 6 or 7, checked by kind.
bool AlteraDestinoHotLine(TContextoComandos& C, quint16 Ramal, int Tipo, const QString& Texto);

// Padlock password: exactly four digits that differ from the stored one
// (code 161).
bool AlteraSenhaCadeado(TContextoComandos& C, quint16 Ramal, const QString& Texto);
// Door-lock password 1 or 2: four digits, or empty to remove it (stored 0).
bool AlteraSenhaFechadura(TContextoComandos& C, quint16 Ramal, int Fechadura, const QString& Texto);

// Forwarding combo item: 0 "Desativado" (clears the destination), 1 "Sempre",
// 2 "Se ocupado", 3 "Externo"; code 165 queued at once.
void AlteraModoDesvio(TContextoComandos& C, quint16 Ramal, int Item);
// Forwarding destination typed for the mode in use: an external number of at
// least 3 digits, or a valid extension. The packet is queued also after a
// refused entry; false then.
bool AlteraDestinoDesvio(TContextoComandos& C, quint16 Ramal, const QString& Texto);

// Alarm clock: combo item 0-4 and the typed hour and minute (blank parts
// store nothing yet); code 167.
bool AlteraDespertador(TContextoComandos& C, quint16 Ramal, int Item, const QString& Hora, const QString& Minuto);

// "Recebe Difusão" is refused to door phones ("Porteiros Eletrônicos nao
// podem receber difusão de mensagens.").
bool AlteraRecebeDifusao(TContextoComandos& C, quint16 Ramal, bool Marcado);

}
