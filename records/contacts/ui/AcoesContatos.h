#pragma once
#include <QString>
#include <QtGlobal>

// Dials a contact's main phone through the operator's extension, as the
// contact editor and the phone-book list do: only with this station
// installed and the extension off hook without a call.
void DiscaContato(qint32 Codigo);

// Whether dialling from the contact windows may start now: this station
// installed and the operator's extension off hook without a call.
bool PodeDiscarContato();
