#pragma once
#include <QString>
#include <QtGlobal>

// Contact photos, one FOTOSAGE row a contact.

// Writes the contact's photo to `arquivo` (when empty, to "FT" + code in at
// least three digits + ".JPG" in the private temporary folder, and `arquivo`
// then names it). False when the contact has no photo. Throws VekError.
bool MostraFotoContato(qint32 codigo, QString& arquivo);
