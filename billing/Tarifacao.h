#pragma once
#include "billing/Feriados.h"
#include "billing/ListaOperadoras.h"
#include "billing/ListaTarifas.h"
#include "billing/PrefixosEspeciais.h"
#include "billing/Tarifador.h"

class TChamada;

// Creates TARIFACAO, OPERADORAS, TARIFASOPE and FERIADOS when missing and
// adds OPEAUTO to an older TARIFACAO. Throws VekError.
void AtualizaTabelasTarifacao();

// (Re)starts billing on the database folder of Vek, or on `pasta`: the tables,
// the register, tariffs and carriers, the settings row, holidays and special
// prefixes. A failure after the tables is shown as "Erro ao iniciar sistema de
// tarifação.\r\nErro: " + message and the steps after it are skipped.
void IniciaTarifacao();
void IniciaTarifacao(const QString& pasta);
// The database's part of IniciaTarifacao, for a database that opened after
// the start went on without it: the tables, tariffs and carriers, the
// settings row and holidays; the register stays as the start read it (all of
// IniciaTarifacao when the start could not read it).
void IniciaTarifacaoNoBanco();

// Replace the global tariff and carrier lists from the database; with the
// database closed they show the closed message and install empty lists.
void CarregaTarifas();
void CarregaOperadoras();

// The seed of the multi-pulse draw for a call: its start, extension and trunk,
// which do not change while the call runs (so its live price never falls as it
// lengthens) and which a later recalculation of the stored call reads back alike.
quint64 SementeChamada(const TChamada& chamada);

// Rates an outgoing call with the tariffs of its carrier: sets Tarifa and
// Custo (-1 and 0 when no tariff applies) and returns the tariff code or -1.
// `tarifas` is the global list; the walk uses the carrier's own list. Throws
// "Erro ao tarifar a ligação.\r\nErro: " + message.
qint32 TarifaLigacao(TChamada& chamada, const TListaTarifas& tarifas);
// The tariff that fits the call among the carrier's, most specific first; null when none.
const TTarifa* TarifaDaChamada(const TOperadora& operadora, const TChamada& chamada);
