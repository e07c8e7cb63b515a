#pragma once
#include "core/state/ConfChamadas.h"
#include "terminal/chamadasdb/ModeloChamadas.h"
#include <QDate>
#include <QString>
#include <functional>

class TUsuario;

// What the calls window decides without a window.

// The extension typed into the filter: a PBX extension sets ExibirRamal;
// any other text is a logical number (at most 10 characters) matched
// against RAMAL_LOG and RAMALA_LOG; an empty text clears both.
void DefineRamalFiltro(const QString& Texto, TRConfChamadas& Filtro);

// The number to dial for a listed number: a contact's phone that can be
// dialled ("0" + carrier + area code + number with a carrier), else the
// number itself when it has 7, 8, 12 or 13 characters; empty: nothing to dial.
QString NumeroParaDiscar(const QString& Numero);

// Recordings are sensitive: once users who log on exist, only a logged-on
// user may reach them, an administrator every call's, anyone else only those
// of the own extension. An installation with no such users yet is open.
bool PodeAcessarGravacao(const TUsuario* Usuario, const LinhaChamadaDB& Linha);

// The fixed-width text export of the calls under a filter (Windows-1252,
// lines ending in "\r\n"); no rows give an empty file. Extension and number
// texts come from NomeRamal and NomeNumero. VekError on failure.
void SalvaListaChamadas(const QString& Arquivo, const TRConfChamadas& Filtro, const QDate& Hoje,
                        const std::function<QString(quint16)>& NomeRamal,
                        const std::function<QString(const QString&)>& NomeNumero);

// Recomputes the destination of every listed call with a trunk and stores
// the changed ones; a row that fails is skipped. Progresso gets the percent
// done. Returns the rows changed. VekError when the list cannot be read.
int RecalculaDestinos(const TRConfChamadas& Filtro, const QDate& Hoje, const std::function<void(int)>& Progresso);
