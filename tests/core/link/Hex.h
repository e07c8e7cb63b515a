#pragma once
#include <QByteArray>

// Frames in the tests are written as hex text.
inline QByteArray Hex(const char* texto) { return QByteArray::fromHex(texto); }
