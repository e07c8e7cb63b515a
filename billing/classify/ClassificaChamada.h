#pragma once
#include <QString>

class TChamada;

// Classification of a call against the tariff engine (Tarifador), the carriers
// (ListaOperadoras) and the special prefixes. With no engine loaded a call gets
// no locality, no country and the default steps.

// Category: CategoriaNumero of the number for an outgoing call, 5 otherwise.
void DefineCategoria(TChamada& chamada);
// Locality and destination text (outgoing and incoming calls; a number that
// names no registered locality gets none).
void DefineDestino(TChamada& chamada);
// Tariff step of an outgoing call; 0 for the others.
void DefineDegrauChamada(TChamada& chamada);
// Sets the number: external-line codes of the sub-system and the automatic
// carrier rewrite Numero for pricing; NumeroDiscado keeps what was dialled.
void DefineNumeroChamada(TChamada& chamada, const QString& numero);
// Duration (from the full start date-time to now, unless the call is
// finalised), end, category, destination and step.
void AtualizaDadosChamada(TChamada& chamada);

// Installs classification and rating into the call log's services.
void InstalaServicosClassificacao();
