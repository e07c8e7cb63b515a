#pragma once
#include <QByteArray>

// Whether a programming packet of this catalogue carries a password, a key
// or a token (programming and external-access passwords, the alarm
// password, the IoT key, the Situator token, private access codes, the
// extension padlock and door-lock passwords, in their short and extended
// forms), so that the list of changes and the link trace show it masked.
bool PacoteSigiloso(const QByteArray& Pacote);
