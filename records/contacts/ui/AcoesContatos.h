#pragma once
#include <QString>
#include <QtGlobal>

// Dials a contact's main phone through the operator's extension, as the
// contact editor and the phone-book list do: only with this station
// installed and the extension off hook without a call.
void DiscaContato(qint32 Codigo);
