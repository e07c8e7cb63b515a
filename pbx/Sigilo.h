#pragma once
#include <QByteArray>
#include <QString>

// Whether a programming packet of this catalogue carries a password, a key
// or a token (programming and external-access passwords, the alarm
// password, the IoT key, the Situator token, private access codes, the
// extension padlock and door-lock passwords, in their short and extended
// forms), so that the list of changes and the link trace show it masked.
bool PacoteSigiloso(const QByteArray& Pacote);

// The packet as the list of changes shows it: each byte as two hex digits
// and a blank, the bytes of a secret as "** ". The code byte (and the
// Situator's sub-item) and the end mark stay readable; an extension
// setting's index is masked with it, as the short and the extended form
// cannot be told apart by their bytes.
QString TextoPacoteMascarado(const QByteArray& Pacote);
