#pragma once
#include <QString>
#include <QtGlobal>

// Contact photos, one FOTOSAGE row a contact.

// Stores the picture file as the contact's photo, replacing any earlier one.
// Unless the contact editor keeps the row open (porEditor: it sets TEM_FOTO
// and BMP itself and saves them with the contact), the CONTATOS row is marked
// and the file is deleted afterwards. A failure is shown and answers false.
bool SalvaFotoContato(qint32 codigo, const QString& arquivo, bool bitmap, bool porEditor);

// Writes the contact's photo to `arquivo` (when empty, to "FT" + code in at
// least three digits + ".JPG" in the private temporary folder, and `arquivo`
// then names it). False when the contact has no photo. Throws VekError.
bool MostraFotoContato(qint32 codigo, QString& arquivo);
