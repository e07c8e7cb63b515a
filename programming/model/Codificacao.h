#pragma once
#include <QByteArray>
#include <QString>

// The PBX, the ".pax" files and the old binary files speak single-byte
// Windows-1252 text.
QByteArray ParaWindows1252(const QString& texto);
QString DeWindows1252(const QByteArray& bytes);
QString DeWindows1252(const char* dados, qsizetype tamanho);
