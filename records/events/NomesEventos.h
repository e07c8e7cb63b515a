#pragma once
#include <QString>
#include <QtGlobal>

// Display texts of the extension, authoriser and number columns of every
// event list. Names are looked up only while the names option
// (ExibirNomesAg) is on; each throws VekError with the list's text.

// The name of the RFID tag entry of the programming whose tag is Tag or,
// failing that, whose apartment is Ramal; empty when none.
QString NomeTagEvento(const QString& Ramal, const QString& Tag);
// Extension Indice (or a contact by access text Texto when Indice is none);
// Texto "Interface" shows an interface number. A tag without a name follows
// the extension's number as "/tag", alone when the model numbers no extension
// there.
QString NomeRamalEvento(quint16 Indice, const QString& Texto, const QString& Tag);
// The number column of punches and rounds: a user's name or the code.
QString NomeUsuarioEvento(const QString& Texto);
